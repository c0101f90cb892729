/*
 * Answers a seat's decisions by making at most one scripted or default TryTo call on the player
 * controller it is given. The draft, play, progress and next-player answers look up the
 * TutoGameController in the scene and read its counters afresh, so this object keeps no progress
 * of its own. The discard and destroy answers do not consult the script. An empty candidate list
 * with no scripted move leads to no call at all.
 */
#include "TutorialPupil.h"

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "match/control/PlayerController.h"
#include "match/control/tutorial/TutoGameController.h"
#include "platform/engine/SceneManager.h"

namespace Tarvo::Testing {

namespace {

// Looked up at each call and not cached; a null result sends the caller to its default move.
TutoGameController* Script() { return Zelmor::Engine::SceneManager::FindObjectOfType<TutoGameController>(); }

// A null counter reads as 0, which the draft takes as the first entry of its order.
int ValueOf(const Zelmor::IntVariable* p_counter) { return p_counter != nullptr ? p_counter->Value() : 0; }

}  // namespace

void TutorialPupil::DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
  if (beforeDraft) beforeDraft(p_player, p_obelons);
  if (TutoGameController* script = Script()) {
    const int draft = ValueOf(script->m_draftCounter);
    // The counter indexes the order directly: with 4 entries, 0 to 3 follow the script and 4 falls
    // through to the first offered obelon. A null entry falls through as well.
    if (draft >= 0 && static_cast<std::size_t>(draft) < script->m_draftOrder.size() &&
        script->m_draftOrder[static_cast<std::size_t>(draft)] != nullptr) {
      p_player->TryToPickObelon(script->m_draftOrder[static_cast<std::size_t>(draft)]);
      return;
    }
  }
  if (!p_obelons.empty()) p_player->TryToPickObelon(p_obelons.front());
}

void TutorialPupil::PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (beforePlay) beforePlay(p_player, p_cards);
  if (TutoGameController* script = Script()) {
    if (const auto* order = script->FindCardOrderAction(ValueOf(script->m_turnCounter))) {
      switch (order->Action) {
        case HumanOrder::CardAction::Sell:
          p_player->TryToSell(order->CardToPlay);
          return;
        case HumanOrder::CardAction::BuildCard:
          p_player->TryToBuild(order->CardToPlay);
          return;
        case HumanOrder::CardAction::BuildObelon:
          p_player->TryToBuildObelon(order->ObelonToBuild, order->CardToPlay);
          return;
        case HumanOrder::CardAction::None:
          // Leaves only the switch, so an order without an action is played by the default rule
          // below.
          break;
      }
    }
  }
  if (p_cards.empty()) return;
  PlayerSO* player = p_player->Player();
  for (CardElement* card : p_cards) {
    // Without a player no card counts as payable, and the first one is sold.
    if (player != nullptr && player->CanPay(card)) {
      p_player->TryToBuild(card);
      return;
    }
  }
  p_player->TryToSell(p_cards.front());
}

void TutorialPupil::BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!p_cards.empty()) p_player->TryToBuildFromDiscard(p_cards.front());
}

void TutorialPupil::DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  PlayerSO* player = p_player->Player();
  // The card is taken from the opponent, who is reached through the player, so a null player means
  // no call.
  if (!p_cards.empty() && player != nullptr) p_player->TryToDestroy(player->Opponant(), p_cards.front());
}

void TutorialPupil::PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) {
  if (TutoGameController* script = Script()) {
    if (ProgressElement* token = script->FindProgressToPick(ValueOf(script->m_turnCounter))) {
      p_player->TryToPickProgress(token);
      return;
    }
  }
  if (!p_progress.empty()) p_player->TryToPickProgress(p_progress.front());
}

void TutorialPupil::ChooseNextPlayer(PlayerController* p_player) {
  if (beforeChoose) beforeChoose(p_player);
  TutoGameController* script = Script();
  // The script decides only when the age counter is exactly 2.
  if (script != nullptr && ValueOf(script->m_ageCounter) == 2 && script->m_playerWhoMustStartAgeII != nullptr) {
    p_player->TryToChooseNextPlayer(script->m_playerWhoMustStartAgeII);
    return;
  }
  p_player->TryToChooseNextPlayer(p_player->Player());
}

}  // namespace Tarvo::Testing
