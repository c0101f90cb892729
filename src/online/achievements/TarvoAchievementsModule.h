#pragma once

#include <string>

#include "client/AchievementsClientModule.h"
#include "client/AuthClientModule.h"
#include "common/events/Event.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class AchievementsSO;
class NetworkNotifier;

// The game's achievements client: uploads what a match validated (increments), merges the totals the
// server answers into the catalogue, loads the account's whole progress at log-in and resets the points
// at log-out.
class TarvoAchievementsModule : public Zelmor::Networking::Client::AchievementsClientModule {
 public:
  static constexpr const char* k_tag = "TarvoAchievementsModule";

  AchievementsSO* m_achievements = nullptr;
  // The validator's progress event: [IntIntMap].
  Zelmor::Event* m_achievementsProgressEvent = nullptr;
  // Found on the host's object when not set.
  NetworkNotifier* m_networkNotifier = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoAchievementsModule>& p_fields);

  std::string ModuleName() const override { return "TarvoAchievementsModule"; }
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

  void HandleAchievementsProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void LoadProgression();
  void OnPlayerLogIn(const Zelmor::Networking::Client::AuthClientModule::AccountPtr& p_account);
  void OnPlayerLogOut();

  static std::string GetStringError(Zelmor::Networking::AchievementsOperationResult p_result);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  NetworkNotifier* Notifier();
  void NotifyFailure(const std::string& p_baseText, Zelmor::Networking::AchievementsOperationResult p_result);

  Zelmor::Networking::Client::AuthClientModule* m_authModule = nullptr;
};

}  // namespace Tarvo
