#pragma once

#include <cstdint>
#include <string>

#include "client/ClientBehaviour.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Client {

// The developer panel beside the client host: connect to a master server, secure the connection,
// disconnect and ping, one button each, and a status box coloured by the connection's state.
class ClientBehaviourDebugger : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "ClientBehaviourDebugger";
  static constexpr const char* k_pendingColour = "#FFA500";
  static constexpr const char* k_connectedColour = "#00DD00";
  static constexpr const char* k_disconnectedColour = "#DD0000";

  // Client
  ClientBehaviour* m_client = nullptr;
  // Connexion infos. The transport takes IPv4 text only: a host name never connects.
  std::string m_address = "127.0.0.1";
  std::int32_t m_port = 8000;

  struct InfoBox {
    std::string text;
    std::string colour;
  };

  static void Describe(Engine::FieldList<ClientBehaviourDebugger>& p_fields);

  // NetworkOp buttons; without a host they do nothing.
  void Connect();
  void Secure();
  void Disconnect();
  // Logs "Ping server status : {status}" when the answer comes.
  void Ping();

  // The status box, from the master-server socket's state ("Disconnected" without host or socket).
  InfoBox InfoBoxUpdate() const;

 protected:
  void Start() override;
};

}  // namespace Zelmor::Networking::Client
