#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "networking/ISocket.h"
#include "networking/SocketBase.h"
#include "support/networking/InMemoryPeer.h"

namespace ZlmTest {

// A server socket whose connections are in-memory peer pairs: a host under test answers through it
// without any transport. The test connects pairs and pumps them itself.
class InMemoryServerSocket final : public Zelmor::Networking::SocketBase, public Zelmor::Networking::IServerSocket {
 public:
  // What Listen answers.
  bool m_listenResult = true;
  std::string m_listenedIp;
  std::int32_t m_listenedPort = -1;

  Zelmor::Networking::ServerState Status() const override { return m_status; }
  const std::vector<Zelmor::Networking::PeerPtr>& Peers() const override { return m_peers; }
  std::int64_t TotalBytesReceived() const override;
  std::int64_t InvalidBytesReceived() const override;
  std::int64_t TotalBytesSent() const override;
  bool Listen(std::string_view p_ip, std::int32_t p_port, Zelmor::Networking::ResultCallback p_callback) override;
  void Stop() override;
  void Dispose() override;

  // A new connection: its server end joins the peers (Connected is raised); the pair is returned.
  std::shared_ptr<Zelmor::Testing::InMemoryPeerPair> Connect();
  // Ends the connection from the client side: Disconnected is raised and the peer leaves the list.
  void Disconnect(const std::shared_ptr<Zelmor::Testing::InMemoryPeerPair>& p_pair);

 private:
  Zelmor::Networking::ServerState m_status = Zelmor::Networking::ServerState::Stopped;
  std::vector<Zelmor::Networking::PeerPtr> m_peers;
};

}  // namespace ZlmTest
