/*
 * Turns the match results caught by the base class into entries of the match history. Each hook
 * adds one entry that says whether the acting player is this device's own, which elements were
 * involved and which action order it belongs to. The order number lives in the history object, not
 * here; a second set of events raises it by one, so results that arrive between two of those
 * events share a number. Without a history object the hooks and the order handler do nothing.
 */
#include "match/control/GameHistoryController.h"

#include "game/model/PlayersControllerSO.h"
#include "game/record/GameHistorySO.h"
#include "match/control/ActionsHistory.h"
#include "match/control/AsyncGameController.h"
#include "match/control/ReplayHistoryController.h"

namespace Tarvo {

void GameHistoryController::Describe(Zelmor::Engine::FieldList<GameHistoryController>& p_fields) {
  // Adds the result channels described by the base class to this type's own field list.
  p_fields.Base<GameEventsHandler>();
  p_fields.Field("m_gameHistory", &GameHistoryController::m_gameHistory);
  p_fields.Field("m_playersCtrl", &GameHistoryController::m_playersCtrl);
  p_fields.Field("m_updateOrderEvents", &GameHistoryController::m_updateOrderEvents);
}

// Compares by pointer, not by content. A null player, or no players controller, gives false, so
// such a move is recorded as the other side's.
bool GameHistoryController::IsOwnPlayer(const PlayerSO* p_player) const {
  return m_playersCtrl != nullptr && p_player != nullptr && p_player == m_playersCtrl->Player();
}

std::int32_t GameHistoryController::Order() const {
  // The hooks test m_gameHistory before they call this, so the 0 never reaches an entry.
  return m_gameHistory != nullptr ? m_gameHistory->CurrentActionOrder() : 0;
}

// The recorders log a move they cannot encode; an order already recorded is what a replayed move
// meets, so that refusal stays silent.

void GameHistoryController::OnCardBuilt(PlayerSO* p_player, CardElement* p_card) {
  if (m_gameHistory != nullptr) m_gameHistory->AddBuildCard(IsOwnPlayer(p_player), p_card, Order());
}

void GameHistoryController::OnCardSold(PlayerSO* p_player, CardElement* p_card) {
  if (m_gameHistory != nullptr) m_gameHistory->AddSellCard(IsOwnPlayer(p_player), p_card, Order());
}

// The player whose card is destroyed is left out; the entry keeps who destroyed it and which card.
void GameHistoryController::OnCardDestroyed(PlayerSO* p_player, PlayerSO*, CardElement* p_card) {
  if (m_gameHistory != nullptr) m_gameHistory->AddDestroyCard(IsOwnPlayer(p_player), p_card, Order());
}

void GameHistoryController::OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) {
  if (m_gameHistory != nullptr) m_gameHistory->AddBuildFromDiscard(IsOwnPlayer(p_player), p_card, Order());
}

void GameHistoryController::OnObelonBuilt(PlayerSO* p_player, ObelonElement* p_obelon, CardElement* p_card,
                                          const Purchase&) {
  // The card goes before the obelon here, the reverse of the hook's parameters, and the purchase
  // is not recorded.
  if (m_gameHistory != nullptr) m_gameHistory->AddBuildObelon(IsOwnPlayer(p_player), p_card, p_obelon, Order());
}

void GameHistoryController::OnObelonDrafted(PlayerSO* p_player, ObelonElement* p_obelon) {
  if (m_gameHistory != nullptr) m_gameHistory->AddDraftObelon(IsOwnPlayer(p_player), p_obelon, Order());
}

void GameHistoryController::OnProgressPick(PlayerSO* p_player, ProgressElement* p_progress) {
  if (m_gameHistory != nullptr) m_gameHistory->AddPickProgress(IsOwnPlayer(p_player), p_progress, Order());
}

// Two flags describe the choice: the first tells who chose, the second who was chosen. When the
// own player picks the opponent, the entry gets true and false; when the opponent picks itself, it
// gets false and false.
void GameHistoryController::NextPlayerSet(PlayerSO* p_chooser, PlayerSO* p_chosenOne) {
  if (m_gameHistory != nullptr)
    m_gameHistory->AddChooseFirstPlayer(IsOwnPlayer(p_chooser), IsOwnPlayer(p_chosenOne), Order());
}

void GameHistoryController::HandleUpdateOrder(Zelmor::Event&, const Zelmor::Args&) {
  // With the order at 4, results are written under 4 until this runs, and under 5 afterwards.
  if (m_gameHistory != nullptr) m_gameHistory->SetCurrentActionOrder(m_gameHistory->CurrentActionOrder() + 1);
}

void GameHistoryController::SubscribeOrderEvents(bool p_subscribe) {
  for (Zelmor::Event* event : m_updateOrderEvents) {
    if (event == nullptr) continue;
    Zelmor::OnRaiseDelegate handler(this, &GameHistoryController::HandleUpdateOrder);
    if (p_subscribe)
      event->Register(this, handler);
    else
      event->Unregister(this, handler);
  }
}

void GameHistoryController::OnEnable() {
  // Results are linked ahead of the order events, so an event used for both has its recording
  // handler registered before the one that raises the order.
  GameEventsHandler::OnEnable();
  SubscribeOrderEvents(true);
}

void GameHistoryController::OnDisable() {
  GameEventsHandler::OnDisable();
  SubscribeOrderEvents(false);
}

void RegisterHistoryControlTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<GameHistoryController>("Tarvo.GameHistoryController");
  TypeRegistry::Register<AsyncGameController>("Tarvo.AsyncGameController");
  TypeRegistry::Register<AutoSnapGameModel>("Tarvo.AutoSnapGameModel");
  TypeRegistry::Register<ReplayHistoryController>("Tarvo.ReplayHistoryController");
  TypeRegistry::Register<ActionsHistory>("Tarvo.ActionsHistory");
}

}  // namespace Tarvo
