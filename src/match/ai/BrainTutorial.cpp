/*
 * Plays a scripted opponent: DraftObelon and PlayCard read a counter variable, look its value up
 * in a list of orders and send the matching order to the PlayerController. A value without an
 * entry, and the four decisions that have no script, go to m_fallbackBrain. Each hand-over first
 * passes through CheckFallback, so a miswired fallback is logged and the decision is not
 * forwarded. The position in the script lives in the two counters, which this code reads but does
 * not advance.
 */
#include "match/ai/BrainTutorial.h"

#include <typeinfo>

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "match/ai/BrainRandom.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Log.h"

namespace Tarvo {

void BrainTutorial::DraftObelonOrder::Describe(Zelmor::Engine::FieldList<DraftObelonOrder>& p_fields) {
  p_fields.Field("DraftCounter", &DraftObelonOrder::DraftCounter);
  p_fields.Field("ObelonToDraft", &DraftObelonOrder::ObelonToDraft);
}

void BrainTutorial::PlayCardOrder::Describe(Zelmor::Engine::FieldList<PlayCardOrder>& p_fields) {
  p_fields.Field("TurnCounter", &PlayCardOrder::TurnCounter);
  p_fields.Field("CardToPlay", &PlayCardOrder::CardToPlay);
  p_fields.Field("Action", &PlayCardOrder::Action);
  p_fields.Field("Obelon", &PlayCardOrder::Obelon);
}

void BrainTutorial::Describe(Zelmor::Engine::FieldList<BrainTutorial>& p_fields) {
  p_fields.Base<BrainBase>();
  p_fields.Field("m_fallbackBrain", &BrainTutorial::m_fallbackBrain);
  p_fields.Field("m_draftObelonCounter", &BrainTutorial::m_draftObelonCounter);
  p_fields.Field("m_obelonsToDraft", &BrainTutorial::m_obelonsToDraft);
  p_fields.Field("m_turnCounter", &BrainTutorial::m_turnCounter);
  p_fields.Field("m_actionsWithCards", &BrainTutorial::m_actionsWithCards);
}

// Null has two causes: no entry for this count, or an entry whose ObelonToDraft is unset.
// DraftObelon can't tell them apart and goes to the fallback in both cases.
ObelonElement* BrainTutorial::FindObelonToDraftOrder(int p_draftCount) const {
  for (const DraftObelonOrder& order : m_obelonsToDraft)
    if (order.DraftCounter == p_draftCount) return order.ObelonToDraft;
  return nullptr;
}

// The pointer leads into m_actionsWithCards and holds until that vector changes. Unlike the draft
// lookup, an entry with a null card or the action None is still returned, so the turn counts as
// scripted.
const BrainTutorial::PlayCardOrder* BrainTutorial::FindCardOrderAction(int p_turn) const {
  for (const PlayCardOrder& order : m_actionsWithCards)
    if (order.TurnCounter == p_turn) return &order;
  return nullptr;
}

std::string BrainTutorial::CheckFallback() const {
  // This test has to come first: the later ones dereference m_fallbackBrain, and typeid on a
  // dereferenced null pointer throws std::bad_typeid.
  if (m_fallbackBrain == nullptr) return "the tutorial brain " + Name() + " has no fallback brain";
  if (dynamic_cast<const BrainTutorial*>(m_fallbackBrain) != nullptr)
    return "the tutorial brain " + Name() + " falls back on a tutorial brain (" + m_fallbackBrain->Name() + ")";
  // A semi-random brain leaves the play and token orders open, and a bare base answers nothing.
  if (dynamic_cast<const BrainSemiRandom*>(m_fallbackBrain) != nullptr || typeid(*m_fallbackBrain) == typeid(BrainBase))
    return "the fallback brain " + m_fallbackBrain->Name() + " of " + Name() + " does not answer every order";
  // A random or delayed brain with a decision switched off leaves that order open just the same.
  if (const auto* timed = dynamic_cast<const BrainTimings*>(m_fallbackBrain);
      timed != nullptr && !(timed->m_draftObelon && timed->m_playCard && timed->m_buildFromDiscard &&
                            timed->m_destroyCard && timed->m_pickProgress && timed->m_chooseNextPlayer))
    return "the fallback brain " + m_fallbackBrain->Name() + " of " + Name() + " does not answer every order";
  if (m_fallbackBrain->CtrlType() != ControllerType::IA)
    return "the fallback brain " + m_fallbackBrain->Name() + " of " + Name() + " is not a computer brain";
  // The empty string is the success value that Fallback and ValidateBrain test for.
  return {};
}

namespace {

// The fallback, or nothing (logged) when the asset is miswired: a decision handed to itself would
// never end, and one handed to nothing leaves the order open.
BrainBase* Fallback(const BrainTutorial& p_brain) {
  // Checked at each hand-over, so a fallback reassigned in between is judged again; a faulty one
  // is logged once per decision.
  const std::string why = p_brain.CheckFallback();
  if (why.empty()) return p_brain.m_fallbackBrain;
  Zelmor::Engine::Log::Error(std::string(BrainTutorial::k_tag) + ": " + why);
  return nullptr;
}

}  // namespace

void BrainTutorial::DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
  if (p_player == nullptr) return;
  // An unset counter reads as 0, which is also the default DraftCounter, so an entry for 0 is then
  // used on each call.
  const int draft = m_draftObelonCounter != nullptr ? m_draftObelonCounter->Value() : 0;
  // Played whether or not it is a candidate: the guards judge it.
  if (ObelonElement* obelon = FindObelonToDraftOrder(draft)) {
    p_player->TryToPickObelon(obelon);
    // The outcome of the attempt is not looked at: even after a refused pick the fallback is not
    // asked.
    return;
  }
  if (BrainBase* fallback = Fallback(*this)) fallback->DraftObelon(p_player, p_obelons);
}

void BrainTutorial::PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (p_player == nullptr) return;
  const int turn = m_turnCounter != nullptr ? m_turnCounter->Value() : 0;
  const PlayCardOrder* order = FindCardOrderAction(turn);
  if (order == nullptr) {
    if (BrainBase* fallback = Fallback(*this)) fallback->PlayCard(p_player, p_cards);
    return;
  }
  // The scripted card is not compared with p_cards; that list matters to the fallback path alone.
  switch (order->Action) {
    case HumanOrder::CardAction::Sell:
      p_player->TryToSell(order->CardToPlay);
      break;
    case HumanOrder::CardAction::BuildCard:
      p_player->TryToBuild(order->CardToPlay);
      break;
    case HumanOrder::CardAction::BuildObelon:
      p_player->TryToBuildObelon(order->Obelon, order->CardToPlay);
      break;
    // None is the default action, so an entry that leaves it unset ends here: no order is sent,
    // and the fallback is not asked either, because the entry was found.
    case HumanOrder::CardAction::None:
      break;
  }
}

// This method and the three below do not use p_player themselves, so they pass it on as it came,
// null included.
void BrainTutorial::BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (BrainBase* fallback = Fallback(*this)) fallback->BuildCardFromDiscard(p_player, p_cards);
}

void BrainTutorial::DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (BrainBase* fallback = Fallback(*this)) fallback->DestroyCard(p_player, p_cards);
}

void BrainTutorial::PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) {
  if (BrainBase* fallback = Fallback(*this)) fallback->PickProgress(p_player, p_progress);
}

void BrainTutorial::ChooseNextPlayer(PlayerController* p_player) {
  if (BrainBase* fallback = Fallback(*this)) fallback->ChooseNextPlayer(p_player);
}

}  // namespace Tarvo
