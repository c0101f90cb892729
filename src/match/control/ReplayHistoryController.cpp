/*
 * Plays a recorded match back by answering orders with the move stored for the current action
 * order. An order only sets flags; at the next Update the move is looked up, its integer code
 * decoded and the matching auto-play event raised. Result events raised during that send show that
 * the move was accepted; if they are watched and none comes, the rest of the record is dropped and
 * the players take over. Otherwise the synchronising status ends at a frame where that has been
 * requested and an order stands open.
 */
#include "match/control/ReplayHistoryController.h"

#include <fmt/format.h>

#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressElement.h"
#include "game/record/GameHistorySO.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "match/control/HumanOrder.h"
#include "platform/engine/Log.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {

namespace {

using Codec = TarvoNetworkActionsManager;
using Action = TarvoNetworkActionsManager::TarvoGameAction;

using CardAction = HumanOrder::CardAction;

}  // namespace

void ReplayHistoryController::Describe(Zelmor::Engine::FieldList<ReplayHistoryController>& p_fields) {
  p_fields.Base<PlayerOrderHandler>();
  p_fields.Field("m_idManager", &ReplayHistoryController::m_idManager);
  p_fields.Field("m_playersController", &ReplayHistoryController::m_playersController);
  p_fields.Field("m_gameHistory", &ReplayHistoryController::m_gameHistory);
  p_fields.Field("m_gameStatus", &ReplayHistoryController::m_gameStatus);
  p_fields.Field("m_playingStatus", &ReplayHistoryController::m_playingStatus);
  p_fields.Field("m_synchronizingStatus", &ReplayHistoryController::m_synchronizingStatus);
  p_fields.Field("m_actionsReplayed", &ReplayHistoryController::m_actionsReplayed);
  p_fields.Field("m_gameSynchronized", &ReplayHistoryController::m_gameSynchronized);
  p_fields.Field("m_autoPlayEvent_draftObelon", &ReplayHistoryController::m_autoPlayEvent_draftObelon);
  p_fields.Field("m_autoPlayEvent_playCard", &ReplayHistoryController::m_autoPlayEvent_playCard);
  p_fields.Field("m_autoPlayEvent_chooseNextPlayer", &ReplayHistoryController::m_autoPlayEvent_chooseNextPlayer);
  p_fields.Field("m_autoPlayEvent_buildFromDiscard", &ReplayHistoryController::m_autoPlayEvent_buildFromDiscard);
  p_fields.Field("m_autoPlayEvent_destroyCard", &ReplayHistoryController::m_autoPlayEvent_destroyCard);
  p_fields.Field("m_autoPlayEvent_pickProgress", &ReplayHistoryController::m_autoPlayEvent_pickProgress);
  p_fields.Field("m_moveResults", &ReplayHistoryController::m_moveResults);
}

// Enabling and disabling.

void ReplayHistoryController::OnEnable() {
  const bool hasMoves = m_gameHistory != nullptr && m_gameHistory->Actions() && !m_gameHistory->Actions()->empty();
  // With nothing to replay the component switches itself off before it touches the status or
  // subscribes to anything. m_initialized is still false then, so OnDisable has nothing to undo.
  if (!hasMoves) {
    SetEnabled(false);
    return;
  }
  // Set before the order subscriptions are made, so the player controllers already leave the
  // orders to the replay when it hears its first one.
  if (m_gameStatus != nullptr) m_gameStatus->Value(m_synchronizingStatus);
  m_awaitingAction = false;
  m_over = false;
  m_orderOpen = false;
  m_playingRequested = false;
  m_movesReplayed = 0;
  m_refusedOrder = -1;
  if (m_gameSynchronized != nullptr)
    m_gameSynchronized->Register(this,
                                 Zelmor::OnRaiseDelegate(this, &ReplayHistoryController::HandleSequenceReadyGameSync));
  PlayerOrderHandler::OnEnable();
  SubscribeMoveResults(true);
  m_initialized = true;
}

