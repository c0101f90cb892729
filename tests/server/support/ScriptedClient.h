#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "networking/Message.h"
#include "networking/NetworkTypes.h"
#include "networking/SerializableData.h"
#include "networking/udp/UdpClientSocket.h"
#include "server/support/ServerTestEngine.h"

namespace ZlmTest {

// A client of a server under test, step by step: connect, secure the connection (codes 68 and 69),
// send requests and wait for their answers. It runs on the test's ServerTestEngine, which it pumps
// while it waits; several clients may share one engine.
class ScriptedClient {
 public:
  struct Answer {
    bool arrived = false;  // false: no answer within the wait
    Zelmor::Networking::ResponseStatus status = Zelmor::Networking::ResponseStatus::Default;
    std::optional<Zelmor::Networking::Bytes> data;
    Zelmor::Networking::NetworkError error = Zelmor::Networking::NetworkError::Undefined;
    Zelmor::Networking::IncommingMessagePtr message;

    bool HasPayload() const { return data && !data->empty(); }
    // The 16-bit result code of the body; -1 without one.
    int ResultCode() const;
    template <class T>
    T As() const {
      return Zelmor::Networking::SerializableData::FromBytes<T>(data ? *data : Zelmor::Networking::Bytes{});
    }
  };

  static constexpr std::chrono::milliseconds k_defaultWait{5000};

  explicit ScriptedClient(ServerTestEngine& p_engine);
  ~ScriptedClient();
  ScriptedClient(const ScriptedClient&) = delete;
  ScriptedClient& operator=(const ScriptedClient&) = delete;

  // Connects and waits for the connection; false when it does not come within the wait.
  bool Connect(const std::string& p_ip, std::uint16_t p_port, std::chrono::milliseconds p_wait = k_defaultWait);
  // Runs the key exchange; false unless it succeeds within the wait.
  bool Secure(std::chrono::milliseconds p_wait = k_defaultWait);
  // The session key the exchange gave this end; empty before.
  std::string SessionKey() const;

  Answer Request(std::int16_t p_code, std::optional<Zelmor::Networking::Bytes> p_body = std::nullopt,
                 std::chrono::milliseconds p_wait = k_defaultWait);
  Answer Request(std::int16_t p_code, const Zelmor::Networking::ISerializableData& p_payload,
                 std::chrono::milliseconds p_wait = k_defaultWait);
  // A message that expects no answer.
  void Send(std::int16_t p_code, std::optional<Zelmor::Networking::Bytes> p_body = std::nullopt);

  // Messages the server pushed (not answers), oldest first.
  std::vector<Zelmor::Networking::IncommingMessagePtr> Received() const;
  // Pumps until a pushed message of that code has come; it is returned.
  Zelmor::Networking::IncommingMessagePtr WaitForReceived(std::int16_t p_code,
                                                          std::chrono::milliseconds p_wait = k_defaultWait);

  Zelmor::Networking::UdpClientSocket& Socket() { return *m_socket; }
  Zelmor::Networking::PeerPtr Peer() const { return m_socket->Peer(); }
  bool IsConnected() const;
  void Disconnect(std::chrono::milliseconds p_wait = k_defaultWait);

 private:
  void OnPushed(const Zelmor::Networking::IncommingMessagePtr& p_message);
  Answer Await(const Zelmor::Networking::MessagePtr& p_message, std::chrono::milliseconds p_wait);

  ServerTestEngine& m_engine;
  std::unique_ptr<Zelmor::Networking::UdpClientSocket> m_socket;
  mutable std::mutex m_mutex;
  std::vector<Zelmor::Networking::IncommingMessagePtr> m_received;
};

}  // namespace ZlmTest
