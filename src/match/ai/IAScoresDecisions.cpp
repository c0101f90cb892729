/*
 * Turns scored records into moves: which card or monument to take, which card to give up for
 * coins, which token or discarded card to pick, and who should start. The overloads that take a
 * controller build a live paradigm and hand it to the overload that takes a paradigm, where the
 * choice is made. Apart from the sale, which runs its own loop, a choice goes through Best, and
 * the element is then read from the record it returns. GetBestActionForPlayer looks at the other
 * side's best reply before its own move, because a threatened win changes which move is right.
 */
#include <array>
#include <memory>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/IPlayerController.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "match/ai/BrainIA.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "platform/engine/Random.h"

namespace Tarvo {

namespace {

using Pov = IAScores::SimulationPov;
using Record = std::unique_ptr<IAScores>;

// The best record of the side for the elements, payment as asked; null for an empty list.
template <class TList>
Record Best(const IAPAradigm& p_paradigm, Pov p_pov, const TList& p_elements, BrainIA* p_brain, bool p_skipPayement) {
  return IAScores::GetBestPlayableForPlayer(p_paradigm, p_pov, p_elements, p_brain, p_skipPayement);
}

// Null both for a missing record and for an element of another kind, so callers use it as a type
// test as well as a cast.
template <class T>
T* ElementOf(const Record& p_record) {
  return p_record != nullptr ? dynamic_cast<T*>(p_record->ScoreElement()) : nullptr;
}

// The card may be null: the sale paths pass on whatever GetBestCardToSellForPlayer returns, and
// that is null when no card could be taken off the layout.
IADecision MakeDecision(IADecision::ActionType p_action, CardElement* p_card, ObelonElement* p_obelon = nullptr,
                        bool p_hasReplayPower = false) {
  IADecision decision;
  decision.action = p_action;
  decision.cardToPlay = p_card;
  decision.obelonToPlay = p_obelon;
  decision.hasReplayPower = p_hasReplayPower;
  return decision;
}

// A monument build with the card its evaluation chose, else the card the other side wants most.
IADecision BuildObelonDecision(const IAPAradigm& p_paradigm, const IAScores& p_record,
                               const std::vector<CardElement*>& p_cards, BrainIA* p_brain) {
  CardElement* card = p_record.CardToUse;
  if (card == nullptr) {
    card = IAScores::GetBestCardToSellForPlayer(p_paradigm, p_cards, p_brain);
  }
  return MakeDecision(IADecision::ActionType::BuildObelon, card, ElementAs<ObelonElement>(p_record.ScoreElement()),
                      p_record.HasReplayPower);
}

// The live match from the deciding side; a decision starts here, so the look-ahead guard starts afresh.
IAPAradigm LiveParadigm(IPlayerController* p_player) {
  IAScores::ResetLookAheadGuard();
  return IAPAradigm(p_player);
}

}  // namespace

// Prices a sale on the same scale as a record's total, so the two can be compared directly. With 4
// coins to gain and a coin value of 1.5 the result is 6. Without a player the sale counts as 2
// coins.
float IAScores::GetSellValue(const IAPlayerParadigm& p_side, Tarvo::BrainIA* p_brain) {
  const Tarvo::PlayerSO* player = p_side.Player();
  const int coins = player != nullptr ? player->GoldSellAmount() : 2;
  return GetCoinValue(p_side, p_brain) * static_cast<float>(coins);
}

// Chooses by denial: the card given up is the one worth most to the other side, so each is scored
// from the opponent's point of view. A card that would win the game for that side ends the search
// at once. The result is null for an empty list.
CardElement* IAScores::GetBestCardToSellForPlayer(const IAPAradigm& p_paradigm,
                                                  const std::vector<CardElement*>& p_cards, Tarvo::BrainIA* p_brain) {
  CardElement* held = nullptr;
  float heldTotal = 0.0f;
  for (CardElement* card : p_cards) {
    // What the card is worth to the other side.
    IAScores record(p_paradigm, card, p_brain, Pov::Opponent);
    // The hook hands back a reference that need not be the local record, so the tests below read
    // scored and not record.
    IAScores& scored = IAHooks::GetIAScores(card, record, false);
    if (scored.LeadToSupremacy()) {
      return card;
    }
    // A fresh copy per card keeps one trial removal from changing the layout the next card is
    // tried on.
    IAPAradigm copy(p_paradigm);
    int discovered = 0;
    SimulatedCardsPyramid::CardList hidden;
    SimulatedCardsPyramid::CardList shown;
    const bool onLayout = copy.SimulateRemoveCard(card, discovered, hidden, shown);
    const float total = scored.TotalScore();
    // The null test lets a first card in with a negative total, which a comparison with the
    // initial 0 would reject. Totals of -3, -1 and -1 keep the second card, since a tie does not
    // replace the one held.
    if (onLayout && (held == nullptr || total > heldTotal)) {
      held = card;
      heldTotal = total;
    }
  }
  return held;
}

// Decides in a fixed order: sell when nothing is playable, win if possible, deny the other side's
// winning card, deny its winning monument, then weigh a sale against the best build. The order
// matters, because a later step assumes the earlier ones did not apply.
std::optional<IADecision> IAScores::GetBestActionForPlayer(const IAPAradigm& p_paradigm,
                                                           const std::vector<CardElement*>& p_cards,
                                                           Tarvo::BrainIA* p_brain) {
  const IAPAradigm& mineParadigm = p_paradigm;
  // The other side's reply is scored on a plain copy, one level deeper: the depth-dependent scores see it
  // (the copy constructor counts the depth, so the copy is the point).
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const IAPAradigm replyParadigm(p_paradigm);
  const Record threat =
      Best(replyParadigm, Pov::Opponent, replyParadigm.OpponentParadigm().PlayableElements(), p_brain, false);

  const IAPlayerParadigm& side = mineParadigm.PlayerParadigm();
  // With nothing playable a sale is the only move left, so it is returned before any own record is
  // scored.
  if (side.PlayableElements().empty()) {
    return MakeDecision(IADecision::ActionType::Sell, GetBestCardToSellForPlayer(mineParadigm, p_cards, p_brain));
  }

  CardElement* target = nullptr;
  bool guard = false;
  if (threat != nullptr && threat->ScoreElement() != nullptr && threat->LeadToSupremacy()) {
    if (auto* card = ElementAs<CardElement>(threat->ScoreElement())) {
      target = card;
    } else {
      // The other side wins with a monument: only the last one left to build can be denied.
      guard = mineParadigm.BuildableObelonLeft() <= 1 && !side.UnbuiltObelons().empty();
    }
  }

  const float sell = GetSellValue(side, p_brain);
  const Record mine = Best(mineParadigm, Pov::Player, side.PlayableElements(), p_brain, false);
  // An own win makes denial pointless, so both denial marks are cleared and the choice falls
  // through to the build below.
  if (mine != nullptr && mine->LeadToSupremacy()) {
    target = nullptr;
    guard = false;
  }

  if (target != nullptr) {
    // Take the winning card from the other side: build it when that is worth a sale, else sell it.
    IADecision::ActionType action = IADecision::ActionType::Sell;
    const IAPlayerParadigm::ElementList playable = side.PlayableElements();
    bool canBuild = false;
    for (Element* element : playable) {
      canBuild = canBuild || element == target;
    }
    if (canBuild) {
      // A list holding just the target makes Best score that card alone instead of the best of the
      // whole hand.
      const std::array<CardElement*, 1> onlyTarget{target};
      const Record built = Best(mineParadigm, Pov::Player, onlyTarget, p_brain, false);
      // A tie goes to building: with a sale worth 6, a build total of 6 builds and 5.9 sells.
      // Either way the other side loses the card.
      if (built != nullptr && built->TotalScore() >= sell) {
        action = IADecision::ActionType::BuildCard;
      }
    }
    return MakeDecision(action, target);
  }

  if (guard) {
    const Record last = Best(mineParadigm, Pov::Player, side.PlayableObelons(), p_brain, false);
    // With unbuilt monuments but none payable, nothing can be denied: the plain choice below goes on.
    if (last != nullptr) {
      return BuildObelonDecision(mineParadigm, *last, p_cards, p_brain);
    }
  }

  // The sale must be strictly better, so equal values build. A winning record is kept out of the
  // comparison, so no sale value can displace a win.
  if (mine != nullptr && !mine->LeadToSupremacy() && sell > mine->TotalScore()) {
    return MakeDecision(IADecision::ActionType::Sell, GetBestCardToSellForPlayer(mineParadigm, p_cards, p_brain));
  }
  if (auto* card = ElementOf<CardElement>(mine)) {
    return MakeDecision(IADecision::ActionType::BuildCard, card);
  }
  // The cast serves only to test the kind; BuildObelonDecision reads the monument from the record
  // again, along with its card and replay mark.
  if (ElementOf<ObelonElement>(mine) != nullptr) {
    return BuildObelonDecision(mineParadigm, *mine, p_cards, p_brain);
  }
  // Reached when elements were playable but no record came back, or when the record's element is
  // neither a card nor a monument.
  return std::nullopt;
}

// Resets the look-ahead guard through LiveParadigm, which the overload taking a paradigm does not
// do. The temporary paradigm lives until the inner call has returned, so passing it by reference
// holds.
std::optional<IADecision> IAScores::GetBestActionForPlayer(IPlayerController* p_player,
                                                           const std::vector<CardElement*>& p_cards,
                                                           Tarvo::BrainIA* p_brain) {
  return GetBestActionForPlayer(LiveParadigm(p_player), p_cards, p_brain);
}

ObelonElement* IAScores::GetBestObelonToPick(const IAPAradigm& p_paradigm, const std::vector<ObelonElement*>& p_obelons,
                                             Tarvo::BrainIA* p_brain) {
  return ElementOf<ObelonElement>(Best(p_paradigm, Pov::Player, p_obelons, p_brain, false));
}

ObelonElement* IAScores::GetBestObelonToPick(IPlayerController* p_player, const std::vector<ObelonElement*>& p_obelons,
                                             Tarvo::BrainIA* p_brain) {
  return GetBestObelonToPick(LiveParadigm(p_player), p_obelons, p_brain);
}

// Asks Best to skip payment, unlike the monument and token picks, so a card is not marked down for
// a price. An empty list gives null.
CardElement* IAScores::GetBestDiscardedCardToPlay(const IAPAradigm& p_paradigm,
                                                  const std::vector<CardElement*>& p_cards, Tarvo::BrainIA* p_brain) {
  return ElementOf<CardElement>(Best(p_paradigm, Pov::Player, p_cards, p_brain, true));
}

CardElement* IAScores::GetBestDiscardedCardToPlay(IPlayerController* p_player, const std::vector<CardElement*>& p_cards,
                                                  Tarvo::BrainIA* p_brain) {
  return GetBestDiscardedCardToPlay(LiveParadigm(p_player), p_cards, p_brain);
}

ProgressElement* IAScores::GetBestProgressForPlayer(const IAPAradigm& p_paradigm,
                                                    const std::vector<ProgressElement*>& p_progress,
                                                    Tarvo::BrainIA* p_brain) {
  return ElementOf<ProgressElement>(Best(p_paradigm, Pov::Player, p_progress, p_brain, false));
}

ProgressElement* IAScores::GetBestProgressForPlayer(IPlayerController* p_player,
                                                    const std::vector<ProgressElement*>& p_progress,
                                                    Tarvo::BrainIA* p_brain) {
  return GetBestProgressForPlayer(LiveParadigm(p_player), p_progress, p_brain);
}

// Prefers the deciding side whenever the first move matters: to forestall a winning reply, to stop
// a supremacy, or to get an element both sides want. The result is null when the chosen side has
// no controller.
Tarvo::PlayerSO* IAScores::GetBestPlayerToStart(const IAPAradigm& p_paradigm, Tarvo::BrainIA* p_brain) {
  IPlayerController* mineController = p_paradigm.PlayerController();
  IPlayerController* otherController = p_paradigm.OpponentController();
  Tarvo::PlayerSO* me = mineController != nullptr ? mineController->Player() : nullptr;
  Tarvo::PlayerSO* other = otherController != nullptr ? otherController->Player() : nullptr;

  const Record threat =
      Best(p_paradigm, Pov::Opponent, p_paradigm.OpponentParadigm().PlayableElements(), p_brain, false);
  if (threat != nullptr && threat->LeadToSupremacy()) {
    return me;
  }
  const Record mine = Best(p_paradigm, Pov::Player, p_paradigm.PlayerParadigm().PlayableElements(), p_brain, false);
  if (mine != nullptr && mine->AvoidSupremacy()) {
    return me;
  }
  // With no reply to fear, the start is given away only when the deciding side has nothing to play
  // either.
  if (threat == nullptr) {
    return mine == nullptr ? other : me;
  }
  // Both sides want the same element, so whoever starts gets it; a side with no record of its own
  // also keeps the start.
  if (mine == nullptr || mine->ScoreElement() == threat->ScoreElement()) {
    return me;
  }
  // The two sides want different elements, so chance decides and the same position can give
  // different answers. A draw of 1 hands over the start, and any other result keeps it.
  return Zelmor::Engine::Random::Range(0, 2) == 1 ? other : me;
}

Tarvo::PlayerSO* IAScores::GetBestPlayerToStart(IPlayerController* p_player, Tarvo::BrainIA* p_brain) {
  return GetBestPlayerToStart(LiveParadigm(p_player), p_brain);
}

}  // namespace Tarvo
