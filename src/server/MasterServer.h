#pragma once

#include "server/ServerBehaviour.h"

namespace Zelmor::Server {

// The host of the master server process. A master server that cannot listen, or whose roles cannot
// be set up, ends with exit code 1 instead of staying up serving nothing.
class MasterServer : public ServerBehaviour {
 public:
  static constexpr const char* k_tag = "MasterServer";

 protected:
  void OnServerStarted() override {}
  void SetupDefaultRoles() override {}
  void OnStartFailed() override;
};

}  // namespace Zelmor::Server
