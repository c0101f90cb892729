/*
 * Routes moves from three kinds of origin to the controller of the player whose turn it is. Each
 * event has a small handler that adds its origin and calls a reader; the reader first checks
 * IsAuthorized, then takes the elements out of the arguments and calls a try operation on the
 * controller. Human moves mostly carry board views that must be resolved to elements, while the
 * other origins carry the elements themselves. Human handlers also stop at the client mode flag,
 * and IA handlers acknowledge their event when they finish.
 */
#include "match/control/HumanOrder.h"
#include "common/events/EventExtensions.h"

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressElement.h"
#include "match/control/PlayerController.h"
#include "match/control/views/BoardViews.h"
#include "ui/events/AckOnExit.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {

using Origin = HumanOrder::ActionOrigin;

void HumanOrder::Describe(Zelmor::Engine::FieldList<HumanOrder>& p_fields) {
  p_fields.Field("m_playersCtrl", &HumanOrder::m_playersCtrl);
  p_fields.Field("m_onClickObelon", &HumanOrder::m_onClickObelon);
  p_fields.Field("m_onCardZoneProc", &HumanOrder::m_onCardZoneProc);
  p_fields.Field("m_clickOnProgress", &HumanOrder::m_clickOnProgress);
  p_fields.Field("m_selectNextPlayer", &HumanOrder::m_selectNextPlayer);
  p_fields.Field("m_cardFromDiscardChoosed", &HumanOrder::m_cardFromDiscardChoosed);
  p_fields.Field("m_clickToDestroyCard", &HumanOrder::m_clickToDestroyCard);
  p_fields.Field("m_iaChooseNextPlayerEvent", &HumanOrder::m_iaChooseNextPlayerEvent);
  p_fields.Field("m_iaDraftObelonEvent", &HumanOrder::m_iaDraftObelonEvent);
  p_fields.Field("m_iaPlayCardEvent", &HumanOrder::m_iaPlayCardEvent);
  p_fields.Field("m_iaBuildCardFromDiscardEvent", &HumanOrder::m_iaBuildCardFromDiscardEvent);
  p_fields.Field("m_iaDestroyCardEvent", &HumanOrder::m_iaDestroyCardEvent);
  p_fields.Field("m_iaPickProgressEvent", &HumanOrder::m_iaPickProgressEvent);
  p_fields.Field("m_autoChooseNextPlayerEvent", &HumanOrder::m_autoChooseNextPlayerEvent);
  p_fields.Field("m_autoDraftObelonEvent", &HumanOrder::m_autoDraftObelonEvent);
  p_fields.Field("m_autoPlayCardEvent", &HumanOrder::m_autoPlayCardEvent);
  p_fields.Field("m_autoBuildCardFromDiscardEvent", &HumanOrder::m_autoBuildCardFromDiscardEvent);
  p_fields.Field("m_autoDestroyCardEvent", &HumanOrder::m_autoDestroyCardEvent);
  p_fields.Field("m_autoPickProgressEvent", &HumanOrder::m_autoPickProgressEvent);
  p_fields.Field("m_activeClientModeEvent", &HumanOrder::m_activeClientModeEvent);
  p_fields.Field("m_ignoreHumanInteraction", &HumanOrder::m_ignoreHumanInteraction);
}

// Looked up afresh on every call, so a move goes to whoever is current when it is handled. The
// readers use the result without a null check, which holds because IsAuthorized has already
// refused a missing controller.
PlayerController* HumanOrder::CurrentController() const {
  return m_playersCtrl != nullptr ? m_playersCtrl->CurrentPlayerCtrlAs<PlayerController>() : nullptr;
}

bool HumanOrder::IsAuthorized(ActionOrigin p_origin) const {
  const PlayerController* ctrl = CurrentController();
  // Refused for every origin, Auto included; this is what lets the readers dereference
  // CurrentController.
  if (ctrl == nullptr) return false;
  switch (p_origin) {
    case ActionOrigin::Human:
      return ctrl->CtrlType() == ControllerType::LocalHuman;
    case ActionOrigin::IA:
      return ctrl->CtrlType() == ControllerType::IA;
    case ActionOrigin::Auto:
      // Auto moves may act for a controller of any type, since they stand in for a choice made
      // elsewhere or by nobody.
      return true;
  }
  // Reached only with a value outside the three named origins, which is refused.
  return false;
}

