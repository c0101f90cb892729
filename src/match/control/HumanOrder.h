#pragma once

#include <cstdint>

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class UIEvent;
}

namespace Tarvo {

class PlayerController;
class PlayersControllerSO;

// The funnel of the moves that nobody calls a try operation for directly: the local player's clicks and
// drops (Human), the computer brains' announced moves (IA, UI events paced by the UI-event queue) and
// the moves nobody chooses on this device (Auto: the turn-timer fallback, the replay, the other device
// of an online match). It checks that the origin may act for the current player, reads the move and
// calls the try operation of the current player's controller; legality is left to the guards.
//
// Argument layouts:
//   Human  m_onClickObelon [ObelonView]            m_onCardZoneProc [CardAction, CardView] or
//          m_clickOnProgress [ProgressView]                         [BuildObelon, CardView, ObelonView]
//          m_selectNextPlayer [PlayerSO]           m_cardFromDiscardChoosed [CardElement]
//          m_clickToDestroyCard [CardElement]
//   IA and Auto: the same with the elements in place of the views:
//          draft [ObelonElement]; play [CardAction, CardElement] or [BuildObelon, CardElement, ObelonElement];
//          pick [ProgressElement]; next player [PlayerSO]; discard [CardElement]; destroy [CardElement].
// Views are the board's objects implementing ICardView, IObelonView, IProgressView (views/BoardViews.h).
// A move always goes to the current player's controller; a destruction targets that player's opponent.
class HumanOrder : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "Tarvo-HumanOrder";

  enum class ActionOrigin : int32_t { Human = 0, IA = 1, Auto = 2 };
  // The first argument of every play-card move.
  enum class CardAction : int32_t { None = 0, Sell = 1, BuildCard = 2, BuildObelon = 3 };

  PlayersControllerSO* m_playersCtrl = nullptr;
  // Human.
  Zelmor::Event* m_onClickObelon = nullptr;
  Zelmor::Event* m_onCardZoneProc = nullptr;
  Zelmor::Event* m_clickOnProgress = nullptr;
  Zelmor::Event* m_selectNextPlayer = nullptr;
  Zelmor::Event* m_cardFromDiscardChoosed = nullptr;
  Zelmor::Event* m_clickToDestroyCard = nullptr;
  // IA: acknowledged for the funnel once handled, also when refused, so the UI-event queue goes on.
  Zelmor::UIEvent* m_iaChooseNextPlayerEvent = nullptr;
  Zelmor::UIEvent* m_iaDraftObelonEvent = nullptr;
  Zelmor::UIEvent* m_iaPlayCardEvent = nullptr;
  Zelmor::UIEvent* m_iaBuildCardFromDiscardEvent = nullptr;
  Zelmor::UIEvent* m_iaDestroyCardEvent = nullptr;
  Zelmor::UIEvent* m_iaPickProgressEvent = nullptr;
  // Auto.
  Zelmor::Event* m_autoChooseNextPlayerEvent = nullptr;
  Zelmor::Event* m_autoDraftObelonEvent = nullptr;
  Zelmor::Event* m_autoPlayCardEvent = nullptr;
  Zelmor::Event* m_autoBuildCardFromDiscardEvent = nullptr;
  Zelmor::Event* m_autoDestroyCardEvent = nullptr;
  // Both the pick from the board and the pick out of the game.
  Zelmor::Event* m_autoPickProgressEvent = nullptr;
  // This device is the guest of an online match: its own moves travel to the host (arguments not read).
  Zelmor::Event* m_activeClientModeEvent = nullptr;
  // Drops every Human-origin event; set by the client-mode event and never cleared.
  bool m_ignoreHumanInteraction = false;

  static void Describe(Zelmor::Engine::FieldList<HumanOrder>& p_fields);

  // Human: the current controller is a local human. IA: it is a computer. Auto: there is one.
  bool IsAuthorized(ActionOrigin p_origin) const;
  // The current player's controller, or nullptr.
  PlayerController* CurrentController() const;

  void HandleClickOnObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardZoneProc(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleClickOnProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleSelectNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardFromDiscardChoosed(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleClickToDestroy(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  void HandleIAChooseNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleIADraftObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleIAPlayCard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleIABuildCardFromDiscard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleIADestroyCard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleIAPickProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  void HandleAutoChooseNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleAutoDrafObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleAutoPlayCard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleAutoBuildCardFromDiscard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleAutoDestroyCard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleAutoPickProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  void HandleActiveClientMode(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Handler = void (HumanOrder::*)(Zelmor::Event&, const Zelmor::Args&);
  void Subscribe(bool p_subscribe);

  void ParseObelonPickAction(const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParsePlayCardAction(const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParseSellCardAction(PlayerController& p_ctrl, const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParseBuildCardAction(PlayerController& p_ctrl, const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParseBuildObelonAction(PlayerController& p_ctrl, const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParsePickProgress(const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParseSetNextPlayer(const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParseBuildCardFromDiscard(const Zelmor::Args& p_args, ActionOrigin p_origin);
  void ParseDestroyCard(const Zelmor::Args& p_args, ActionOrigin p_origin);
};

}  // namespace Tarvo
