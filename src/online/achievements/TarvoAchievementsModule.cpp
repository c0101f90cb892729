/*
 * Connects the achievement requests of the networking base class to the catalogue, the login state
 * and the error notifier. A login fetches the whole progression and loads it, while a progress
 * event raised in the game is sent as an update whose returned totals are merged. A logout sets
 * the points to 0. Failures of either request end in NotifyFailure, which turns the result code
 * into a localized message.
 */
#include "online/achievements/TarvoAchievementsModule.h"

#include <fmt/format.h>

#include "client/IClient.h"
#include "common/events/EventExtensions.h"
#include "online/NetworkNotifier.h"
#include "online/ScriptLocalization.h"
#include "online/achievements/AchievementsSO.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {

using namespace Zelmor::Networking;
using Client::AuthClientModule;
namespace L = ScriptLocalization;

void TarvoAchievementsModule::Describe(Zelmor::Engine::FieldList<TarvoAchievementsModule>& p_fields) {
  p_fields.Field("m_achievements", &TarvoAchievementsModule::m_achievements);
  p_fields.Field("m_achievementsProgressEvent", &TarvoAchievementsModule::m_achievementsProgressEvent);
}

void TarvoAchievementsModule::InitializeDependancies() {
  // May still be null afterwards, when there is no client or it has no such module; Run looks
  // again.
  m_authModule = Client() ? Client()->GetModule<AuthClientModule>() : nullptr;
}

void TarvoAchievementsModule::Run() {
  AchievementsClientModule::Run();
  if (m_authModule == nullptr && Client()) m_authModule = Client()->GetModule<AuthClientModule>();
  if (m_authModule == nullptr) {
    LogLine(Zelmor::LogLevel::Error, k_tag, "AuthClientModule is requiered.");
    // The base module is already running at this point; only the login and logout reactions are
    // missing. The progress event does not depend on them, as OnEnable links it.
    return;
  }
  // Removing before adding keeps one subscription per handler when Run is called again without a
  // Stop; a doubled one would load the progression twice per login.
  m_authModule->PlayerLoggedIn -= {this, &TarvoAchievementsModule::OnPlayerLogIn};
  m_authModule->PlayerLoggedOut -= {this, &TarvoAchievementsModule::OnPlayerLogOut};
  m_authModule->PlayerLoggedIn += {this, &TarvoAchievementsModule::OnPlayerLogIn};
  m_authModule->PlayerLoggedOut += {this, &TarvoAchievementsModule::OnPlayerLogOut};
}

void TarvoAchievementsModule::Stop() {
  AchievementsClientModule::Stop();
  if (m_authModule == nullptr) return;
  m_authModule->PlayerLoggedIn -= {this, &TarvoAchievementsModule::OnPlayerLogIn};
  m_authModule->PlayerLoggedOut -= {this, &TarvoAchievementsModule::OnPlayerLogOut};
}

void TarvoAchievementsModule::OnEnable() {
  AchievementsClientModule::OnEnable();
  Zelmor::EventExtensions::Link(true, m_achievementsProgressEvent, this,
                                &TarvoAchievementsModule::HandleAchievementsProgress);
}

void TarvoAchievementsModule::OnDisable() {
  // Unlinks before the base class is disabled, the reverse of the order in OnEnable.
  Zelmor::EventExtensions::Link(false, m_achievementsProgressEvent, this,
                                &TarvoAchievementsModule::HandleAchievementsProgress);
  AchievementsClientModule::OnDisable();
}

// Looked up on first use and then kept. A failed search is not remembered, so the next call tries
// again, and callers must handle null.
NetworkNotifier* TarvoAchievementsModule::Notifier() {
  if (m_networkNotifier == nullptr && GetSceneObject() != nullptr)
    m_networkNotifier = GetSceneObject()->GetComponentInParent<NetworkNotifier>();
  return m_networkNotifier;
}

// Without a notifier the failure is dropped silently, since there is nowhere to show it.
void TarvoAchievementsModule::NotifyFailure(const std::string& p_baseText, AchievementsOperationResult p_result) {
  NetworkNotifier* notifier = Notifier();
  if (notifier == nullptr) return;
  notifier->NotifyError(notifier->ParseErrorParam(p_baseText, GetStringError(p_result)), ModuleName());
}

void TarvoAchievementsModule::HandleAchievementsProgress(Zelmor::Event&, const Zelmor::Args& p_args) {
  Zelmor::IO::IntIntMap progress;
  // An event whose first argument is not an id-to-amount map sends no request.
  if (!Zelmor::ArgReaders::TryFindArgsAt(progress, 0, p_args)) return;
  AchievementsProgressUpdate(
      progress, [this](AchievementsOperationResult p_result, const std::optional<Zelmor::IO::IntIntMap>& p_totals) {
        if (p_result == AchievementsOperationResult::Success) {
          // The answer carries totals rather than increments, so it is merged as absolute
          // progress; an answer without a map changes nothing.
          if (m_achievements != nullptr) m_achievements->AbsoluteProgressData(p_totals);
          return;
        }
        NotifyFailure(L::networkMsg_achievements::progressAchievementsError(), p_result);
      });
}

// Replaces the counts instead of merging them, so progress left from a previous account does not
// survive a successful load. On failure the catalogue stays as it was.
void TarvoAchievementsModule::LoadProgression() {
  GetAchievementProgress(
      [this](AchievementsOperationResult p_result, const std::optional<AchievementsSerializedData>& p_data) {
        if (p_result == AchievementsOperationResult::Success) {
          LogLine(Zelmor::LogLevel::Debug, k_tag, "GetAchievementProgress ok");
          if (m_achievements != nullptr && p_data) m_achievements->LoadData(p_data->Achievements);
          return;
        }
        LogLine(Zelmor::LogLevel::Error, k_tag, "GetAchievementProgress error");
        NotifyFailure(L::networkMsg_achievements::syncAchievementsError(), p_result);
      });
}

void TarvoAchievementsModule::OnPlayerLogIn(const AuthClientModule::AccountPtr&) { LoadProgression(); }

void TarvoAchievementsModule::OnPlayerLogOut() {
  // Only the points are cleared here; the counts remain until the next load overwrites them.
  if (m_achievements != nullptr) m_achievements->ResetProgress();
}

// The switch has no default, so a result not listed falls through to the generic text below
// instead of giving an empty message.
std::string TarvoAchievementsModule::GetStringError(AchievementsOperationResult p_result) {
  using R = AchievementsOperationResult;
  switch (p_result) {
    case R::UnknownError:
      return L::errors_shared::unknowError();
    case R::Success:
      return L::errors_shared::success();
    case R::NotConnected:
      return L::errors_shared::notConnected();
    case R::DatabaseError:
      return L::errors_shared::databaseError();
    case R::NotLogged:
      return L::errors_shared::notLogged();
    case R::InvalidData:
      return L::errors_shared::invalidData();
  }
  // The code is appended as a number: an unlisted result of 42 gives the generic text, a space and
  // 42. The cast keeps 16 bits, so only codes within that range print unchanged.
  return fmt::format("{0} {1}", L::errors_achievements::generic(),
                     static_cast<std::int16_t>(static_cast<std::int32_t>(p_result)));
}

}  // namespace Tarvo
