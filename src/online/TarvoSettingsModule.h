#pragma once

#include <string>

#include "client/AuthClientModule.h"
#include "client/SettingsClientModule.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class MatchmakerConfigSO;
class RankingReferenceSO;

// The game's settings client: at every log-in, token log-ins included, it fetches all the server's
// settings and hands them to the rank references, then to the matchmaking configuration. A failed
// fetch changes nothing and shows nothing. Main thread only.
class TarvoSettingsModule : public Zelmor::Networking::Client::SettingsClientModule {
 public:
  static constexpr const char* k_tag = "TarvoSettingsModule";

  RankingReferenceSO* m_rankingReferences = nullptr;
  MatchmakerConfigSO* m_matchMakerConfig = nullptr;
  // Developer field: the one key Debug_FetchServerSettings asks for (may be empty).
  std::string d_settingsKey;

  static void Describe(Zelmor::Engine::FieldList<TarvoSettingsModule>& p_fields);

  std::string ModuleName() const override { return k_tag; }
  // Takes the host's account module; declares no dependency.
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

  // Fetches every setting; with p_updateLocal a successful answer goes to the two receivers.
  void FetchServerSettings(bool p_updateLocal);

  // Developer operations: one key (nothing while d_settingsKey is empty), or all settings, and the
  // answers are not passed on; the label of the first.
  void Debug_FetchServerSettings();
  void Debug_FetchAllServerSettings();
  std::string Debug_settingToFech() const;

 private:
  void OnPlayerLoggedIn(const Zelmor::Networking::Client::AuthClientModule::AccountPtr& p_account);
  void Listen(bool p_listen);

  Zelmor::Networking::Client::AuthClientModule* m_authModule = nullptr;
  bool m_listening = false;
};

}  // namespace Tarvo
