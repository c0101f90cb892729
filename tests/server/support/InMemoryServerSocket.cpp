/*
 * Keeps the server ends of in-memory peer pairs in one list, from which the byte totals are summed
 * and through which a host sees its connections. Connect adds a peer and registers its events;
 * Disconnect and Stop undo both.
 */
#include "server/support/InMemoryServerSocket.h"

#include <algorithm>

namespace ZlmTest {

using namespace Zelmor::Networking;

// Sums the peers in the list at the time of the call, so the bytes of a disconnected peer drop out
// of the total.
std::int64_t InMemoryServerSocket::TotalBytesReceived() const {
  std::int64_t total = 0;
  for (const auto& peer : m_peers) total += peer->TotalBytesReceived();
  return total;
}

std::int64_t InMemoryServerSocket::InvalidBytesReceived() const {
  std::int64_t total = 0;
  for (const auto& peer : m_peers) total += peer->InvlidBytesReceived();
  return total;
}

std::int64_t InMemoryServerSocket::TotalBytesSent() const {
  std::int64_t total = 0;
  for (const auto& peer : m_peers) total += peer->TotalBytesSent();
  return total;
}

bool InMemoryServerSocket::Listen(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback) {
  m_listenedIp = std::string(p_ip);
  m_listenedPort = p_port;
  if (m_listenResult) m_status = ServerState::Started;
  if (p_callback) p_callback(m_listenResult ? NetworkError::NoError : NetworkError::HostUnavailable);
  return m_listenResult;
}

void InMemoryServerSocket::Stop() {
  m_status = ServerState::Stopped;
  for (const auto& peer : m_peers) UnregisterPeerEvents(*peer);
  m_peers.clear();
}

void InMemoryServerSocket::Dispose() { Stop(); }

std::shared_ptr<Zelmor::Testing::InMemoryPeerPair> InMemoryServerSocket::Connect() {
  auto pair = std::make_shared<Zelmor::Testing::InMemoryPeerPair>();
  const PeerPtr peer = pair->Server();
  // Registered and listed before NotifyConnection, so a handler that runs during it already finds
  // the peer in Peers().
  RegisterPeerEvents(*peer);
  m_peers.push_back(peer);
  NotifyConnection(this, peer);
  return pair;
}

void InMemoryServerSocket::Disconnect(const std::shared_ptr<Zelmor::Testing::InMemoryPeerPair>& p_pair) {
  const PeerPtr peer = p_pair->Server();
  // The peer's own Disconnected reaches the socket's through the registered events.
  p_pair->Client()->Disconnect({});
  UnregisterPeerEvents(*peer);
  // A peer that has already left the list changes nothing here.
  m_peers.erase(std::remove(m_peers.begin(), m_peers.end(), peer), m_peers.end());
}

}  // namespace ZlmTest
