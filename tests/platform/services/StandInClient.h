#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ZlmTest {

// Raw HTTP calls to the stand-in, to see its answers as they are on the wire.
class StandInClient {
 public:
  struct Answer {
    int status = 0;
    nlohmann::json body;
    int Reason() const { return body.is_object() && body.contains("reason") ? body["reason"].get<int>() : 0; }
  };

  explicit StandInClient(std::string p_url) : m_url(std::move(p_url)) {}

  // Signs in (anew, or with the device credential given); keeps the token and the credential.
  Answer SignIn(const nlohmann::json& p_body = nlohmann::json::object());
  Answer Call(const std::string& p_method, const std::string& p_path,
              const nlohmann::json& p_body = nlohmann::json::object()) const;

  const std::string& PlayerId() const { return m_playerId; }

 private:
  std::string m_url;
  std::string m_token;
  std::string m_playerId;
};

}  // namespace ZlmTest
