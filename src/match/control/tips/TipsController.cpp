/*
 * Picks which tip is on the panel and remembers which ones were dismissed. Enabling in one of the
 * listed game modes rebuilds m_activeTips from the stored preferences, then subscribes the
 * handlers; in another mode nothing is subscribed. A turn-start or choose-player event looks up
 * the player's controller and asks the active tips in order, and the first to agree becomes
 * m_currentTips. The hide and dismiss events both end in HideCurrentTips, which takes that tip out
 * of m_activeTips; dismissing also writes the preference that is read at the next enable.
 */
#include "match/control/tips/TipsController.h"
#include "common/events/EventExtensions.h"

#include <algorithm>

#include "common/variables/Variables.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "match/control/PlayerController.h"
#include "match/control/tips/TipsConditionSO.h"
#include "match/control/tips/TipsSO.h"
#include "match/control/tips/TipsView.h"
#include "match/control/tutorial/TutoGameController.h"
#include "match/control/tutorial/TutorialConsoleDialog.h"
#include "platform/engine/Prefs.h"
#include "platform/localization/Localization.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {

void TipsController::Describe(Zelmor::Engine::FieldList<TipsController>& p_fields) {
  p_fields.Field("m_gameMode", &TipsController::m_gameMode);
  p_fields.Field("m_tipsEnabledGameMode", &TipsController::m_tipsEnabledGameMode);
  p_fields.Field("m_tipsView", &TipsController::m_tipsView);
  p_fields.Field("m_hideTipsEvent", &TipsController::m_hideTipsEvent);
  p_fields.Field("m_dismissTipsEvent", &TipsController::m_dismissTipsEvent);
  p_fields.Field("m_startTurnEvent", &TipsController::m_startTurnEvent);
  p_fields.Field("m_choosePlayerEvent", &TipsController::m_choosePlayerEvent);
  p_fields.Field("m_turnCounter", &TipsController::m_turnCounter);
  p_fields.Field("m_ageCounter", &TipsController::m_ageCounter);
  p_fields.Field("m_playersCtrl", &TipsController::m_playersCtrl);
  p_fields.Field("m_tipsList", &TipsController::m_tipsList);
}

// Compares pointers, so the very same GameModeSO object must be listed; an empty list or a missing
// mode variable turns tips off.
bool TipsController::AreTipsEnabled() const {
  if (m_gameMode == nullptr) return false;
  GameModeSO* mode = m_gameMode->Value();
  return std::find(m_tipsEnabledGameMode.begin(), m_tipsEnabledGameMode.end(), mode) != m_tipsEnabledGameMode.end();
}

// Nulls are dropped here, which lets the event handlers call each entry without a check. The order
// of m_tipsList is kept and acts as priority when several conditions hold.
void TipsController::InitActiveTips() {
  m_activeTips.clear();
  for (TipsSO* tips : m_tipsList)
    if (tips != nullptr && IsTipsActive(tips)) m_activeTips.push_back(tips);
}

// A tip with no stored entry counts as active. A stored 1 is active too, while a stored 0 or 7 is
// not.
bool TipsController::IsTipsActive(const TipsSO* p_tips) const {
  if (p_tips == nullptr) return false;
  using Zelmor::Engine::Prefs;
  // Anything stored but the active value, 0 or not, counts as dismissed.
  return !Prefs::HasKey(p_tips->ID()) || Prefs::GetInt(p_tips->ID()) == static_cast<int>(TipsState::Active);
}

void TipsController::DismissTips(const TipsSO* p_tips) {
  if (p_tips == nullptr) return;
  Zelmor::Engine::Prefs::SetInt(p_tips->ID(), static_cast<int>(TipsState::Dismissed));
  Zelmor::Engine::Prefs::Save();
}

// Only the stored entries go. m_activeTips is left as it is, so a tip already hidden returns once
// InitActiveTips runs again.
void TipsController::ResetTips() {
  for (const TipsSO* tips : m_tipsList)
    if (tips != nullptr && Zelmor::Engine::Prefs::HasKey(tips->ID())) Zelmor::Engine::Prefs::DeleteKey(tips->ID());
  Zelmor::Engine::Prefs::Save();
}

void TipsController::ShowTips(TipsSO* p_tips) {
  if (p_tips == nullptr) return;
  // Set before the events are raised, so a listener that hides tips at once finds this one. The
  // tip also stays in m_activeTips until it is hidden, and may be chosen again next turn.
  m_currentTips = p_tips;
  if (m_tipsView != nullptr) m_tipsView->Show(p_tips->Text());
  // A copy: a listener may change the tip's lists.
  const std::vector<Zelmor::Event*> events = p_tips->EventsOnShow();
  for (Zelmor::Event* event : events)
    if (event != nullptr) event->Raise({});
}

void TipsController::HideCurrentTips(bool p_dismiss) {
  TipsSO* tips = m_currentTips;
  if (tips == nullptr) return;
  // Removes every copy of the pointer, so a tip listed twice does not come back through its second
  // entry.
  m_activeTips.erase(std::remove(m_activeTips.begin(), m_activeTips.end(), tips), m_activeTips.end());
  if (p_dismiss) DismissTips(tips);
  // The tip is still current while its hide events run; the view and m_currentTips are cleared
  // only afterwards.
  const std::vector<Zelmor::Event*> events = tips->EventsOnHide();
  for (Zelmor::Event* event : events)
    if (event != nullptr) event->Raise({});
  if (m_tipsView != nullptr) m_tipsView->Hide();
  m_currentTips = nullptr;
}

