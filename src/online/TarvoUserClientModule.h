#pragma once

#include <cstdint>
#include <string>

#include "client/AuthClientModule.h"
#include "client/ClientModuleBehaviour.h"
#include "networking/ConcurrentEvent.h"
#include "online/TarvoUserRequests.h"

namespace Tarvo {

// The client of the game's user role: the account's avatar and the avatars it may choose, the
// log-in answer read as the game's account record, and the new Elo rating the server pushes after a
// rated match. Logged out (or without an account client), every request answers at once.
class TarvoUserClientModule : public TarvoUserRequests<Zelmor::Networking::Client::ClientModuleBehaviour> {
 public:
  static constexpr const char* k_tag = "TarvoUser";

  TarvoUserClientModule()
      : TarvoUserRequests({k_tag, Zelmor::Networking::Client::SummaryForm::Plain, false, false, true, false}) {}

  Zelmor::Networking::ConcurrentEvent<void(std::int32_t)> EloScoreUpdated;

  std::string ModuleName() const override { return "TarvoUser"; }
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

 protected:
  bool UserLoggedIn() const override { return m_authModule != nullptr && m_authModule->IsLoggedIn(); }
  Zelmor::IO::Guid OwnUuid() const override { return m_authModule->AccountInfo()->UserUUID(); }
  void HandleEloScoreUpdated(const Zelmor::Networking::IncommingMessagePtr& p_message);
  void OnPlayerLoggedIn(const Zelmor::Networking::Client::AuthClientModule::AccountPtr& p_account);

  Zelmor::Networking::Client::AuthClientModule* m_authModule = nullptr;

 private:
  bool m_eloHandlerSet = false;
};

}  // namespace Tarvo