// Readers.

void HumanOrder::ParseObelonPickAction(const Zelmor::Args& p_args, ActionOrigin p_origin) {
  if (!IsAuthorized(p_origin)) return;
  // Must come before the reads of p_args[0] below, which need at least one argument.
  if (p_args.empty()) return;
  ObelonElement* obelon = nullptr;
  if (p_origin == Origin::Human) {
    const IObelonView* view = ViewOf<IObelonView>(p_args[0]);
    // An argument that is no obelon view ends the move here. The element that a view returns is
    // not tested and goes to the try operation as it is.
    if (view == nullptr) return;
    obelon = view->Obelon();
  } else {
    obelon = Zelmor::ArgReaders::GetParam<ObelonElement*>(p_args[0]);
  }
  CurrentController()->TryToPickObelon(obelon);
}

void HumanOrder::ParsePlayCardAction(const Zelmor::Args& p_args, ActionOrigin p_origin) {
  if (!IsAuthorized(p_origin)) return;
  // Only the first argument is read at this point, to choose the branch; the branches read the
  // rest by position. For [BuildObelon, CardView, ObelonView] the action is 3, the card is taken
  // from position 1 and the obelon from position 2.
  CardAction action = CardAction::None;
  if (!Zelmor::ArgReaders::TryParseArgs(action, &p_args)) return;
  PlayerController& ctrl = *CurrentController();
  switch (action) {
    case CardAction::Sell:
      ParseSellCardAction(ctrl, p_args, p_origin);
      break;
    case CardAction::BuildCard:
      ParseBuildCardAction(ctrl, p_args, p_origin);
      break;
    case CardAction::BuildObelon:
      ParseBuildObelonAction(ctrl, p_args, p_origin);
      break;
    // None makes no try. A number outside the enum matches no case and ends the same way.
    case CardAction::None:
      break;
  }
}

namespace {

// The element at a position: a view's element for Human moves (read only when the view is there),
// the element itself otherwise.
template <class TView, class TElement>
TElement* ElementAt(const Zelmor::Args& p_args, int p_index, Origin p_origin, TElement* (TView::*p_element)() const) {
  // Both template types are deduced from the accessor: &ICardView::Card makes TView ICardView and
  // TElement CardElement. The caller thus names the view and the element once, and the same call
  // serves all origins.
  if (p_origin == Origin::Human) {
    const TView* view = ViewAt<TView>(p_args, static_cast<std::size_t>(p_index));
    return view != nullptr ? (view->*p_element)() : nullptr;
  }
  TElement* element = nullptr;
  // The result of the read is not checked; element starts as nullptr for the case where nothing is
  // found at the position.
  Zelmor::ArgReaders::TryFindArgsAt(element, p_index, &p_args);
  return element;
}

}  // namespace

void HumanOrder::ParseSellCardAction(PlayerController& p_ctrl, const Zelmor::Args& p_args, ActionOrigin p_origin) {
  // Position 0 holds the CardAction, so the card is at 1. A missing card does not stop the move
  // here: TryToSell is then called with a null card.
  p_ctrl.TryToSell(ElementAt(p_args, 1, p_origin, &ICardView::Card));
}

void HumanOrder::ParseBuildCardAction(PlayerController& p_ctrl, const Zelmor::Args& p_args, ActionOrigin p_origin) {
  p_ctrl.TryToBuild(ElementAt(p_args, 1, p_origin, &ICardView::Card));
}

void HumanOrder::ParseBuildObelonAction(PlayerController& p_ctrl, const Zelmor::Args& p_args, ActionOrigin p_origin) {
  CardElement* card = ElementAt(p_args, 1, p_origin, &ICardView::Card);
  ObelonElement* obelon = ElementAt(p_args, 2, p_origin, &IObelonView::Obelon);
  // The arguments carry the card before the obelon, but the try operation takes the obelon first.
  // Either one can be null here.
  p_ctrl.TryToBuildObelon(obelon, card);
}

