#pragma once

#include <memory>

#include "networking/ClientSocketBase.h"
#include "support/networking/InMemoryPeer.h"

namespace Zelmor::Testing {

// A client socket over an in-memory peer pair: Connect succeeds at once (or fails with the error the
// test chose, followed by Disconnected, as a transport that gives up), the client end becomes the
// socket's peer, and the test answers from the server end and pumps the pair by hand.
class InMemoryClientSocket final : public Networking::ClientSocketBase {
 public:
  InMemoryClientSocket();

  using ClientSocketBase::Connect;
  Networking::IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, std::int32_t p_timeoutMs,
                                     Networking::ResultCallback p_callback) override;
  void Disconnect(Networking::ResultCallback p_callback) override;
  void Dispose() override {}

  // What the next Connect reports; NoError connects.
  Networking::NetworkError connectResult = Networking::NetworkError::NoError;
  // Gives both ends a stand-in cipher, so encrypted codes can travel.
  void Secure();
  // The other end goes away: status Disconnected and Disconnected(p_error).
  void DropConnection(Networking::NetworkError p_error);

  InMemoryPeerPair& Pair() { return *m_pair; }
  const std::shared_ptr<InMemoryPeer>& ServerPeer() const { return m_pair->Server(); }
  std::size_t PumpAll() { return m_pair->PumpAll(); }

 private:
  std::unique_ptr<InMemoryPeerPair> m_pair;
};

}  // namespace Zelmor::Testing
