#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/AuthClientModule.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "networking/payloads/TarvoUserData.h"
#include "online/TarvoUserRequests.h"

namespace Tarvo {

// The game's account client: the framework's account client that reads the log-in answer as the
// game's account record (avatar and Elo), reports the player's presence to the server whenever the
// game status asks for it, and carries the avatar requests of the game's user role.
class TarvoAuthModule : public TarvoUserRequests<Zelmor::Networking::Client::AuthClientModule> {
 public:
  static constexpr const char* k_tag = "TarvoAuthModule";

  TarvoAuthModule()
      : TarvoUserRequests({k_tag, Zelmor::Networking::Client::SummaryForm::Bracketed, true, true, false, true}) {}

  // Editor value: the current game status, whose changes to a status marked for the server are sent.
  CurrentGameStatusSO* m_currentGameStatus = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoAuthModule>& p_fields);

  std::string ModuleName() const override { return "TarvoAuthModule"; }

  void Run() override;
  void Stop() override;

 protected:
  void OnDestroy() override;
  bool UserLoggedIn() const override { return IsLoggedIn(); }
  Zelmor::IO::Guid OwnUuid() const override { return AccountInfo()->UserUUID(); }

 private:
  void OnGameStatusChanged(GameStatusSO* p_status);
  void ListenToGameStatus(bool p_listen);
  bool m_listening = false;
};

}  // namespace Tarvo