void HumanOrder::ParsePickProgress(const Zelmor::Args& p_args, ActionOrigin p_origin) {
  if (!IsAuthorized(p_origin)) return;
  if (p_args.empty()) return;
  ProgressElement* progress = nullptr;
  if (p_origin == Origin::Human) {
    const IProgressView* view = ViewOf<IProgressView>(p_args[0]);
    progress = view != nullptr ? view->Progress() : nullptr;
  } else {
    progress = Zelmor::ArgReaders::GetParam<ProgressElement*>(p_args[0]);
  }
  // Unlike the obelon reader, this one drops a null element itself, whether the view was missing
  // or had no progress to give.
  if (progress != nullptr) CurrentController()->TryToPickProgress(progress);
}

void HumanOrder::ParseSetNextPlayer(const Zelmor::Args& p_args, ActionOrigin p_origin) {
  if (!IsAuthorized(p_origin)) return;
  PlayerSO* chosen = nullptr;
  // A failed read does not end the move, unlike in the two card readers below:
  // TryToChooseNextPlayer is still called, and chosen starts as nullptr.
  Zelmor::ArgReaders::TryParseArgs(chosen, &p_args);
  CurrentController()->TryToChooseNextPlayer(chosen);
}

// Human moves carry the CardElement itself on this channel, not a view, so one read serves all
// origins and the origin matters only for the authorization.
void HumanOrder::ParseBuildCardFromDiscard(const Zelmor::Args& p_args, ActionOrigin p_origin) {
  if (!IsAuthorized(p_origin)) return;
  CardElement* card = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(card, &p_args)) return;
  CurrentController()->TryToBuildFromDiscard(card);
}

void HumanOrder::ParseDestroyCard(const Zelmor::Args& p_args, ActionOrigin p_origin) {
  if (!IsAuthorized(p_origin)) return;
  CardElement* card = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(card, &p_args)) return;
  PlayerController* ctrl = CurrentController();
  // The target is not among the arguments; it is derived from the current player. It is null when
  // the controller has no player, and the try operation is still called.
  PlayerSO* target = ctrl->Player() != nullptr ? ctrl->Player()->Opponant() : nullptr;
  ctrl->TryToDestroy(target, card);
}

// Human: dropped at once in client mode.

void HumanOrder::HandleClickOnObelon(Zelmor::Event&, const Zelmor::Args& p_args) {
  // This test comes on top of IsAuthorized and exists only in the Human handlers, so IA and Auto
  // moves still pass in client mode.
  if (!m_ignoreHumanInteraction) ParseObelonPickAction(p_args, Origin::Human);
}

void HumanOrder::HandleCardZoneProc(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (!m_ignoreHumanInteraction) ParsePlayCardAction(p_args, Origin::Human);
}

void HumanOrder::HandleClickOnProgress(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (!m_ignoreHumanInteraction) ParsePickProgress(p_args, Origin::Human);
}

void HumanOrder::HandleSelectNextPlayer(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (!m_ignoreHumanInteraction) ParseSetNextPlayer(p_args, Origin::Human);
}

void HumanOrder::HandleCardFromDiscardChoosed(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (!m_ignoreHumanInteraction) ParseBuildCardFromDiscard(p_args, Origin::Human);
}

void HumanOrder::HandleClickToDestroy(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (!m_ignoreHumanInteraction) ParseDestroyCard(p_args, Origin::Human);
}

// IA: acknowledged on every path, after the try has been handled.

void HumanOrder::HandleIAChooseNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  // The guard needs a name: it then lives until the handler returns, and its destructor runs after
  // the reader, also when the reader gives up early. An unnamed temporary would be destroyed at
  // the end of this line, before the move is tried.
  Zelmor::AckOnExit ack(p_event, this);
  ParseSetNextPlayer(p_args, Origin::IA);
}

void HumanOrder::HandleIADraftObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  Zelmor::AckOnExit ack(p_event, this);
  ParseObelonPickAction(p_args, Origin::IA);
}

void HumanOrder::HandleIAPlayCard(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  Zelmor::AckOnExit ack(p_event, this);
  ParsePlayCardAction(p_args, Origin::IA);
}

void HumanOrder::HandleIABuildCardFromDiscard(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  Zelmor::AckOnExit ack(p_event, this);
  ParseBuildCardFromDiscard(p_args, Origin::IA);
}