void ReplayHistoryController::OnDisable() {
  if (!m_initialized) return;
  if (m_gameSynchronized != nullptr)
    m_gameSynchronized->Unregister(
        this, Zelmor::OnRaiseDelegate(this, &ReplayHistoryController::HandleSequenceReadyGameSync));
  PlayerOrderHandler::OnDisable();
  SubscribeMoveResults(false);
  m_initialized = false;
}

// m_moveResults must hold the same events at disable as at enable, or the handler stays registered
// on one that was taken out.
void ReplayHistoryController::SubscribeMoveResults(bool p_subscribe) {
  for (Zelmor::Event* event : m_moveResults) {
    if (event == nullptr) continue;
    Zelmor::OnRaiseDelegate handler(this, &ReplayHistoryController::HandleMoveResult);
    if (p_subscribe)
      event->Register(this, handler);
    else
      event->Unregister(this, handler);
  }
}

void ReplayHistoryController::HandleMoveResult(Zelmor::Event&, const Zelmor::Args&) {
  // Counted only while a replayed move is being sent, so a result raised at another time cannot
  // make a refused move look accepted.
  if (m_sending) ++m_resultsDuringSend;
}

// Pacing: an order only marks the next move as due; it is played at the next frame.

void ReplayHistoryController::OrderArrived() {
  // m_awaitingAction asks for one move at the next frame, while m_orderOpen lasts until a move is
  // sent in reply. Two orders before the same frame still lead to one move.
  m_orderOpen = true;
  m_awaitingAction = true;
}

// The hooks drop the order's kind and player, because the recorded code alone decides which move
// is played.
void ReplayHistoryController::OnDraftObelonOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnPlayCardOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnBuildFromDiscardOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnPickProgressOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnPickProgressOutOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnDestroyCardBrownOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnDestroyCardGreyOrder(PlayerSO*) { OrderArrived(); }
void ReplayHistoryController::OnSelectNextPlayerOrder(PlayerSO*) { OrderArrived(); }

void ReplayHistoryController::Update() {
  if (m_awaitingAction) {
    // Cleared before the move is played: its events can raise the next order at once, and clearing
    // afterwards would lose that request and stall the replay.
    m_awaitingAction = false;
    ParseNextAction();
  }
  // Every listener of the open order has seen it by now, so a seat handed the order answers it.
  if (m_playingRequested && m_orderOpen) TryEndSynchronizing();
}

void ReplayHistoryController::ParseNextAction() {
  // Once over, moves recorded by the seats that play on must not be played a second time.
  if (m_over || m_gameHistory == nullptr || !m_gameHistory->Actions()) return;
  const ActionsMap& actions = *m_gameHistory->Actions();
  const std::int32_t order = m_gameHistory->CurrentActionOrder();
  const auto found = actions.find(order);
  // No move is stored for this order, so it stays open for a seat. If leaving the synchronising
  // status was already requested, Update does it in the same frame.
  if (found == actions.end()) {
    EndReplay();
    return;
  }
  const std::int32_t code = found->second;
  // Closed before the send, since the move's own events may open the next order and closing
  // afterwards would wipe that one out.
  m_orderOpen = false;
  m_resultsDuringSend = 0;
  m_sending = true;
  SendEncodedEventAction(code);
  m_sending = false;
  // A single result is enough to accept a move, however many it raises.
  if (!m_moveResults.empty() && m_resultsDuringSend == 0) {
    RefuseMove(order, code);
    return;
  }
  ++m_movesReplayed;
  // The move's own events may have moved the order on.
  if (actions.size() == static_cast<std::size_t>(m_gameHistory->CurrentActionOrder()) + 1) EndReplay();
}

