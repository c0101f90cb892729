#pragma once

#include <string>

#include "server/ServerRoleBehaviour.h"

namespace Zelmor::Server {

class AuthServerRole;

// Forwards chat lines between logged-in players: a public line to every one of them, the sender
// included, a private line to the sender and the recipient. The sender's name is always the
// server's. Nothing is answered, and nothing comes of a line from a connection without a log-in.
class ChatServerRole : public ServerRoleBehaviour {
 public:
  static constexpr const char* k_tag = "ChatServerRole";

  std::string RoleName() const override { return "CHAT"; }
  void Initialize(IServer& p_server) override;

  // Found through the server on first use and kept.
  AuthServerRole* AuthRole();

 protected:
  void RegisterProtocolDelegates() override;
  virtual void OnReceivedPublicChatText(const Networking::IncommingMessagePtr& p_message);
  virtual void OnReceivedPrivateChatText(const Networking::IncommingMessagePtr& p_message);

 private:
  AuthServerRole* m_authServerRole = nullptr;
};

}  // namespace Zelmor::Server
