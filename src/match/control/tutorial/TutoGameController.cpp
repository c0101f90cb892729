/*
 * Narrows the legal moves of a match to those listed in the tutorial's script tables. A guard lets
 * GameController judge the move, then looks up the entry for the current counter value, and only
 * when there is one does it parse the arguments and compare them with the entry by pointer. The
 * guards store nothing and read the counters anew on each query, so the script advances only as
 * the counters do.
 */
#include "match/control/tutorial/TutoGameController.h"

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "platform/engine/SceneObject.h"
#include "ui/events/EventArgsParser.h"

namespace Tarvo {

namespace {

// An unset counter reads as 0 and so selects whatever stands for 0: the first item of
// m_draftOrder, or an order whose TurnCounter is 0.
int ValueOf(const Zelmor::IntVariable* p_counter) { return p_counter != nullptr ? p_counter->Value() : 0; }

}  // namespace

void TutoGameController::PlayCardOrder::Describe(Zelmor::Engine::FieldList<PlayCardOrder>& p_fields) {
  p_fields.Field("TurnCounter", &PlayCardOrder::TurnCounter);
  p_fields.Field("Action", &PlayCardOrder::Action);
  p_fields.Field("CardToPlay", &PlayCardOrder::CardToPlay);
  p_fields.Field("ObelonToBuild", &PlayCardOrder::ObelonToBuild);
}

void TutoGameController::ChooseProgressOrder::Describe(Zelmor::Engine::FieldList<ChooseProgressOrder>& p_fields) {
  p_fields.Field("TurnCounter", &ChooseProgressOrder::TurnCounter);
  p_fields.Field("ProgressToPick", &ChooseProgressOrder::ProgressToPick);
}

void TutoGameController::Describe(Zelmor::Engine::FieldList<TutoGameController>& p_fields) {
  p_fields.Base<GameController>();
  p_fields.Field("m_draftCounter", &TutoGameController::m_draftCounter);
  p_fields.Field("m_draftOrder", &TutoGameController::m_draftOrder);
  p_fields.Field("m_turnCounter", &TutoGameController::m_turnCounter);
  p_fields.Field("m_actionsWithCards", &TutoGameController::m_actionsWithCards);
  p_fields.Field("m_ageCounter", &TutoGameController::m_ageCounter);
  p_fields.Field("m_playerWhoMustStartAgeII", &TutoGameController::m_playerWhoMustStartAgeII);
  p_fields.Field("m_progressToChoose", &TutoGameController::m_progressToChoose);
}

// Searches in list order, so a second entry for the same turn is never reached. The result points
// into m_actionsWithCards and holds only until that vector changes; the guards use it within one
// call.
const TutoGameController::PlayCardOrder* TutoGameController::FindCardOrderAction(int p_turn) const {
  for (const PlayCardOrder& order : m_actionsWithCards)
    if (order.TurnCounter == p_turn) return &order;
  return nullptr;
}

// An entry with a null ProgressToPick gives the same result as no entry, and it ends the search
// even if a later entry for the turn names a progress.
ProgressElement* TutoGameController::FindProgressToPick(int p_turn) const {
  for (const ChooseProgressOrder& order : m_progressToChoose)
    if (order.TurnCounter == p_turn) return order.ProgressToPick;
  return nullptr;
}

const TutoGameController::PlayCardOrder* TutoGameController::CurrentCardOrder() const {
  return FindCardOrderAction(ValueOf(m_turnCounter));
}

void TutoGameController::HandleLeaveGame(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  // The base handler runs while the object is still active; deactivation comes last.
  GameController::HandleLeaveGame(p_event, p_args);
  // Disabling the controller also clears its guard bindings.
  if (Zelmor::Engine::SceneObject* object = GetSceneObject()) object->SetActive(false);
}

// Each guard asks the ordinary guard first, so the script can only narrow what is legal.

bool TutoGameController::IsBuildableCard(const Zelmor::Args& p_args) {
  if (!GameController::IsBuildableCard(p_args)) return false;
  const PlayCardOrder* order = CurrentCardOrder();
  if (order == nullptr) return true;
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  EventArgsParser::ParsePlayerAndCardArgs(player, card, p_args);
  // A scripted turn allows one action with one card. If turn 3 says BuildCard with card A,
  // building card B is refused here, and the discard and obelon guards refuse every card for that
  // turn.
  return order->Action == HumanOrder::CardAction::BuildCard && card == order->CardToPlay;
}

bool TutoGameController::IsDiscardableCardBoard(const Zelmor::Args& p_args) {
  if (!GameController::IsDiscardableCardBoard(p_args)) return false;
  const PlayCardOrder* order = CurrentCardOrder();
  if (order == nullptr) return true;
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  EventArgsParser::ParsePlayerAndCardArgs(player, card, p_args);
  // Sell is the action that opens this guard; on a BuildCard turn even the scripted card cannot be
  // discarded.
  return order->Action == HumanOrder::CardAction::Sell && card == order->CardToPlay;
}

bool TutoGameController::IsBuildableObelon(const Zelmor::Args& p_args) {
  if (!GameController::IsBuildableObelon(p_args)) return false;
  const PlayCardOrder* order = CurrentCardOrder();
  if (order == nullptr) return true;
  PlayerSO* player = nullptr;
  ObelonElement* obelon = nullptr;
  CardElement* card = nullptr;
  EventArgsParser::ParsePlayerObelonAndCardArgs(player, obelon, card, p_args);
  // Card and obelon must both match: the scripted obelon with another card is refused.
  return order->IsBuildObelonAction() && card == order->CardToPlay && obelon == order->ObelonToBuild;
}

bool TutoGameController::IsPickableObelon(const Zelmor::Args& p_args) {
  if (!GameController::IsPickableObelon(p_args)) return false;
  const int draft = ValueOf(m_draftCounter);
  // The counter indexes m_draftOrder from 0: with four entries, 0 to 3 select an entry and 4
  // leaves the choice to the ordinary guard. The sign is tested before the cast, which would turn
  // a negative value into a huge index.
  if (draft < 0 || static_cast<std::size_t>(draft) >= m_draftOrder.size()) return true;
  ObelonElement* scripted = m_draftOrder[static_cast<std::size_t>(draft)];
  // A null slot frees that one position while later positions stay scripted.
  if (scripted == nullptr) return true;
  PlayerSO* player = nullptr;
  ObelonElement* obelon = nullptr;
  EventArgsParser::ParsePlayerAndObelonArgs(player, obelon, p_args);
  return obelon == scripted;
}

bool TutoGameController::IsPickableProgress(const Zelmor::Args& p_args) {
  if (!GameController::IsPickableProgress(p_args)) return false;
  // Looked up by turn, not by a count of picks, so two picks within one turn are held to the same
  // entry.
  ProgressElement* scripted = FindProgressToPick(ValueOf(m_turnCounter));
  if (scripted == nullptr) return true;
  PlayerSO* player = nullptr;
  ProgressElement* progress = nullptr;
  EventArgsParser::ParsePlayerAndProgressArgs(player, progress, p_args);
  return progress == scripted;
}

bool TutoGameController::IsChoosablePlayer(const Zelmor::Args& p_args) {
  if (!GameController::IsChoosablePlayer(p_args)) return false;
  // The rule applies only while the age counter is exactly 2; at 3 the ordinary guard's answer
  // stands.
  if (ValueOf(m_ageCounter) != 2 || m_playerWhoMustStartAgeII == nullptr) return true;
  PlayerSO* chooser = nullptr;
  PlayerSO* chosen = nullptr;
  EventArgsParser::ParsePlayersArgs(chooser, chosen, p_args);
  return chosen == m_playerWhoMustStartAgeII;
}

}  // namespace Tarvo