void HumanOrder::HandleIADestroyCard(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  Zelmor::AckOnExit ack(p_event, this);
  ParseDestroyCard(p_args, Origin::IA);
}

void HumanOrder::HandleIAPickProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  Zelmor::AckOnExit ack(p_event, this);
  ParsePickProgress(p_args, Origin::IA);
}

// Auto.

void HumanOrder::HandleAutoChooseNextPlayer(Zelmor::Event&, const Zelmor::Args& p_args) {
  // The Auto channels are plain events, so there is nothing to acknowledge, and the client mode
  // flag is not looked at.
  ParseSetNextPlayer(p_args, Origin::Auto);
}

void HumanOrder::HandleAutoDrafObelon(Zelmor::Event&, const Zelmor::Args& p_args) {
  ParseObelonPickAction(p_args, Origin::Auto);
}

void HumanOrder::HandleAutoPlayCard(Zelmor::Event&, const Zelmor::Args& p_args) {
  ParsePlayCardAction(p_args, Origin::Auto);
}

void HumanOrder::HandleAutoBuildCardFromDiscard(Zelmor::Event&, const Zelmor::Args& p_args) {
  ParseBuildCardFromDiscard(p_args, Origin::Auto);
}

void HumanOrder::HandleAutoDestroyCard(Zelmor::Event&, const Zelmor::Args& p_args) {
  ParseDestroyCard(p_args, Origin::Auto);
}

void HumanOrder::HandleAutoPickProgress(Zelmor::Event&, const Zelmor::Args& p_args) {
  ParsePickProgress(p_args, Origin::Auto);
}

// One raise is enough, and later ones change nothing. Disabling and enabling the component again
// leaves the flag set.
void HumanOrder::HandleActiveClientMode(Zelmor::Event&, const Zelmor::Args&) { m_ignoreHumanInteraction = true; }

void HumanOrder::Subscribe(bool p_subscribe) {
  // One list of pairs serves both directions, so what is linked on enable is exactly what is
  // unlinked on disable, as long as the fields keep their events in between. A new channel needs
  // its pair here as well as its entry in Describe.
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  link(m_onClickObelon, &HumanOrder::HandleClickOnObelon);
  link(m_onCardZoneProc, &HumanOrder::HandleCardZoneProc);
  link(m_clickOnProgress, &HumanOrder::HandleClickOnProgress);
  link(m_selectNextPlayer, &HumanOrder::HandleSelectNextPlayer);
  link(m_cardFromDiscardChoosed, &HumanOrder::HandleCardFromDiscardChoosed);
  link(m_clickToDestroyCard, &HumanOrder::HandleClickToDestroy);
  // The IA fields are UIEvent pointers and convert to the Event pointer that the lambda takes, so
  // they share the wiring of the plain events.
  link(m_iaChooseNextPlayerEvent, &HumanOrder::HandleIAChooseNextPlayer);
  link(m_iaDraftObelonEvent, &HumanOrder::HandleIADraftObelon);
  link(m_iaPlayCardEvent, &HumanOrder::HandleIAPlayCard);
  link(m_iaBuildCardFromDiscardEvent, &HumanOrder::HandleIABuildCardFromDiscard);
  link(m_iaDestroyCardEvent, &HumanOrder::HandleIADestroyCard);
  link(m_iaPickProgressEvent, &HumanOrder::HandleIAPickProgress);
  link(m_autoChooseNextPlayerEvent, &HumanOrder::HandleAutoChooseNextPlayer);
  link(m_autoDraftObelonEvent, &HumanOrder::HandleAutoDrafObelon);
  link(m_autoPlayCardEvent, &HumanOrder::HandleAutoPlayCard);
  link(m_autoBuildCardFromDiscardEvent, &HumanOrder::HandleAutoBuildCardFromDiscard);
  link(m_autoDestroyCardEvent, &HumanOrder::HandleAutoDestroyCard);
  link(m_autoPickProgressEvent, &HumanOrder::HandleAutoPickProgress);
  link(m_activeClientModeEvent, &HumanOrder::HandleActiveClientMode);
}

void HumanOrder::OnEnable() { Subscribe(true); }
void HumanOrder::OnDisable() { Subscribe(false); }

}  // namespace Tarvo
