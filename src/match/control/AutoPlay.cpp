/*
 * Keeps one stand-by move for the latest order and plays it when the turn time runs out. Each
 * order handler only stores a closure in m_forcePlayAction; the closure later looks at the model,
 * picks an element and raises the matching auto-play event, so this code never changes the model
 * itself. PlayForcedMove is the single way to run it, reached from the bound timer's fallback or
 * from the elapsed event. Stopping the countdown or disabling the component empties the slot.
 */
#include "match/control/AutoPlay.h"
#include "common/events/EventExtensions.h"

#include <algorithm>
#include <vector>

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "match/control/HumanOrder.h"
#include "match/control/NetworkGameTimer.h"
#include "platform/engine/Random.h"

namespace Tarvo {

namespace {

// A uniform draw among the first p_count items; nullptr when there are none.
template <class T>
T* Draw(const std::vector<T*>& p_items, std::size_t p_count) {
  // The count is capped by the list: asking for the first 3 of 2 items draws among 2. The indexing
  // relies on Range leaving out its upper bound, so a count of 3 gives 0, 1 or 2.
  const std::size_t count = std::min(p_count, p_items.size());
  if (count == 0) return nullptr;
  return p_items[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(count)))];
}

template <class T>
T* Draw(const std::vector<T*>& p_items) {
  return Draw(p_items, p_items.size());
}

}  // namespace

void AutoPlay::Describe(Zelmor::Engine::FieldList<AutoPlay>& p_fields) {
  p_fields.Base<PlayerOrderHandler>();
  p_fields.Field("m_onGameDisconnected", &AutoPlay::m_onGameDisconnected);
  p_fields.Field("m_timerElapsed", &AutoPlay::m_timerElapsed);
  p_fields.Field("m_timerStop", &AutoPlay::m_timerStop);
  p_fields.Field("m_turnTimer", &AutoPlay::m_turnTimer);
  p_fields.Field("m_autoPlayEvent_draftObelon", &AutoPlay::m_autoPlayEvent_draftObelon);
  p_fields.Field("m_autoPlayEvent_playCard", &AutoPlay::m_autoPlayEvent_playCard);
  p_fields.Field("m_autoPlayEvent_chooseNextPlayer", &AutoPlay::m_autoPlayEvent_chooseNextPlayer);
  p_fields.Field("m_autoPlayEvent_buildFromDiscard", &AutoPlay::m_autoPlayEvent_buildFromDiscard);
  p_fields.Field("m_autoPlayEvent_destroyCard", &AutoPlay::m_autoPlayEvent_destroyCard);
  p_fields.Field("m_autoPlayEvent_pickProgress", &AutoPlay::m_autoPlayEvent_pickProgress);
  p_fields.Field("m_gameAccessors", &AutoPlay::m_gameAccessors);
  p_fields.Field("m_elementManager", &AutoPlay::m_elementManager);
}

// Forced moves: each reads the containers when it runs.

void AutoPlay::OnDraftObelonOrder(PlayerSO*) {
  // The pointers are tested inside the closure because it runs later than the order. An empty
  // container makes Draw return null, and then no event is raised.
  m_forcePlayAction = [this] {
    if (m_gameAccessors == nullptr || m_gameAccessors->BoardObelons() == nullptr) return;
    if (ObelonElement* obelon = Draw(m_gameAccessors->BoardObelons()->Objects()))
      RaiseIfSet(m_autoPlayEvent_draftObelon, {obelon});
  };
}

void AutoPlay::OnPlayCardOrder(PlayerSO*) {
  m_forcePlayAction = [this] {
    BoardCardsContainer* board = m_gameAccessors != nullptr ? m_gameAccessors->BoardCards() : nullptr;
    if (board == nullptr || board->CardsPyramid() == nullptr) return;
    // Drawn from the cards playable at the time-out, not from all cards in the layout.
    if (CardElement* card = Draw(board->CardsPyramid()->PlayableCards()))
      RaiseIfSet(m_autoPlayEvent_playCard, {HumanOrder::CardAction::Sell, card});
  };
}

void AutoPlay::OnBuildFromDiscardOrder(PlayerSO*) {
  m_forcePlayAction = [this] {
    if (m_gameAccessors == nullptr || m_gameAccessors->Discard() == nullptr) return;
    if (CardElement* card = Draw(m_gameAccessors->Discard()->Objects()))
      RaiseIfSet(m_autoPlayEvent_buildFromDiscard, {card});
  };
}

