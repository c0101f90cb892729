#pragma once

#include <cstdint>
#include <vector>

#include "common/ZelmorBehavior.h"
#include "common/events/Event.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class GameModeSO;
class PlayersControllerSO;
class SyncGameModeSO;
class TipsSO;
class TipsView;

// Shows the in-match tips: at each turn start and each choice of who starts an age, the first active
// tip whose condition holds. A tip hidden stays away for the match; a tip dismissed stays away for
// good (0 under its id in the stored preferences) until ResetTips.
class TipsController : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "TipsController";

  enum class TipsState : int32_t { Dismissed = 0, Active = 1 };

  SyncGameModeSO* m_gameMode = nullptr;
  std::vector<GameModeSO*> m_tipsEnabledGameMode;
  TipsView* m_tipsView = nullptr;
  Zelmor::Event* m_hideTipsEvent = nullptr;
  Zelmor::Event* m_dismissTipsEvent = nullptr;
  Zelmor::Event* m_startTurnEvent = nullptr;
  Zelmor::Event* m_choosePlayerEvent = nullptr;
  Zelmor::IntVariable* m_turnCounter = nullptr;
  Zelmor::IntVariable* m_ageCounter = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  std::vector<TipsSO*> m_tipsList;

  static void Describe(Zelmor::Engine::FieldList<TipsController>& p_fields);

  bool AreTipsEnabled() const;
  void InitActiveTips();
  bool IsTipsActive(const TipsSO* p_tips) const;
  void DismissTips(const TipsSO* p_tips);
  void ShowTips(TipsSO* p_tips);
  void HideCurrentTips(bool p_dismiss);
  // Every tip of the list shows again from the next match on; bound to a control.
  void ResetTips();

  void HandleStartTurn(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleChoosePlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleHideTips(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleDismissTips(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleLocalizeUpdate();

  const std::vector<TipsSO*>& ActiveTips() const { return m_activeTips; }
  TipsSO* CurrentTips() const { return m_currentTips; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Handler = void (TipsController::*)(Zelmor::Event&, const Zelmor::Args&);
  void Subscribe(bool p_subscribe);
  void Acknowledge(Zelmor::Event& p_event);

  std::vector<TipsSO*> m_activeTips;
  TipsSO* m_currentTips = nullptr;
  bool m_subscribed = false;
  std::uint64_t m_languageListener = 0;
};

// Registers the tutorial and tips types: the controllers, the tips and their conditions, and the
// console stand-ins. Safe to call more than once.
void RegisterTutorialControlTypes();

}  // namespace Tarvo
