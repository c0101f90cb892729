/*
 * Turns each order into one scored move. A decision returns at once on a null controller or an
 * empty candidate list, asks IAScores for the best choice, then sends it one of two ways: through
 * the matching UI event when the asset has one, otherwise as a direct try on the controller.
 * Building a card, building a monument and selling share a single play-card event, told apart by
 * the action in its first argument. The one state carried between moves is the count of replay
 * builds, which PlayCard updates.
 */
#include "match/ai/BrainIA.h"

#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "game/model/SOManagers.h"
#include "match/ai/IAScores.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Random.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {

// The two enums are matched by name, never by a numeric cast, because their values differ. A value
// outside the three cases gives None.
HumanOrder::CardAction ToCardAction(IADecision::ActionType p_action) {
  switch (p_action) {
    case IADecision::ActionType::Sell:
      return HumanOrder::CardAction::Sell;
    case IADecision::ActionType::BuildObelon:
      return HumanOrder::CardAction::BuildObelon;
    case IADecision::ActionType::BuildCard:
      return HumanOrder::CardAction::BuildCard;
  }
  return HumanOrder::CardAction::None;
}

namespace {

// The funnel's play-card layout: [action, card] or [BuildObelon, card, monument].
Zelmor::Args PlayCardArgs(IADecision::ActionType p_action, CardElement* p_card, ObelonElement* p_obelon = nullptr) {
  Zelmor::Args args;
  args.reserve(3);
  args.emplace_back(ToCardAction(p_action));
  args.emplace_back(p_card);
  // The monument is added only for BuildObelon, so a sale or a card build carries two arguments
  // and a monument build three, even if the monument is null.
  if (p_action == IADecision::ActionType::BuildObelon) {
    args.emplace_back(p_obelon);
  }
  return args;
}

// Raises the event with the one element. Kept out of line: inlined into a caller, GCC 12 warns wrongly that
// the argument's reference may be used uninitialised.
[[gnu::noinline]] void RaiseWith(Zelmor::UIEvent& p_event, Zelmor::Engine::Object* p_element) {
  Zelmor::Args args;
  // The element is passed as an Object pointer whatever its own type, while PlayCardArgs passes
  // the card and monument under their own pointer types.
  args.emplace_back(p_element);
  p_event.Raise(args);
}

}  // namespace

void BrainIA::Describe(Zelmor::Engine::FieldList<BrainIA>& p_fields) {
  p_fields.Base<BrainBase>();
  p_fields.Field("m_iaDraftObelonEvent", &BrainIA::m_iaDraftObelonEvent);
  p_fields.Field("m_iaPlayCardEvent", &BrainIA::m_iaPlayCardEvent);
  p_fields.Field("m_iaPlayCardFromDiscardEvent", &BrainIA::m_iaPlayCardFromDiscardEvent);
  p_fields.Field("m_iaDestroyCardEvent", &BrainIA::m_iaDestroyCardEvent);
  p_fields.Field("m_iaPickProgressEvent", &BrainIA::m_iaPickProgressEvent);
  p_fields.Field("m_iaChooseNextPlayerEvent", &BrainIA::m_iaChooseNextPlayerEvent);
  p_fields.Field("m_iaSettings", &BrainIA::m_iaSettings);
  p_fields.Field("m_gameAccessors", &BrainIA::m_gameAccessors);
}

// The fallback is looked up on each call and not stored in the asset, so the result follows the
// current SOManagers instance. It is null when neither source exists, and callers must allow for
// that.
GameAccessors* BrainIA::GameAccessors() const {
  if (m_gameAccessors != nullptr) {
    return m_gameAccessors;
  }
  const SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->GameAccessors() : nullptr;
}

bool BrainIA::Validate(std::string& o_error) const { return m_iaSettings.Validate(Name(), o_error); }

void BrainIA::DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
  ReleaseUnusedAssets();
  if (p_player == nullptr || p_obelons.empty()) {
    return;
  }
  // The brain passes itself along, so the scoring can read its settings and accessors.
  ObelonElement* obelon = IAScores::GetBestObelonToPick(p_player, p_obelons, this);
  if (m_iaDraftObelonEvent != nullptr) {
    RaiseWith(*m_iaDraftObelonEvent, obelon);
  } else {
    p_player->TryToPickObelon(obelon);
  }
}