void AutoPlay::OnPickProgressOrder(PlayerSO*) {
  m_forcePlayAction = [this] {
    if (m_gameAccessors == nullptr || m_gameAccessors->BoardProgress() == nullptr) return;
    if (ProgressElement* progress = Draw(m_gameAccessors->BoardProgress()->Objects()))
      RaiseIfSet(m_autoPlayEvent_pickProgress, {progress});
  };
}

void AutoPlay::OnPickProgressOutOrder(PlayerSO*) {
  m_forcePlayAction = [this] {
    // Unlike the pick from the board, this reads the box and draws only among its first
    // k_outProgressChoices tokens, so the box order matters. Both picks raise the same event.
    if (m_gameAccessors == nullptr || m_gameAccessors->BoxProgress() == nullptr) return;
    if (ProgressElement* progress =
            Draw(m_gameAccessors->BoxProgress()->Objects(), GameAccessors::k_outProgressChoices))
      RaiseIfSet(m_autoPlayEvent_pickProgress, {progress});
  };
}

void AutoPlay::OnDestroyCardBrownOrder(PlayerSO* p_player) {
  // The player is captured because the opponent's cards are looked up only when the move runs; the
  // pointer must stay valid for as long as the move is pending.
  m_forcePlayAction = [this, p_player] { DestroyRandomCard(p_player, true); };
}

void AutoPlay::OnDestroyCardGreyOrder(PlayerSO* p_player) {
  m_forcePlayAction = [this, p_player] { DestroyRandomCard(p_player, false); };
}

void AutoPlay::OnSelectNextPlayerOrder(PlayerSO* p_player) {
  // Nothing is drawn here: the choice is fixed to the opponent of the player who got the order.
  m_forcePlayAction = [this, p_player] {
    RaiseIfSet(m_autoPlayEvent_chooseNextPlayer, {p_player != nullptr ? p_player->Opponant() : nullptr});
  };
}

// True selects the opponent's brown cards, false the grey ones. If the opponent has none of that
// colour, no event is raised.
void AutoPlay::DestroyRandomCard(PlayerSO* p_player, bool p_brown) {
  PlayerSO* opponent = p_player != nullptr ? p_player->Opponant() : nullptr;
  if (opponent == nullptr || m_elementManager == nullptr) return;
  const std::vector<CardElement*> cards =
      opponent->GetCardsByColor(p_brown ? m_elementManager->BrownCard() : m_elementManager->GreyCard());
  if (CardElement* card = Draw(cards)) RaiseIfSet(m_autoPlayEvent_destroyCard, {card});
}

// The countdown.

void AutoPlay::PlayForcedMove() {
  // A copy: the move may bring the next order, which replaces the pending one while it runs.
  const std::function<void()> move = m_forcePlayAction;
  if (move) move();
}

void AutoPlay::HandleTimerElapsed(Zelmor::Event&, const Zelmor::Args&) { PlayForcedMove(); }

void AutoPlay::HandleTimerStopped(Zelmor::Event&, const Zelmor::Args&) { m_forcePlayAction = nullptr; }

// Disabling, instead of just dropping the pending move, matters because the next order would
// otherwise store a new one.
void AutoPlay::HandleGameDisconnected(Zelmor::Event&, const Zelmor::Args&) { SetEnabled(false); }

void AutoPlay::Subscribe(bool p_subscribe) {
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  // The flag must have the same value when unlinking as when linking. OnEnable therefore sets it
  // before Subscribe(true), and OnDisable resets it only after Subscribe(false).
  if (m_listensElapsed) link(m_timerElapsed, &AutoPlay::HandleTimerElapsed);
  link(m_timerStop, &AutoPlay::HandleTimerStopped);
  link(m_onGameDisconnected, &AutoPlay::HandleGameDisconnected);
}

void AutoPlay::OnEnable() {
  PlayerOrderHandler::OnEnable();
  // Kept apart from m_turnTimer, so a change of that field while enabled does not alter which
  // timer is released later.
  m_boundTimer = m_turnTimer;
  // The timer's player argument is ignored, since the pending move already holds the player where
  // it needs one.
  if (m_boundTimer) m_boundTimer->SetFallbackAction([this](PlayerSO*) { PlayForcedMove(); });
  // Just one time-out route is active at a time; with both, a single time-out could play two
  // moves.
  m_listensElapsed = !m_boundTimer;
  Subscribe(true);
}

void AutoPlay::OnDisable() {
  Subscribe(false);
  m_listensElapsed = false;
  if (m_boundTimer) m_boundTimer->SetFallbackAction(nullptr);
  m_boundTimer.Reset();
  // Nothing is heard while disabled, so a move kept now could be played for an order long gone.
  m_forcePlayAction = nullptr;
  PlayerOrderHandler::OnDisable();
}

}  // namespace Tarvo