// Events of any other type pass through untouched.
void TipsController::Acknowledge(Zelmor::Event& p_event) {
  if (auto* uiEvent = dynamic_cast<Zelmor::UIEvent*>(&p_event)) uiEvent->Ack(this);
}

void TipsController::HandleStartTurn(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  if (Zelmor::ArgReaders::TryParseArgs(player, &p_args) && player != nullptr && m_playersCtrl != nullptr) {
    // A controller of another type becomes null here. The tips are still asked, and each condition
    // decides what null means.
    auto* controller = dynamic_cast<PlayerController*>(m_playersCtrl->GetPlayerController(player));
    // Without a counter the turn is 0, so a condition waiting for turn 1 does not hold.
    const int turn = m_turnCounter != nullptr ? m_turnCounter->Value() : 0;
    // A copy: showing a tip may raise events that change the list.
    const std::vector<TipsSO*> tips = m_activeTips;
    for (TipsSO* tip : tips) {
      if (tip->OnStartTurn(turn, controller)) {
        ShowTips(tip);
        break;
      }
    }
  }
  // Reached whether or not the arguments could be read or a tip was shown, so the acknowledgement
  // does not depend on the outcome.
  Acknowledge(p_event);
}

void TipsController::HandleChoosePlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  if (Zelmor::ArgReaders::TryParseArgs(player, &p_args) && player != nullptr && m_playersCtrl != nullptr) {
    auto* controller = dynamic_cast<PlayerController*>(m_playersCtrl->GetPlayerController(player));
    // Same course as for a turn start, with the age as the number handed to the conditions.
    const int age = m_ageCounter != nullptr ? m_ageCounter->Value() : 0;
    const std::vector<TipsSO*> tips = m_activeTips;
    for (TipsSO* tip : tips) {
      if (tip->OnChoosePlayer(age, controller)) {
        ShowTips(tip);
        break;
      }
    }
  }
  Acknowledge(p_event);
}

void TipsController::HandleHideTips(Zelmor::Event&, const Zelmor::Args&) { HideCurrentTips(false); }

void TipsController::HandleDismissTips(Zelmor::Event&, const Zelmor::Args&) { HideCurrentTips(true); }

// Text() translates anew on each call, so passing it again is enough to switch the current tip's
// language.
void TipsController::HandleLocalizeUpdate() {
  if (m_currentTips != nullptr && m_tipsView != nullptr) m_tipsView->UpdateText(m_currentTips->Text());
}

void TipsController::Subscribe(bool p_subscribe) {
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  link(m_hideTipsEvent, &TipsController::HandleHideTips);
  link(m_dismissTipsEvent, &TipsController::HandleDismissTips);
  link(m_startTurnEvent, &TipsController::HandleStartTurn);
  link(m_choosePlayerEvent, &TipsController::HandleChoosePlayer);
  auto& localizer = Zelmor::Localization::Localizer::Instance();
  if (p_subscribe) {
    // The returned id is kept because removing the listener needs it.
    m_languageListener = localizer.AddLanguageChangedListener([this] { HandleLocalizeUpdate(); });
  } else {
    localizer.RemoveLanguageChangedListener(m_languageListener);
    m_languageListener = 0;
  }
  m_subscribed = p_subscribe;
}

void TipsController::OnEnable() {
  if (!AreTipsEnabled()) return;
  InitActiveTips();
  Subscribe(true);
}

// Tests the flag rather than the game mode, since OnEnable may have skipped subscribing and the
// mode may have changed since then.
void TipsController::OnDisable() {
  if (m_subscribed) Subscribe(false);
}

// The registered strings are separate from the C++ names, so renaming a class does not rename its
// entry.
void RegisterTutorialControlTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<TutoGameController>("Tarvo.TutoGameController");
  TypeRegistry::Register<TipsController>("Tarvo.TipsController");
  TypeRegistry::Register<TipsView>("Tarvo.TipsView");
  TypeRegistry::Register<TipsSO>("Tarvo.TipsSO");
  TypeRegistry::Register<TipsConditionSO>("Tarvo.TipsConditionSO");
  TypeRegistry::Register<TipsConditionSO_GoldCount>("Tarvo.TipsConditionSO_GoldCount");
  TypeRegistry::Register<TipsConditionSO_OnChoosePlayer>("Tarvo.TipsConditionSO_OnChoosePlayer");
  TypeRegistry::Register<TipsConditionSO_SpecificObelonBuildable>("Tarvo.TipsConditionSO_SpecificObelonBuildable");
  TypeRegistry::Register<TipsConditionSO_SymbolCount>("Tarvo.TipsConditionSO_SymbolCount");
  TypeRegistry::Register<TipsConditionSO_Turn>("Tarvo.TipsConditionSO_Turn");
  TypeRegistry::Register<TipsConditionSO_ObelonBuildable>("Tarvo.TipsConditionSO_ObelonBuildable");
  TypeRegistry::Register<TutorialConsoleDialog>("Tarvo.TutorialConsoleDialog");
}

}  // namespace Tarvo
