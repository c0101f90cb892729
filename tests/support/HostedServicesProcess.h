#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace ZlmTest {

// A hosted_services process of this build (from ZLM_BIN_DIR) on 127.0.0.1, with the ports it picked
// itself. The constructor returns once it printed "HTTP <port>" and "RELAY <port>" (it listens by
// then); the destructor kills it by pid and reaps it, so a failing test leaves no process behind. It
// also dies with the thread that started it. The admin routes are on unless the arguments say so.
class HostedServicesProcess {
 public:
  struct Options {
    std::vector<std::string> extraArguments;  // e.g. {"--idle-ttl", "5"}
    bool admin = true;
    std::chrono::milliseconds startTimeout{15000};
  };

  HostedServicesProcess() : HostedServicesProcess(Options{}) {}
  explicit HostedServicesProcess(const Options& p_options);  // throws std::runtime_error when it does not start
  ~HostedServicesProcess();
  HostedServicesProcess(const HostedServicesProcess&) = delete;
  HostedServicesProcess& operator=(const HostedServicesProcess&) = delete;

  static std::string ExecutablePath();

  pid_t Pid() const { return m_pid; }
  std::uint16_t HttpPort() const { return m_httpPort; }
  std::uint16_t RelayPort() const { return m_relayPort; }
  // "http://127.0.0.1:PORT"
  std::string Url() const;
  // GET /admin/state; an empty object when it does not answer.
  nlohmann::json AdminState() const;
  // POST to an admin route; the HTTP status, 0 when it does not answer.
  int AdminPost(const std::string& p_path, const nlohmann::json& p_body) const;
  // What the process wrote to standard error so far.
  std::string ErrorOutput() const;
  // Kills the process (SIGKILL) and reaps it. Idempotent.
  void Kill();

 private:
  pid_t m_pid = -1;
  std::uint16_t m_httpPort = 0;
  std::uint16_t m_relayPort = 0;
  TempFolder m_errorFolder{"hosted_services_"};  // holds m_errorPath, so it comes first
  std::string m_errorPath;
};

}  // namespace ZlmTest
