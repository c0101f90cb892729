/*
 * Adds the worth of an element's effects to the record being scored, one method per kind of
 * effect, seen from the side m_simulationTarget names. When AgeCounter() is 0 many of them use a
 * fixed value; otherwise they work from the simulated state in m_paradigm. Several also change
 * that state, such as gold, resources, the battle line or the layout, so effects applied later are
 * scored against what earlier ones left behind. Effects that open a further choice look ahead
 * through GetBestPlayableForPlayer and take in the best record found. A decided game sets a
 * supremacy flag next to a score of k_largest, which callers use to cut their search short.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/Kinds.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"
#include "game/model/ProgressContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/ResourceElement.h"
#include "match/ai/BrainIA.h"
#include "match/ai/IAScores.h"
#include "match/ai/IAValues.h"

namespace Tarvo {

namespace {

using Cat = IAScores::ScoreCategory;
// Assigned straight to a category when a supremacy is won or stopped, and subtracted through
// AddScore when uncovering a card would hand one over.
constexpr float k_largest = IAValues::SupremacyValue;

const ElementManager* Elements() { return PowerContext::Elements(); }

// Asks the PlayerSO, not the simulated side; a side without a player counts as 0 points.
int LiveVictoryPoints(const IAPlayerParadigm& p_side) {
  const PlayerSO* player = p_side.Player();
  return player != nullptr ? player->VictoryPoints() : 0;
}

// Reads the player's own gold, as opposed to p_side.Gold(), which the scoring methods change
// through SetGold.
int LiveGold(const IAPlayerParadigm& p_side) {
  const PlayerSO* player = p_side.Player();
  return player != nullptr ? player->Gold() : 0;
}

// The resources in the order of the need tables: wood, clay, stone, glass, papyrus.
std::array<ResourceElement*, 5> NeedOrder(const ElementManager& p_elements) {
  return {p_elements.WoodResource(), p_elements.ClayResource(), p_elements.StoneResource(), p_elements.GlassResource(),
          p_elements.PapyrusResource()};
}

// Adds up the shortfall per resource, so a surplus of one never covers a lack of another: a need
// of 3 wood and 2 clay against 1 wood and 5 clay is 2 + 0 = 2. Wildcards are not among the five
// resources counted. Without an element manager nothing is missing.
int MissingAgainst(const IAValues::ResourcesNeed& p_need, const IAPlayerParadigm& p_side) {
  const ElementManager* elements = Elements();
  if (elements == nullptr) {
    return 0;
  }
  const auto order = NeedOrder(*elements);
  int missing = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Index i must mean the same resource in the need table and in NeedOrder; reordering one
    // without the other would compare wood with clay.
    missing += std::max(0, p_need[i] - p_side.GetRessourceCount(order[i]));
  }
  return missing;
}

// One resource a wildcard could stand in for: the units still missing and the price of a unit.
struct NeedAndPrice {
  int need = 0;
  int price = 0;
};

// Needs largest first. Equal needs keep the order they were listed in (wood, clay, stone, then glass,
// papyrus), so equal-need pairs with different prices always score the same.
template <std::size_t N>
float WildcardScore(std::array<NeedAndPrice, N> p_pairs, float p_priceFactor) {
  // A stable insertion sort: two or three pairs need no sort buffer.
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && p_pairs[j - 1].need < p_pairs[j].need; --j) {
      std::swap(p_pairs[j - 1], p_pairs[j]);
    }
  }
  float score = 0.0f;
  float divisor = 1.0f;
  for (const NeedAndPrice& pair : p_pairs) {
    // A wildcard fills one need at a time, so the largest counts in full, the next by half and the
    // third by a quarter. Needs of 3, 2 and 1, all at price 2 and factor 1, give 6 + 2 + 0.5 =
    // 8.5.
    score += (static_cast<float>(pair.need) / divisor) * (static_cast<float>(pair.price) * p_priceFactor);
    divisor *= 2.0f;
  }
  return score;
}

// The prices of the first p_count resources bought for the monument, the dearest first.
int DearestBought(const IAPlayerParadigm& p_side, ObelonElement* p_obelon, int p_count) {
  // The resources are taken in the order ResourcesToBuy lists them; nothing here sorts, so the
  // result relies on that list being dearest first.
  const Purchase purchase = p_side.ComputeObelonCost(p_obelon);
  int saved = 0;
  int taken = 0;
  for (const Purchase::RscAndCost& bought : purchase.ResourcesToBuy()) {
    // A monument that needs fewer purchases than p_count simply yields the sum of those it has,
    // and a count of 0 yields 0.
    if (taken >= p_count) {
      break;
    }
    saved += bought.Cost;
    ++taken;
  }
  return saved;
}

}  // namespace

IAScores::SimulationPov IAScores::OtherPov() const {
  return m_simulationTarget == SimulationPov::Player ? SimulationPov::Opponent : SimulationPov::Player;
}

// Scores shields by how near a supremacy is, by the points both sides gain or lose on the track,
// and by the coins the other side forfeits. The battle line in m_paradigm is really moved, so a
// second call starts from the new position.
void IAScores::AddShield(int p_count) {
  if (AgeCounter() == 0) {
    AddScore(Cat::MilitaryScore, IAValues::PickShieldValue * static_cast<float>(p_count), false);
    return;
  }
  IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  IAPlayerParadigm& other = CurrentTargetOpponentParadigm();
  SimulatedMilitaryTrack& track = m_paradigm.MilitaryTrack();
  // These readings must come before SimulateMoveBattleLine, which shifts the track in place; taken
  // afterwards, the differences in points would all be zero.
  const int before = track.GetVPForPlayer(side.Player());
  const int otherBefore = track.GetVPForPlayer(other.Player());
  const int needed = track.ShieldNeededForSupremacy();
  const int left = GetPlayableShieldLeftEstimation(side);
  const int otherLeft = GetPlayableShieldLeftEstimation(other);

  int debt = 0;
  bool supremacy = false;
  track.SimulateMoveBattleLine(side.Player(), p_count, debt, supremacy);
  if (supremacy) {
    LeadToMilitarySupremacy = true;
    // Assigned rather than added, so military points gathered earlier do not push the score past
    // k_largest. The points and coins below no longer matter once the game is won.
    MilitaryScore = k_largest;
    return;
  }
  const int after = track.GetVPForPlayer(side.Player());
  const int otherAfter = track.GetVPForPlayer(other.Player());

  float threat = 0.0f;
  // Closeness counts only while one side can still gather enough shields. It runs from 2 to 12:
  // with StartFrontline() 9 and 7 needed the margin is 0.5, giving (2.5 + 1) * 2 = 7. A lead of
  // four or more steps reaches the top, and a front line pushed the wrong way stays at 2.
  if (std::max(left, otherLeft) >= needed) {
    const float margin = static_cast<float>(track.StartFrontline() - needed) * 0.25f;
    threat = margin < 0.0f ? 2.0f : (std::min(margin, 1.0f) * 5.0f + 1.0f) * 2.0f;
  }
  // The other side cannot lose more than it holds: a debt of 5 against 3 coins counts as 3.
  const float lost = static_cast<float>(std::min(other.Gold(), debt));
  AddScore(Cat::MilitaryScore,
           threat + static_cast<float>(after - before) + static_cast<float>(otherBefore - otherAfter) +
               GetCoinValue(other) * lost,
           false);
}

// Checks for an own win first, then for a win to deny, and only then weighs the symbol. The
// weighing has two halves, what it gives this side and what it keeps from the other, and both can
// add to the same record.
void IAScores::AddScientificSymbol(ScientificSymbol* p_symbol, int) {
  const IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  const IAPlayerParadigm& other = CurrentTargetOpponentParadigm();
  const int distinct = side.DistinctSymbolsCount();
  const bool has = side.HasScientificSymbol(p_symbol);
  const int otherDistinct = other.DistinctSymbolsCount();
  const bool otherHas = other.HasScientificSymbol(p_symbol);
  // Five distinct symbols and a new one make six, which wins. This test comes before the denial
  // test so that a symbol both sides need is marked as a win and not as a defence.
  if (distinct == 5 && !has) {
    LeadToScientificySupremacy = true;
    ScientificScore = k_largest;
    return;
  }
  // The other side is one symbol short and this is one it lacks. Denying it scores as high as a
  // win, but the separate flag lets callers tell the two apart.
  if (otherDistinct == 5 && !otherHas) {
    AvoidScientificySupremacy = true;
    ScientificScore = k_largest;
    return;
  }
  const auto& board = m_paradigm.BoardProgress();
  if (has) {
    // A pair: the token it lets the side take.
    const auto best = GetBestPlayableForPlayer(m_paradigm, m_simulationTarget, board, m_brainIA, false);
    if (best) {
      Add(*best);
    } else {
      AddScore(Cat::ScientificScore, 0.0f, false);
    }
  } else {
    // Counts the spare chances: new symbols still to come less those needed to reach six. With 3
    // distinct and 4 still available that is 4 - 3 = 1, so reach is (3 + 1) * 0.25 = 1 and the
    // score is 3 * 3 = 9. Below zero the set can no longer be completed and nothing is added.
    const int chances = GetNewSymbolsAvailableEstimation(side) - (6 - distinct);
    if (chances >= 0) {
      const float reach = static_cast<float>(distinct + chances) * 0.25f;
      AddScore(Cat::ScientificScore, reach < 0.0f ? 3.0f : 3.0f * (1.0f + 2.0f * std::min(reach, 1.0f)), false);
      // Asks for at least three symbols and spare chances together, and only in a look-ahead of
      // depth two or more.
      if (reach > 0.5f && Deepness() >= 2) {
        AddScore(Cat::TacticScore, 4.0f, false);
      }
    }
  }
  if (otherHas) {
    // The token the other side's own pair lets it take, now out of its reach. The point of view is
    // the opponent of the decision, whatever this record's own.
    const auto best = GetBestPlayableForPlayer(m_paradigm, SimulationPov::Opponent, board, m_brainIA, true);
    if (best) {
      Add(*best);
    } else {
      AddScore(Cat::ScientificScore, 0.0f, false);
    }
    return;
  }
  // The same count for the other side, scoring up to 15 for denial. With 2 distinct and 4
  // available there are 0 spare chances, reach is 0.5 and the score 7.5. A side with no symbol yet
  // gives 0.
  const int otherChances = GetNewSymbolsAvailableEstimation(other) - (6 - otherDistinct);
  if (otherChances < 0) {
    return;
  }
  const float otherReach = otherDistinct == 0 ? 0.0f : static_cast<float>(otherDistinct + otherChances) * 0.25f;
  AddScore(Cat::ScientificScore, otherReach < 0.0f ? 0.0f : 15.0f * std::min(otherReach, 1.0f), false);
  if (otherDistinct >= 3 && Deepness() >= 2) {
    AddScore(Cat::TacticScore, 6.0f, false);
  }
}

// Points are worth up to four times their number when the side trails. The lead the other side
// needs for the full factor grows by age: 5 points in age 2 and 10 in age 3, while age 1 has no
// such bonus.
void IAScores::AddVictoryPoints(int p_count) {
  const int age = AgeCounter();
  if (age == 0) {
    AddScore(Cat::VictoryPointScore, static_cast<float>(p_count), false);
    return;
  }
  const int otherPoints = LiveVictoryPoints(CurrentTargetOpponentParadigm());
  const int points = LiveVictoryPoints(CurrentTargetPlayerParadigm());
  const int span = (age - 1) * 5;
  float trail = 0.0f;
  // Guards the division, as the span is 0 in age 1. In age 3 a side 5 points behind has a trail of
  // 0.5, so 3 points score 3 * 2.5 = 7.5; the clamp keeps a side in the lead at the plain value.
  if (span > 0) {
    trail = std::clamp(static_cast<float>(otherPoints - points) / static_cast<float>(span), 0.0f, 1.0f);
  }
  AddScore(Cat::VictoryPointScore, static_cast<float>(p_count) * (1.0f + 3.0f * trail), false);
}

void IAScores::AddCoins(int p_count) {
  IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  // The value of a coin before the gain.
  const float value = GetCoinValue(side);
  // The gold stays in the simulated side, so effects scored later on this record see the richer
  // purse. At age 0 it is left untouched.
  if (AgeCounter() != 0) {
    side.SetGold(side.Gold() + p_count);
  }
  AddScore(Cat::EconomyScore, value * static_cast<float>(p_count), false);
}

// Has three cases: a raw wildcard, a manufactured wildcard and a plain resource. All of them
// measure what the side still lacks towards a target and weigh it by the current price; a plain
// resource also scores for being kept from the other side.
void IAScores::AddResource(ResourceElement* p_resource, int p_count) {
  const ElementManager* elements = Elements();
  const ResourceElement* rawWildcard = elements != nullptr ? elements->PrimaryResource() : nullptr;
  const ResourceElement* manufacturedWildcard = elements != nullptr ? elements->ManufacturedResource() : nullptr;
  // The null test stops a null resource from matching a null wildcard when there is no element
  // manager. That is also why both wildcard branches below can use elements without a check.
  const bool isRawWildcard = p_resource != nullptr && p_resource == rawWildcard;
  const bool isManufacturedWildcard = p_resource != nullptr && p_resource == manufacturedWildcard;
  const int age = AgeCounter();
  if (age == 0) {
    const float value = isRawWildcard            ? IAValues::PickPrimaryResourceValue
                        : isManufacturedWildcard ? IAValues::PickManufacturedResourceValue
                                                 : 0.0f;
    AddScore(Cat::ResourceScore, value, false);
    return;
  }
  IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  const IAPlayerParadigm& other = CurrentTargetOpponentParadigm();
  if (isRawWildcard) {
    const int wildcards = side.GetRessourceCount(rawWildcard);
    std::array<NeedAndPrice, 3> pairs;
    ResourceElement* const raws[] = {elements->WoodResource(), elements->ClayResource(), elements->StoneResource()};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      // Wildcards already held reduce all three needs alike, and the floor at 0 keeps a surplus
      // from counting as a negative need.
      pairs[i] = {std::max(0, IAValues::PrimaryResourceObjectif - wildcards - side.GetRessourceCount(raws[i])),
                  side.GetResourceCost(raws[i])};
    }
    AddScore(Cat::ResourceScore, WildcardScore(pairs, 1.6666666f), false);
  } else if (isManufacturedWildcard) {
    const int wildcards = side.GetRessourceCount(manufacturedWildcard);
    std::array<NeedAndPrice, 2> pairs;
    ResourceElement* const manufactured[] = {elements->GlassResource(), elements->PapyrusResource()};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      pairs[i] = {
          std::max(0, IAValues::ManufacturedResourceObjectif - wildcards - side.GetRessourceCount(manufactured[i])),
          side.GetResourceCost(manufactured[i])};
    }
    AddScore(Cat::ResourceScore, WildcardScore(pairs, 2.5f), false);
  } else {
    const int held = side.GetRessourceCount(p_resource);
    const int price = side.GetResourceCost(p_resource);
    const int otherHeld = other.GetRessourceCount(p_resource);
    int target = 0;
    const ResourceElement* wildcard = nullptr;
    if (elements != nullptr && elements->IsPrimaryResource(p_resource)) {
      target = IAValues::PrimaryResourceObjectif;
      wildcard = rawWildcard;
    } else if (elements != nullptr && elements->IsManufacturedResource(p_resource)) {
      target = IAValues::ManufacturedResourceObjectif;
      wildcard = manufacturedWildcard;
    }
    int shortfall = 0;
    // A resource that is neither raw nor manufactured keeps a target of 0, which skips the
    // division by it and leaves the shortfall at 0.
    if (target != 0) {
      const int need = target - side.GetRessourceCount(wildcard) - held;
      shortfall = target - other.GetRessourceCount(wildcard) - otherHeld;
      if (need >= 1) {
        float sum = 0.0f;
        // Successive units are worth less, and units beyond the need nothing. With a need of 3 and
        // 2 units the weights are 3 + 2 = 5; with a need of 1 only the first unit counts.
        for (int j = 0; j < p_count && need - j >= 1; ++j) {
          sum += (IAValues::ResourceValue / static_cast<float>(target)) * static_cast<float>(price) *
                 static_cast<float>(need - j);
        }
        AddScore(Cat::ResourceScore, age == 2 ? sum * 2.0f : sum, false);
      }
    }
    // Negative when the other side already holds more than the target.
    if (!other.HasFixedResourceCost(p_resource)) {
      // Denial is capped by what the other side lacks: 2 units against a shortfall of 1 score 5,
      // not 10. A side with a fixed price for the resource is not hurt by the loss, so it is left
      // out.
      AddScore(Cat::TacticScore, 5.0f * static_cast<float>(std::min(p_count, shortfall)), false);
    }
  }
  if (Deepness() >= 2) {
    AddScore(Cat::TacticScore, 4.0f, false);
  }
  // Added last, because the counts and prices above must describe the side before the gain.
  if (p_resource != nullptr) {
    side.AddResource(p_resource, p_count);
  }
}

// Takes coins from the other side. The simulated purse stops at 0, and the score is capped by the
// player's own gold: a debt of 4 against 3 coins counts as 3.
void IAScores::AddDebt(int p_count) {
  IAPlayerParadigm& other = CurrentTargetOpponentParadigm();
  if (AgeCounter() != 0) {
    other.SetGold(std::max(0, other.Gold() - p_count));
  }
  AddScore(Cat::EconomyScore, IAValues::DebtValue * static_cast<float>(std::min(p_count, LiveGold(other))), false);
}

void IAScores::AddDestroyCard(CardColor* p_color, int p_count) {
  const ElementManager* elements = Elements();
  if (AgeCounter() == 0) {
    const bool grey = elements != nullptr && p_color != nullptr && p_color == elements->GreyCard();
    AddScore(Cat::TacticScore, static_cast<float>(p_count) * (grey ? 4.0f : 5.0f), false);
    return;
  }
  const IAPlayerParadigm::CardList cards = CurrentTargetOpponentParadigm().GetCards(p_color);
  ResourceElement* resource = nullptr;
  int produced = 0;
  // Finds the target among the other side's cards of that colour and reports through produced how
  // much it yields, which is what the score below is based on.
  const CardElement* best = GetBestCardToDestroy(m_paradigm, {cards.begin(), cards.size()}, resource, produced);
  if (best == nullptr) {
    // With no card to destroy the effect is wasted, so the move is marked down instead of left at
    // zero.
    AddScore(Cat::TacticScore, -IAValues::DestroyResourceValue, false);
    return;
  }
  AddScore(Cat::TacticScore, static_cast<float>(produced) * IAValues::DestroyResourceValue * 0.5f, false);
}

// The link is stored in the simulated side as well as scored, so further look-ahead from this
// state includes it.
void IAScores::AddChainLink(ChainLinkElement* p_link) {
  CurrentTargetPlayerParadigm().AddChainLink(p_link);
  AddScore(Cat::TacticScore, IAValues::ChainLinkValue, false);
}

void IAScores::AddEconomy() {
  const int age = AgeCounter();
  if (age == 0) {
    AddScore(Cat::EconomyScore, IAValues::PickEconomyProgressValue, false);
    return;
  }
  const int missing = MissingAgainst(IAValues::MaxResourcesNeed(), CurrentTargetOpponentParadigm());
  const int cards = m_paradigm.CardsPyramid().Count();
  // Estimates the cards still to come: those on the layout plus 20 for an age not yet begun. In
  // age 2 with 10 cards left and 8 resources missing on the other side, the score is 30 * 0.5 * 8
  // / 20 = 6. The more the other side has to buy, the more this is worth.
  const int base = age > 2 ? cards : (age == 2 ? cards + 20 : cards + 40);
  AddScore(Cat::EconomyScore, static_cast<float>(base) * 0.5f * static_cast<float>(missing) / 20.0f, false);
}

// The target only tells what gets cheaper, monuments or cards of a colour; a null target or
// another kind adds nothing. For monuments the particular one passed does not matter, as all
// unbuilt ones of the side are considered.
void IAScores::AddCostReduction(Element* p_target, int p_reduction) {
  if (p_target == nullptr) {
    return;
  }
  IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  if (ElementAs<ObelonElement>(p_target) != nullptr) {
    const int left = std::max(0, m_paradigm.BuildableObelonLeft());
    int total = 0;
    if (left > 0) {
      InlineList<int, IAParadigmSnapshot::k_maxObelons> saved;
      for (ObelonElement* obelon : side.UnbuiltObelons()) {
        const int amount = DearestBought(side, obelon, p_reduction);
        total += amount;
        saved.push_back(amount);
      }
      // Only as many monuments as can still be built will use the reduction: the best of them.
      if (static_cast<int>(saved.size()) > left) {
        // With 2 monuments left to build and savings of 3, 7 and 5, the two largest give 12 and
        // the third is dropped.
        std::sort(saved.begin(), saved.end(), [](int p_a, int p_b) { return p_a > p_b; });
        total = 0;
        for (int i = 0; i < left; ++i) {
          total += saved[static_cast<std::size_t>(i)];
        }
      }
    }
    AddScore(Cat::EconomyScore, GetCoinValue(side) * static_cast<float>(total), false);
  } else if (auto* color = ElementAs<CardColor>(p_target)) {
    // For a colour the saving is taken as two coins per card still to come, and p_reduction does
    // not enter into it.
    AddScore(Cat::EconomyScore,
             GetCoinValue(side) * 2.0f * static_cast<float>(GetPlayableCardElementLeftEstimation(color)), false);
  }
}

void IAScores::AddFixResourceCost(ResourceElement* p_resource, int) {
  const ElementManager* elements = Elements();
  IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  // The raw wildcard count, for manufactured resources too.
  const int wildcards = elements != nullptr ? side.GetRessourceCount(elements->PrimaryResource()) : 0;
  // Not floored at zero, so a side that already holds more than the target gets a negative score.
  const int missing = IAValues::PrimaryResourceObjectif - side.GetRessourceCount(p_resource) - wildcards;
  AddScore(Cat::ResourceScore,
           static_cast<float>(missing) * 0.6666667f * static_cast<float>(side.GetResourceCost(p_resource)), false);
}

void IAScores::AddPickOneBoxProgress() {
  Tarvo::GameAccessors* accessors = GameAccessors();
  const ProgressContainer* box = accessors != nullptr ? accessors->BoxProgress() : nullptr;
  // An empty box (or none) has no token to offer: the move gains nothing from it.
  if (box == nullptr || box->Objects().empty()) {
    return;
  }
  const auto best = GetBestPlayable(m_paradigm, box->Objects(), m_brainIA, m_simulationTarget, true, true);
  if (best) {
    // Takes only the token's total, and files all of it under tactics; its categories and
    // supremacy flags are not merged as Add would do.
    TacticScore += best->GetTotalScore();
  }
}

void IAScores::AddPlayFromDiscard() {
  const int age = AgeCounter();
  if (age == 0) {
    AddScore(Cat::TacticScore, IAValues::PickPlayFromDiscardValue, false);
    return;
  }
  // The charge grows with look-ahead depth and shrinks by age: at depth 2 it is -48 in age 1 and
  // -16 in age 3, and at depth 0 there is none. It applies even when the discard turns out to be
  // empty.
  AddScore(Cat::TacticScore, static_cast<float>(Deepness() * (4 - age) * -8), false);
  const auto& discard = m_paradigm.DiscardCards();
  if (discard.empty()) {
    return;
  }
  // Discarded cards are scored without payment. As with the box tokens, just the total is carried
  // over.
  const auto best = GetBestPlayableForPlayer(m_paradigm, m_simulationTarget, discard, m_brainIA, true);
  if (best) {
    TacticScore += best->GetTotalScore();
  }
}

// Scores a monument that grants another turn by playing that turn out: it tries the available
// cards as the one used up for the build, looks for the best move that follows, and remembers the
// card in CardToUse. Penalties then hold back long chains of extra turns. A record whose element
// is not a monument adds nothing.
void IAScores::AddPlayFreeTurn() {
  auto* monument = ElementAs<ObelonElement>(m_scoreElement);
  if (monument == nullptr) {
    return;
  }
  const int age = AgeCounter();
  if (age == 0) {
    AddScore(Cat::TacticScore, IAValues::PickFreeTurnValue, false);
    return;
  }
  // The build itself uses up a card, so with one or none left there is nothing to play in the
  // extra turn. The charge is -18 in age 1 and -6 in age 3.
  if (m_paradigm.CardsPyramid().Count() <= 1) {
    AddScore(Cat::TacticScore, static_cast<float>((4 - age) * -6), false);
    return;
  }
  // Stands in when there is no brain, so the depth limit below has a value in either case.
  static const IASettings s_defaults;
  const IASettings& settings = m_brainIA != nullptr ? m_brainIA->BrainSettings() : s_defaults;
  // Ends the recursion: the follow-up search can reach another monument with a free turn, which
  // would come back here one level deeper.
  if (Deepness() > settings.maxDeepness) {
    return;
  }
  const bool isOpponent = m_simulationTarget == SimulationPov::Opponent;
  // Must come before the copies are taken, so that the follow-up in each of them starts with this
  // monument already built.
  CurrentTargetPlayerParadigm().SimulateBuildObelon(monument);

  std::unique_ptr<IAScores> followUp;
  int followUpFreed = 0;
  for (CardElement* tucked : m_paradigm.AvailableCards()) {
    IAPAradigm copy(m_paradigm);
    int freed = 0;
    SimulatedCardsPyramid::CardList faceDown;
    SimulatedCardsPyramid::CardList faceUp;
    // A card that cannot be taken off the layout cannot pay for the build, so it is passed over.
    if (!copy.SimulateRemoveCard(tucked, freed, faceDown, faceUp)) {
      continue;
    }
    // The same side moves again, so its own playable elements are read, and from the copy, where
    // the used card is already gone.
    const IAPlayerParadigm::ElementList playable = copy.GetCurerntPlayerTargetParadigm(isOpponent).PlayableElements();
    if (!playable.empty()) {
      auto best = GetBestPlayableForPlayer(copy, m_simulationTarget, playable, m_brainIA, false);
      // A follow-up that wins settles the matter: the card is recorded, the win is passed up to
      // this record, and no penalty is applied.
      if (best && best->LeadToSupremacy()) {
        CardToUse = tucked;
        if (best->LeadToMilitarySupremacy) {
          MilitaryScore = k_largest;
        } else {
          ScientificScore = k_largest;
        }
        LeadToMilitarySupremacy = best->LeadToMilitarySupremacy;
        LeadToScientificySupremacy = best->LeadToScientificySupremacy;
        return;
      }
      // Keeps the best follow-up together with its card and the number of cards it freed; these
      // three must change together. On a tie the earlier card stays.
      if (best && (!followUp || best->GetTotalScore() > followUp->GetTotalScore())) {
        followUp = std::move(best);
        CardToUse = tucked;
        followUpFreed = freed;
      }
    }
    if (!faceUp.empty()) {
      const auto theirs = GetBestPlayableForPlayer(copy, OtherPov(), faceUp, m_brainIA, false);
      if (theirs && theirs->LeadToSupremacy()) {
        // Tucking this card would free the other side's winning card.
        CardToUse = tucked;
        if (theirs->LeadToMilitarySupremacy) {
          MilitaryScore = k_largest;
        } else {
          ScientificScore = k_largest;
        }
        AvoidMilitarySupremacy = theirs->LeadToMilitarySupremacy;
        AvoidScientificySupremacy = theirs->LeadToScientificySupremacy;
        return;
      }
    }
  }
  // Charges only for the cards freed by the option that was kept, not for those of the options
  // tried and dropped.
  if (followUpFreed >= 1) {
    AddScore(Cat::TacticScore, -IAValues::UnhideCardForOpponentValue * static_cast<float>(followUpFreed), false);
  }
  if (followUp) {
    Add(*followUp);
  }
  const int own = CurrentTargetPlayerParadigm().FreeTurnCount();
  const int other = CurrentTargetOpponentParadigm().FreeTurnCount();
  // In the last age, free turns that cover all the remaining cards but one leave the other side
  // almost no say, so the penalties are waived. With 5 cards left that takes 4 free turns.
  if (age == 3 && own >= m_paradigm.CardsPyramid().Count() - 1) {
    return;
  }
  const int replays = m_brainIA != nullptr ? m_brainIA->LastReplayActionsCount : 0;
  // Grows with the replays already made and with depth, and shrinks by age. In age 2 with one
  // replay at depth 1 it is 2 * 2 * 6 = 24.
  const int penalty = (4 - age) * (replays + Deepness()) * 6;
  if (other < own || m_paradigm.BuildableObelonLeft() <= 0) {
    AddScore(Cat::TacticScore, static_cast<float>(-penalty), false);
  } else {
    // The other side has at least as many free turns and monuments can still be built, so the gap
    // is charged as well. With 2 against 1 and a penalty of 24 the result is -(12 + 24) = -36.
    AddScore(Cat::TacticScore, static_cast<float>(-((other - own + 1) * 6 + penalty)), false);
  }
}

void IAScores::AddPlayLastObelon() {
  if (AgeCounter() != 0) {
    AddScore(Cat::TacticScore, IAValues::PlayingLastObelon, false);
  }
}

// Values a yellow card by the time left to profit from it. In age 2 with 12 cards on the layout
// that is 5 + 3 = 8 coins' worth.
void IAScores::PlayYellowCard() {
  const ElementManager* elements = Elements();
  const int age = AgeCounter();
  const IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  const IAPlayerParadigm& other = CurrentTargetOpponentParadigm();
  const float value =
      (static_cast<float>((3 - age) * 5) + 0.25f * static_cast<float>(m_paradigm.CardsPyramid().Count())) *
      GetCoinValue(side);
  AddScore(Cat::EconomyScore, value, false);
  const CardColor* yellow = elements != nullptr ? elements->YellowCard() : nullptr;
  const int mine = side.GetCardColorCount(yellow);
  const int theirs = other.GetCardColorCount(yellow);
  // Catching up pays extra until the last age: holding 1 yellow card against 3 adds the same value
  // twice more. Being level or ahead adds nothing.
  if (age <= 2 && mine < theirs) {
    AddScore(Cat::TacticScore, value * static_cast<float>(theirs - mine), false);
  }
}

// Charges for what taking the card reveals. Cards still face down cost a flat amount, while those
// turned up are scored for both sides, since their worth is then known.
void IAScores::SubstractCardDiscoveryCost(CardElement* p_card) {
  int freed = 0;
  SimulatedCardsPyramid::CardList faceDown;
  SimulatedCardsPyramid::CardList faceUp;
  // The removal stays: the features that follow see the layout without the card.
  if (!m_paradigm.SimulateRemoveCard(p_card, freed, faceDown, faceUp)) {
    AddScore(Cat::TacticScore, 0.0f, false);
    return;
  }
  AddScore(Cat::TacticScore, -IAValues::UnhideCardForOpponentValue * static_cast<float>(faceDown.size()), false);
  if (faceUp.empty()) {
    return;
  }
  const auto theirs = GetBestPlayableForPlayer(m_paradigm, OtherPov(), faceUp, m_brainIA, false);
  // Tested first because giving the game away outweighs anything the side itself could gain from
  // the same cards.
  if (theirs && theirs->LeadToSupremacy()) {
    OpenOpponentSupremacy = true;
    AddScore(Cat::TacticScore, -k_largest, false);
    return;
  }
  const auto mine = GetBestPlayableForPlayer(m_paradigm, m_simulationTarget, faceUp, m_brainIA, false);
  // Reached only once a win for the other side is ruled out; exposing an own winning card costs
  // half as much.
  if (mine && mine->LeadToSupremacy()) {
    CloseNextTurnSupremacy = true;
    AddScore(Cat::TacticScore, -k_largest / 2.0f, false);
    return;
  }
  if (theirs) {
    const float total = GetTotalScore();
    const float gain = theirs->GetTotalScore();
    // Compares with everything this record has gathered so far, so effects scored earlier soften
    // the charge. With a total of 10 and a reply worth 14, 4 is taken off; a reply worth 10 or
    // less costs nothing.
    if (gain > total) {
      AddScore(Cat::TacticScore, -(gain - total), false);
    }
  }
}

// Lowers the simulated gold before asking for the coin value, the reverse of AddCoins. Swapping
// the two steps would price the payment by the purse as it was before.
void IAScores::SubstractActionCost(int p_cost) {
  IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  if (AgeCounter() != 0) {
    side.SetGold(side.Gold() - p_cost);
  }
  // The value of a coin after the payment.
  AddScore(Cat::EconomyScore, -GetCoinValue(side) * static_cast<float>(p_cost), false);
}

void IAScores::AddLawProgress() {
  if (AgeCounter() == 0) {
    AddScore(Cat::ScientificScore, IAValues::PickLawProgressValue, false);
    return;
  }
  const ElementManager* elements = Elements();
  // The token counts as one more scientific symbol, so it can win the game, deny a win or complete
  // a pair just as the symbol on a card does.
  AddScientificSymbol(elements != nullptr ? elements->BalanceScientificSymbol() : nullptr, 1);
}

void IAScores::AddStrategyProgress() {
  if (AgeCounter() == 0) {
    AddScore(Cat::MilitaryScore, IAValues::PickStrategyProgressValue, false);
    return;
  }
  const ElementManager* elements = Elements();
  const int left = std::max(GetPlayableShieldLeftEstimation(CurrentTargetPlayerParadigm()),
                            GetPlayableShieldLeftEstimation(CurrentTargetOpponentParadigm()));
  float value = 0.0f;
  // Red cards still to come add value only if one of the two sides can still gather the shields
  // for a supremacy. With 4 such cards the score is 8, and otherwise it is 0.
  if (left >= m_paradigm.MilitaryTrack().ShieldNeededForSupremacy()) {
    value = 2.0f * static_cast<float>(
                       GetPlayableCardElementLeftEstimation(elements != nullptr ? elements->RedCard() : nullptr));
  }
  AddScore(Cat::MilitaryScore, value, false);
}

void IAScores::AddMathematicsProgress() {
  if (AgeCounter() == 0) {
    AddScore(Cat::VictoryPointScore, IAValues::PickMathematicsProgressValue, false);
    return;
  }
  // Three points per token held and three for this one: with 2 tokens that makes 9. Going through
  // AddVictoryPoints applies the bonus for trailing as well.
  AddVictoryPoints(3 * static_cast<int>(CurrentTargetPlayerParadigm().Progress().size()) + 3);
}

void IAScores::AddArchitectureProgress() {
  if (AgeCounter() == 0) {
    AddScore(Cat::EconomyScore, IAValues::PickArchitectureProgressValue, false);
    return;
  }
  const IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  int total = 0;
  for (ObelonElement* obelon : side.UnbuiltObelons()) {
    // At most two bought resources per unbuilt monument count as saved; monuments saving 5 and 3
    // coins come to 8 coins' worth.
    total += DearestBought(side, obelon, 2);
  }
  AddScore(Cat::EconomyScore, GetCoinValue(side) * static_cast<float>(total), false);
}

void IAScores::AddMasonryProgress() {
  if (AgeCounter() == 0) {
    AddScore(Cat::EconomyScore, IAValues::PickMasonryProgressValue, false);
    return;
  }
  const ElementManager* elements = Elements();
  const IAPlayerParadigm& side = CurrentTargetPlayerParadigm();
  const int missing = MissingAgainst(IAValues::CivilResourcesNeed(), side);
  const int blue = GetPlayableCardElementLeftEstimation(elements != nullptr ? elements->BlueCard() : nullptr);
  // Up to two missing resources are saved on each of up to eight blue cards, so the gain tops out
  // at 16 coins' worth. With 3 missing and 5 blue cards to come it is 2 * 5 = 10.
  AddScore(Cat::EconomyScore, GetCoinValue(side) * static_cast<float>(std::min(missing, 2) * std::min(blue, 8)), false);
}

}  // namespace Tarvo
