#pragma once

#include <cstdint>
#include <string>

#include "client/AuthClientModule.h"
#include "client/ClientModuleBehaviour.h"
#include "networking/ConcurrentEvent.h"

namespace Tarvo {

// The client of the game's user role: it reads the log-in answer as the game's account record and
// raises the new Elo rating the server pushes after a rated match.
class TarvoUserClientModule : public Zelmor::Networking::Client::ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "TarvoUser";

  Zelmor::Networking::ConcurrentEvent<void(std::int32_t)> EloScoreUpdated;

  std::string ModuleName() const override { return "TarvoUser"; }
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

 protected:
  void HandleEloScoreUpdated(const Zelmor::Networking::IncommingMessagePtr& p_message);
  void OnPlayerLoggedIn(const Zelmor::Networking::Client::AuthClientModule::AccountPtr& p_account);

  Zelmor::Networking::Client::AuthClientModule* m_authModule = nullptr;

 private:
  bool m_eloHandlerSet = false;
};

}  // namespace Tarvo
