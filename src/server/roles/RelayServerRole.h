#pragma once

#include <string>

#include "server/ServerRoleBehaviour.h"

namespace Zelmor::Server {

// Passes every message that no handler takes from a paired peer to its partner. With this role the
// server's not-handled list is never empty, so no request is answered NotHandled any more: an
// unpaired peer's unknown code is dropped and its sender times out.
class RelayServerRole : public ServerRoleBehaviour {
 public:
  static constexpr const char* k_tag = "RelayServerRole";

  std::string RoleName() const override { return "RELAY"; }

  // Pairs the two peers; nothing when either is paired already.
  void CreateRelay(const Networking::PeerPtr& p_peer1, const Networking::PeerPtr& p_peer2);
  virtual void OnRelayMessage(const Networking::IncommingMessagePtr& p_message);

 protected:
  void RegisterProtocolDelegates() override;
};

}  // namespace Zelmor::Server