void ReplayHistoryController::SendEncodedEventAction(std::int32_t p_encodedAction) {
  const Action action = Codec::ParseAction(p_encodedAction);
  const auto elementId = static_cast<std::uint8_t>(Codec::ParseElementID(p_encodedAction));
  const auto dataId = static_cast<std::uint8_t>(Codec::ParseData(p_encodedAction));
  // Looked up only in the branches that call it, because for other actions the element holds a
  // progress, an obelon or a player choice.
  auto card = [&]() -> CardElement* { return m_idManager != nullptr ? m_idManager->GetCard(elementId) : nullptr; };
  switch (action) {
    case Action::BuildCard:
      RaiseIfSet(m_autoPlayEvent_playCard, {CardAction::BuildCard, card()});
      break;
    case Action::SellCard:
      RaiseIfSet(m_autoPlayEvent_playCard, {CardAction::Sell, card()});
      break;
    case Action::BuildObelon:
      RaiseIfSet(m_autoPlayEvent_playCard,
                 {CardAction::BuildObelon, card(), m_idManager != nullptr ? m_idManager->GetObelon(dataId) : nullptr});
      break;
    case Action::PickProgress:
      RaiseIfSet(m_autoPlayEvent_pickProgress,
                 {m_idManager != nullptr ? m_idManager->GetProgress(elementId) : nullptr});
      break;
    case Action::BuildFromDiscard:
      RaiseIfSet(m_autoPlayEvent_buildFromDiscard, {card()});
      break;
    case Action::Destroy:
      RaiseIfSet(m_autoPlayEvent_destroyCard, {card()});
      break;
    case Action::ChooseFirstPlayer: {
      // The element names the local application's own player, whatever the own-player flag says.
      PlayerSO* chosen = nullptr;
      if (m_playersController != nullptr)
        chosen = elementId != 0 ? m_playersController->Player() : m_playersController->Opponent();
      RaiseIfSet(m_autoPlayEvent_chooseNextPlayer, {chosen});
      break;
    }
    case Action::DraftObelon:
      RaiseIfSet(m_autoPlayEvent_draftObelon, {m_idManager != nullptr ? m_idManager->GetObelon(elementId) : nullptr});
      break;
    // An unknown action raises nothing, so with result events set it counts as refused.
    default:
      break;
  }
}

void ReplayHistoryController::EndReplay() {
  // The flag goes up before the raise, so a listener that asks IsOver gets true, and
  // m_actionsReplayed is raised at most once per run.
  const bool first = !m_over;
  m_over = true;
  if (first && m_actionsReplayed != nullptr) m_actionsReplayed->Raise({});
}

void ReplayHistoryController::RefuseMove(std::int32_t p_order, std::int32_t p_code) {
  Zelmor::Engine::Log::Error(fmt::format(
      "{}: the recorded move of order {} (code {:#010x}) was refused; the replay ends and the players take over", k_tag,
      p_order, static_cast<std::uint32_t>(p_code)));
  m_refusedOrder = p_order;
  // What follows the refused move was never played here: dropped, so the seats' moves are recorded.
  ActionsMap& actions = *m_gameHistory->Actions();
  // With moves 0 to 9 and a refusal at order 4, orders 4 to 9 go and 0 to 3 stay.
  actions.erase(actions.lower_bound(p_order), actions.end());
  // ParseNextAction closed the order before the send, but the refused move did not answer it;
  // reopened, it lets TryEndSynchronizing switch to playing at once. EndReplay comes first, so
  // orders raised by that switch find the replay over.
  m_orderOpen = true;
  EndReplay();
  TryEndSynchronizing();
}

// End of synchronisation.

bool ReplayHistoryController::IsSynchronizing() const {
  // Without the null checks, an unset synchronising status could equal an empty current one and
  // pass for synchronising.
  return m_gameStatus != nullptr && m_synchronizingStatus != nullptr && m_gameStatus->Value() == m_synchronizingStatus;
}

void ReplayHistoryController::TryEndSynchronizing() {
  if (!m_orderOpen) {
    m_playingRequested = true;
    return;
  }
  m_playingRequested = false;
  if (IsSynchronizing()) m_gameStatus->Value(m_playingStatus);
}

void ReplayHistoryController::HandleSequenceReadyGameSync(Zelmor::Event&, const Zelmor::Args&) {
  // Played at the next frame: the UI event may arrive inside the raise of an order that some
  // listeners have not seen yet.
  if (IsSynchronizing()) m_playingRequested = true;
  if (m_gameSynchronized != nullptr) m_gameSynchronized->Ack(this);
}

}  // namespace Tarvo