void BrainIA::PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  ReleaseUnusedAssets();
  if (p_player == nullptr || p_cards.empty()) {
    return;
  }
  // Scoring runs before the replay count is touched, so it receives this brain with the count left
  // by the previous moves. No decision means no move, and the count then stays as it is.
  const std::optional<IADecision> decision = IAScores::GetBestActionForPlayer(p_player, p_cards, this);
  if (!decision) {
    return;
  }
  const int32_t replaysBefore = LastReplayActionsCount;
  // Any move breaks the row unless it is a monument build with a replay power, which puts the
  // count back one higher. Two such builds take it from 0 to 1 to 2; a sale after them brings it
  // to 0.
  LastReplayActionsCount = 0;
  switch (decision->action) {
    case IADecision::ActionType::Sell:
      SellCard(p_player, decision->cardToPlay);
      break;
    case IADecision::ActionType::BuildObelon:
      if (decision->hasReplayPower) {
        // Set before the build goes out, so that code run by the event or the try already sees the
        // new count.
        LastReplayActionsCount = replaysBefore + 1;
      }
      BuildObelon(p_player, decision->obelonToPlay, decision->cardToPlay);
      break;
    case IADecision::ActionType::BuildCard:
      BuildCard(p_player, decision->cardToPlay);
      break;
  }
}

// The event has priority and does not need the controller; with neither of them, nothing happens.
// BuildObelon and SellCard follow the same rule.
void BrainIA::BuildCard(PlayerController* p_playerCtrl, CardElement* p_cardToPlay) {
  if (m_iaPlayCardEvent != nullptr) {
    m_iaPlayCardEvent->Raise(PlayCardArgs(IADecision::ActionType::BuildCard, p_cardToPlay));
  } else if (p_playerCtrl != nullptr) {
    p_playerCtrl->TryToBuild(p_cardToPlay);
  }
}

void BrainIA::BuildObelon(PlayerController* p_playerCtrl, ObelonElement* p_obelonToPlay, CardElement* p_cardToPlay) {
  if (m_iaPlayCardEvent != nullptr) {
    m_iaPlayCardEvent->Raise(PlayCardArgs(IADecision::ActionType::BuildObelon, p_cardToPlay, p_obelonToPlay));
  } else if (p_playerCtrl != nullptr) {
    p_playerCtrl->TryToBuildObelon(p_obelonToPlay, p_cardToPlay);
  }
}

void BrainIA::SellCard(PlayerController* p_playerCtrl, CardElement* p_cardToPlay) {
  if (m_iaPlayCardEvent != nullptr) {
    m_iaPlayCardEvent->Raise(PlayCardArgs(IADecision::ActionType::Sell, p_cardToPlay));
  } else if (p_playerCtrl != nullptr) {
    p_playerCtrl->TryToSell(p_cardToPlay);
  }
}

void BrainIA::BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  ReleaseUnusedAssets();
  if (p_player == nullptr || p_cards.empty()) {
    return;
  }
  CardElement* card = IAScores::GetBestDiscardedCardToPlay(p_player, p_cards, this);
  if (m_iaPlayCardFromDiscardEvent != nullptr) {
    RaiseWith(*m_iaPlayCardFromDiscardEvent, card);
  } else {
    p_player->TryToBuildFromDiscard(card);
  }
}

void BrainIA::DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  ReleaseUnusedAssets();
  if (p_player == nullptr || p_cards.empty()) {
    return;
  }
  CardElement* card = IAScores::GetBestCardToDestroy(p_player, p_cards);
  if (m_iaDestroyCardEvent != nullptr) {
    RaiseWith(*m_iaDestroyCardEvent, card);
  } else {
    // The direct try needs the owner of the card to destroy, here the opponent of the brain's
    // player, or null when the controller has no player. The event carries the card alone.
    PlayerSO* player = p_player->Player();
    p_player->TryToDestroy(player != nullptr ? player->Opponant() : nullptr, card);
  }
}

void BrainIA::PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) {
  ReleaseUnusedAssets();
  if (p_player == nullptr || p_progress.empty()) {
    return;
  }
  ProgressElement* progress = IAScores::GetBestProgressForPlayer(p_player, p_progress, this);
  // Scoring may find no favourite; a random candidate is then taken so that the order is still
  // answered. The list is not empty here, and the index relies on Range leaving out its upper
  // bound: 3 candidates give 0, 1 or 2.
  if (progress == nullptr) {
    progress =
        p_progress[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(p_progress.size())))];
  }
  if (m_iaPickProgressEvent != nullptr) {
    RaiseWith(*m_iaPickProgressEvent, progress);
  } else {
    p_player->TryToPickProgress(progress);
  }
}

void BrainIA::ChooseNextPlayer(PlayerController* p_player) {
  ReleaseUnusedAssets();
  if (p_player == nullptr) {
    return;
  }
  // There is no candidate list here: the scoring returns the player who should start, and that
  // player is the event's only argument.
  PlayerSO* player = IAScores::GetBestPlayerToStart(p_player, this);
  if (m_iaChooseNextPlayerEvent != nullptr) {
    RaiseWith(*m_iaChooseNextPlayerEvent, player);
  } else {
    p_player->TryToChooseNextPlayer(player);
  }
}

void RegisterScoringBrainTypes() {
  // The base brains are registered first, so one call to this function covers them too.
  RegisterMatchAiTypes();
  Zelmor::Engine::TypeRegistry::Register<BrainIA>("Tarvo.BrainIA");
}

}  // namespace Tarvo
