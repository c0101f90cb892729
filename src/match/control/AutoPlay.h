#pragma once

#include <functional>

#include "match/control/PlayerController.h"
#include "platform/engine/Ref.h"

namespace Tarvo {

class ElementManager;
class GameAccessors;
class NetworkGameTimer;

// The turn-timer fallback. Every order, for whichever player, replaces the pending forced move with the
// one for that order; nothing is drawn yet. When the turn time runs out the pending move is drawn from
// the containers as they are then and raised as an automatic move (the funnel hands it to the current
// player's controller, whose guards judge it); when the countdown stops the pending move is dropped.
// A build-or-sell order always falls back to a sale, never a build.
//
// The time-out comes either as the bound timer's fallback or, without a bound timer, as the elapsed
// event. The timer plays its fallback only where the model decides (offline or the host), so a guest
// never changes its own model from a local time-out.
class AutoPlay : public PlayerOrderHandler {
 public:
  static constexpr const char* k_tag = "Tarvo-NetworkAutoPlay";

  // Optional; the online match's connection ended: no forced move is ever played afterwards.
  Zelmor::Event* m_onGameDisconnected = nullptr;
  // Optional; ignored while a timer is bound (its fallback replaces it).
  Zelmor::Event* m_timerElapsed = nullptr;
  // Optional.
  Zelmor::Event* m_timerStop = nullptr;
  // Optional; the countdown whose fallback this component plays.
  NetworkGameTimer* m_turnTimer = nullptr;
  // Raised with [ObelonElement].
  Zelmor::Event* m_autoPlayEvent_draftObelon = nullptr;
  // Raised with [Sell, CardElement].
  Zelmor::Event* m_autoPlayEvent_playCard = nullptr;
  // Raised with [PlayerSO].
  Zelmor::Event* m_autoPlayEvent_chooseNextPlayer = nullptr;
  // Raised with [CardElement].
  Zelmor::Event* m_autoPlayEvent_buildFromDiscard = nullptr;
  // Raised with [CardElement].
  Zelmor::Event* m_autoPlayEvent_destroyCard = nullptr;
  // Raised with [ProgressElement], for the pick from the board and out of the game.
  Zelmor::Event* m_autoPlayEvent_pickProgress = nullptr;
  GameAccessors* m_gameAccessors = nullptr;
  ElementManager* m_elementManager = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AutoPlay>& p_fields);

  bool HasForcedMove() const { return static_cast<bool>(m_forcePlayAction); }

  // Plays the pending forced move, if any; it stays pending.
  void HandleTimerElapsed(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleTimerStopped(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleGameDisconnected(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  void OnDraftObelonOrder(PlayerSO* p_player) override;
  void OnPlayCardOrder(PlayerSO* p_player) override;
  void OnBuildFromDiscardOrder(PlayerSO* p_player) override;
  void OnPickProgressOrder(PlayerSO* p_player) override;
  void OnPickProgressOutOrder(PlayerSO* p_player) override;
  void OnDestroyCardBrownOrder(PlayerSO* p_player) override;
  void OnDestroyCardGreyOrder(PlayerSO* p_player) override;
  void OnSelectNextPlayerOrder(PlayerSO* p_player) override;

 private:
  using Handler = void (AutoPlay::*)(Zelmor::Event&, const Zelmor::Args&);
  void Subscribe(bool p_subscribe);
  void PlayForcedMove();
  void DestroyRandomCard(PlayerSO* p_player, bool p_brown);

  std::function<void()> m_forcePlayAction;
  // The timer whose fallback was set here, so that disabling clears only that one.
  Zelmor::Engine::Ref<NetworkGameTimer> m_boundTimer;
  bool m_listensElapsed = false;
};

}  // namespace Tarvo
