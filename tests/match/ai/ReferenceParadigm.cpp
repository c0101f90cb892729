/*
 * Simulates both sides of a match and scores candidate moves on that simulation. A
 * ReferenceParadigm holds the two sides with its own clones of layout and track, so trying a move
 * does not disturb the source. Best gives each candidate a ReferenceScores with its own paradigm
 * copy, lets Evaluate pass the candidate's powers to the Add methods, and picks a winner. Those
 * methods both add weighted scores and change the copy, so the order of steps matters. Some of
 * them start nested evaluations from the changed copy, and the depth counter grows with each copy.
 */
#include "ReferenceParadigm.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <limits>
#include <map>

#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/IPlayerController.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"
#include "common/variables/Variables.h"
#include "game/model/CardSlot.h"
#include "game/model/Effect.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/ResourceElement.h"
#include "game/model/Power.h"
#include "match/ai/BrainIA.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"
#include "match/ai/IAValues.h"
#include "platform/engine/Random.h"

namespace Tarvo::Reference {

namespace {

// Fills one side from the live player. A player without a production object gets HasProduction
// false, which makes both CanPay overloads refuse. The controller pointer is kept, so values later
// read through PlayerController, such as VictoryPoints, come from the player object and not from
// the simulation.
void FromLive(ReferencePlayerParadigm& o_side, IPlayerController* p_controller) {
  o_side.PlayerController = p_controller;
  PlayerSO* player = p_controller->Player();
  o_side.Gold = player->Gold();
  o_side.ChainLinks = player->ChainLinks();
  o_side.ObelonCostReduction = player->ObelonCostReduction();
  o_side.CardCostReductions = player->CardCostReductions();
  o_side.HasProduction = player->Resources() != nullptr;
  o_side.Resources = player->ResourcesList();
  o_side.Cards = player->Cards();
  o_side.Progress = player->Progress();
  o_side.ScientificSymbols = player->ScientificSymbols();
  if (player->Resources() != nullptr) {
    o_side.FixedResourcesCost = player->Resources()->ResourcesCost();
  }
  o_side.Obelons = player->Obelons();
}

// Owner and OpponentParadigm are left out on purpose of this copy: they would still point into the
// source, and Link sets them afterwards. SimulatedBuiltObelons is copied, so a nested simulation
// knows what was built above it.
void CopySide(ReferencePlayerParadigm& o_side, const ReferencePlayerParadigm& p_source) {
  o_side.PlayerController = p_source.PlayerController;
  o_side.Gold = p_source.Gold;
  o_side.ObelonCostReduction = p_source.ObelonCostReduction;
  o_side.ChainLinks = p_source.ChainLinks;
  o_side.CardCostReductions = p_source.CardCostReductions;
  o_side.HasProduction = p_source.HasProduction;
  o_side.Resources = p_source.Resources;
  o_side.Cards = p_source.Cards;
  o_side.Progress = p_source.Progress;
  o_side.ScientificSymbols = p_source.ScientificSymbols;
  o_side.FixedResourcesCost = p_source.FixedResourcesCost;
  o_side.Obelons = p_source.Obelons;
  o_side.SimulatedBuiltObelons = p_source.SimulatedBuiltObelons;
}

}  // namespace

std::vector<CardElement*> ReferencePlayerParadigm::PlayableCards() const {
  std::vector<CardElement*> cards;
  // The layout is reached through Owner, so the side is usable once Link has run.
  for (CardElement* card : Owner->CardsPyramid->PlayableCards()) {
    if (CanPay(card)) {
      cards.push_back(card);
    }
  }
  return cards;
}

std::vector<ObelonElement*> ReferencePlayerParadigm::PlayableObelons() const {
  std::vector<ObelonElement*> obelons;
  for (ObelonElement* obelon : Obelons) {
    if (!IsObelonBuiltInParadigm(obelon) && CanPay(obelon)) {
      obelons.push_back(obelon);
    }
  }
  return obelons;
}

std::vector<ObelonElement*> ReferencePlayerParadigm::UnbuiltObelons() const {
  std::vector<ObelonElement*> obelons;
  for (ObelonElement* obelon : Obelons) {
    if (!IsObelonBuiltInParadigm(obelon)) {
      obelons.push_back(obelon);
    }
  }
  return obelons;
}

std::vector<ObelonElement*> ReferencePlayerParadigm::BuiltObelons() const {
  std::vector<ObelonElement*> obelons;
  for (ObelonElement* obelon : Obelons) {
    if (IsObelonBuiltInParadigm(obelon)) {
      obelons.push_back(obelon);
    }
  }
  return obelons;
}

// A held chain link makes the card free, whatever its price. Without one, gold has to cover the
// total, and gold equal to the price is enough.
bool ReferencePlayerParadigm::CanPay(CardElement* p_card) const {
  if (p_card == nullptr || !HasProduction) {
    return false;
  }
  if (HasChainLink(p_card->m_linkCost)) {
    return true;
  }
  return Gold >= ComputeCardCost(p_card).GetTotalGoldCost();
}

bool ReferencePlayerParadigm::CanPay(ObelonElement* p_obelon) const {
  if (p_obelon == nullptr || !HasProduction) {
    return false;
  }
  return Gold >= ComputeObelonCost(p_obelon).GetTotalGoldCost();
}

// An obelon counts as built if either this simulation or the real match has built it. The pointer
// is dereferenced, so it must not be null.
bool ReferencePlayerParadigm::IsObelonBuiltInParadigm(ObelonElement* p_obelon) const {
  return std::find(SimulatedBuiltObelons.begin(), SimulatedBuiltObelons.end(), p_obelon) !=
             SimulatedBuiltObelons.end() ||
         p_obelon->IsBuild();
}

// Takes the obelon out of the side's list, after which neither UnbuiltObelons nor BuiltObelons
// returns it. False means that it was not there.
bool ReferencePlayerParadigm::SimulateRemoveObelon(ObelonElement* p_obelon) {
  const auto it = std::find(Obelons.begin(), Obelons.end(), p_obelon);
  if (it == Obelons.end()) {
    return false;
  }
  Obelons.erase(it);
  return true;
}

void ReferencePlayerParadigm::AddResource(ResourceElement* p_resource, int p_count) {
  auto it = Resources.find(p_resource);
  if (it == Resources.end()) {
    Resources[p_resource] = p_count;
  } else {
    it.value() += p_count;
  }
}

// A null link gives false, so a card that names no link is not taken for free.
bool ReferencePlayerParadigm::HasChainLink(const ChainLinkElement* p_link) const {
  return p_link != nullptr && std::find(ChainLinks.begin(), ChainLinks.end(), p_link) != ChainLinks.end();
}

// The opponent's simulated resources go into the computation, so changing them on this copy can
// change prices here.
Purchase ReferencePlayerParadigm::ComputeCardCost(CardElement* p_card) const {
  return PlayerResources::ComputeCost(p_card->m_ressourcesCost, p_card->m_goldCost, Resources,
                                      OpponentParadigm->Resources, FixedResourcesCost, 2, GetCostReduction(p_card));
}

Purchase ReferencePlayerParadigm::ComputeObelonCost(ObelonElement* p_obelon) const {
  return PlayerResources::ComputeCost(p_obelon->m_ressourcesCost, p_obelon->m_goldCost, Resources,
                                      OpponentParadigm->Resources, FixedResourcesCost, 2, GetCostReduction(p_obelon));
}

// Obelons share one reduction for the side, while cards look theirs up by colour. A card without
// colour, a colour without entry and any other element give 0.
int ReferencePlayerParadigm::GetCostReduction(Element* p_element) const {
  if (dynamic_cast<ObelonElement*>(p_element) != nullptr) {
    return ObelonCostReduction;
  }
  if (auto* card = dynamic_cast<CardElement*>(p_element)) {
    if (card->m_color == nullptr) {
      return 0;
    }
    const auto it = CardCostReductions.find(card->m_color);
    return it != CardCostReductions.end() ? it->second : 0;
  }
  return 0;
}

int ReferencePlayerParadigm::GetResourceCost(ResourceElement* p_resource) const {
  return PlayerResources::GetResourceCost(p_resource, OpponentParadigm->Resources, FixedResourcesCost, 2);
}

// Counts replay powers on obelons still to be built. Powers are compared by address, so a
// different power object with equal content would not count.
int ReferencePlayerParadigm::FreeTurnCount() const {
  const ElementManager* elements = PowerContext::Elements();
  int count = 0;
  for (ObelonElement* obelon : UnbuiltObelons()) {
    for (Power* power : obelon->m_powers) {
      if (elements != nullptr && power == elements->ReplayPower()) {
        ++count;
      }
    }
  }
  return count;
}

// Null for layout or track gives an empty one, so the rest of the code can use both pointers
// without checking.
ReferenceParadigm::ReferenceParadigm(IPlayerController* p_player, IPlayerController* p_opponent,
                                     const std::vector<ProgressElement*>& p_board,
                                     const std::vector<CardElement*>& p_discard, const Tarvo::CardsPyramid* p_layout,
                                     const Tarvo::MilitaryTrack* p_track)
    : BoardProgress(p_board),
      DiscardCards(p_discard),
      CardsPyramid(p_layout != nullptr ? p_layout->CloneSilent() : std::make_unique<Tarvo::CardsPyramid>()),
      MilitaryTrack(p_track != nullptr ? p_track->CloneTrack() : std::make_unique<Tarvo::MilitaryTrack>()) {
  FromLive(PlayerParadigm, p_player);
  FromLive(OpponentParadigm, p_opponent);
  Link();
}

// A copy is one level deeper than its source. Because ReferenceScores stores a copy of the
// paradigm it is given, scoring at depth d happens on a paradigm of depth d + 1.
ReferenceParadigm::ReferenceParadigm(const ReferenceParadigm& p_source)
    : BoardProgress(p_source.BoardProgress),
      DiscardCards(p_source.DiscardCards),
      CardsPyramid(p_source.CardsPyramid->CloneSilent()),
      SimulationDeepness(p_source.SimulationDeepness + 1),
      MilitaryTrack(p_source.MilitaryTrack->CloneTrack()) {
  CopySide(PlayerParadigm, p_source.PlayerParadigm);
  CopySide(OpponentParadigm, p_source.OpponentParadigm);
  Link();
}

// The pointers lead to members of this very object, so both constructors have to end with this
// call. Left unset or copied from elsewhere, a side would read the layout or the resources of
// another paradigm.
void ReferenceParadigm::Link() {
  PlayerParadigm.Owner = this;
  OpponentParadigm.Owner = this;
  PlayerParadigm.OpponentParadigm = &OpponentParadigm;
  OpponentParadigm.OpponentParadigm = &PlayerParadigm;
}

int ReferenceParadigm::BuiltObelonsCount() const {
  return static_cast<int>(PlayerParadigm.BuiltObelons().size() + OpponentParadigm.BuiltObelons().size());
}

// Changes this paradigm's clone of the layout. False means that the card could not be removed.
bool ReferenceParadigm::SimulateRemoveCard(CardElement* p_card, int& o_count, std::vector<CardElement*>& o_hidden,
                                           std::vector<CardElement*>& o_visible) {
  return CardsPyramid->RemoveCard(p_card, o_count, o_hidden, o_visible, false);
}

}  // namespace Tarvo::Reference

namespace Tarvo::Reference {

namespace {

// Missing pairs this order by index with the need tables, so the two must stay in step. The sixth
// table entry has no partner here and is not read.
std::vector<ResourceElement*> NeedOrder() {
  const ElementManager* e = PowerContext::Elements();
  return {e->m_woodResource, e->m_clayResource, e->m_stoneResource, e->m_glassResource, e->m_papyrusResource};
}

int Count(const ReferencePlayerParadigm& p_side, ResourceElement* p_resource) {
  const auto it = p_side.Resources.find(p_resource);
  return it != p_side.Resources.end() ? it->second : 0;
}

// Sums the shortage per kind, and a surplus of one kind does not make up for another. With a need
// of 3, 3, 3, 2, 2 and holdings of 1 wood and 4 clay, the result is 2 + 0 + 3 + 2 + 2 = 9.
int Missing(const std::array<int32_t, 6>& p_need, const ReferencePlayerParadigm& p_side) {
  const std::vector<ResourceElement*> order = NeedOrder();
  int missing = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    missing += std::max(0, p_need[i] - Count(p_side, order[i]));
  }
  return missing;
}

int ColorCount(const ReferencePlayerParadigm& p_side, CardColor* p_color) {
  int count = 0;
  for (CardElement* card : p_side.Cards) {
    count += card->m_color == p_color ? 1 : 0;
  }
  return count;
}

}  // namespace

ReferenceScores::ReferenceScores(const ReferenceParadigm& p_paradigm, BrainIA* p_brain, bool p_opponentPov)
    : Paradigm(p_paradigm), Brain(p_brain), OpponentPov(p_opponentPov) {}

int ReferenceScores::Age() const { return Brain->GameAccessors()->AgeCounter()->Value(); }

// Categories 3 to 8 are weighted by the brain's settings, and other numbers are ignored. Code that
// needs a value unweighted writes to the field directly.
void ReferenceScores::AddScore(int p_category, float p_value) {
  const IASettings& w = Brain->BrainSettings();
  switch (p_category) {
    case 3:
      MilitaryScore += w.militaryAgressivity * p_value;
      break;
    case 4:
      ScientificScore += w.scientificAgressivity * p_value;
      break;
    case 5:
      VictoryPointScore += w.victoryPointsAgressivity * p_value;
      break;
    case 6:
      ResourceScore += w.resourcesAgressivity * p_value;
      break;
    case 7:
      EconomyScore += w.economyAgressivity * p_value;
      break;
    case 8:
      TacticScore += w.tacticAgressivity * p_value;
      break;
    default:
      break;
  }
}

// The sum is formed in double because two fields at the largest float would overflow to infinity
// in float. Clamping then brings it back into range before the cast.
float ReferenceScores::Total() const {
  const double sum = static_cast<double>(MilitaryScore) + static_cast<double>(ScientificScore) +
                     static_cast<double>(VictoryPointScore) + static_cast<double>(ResourceScore) +
                     static_cast<double>(EconomyScore) + static_cast<double>(TacticScore);
  const double largest = static_cast<double>(std::numeric_limits<float>::max());
  return static_cast<float>(std::clamp(sum, -largest, largest));
}

// Both limits belong to the middle band. The rate depends on the gold at the moment of the call,
// so callers get different results before and after they change Gold.
float ReferenceScores::CoinValue(const ReferencePlayerParadigm& p_side) const {
  const IASettings& settings = Brain->BrainSettings();
  if (p_side.Gold < settings.coinMin) {
    return 1.75f;
  }
  return p_side.Gold > settings.coinMax ? 0.35f : 0.875f;
}

// Adds the cards of this colour on the layout to a table value for later ages, with one column for
// each age from 0 to 3. Green at age 2 with 3 cards on the layout gives 3 + 4 = 7. The clamp keeps
// ages outside the table from reading past its columns.
int ReferenceScores::CardsLeft(CardColor* p_color) const {
  const ElementManager* e = PowerContext::Elements();
  int count = 0;
  for (CardSlot* slot : Paradigm.CardsPyramid->Slots()) {
    count += slot->Card() != nullptr && slot->Card()->m_color == p_color ? 1 : 0;
  }
  const std::map<CardColor*, std::array<int, 4>> later = {
      {e->m_redCard, {14, 10, 5, 0}},   {e->m_blueCard, {13, 10, 6, 0}},   {e->m_greyCard, {4, 2, 0, 0}},
      {e->m_brownCard, {9, 3, 0, 0}},   {e->m_greenCard, {12, 8, 4, 0}},   {e->m_purpleCard, {3, 3, 3, 0}},
      {e->m_yellowCard, {13, 9, 5, 0}}, {e->m_resourceCard, {13, 5, 0, 0}}};
  const auto it = later.find(p_color);
  return count + (it != later.end() ? it->second[static_cast<std::size_t>(std::clamp(Age(), 0, 3))] : 0);
}

// Estimates the shields this side could still gain. With the strategy progress at age 1, two red
// cards of 2 shields give 2 * (2 + 1), and 30 for the later age makes 36.
int ReferenceScores::ShieldsLeft(ReferencePlayerParadigm& p_side) const {
  const ElementManager* e = PowerContext::Elements();
  const bool strategy = e->m_strategyProgress != nullptr && std::find(p_side.Progress.begin(), p_side.Progress.end(),
                                                                      e->m_strategyProgress) != p_side.Progress.end();
  int shields = 0;
  for (CardSlot* slot : Paradigm.CardsPyramid->Slots()) {
    const CardElement* card = slot->Card();
    if (card != nullptr && card->m_color == e->m_redCard && card->DoGiveShield() >= 1) {
      shields += card->DoGiveShield() + (strategy ? 1 : 0);
    }
  }
  const int age = Age();
  shields += age <= 0 ? (strategy ? 38 : 24) : age == 1 ? (strategy ? 30 : 20) : age == 2 ? (strategy ? 17 : 12) : 0;
  // When no further obelon can be built, their shields are out of reach.
  if (Paradigm.BuildableObelonLeft() < 1) {
    return shields;
  }
  const std::vector<ObelonElement*> unbuilt = p_side.UnbuiltObelons();
  auto holds = [&](ObelonElement* p_obelon) {
    return p_obelon != nullptr && std::find(unbuilt.begin(), unbuilt.end(), p_obelon) != unbuilt.end();
  };
  if (holds(e->m_titan)) {
    shields += 2;
  }
  // This obelon brings back one discarded card, so the best red card counts and not the sum.
  // Without a shield on any of them, the strategy bonus is dropped as well.
  if (holds(e->m_sepulchre)) {
    int best = 0;
    for (CardElement* card : Paradigm.DiscardCards) {
      if (card->m_color == e->m_redCard) {
        best = std::max(best, static_cast<int>(card->DoGiveShield()));
      }
    }
    shields += best > 0 ? best + (strategy ? 1 : 0) : 0;
  }
  return shields;
}

// At age 0 a shield is worth a flat 3 before weighting. Later the move is played on the cloned
// track, and the score compares the state before and after it.
void ReferenceScores::AddShield(int p_count) {
  if (Age() == 0) {
    AddScore(3, 3.0f * static_cast<float>(p_count));
    return;
  }
  PlayerSO* me = Side().PlayerController->Player();
  PlayerSO* them = Other().PlayerController->Player();
  Tarvo::MilitaryTrack& track = *Paradigm.MilitaryTrack;
  // These values have to be read before the battle line moves, since the call below changes the
  // track.
  const int a = track.GetVPForPlayer(me);
  const int b = track.GetVPForPlayer(them);
  const int c = track.ShieldNeededForSupremacy();
  const int d = ShieldsLeft(Side());
  const int e = ShieldsLeft(Other());
  int lost = 0;
  bool end = false;
  track.SimulateMoveBattleLine(me, p_count, lost, end);
  if (end) {
    LeadToMilitarySupremacy = true;
    // The field is set directly, because a weight below 1 would push the value under the mark that
    // Maximal recognises.
    MilitaryScore = std::numeric_limits<float>::max();
    return;
  }
  const int f = track.GetVPForPlayer(me);
  const int g = track.GetVPForPlayer(them);
  float t = 0.0f;
  // The threat bonus needs at least one side whose estimated shields reach supremacy. With a start
  // of 9 and a need of 7, m is 0.5 and t is (2.5 + 1) * 2 = 7.
  if (std::max(d, e) >= c) {
    const float m = static_cast<float>(track.StartFrontline() - c) * 0.25f;
    t = m < 0.0f ? 2.0f : (std::min(m, 1.0f) * 5.0f + 1.0f) * 2.0f;
  }
  // Own points gained and opposing points lost both raise the score. The coins lost are capped at
  // what the other side has in this simulation.
  AddScore(3, t + static_cast<float>(f - a) + static_cast<float>(b - g) +
                  CoinValue(Other()) * static_cast<float>(std::min(Other().Gold, lost)));
}

// Points are worth more to the side that is behind, up to four times as much. At age 3 the divisor
// is 10, so a gap of 5 gives d = 0.5, and 4 points score 4 * 2.5 = 10. At age 1 the divisor would
// be 0, so d is set to 0 without dividing.
void ReferenceScores::AddVictoryPoints(int p_count) {
  const int age = Age();
  if (age == 0) {
    AddScore(5, static_cast<float>(p_count));
    return;
  }
  const int o = Other().PlayerController->Player()->VictoryPoints();
  const int p = Side().PlayerController->Player()->VictoryPoints();
  const int c = (age - 1) * 5;
  const float d = c <= 0 ? 0.0f : std::clamp(static_cast<float>(o - p) / static_cast<float>(c), 0.0f, 1.0f);
  AddScore(5, static_cast<float>(p_count) * (1.0f + 3.0f * d));
}

// The rate is taken before the coins arrive: with a lower limit of 3, a side with 2 gold that
// gains 6 scores 6 * 1.75 = 10.5. At age 0 the gold stays as it is.
void ReferenceScores::AddCoins(int p_count) {
  const float v = CoinValue(Side());
  if (Age() != 0) {
    Side().Gold += p_count;
  }
  AddScore(7, v * static_cast<float>(p_count));
}

void ReferenceScores::AddDebt(int p_count) {
  if (Age() != 0) {
    Other().Gold = std::max(0, Other().Gold - p_count);
  }
  // The cap uses the gold of the player object, which the line above does not change, so the order
  // of the two steps makes no difference here.
  AddScore(7, 0.35f * static_cast<float>(std::min(p_count, Other().PlayerController->Player()->Gold())));
}

// Scores a resource by how much this side lacks it and what it would cost to buy, then books it on
// the simulated side. Age 0 has flat values and books nothing.
void ReferenceScores::AddResource(ResourceElement* p_resource, int p_count) {
  const ElementManager* e = PowerContext::Elements();
  const int age = Age();
  if (age == 0) {
    AddScore(6, p_resource == e->m_primaryResource ? 5.0f : p_resource == e->m_manufacturedResource ? 4.0f : 0.0f);
    return;
  }
  // Values a resource that can stand for several kinds. Shortages are sorted from large to small
  // and divided by 1, 2 and 4. With a target of 3, shortages of 3, 2 and 1 and a price of 2 each,
  // the sum is 3 + 1 + 0.25 = 4.25, and times 2 * 1.6666666 this gives about 14.17.
  auto wildcard = [&](const std::vector<ResourceElement*>& p_kinds, int p_target, ResourceElement* p_any,
                      float p_factor) {
    const int w = Count(Side(), p_any);
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(p_kinds.size());
    for (ResourceElement* kind : p_kinds) {
      pairs.emplace_back(std::max(0, p_target - w - Count(Side(), kind)), Side().GetResourceCost(kind));
    }
    // The sort is stable, so equal shortages keep the order of p_kinds. That order decides which
    // price meets which divisor.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& p_x, const auto& p_y) { return p_x.first > p_y.first; });
    float score = 0.0f;
    // There are three divisors, so p_kinds must not hold more than three entries.
    const float divisors[] = {1.0f, 2.0f, 4.0f};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      score += (static_cast<float>(pairs[i].first) / divisors[i]) * (static_cast<float>(pairs[i].second) * p_factor);
    }
    AddScore(6, score);
  };
  if (p_resource == e->m_primaryResource) {
    wildcard({e->m_woodResource, e->m_clayResource, e->m_stoneResource}, 3, e->m_primaryResource, 1.6666666f);
  } else if (p_resource == e->m_manufacturedResource) {
    wildcard({e->m_glassResource, e->m_papyrusResource}, 2, e->m_manufacturedResource, 2.5f);
  } else {
    const int i = Count(Side(), p_resource);
    const int price = Side().GetResourceCost(p_resource);
    const int k = Count(Other(), p_resource);
    int shortfall = 0;
    int target = 0;
    ResourceElement* any = nullptr;
    if (e->IsPrimaryResource(p_resource)) {
      target = 3;
      any = e->m_primaryResource;
    } else if (e->IsManufacturedResource(p_resource)) {
      target = 2;
      any = e->m_manufacturedResource;
    }
    if (target != 0) {
      // Resources that can stand for any kind of the group lower the need just like the kind
      // itself.
      const int need = target - Count(Side(), any) - i;
      shortfall = target - Count(Other(), any) - k;
      if (need >= 1) {
        float sum = 0.0f;
        // Each further unit is worth less. With a target of 3, a need of 2, a price of 3 and 2
        // units, the sum is 10 + 5 = 15, doubled at age 2 to 30.
        for (int j = 0; j < p_count && need - j >= 1; ++j) {
          sum += (5.0f / static_cast<float>(target)) * static_cast<float>(price) * static_cast<float>(need - j);
        }
        AddScore(6, age == 2 ? sum * 2.0f : sum);
      }
    }
    const auto fixed = Other().FixedResourcesCost.find(p_resource);
    // A price fixed for the other side skips this tactic score, which otherwise looks at how far
    // that side is from the same target.
    if (fixed == Other().FixedResourcesCost.end() || !fixed->second.Fixed) {
      AddScore(8, 5.0f * static_cast<float>(std::min(p_count, shortfall)));
    }
  }
  if (Paradigm.SimulationDeepness >= 2) {
    AddScore(8, 4.0f);
  }
  // Booking comes last, because the shortages above must be measured without the new units.
  Side().AddResource(p_resource, p_count);
}

// The link goes into the simulated side, so nested evaluations can treat matching cards as
// affordable without gold.
void ReferenceScores::AddChainLink(ChainLinkElement* p_link) {
  Side().ChainLinks.push_back(p_link);
  AddScore(8, 1.0f);
}

// The value grows with what the opponent still lacks and with the cards to come. At age 2 with 10
// cards on the layout and 6 resources missing, it is 30 * 0.5 * 6 / 20 = 4.5.
void ReferenceScores::AddEconomy() {
  const int age = Age();
  if (age == 0) {
    AddScore(7, 6.0f);
    return;
  }
  const int missing = Missing(IAValues::MaxResourcesNeed(), Other());
  const int cards = Paradigm.CardsPyramid->Count();
  const int base = age > 2 ? cards : age == 2 ? cards + 20 : cards + 40;
  AddScore(7, static_cast<float>(base) * 0.5f * static_cast<float>(missing) / 20.0f);
}

// For obelons the score is the price of the resources saved, and for a colour it is two coins for
// each card estimated to be left. A null target or another type adds nothing.
void ReferenceScores::AddCostReduction(Element* p_target, int p_reduction) {
  if (p_target == nullptr) {
    return;
  }
  if (dynamic_cast<ObelonElement*>(p_target) != nullptr) {
    const int left = std::max(0, Paradigm.BuildableObelonLeft());
    int total = 0;
    std::vector<int> saved;
    if (left > 0) {
      for (ObelonElement* obelon : Side().UnbuiltObelons()) {
        const Purchase purchase = Side().ComputeObelonCost(obelon);
        int amount = 0;
        // The first p_reduction entries of the purchase count as saved, or fewer if less has to be
        // bought.
        for (std::size_t i = 0; i < purchase.ResourcesToBuy().size() && static_cast<int>(i) < p_reduction; ++i) {
          amount += purchase.ResourcesToBuy()[i].Cost;
        }
        total += amount;
        saved.push_back(amount);
      }
      // Fewer obelons can be built than the side owns, so just the largest savings count. Savings
      // of 4, 6 and 2 with two builds left give 6 + 4 = 10.
      if (static_cast<int>(saved.size()) > left) {
        std::sort(saved.rbegin(), saved.rend());
        total = 0;
        for (int i = 0; i < left; ++i) {
          total += saved[static_cast<std::size_t>(i)];
        }
      }
    }
    AddScore(7, CoinValue(Side()) * static_cast<float>(total));
  } else if (auto* color = dynamic_cast<CardColor*>(p_target)) {
    AddScore(7, CoinValue(Side()) * 2.0f * static_cast<float>(CardsLeft(color)));
  }
}

// Uses the price that holds before the fix. With one unit held, no primary wildcard and a price of
// 3, the value is 2 * 0.6666667 * 3 = 4.
void ReferenceScores::AddFixResourceCost(ResourceElement* p_resource) {
  const int missing = 3 - Count(Side(), p_resource) - Count(Side(), PowerContext::Elements()->m_primaryResource);
  AddScore(6, static_cast<float>(missing) * 0.6666667f * static_cast<float>(Side().GetResourceCost(p_resource)));
}

void ReferenceScores::AddPlayLastObelon() {
  if (Age() != 0) {
    AddScore(8, 4.5f);
  }
}

// EvaluateCard calls this after the card has left the layout, so Count no longer includes it. At
// age 1 with 20 cards left and a coin value of 0.875, s is (10 + 5) * 0.875 = 13.125.
void ReferenceScores::PlayYellowCard() {
  CardColor* yellow = PowerContext::Elements()->m_yellowCard;
  const int age = Age();
  const float s = (static_cast<float>((3 - age) * 5) + 0.25f * static_cast<float>(Paradigm.CardsPyramid->Count())) *
                  CoinValue(Side());
  AddScore(7, s);
  const int mine = ColorCount(Side(), yellow);
  const int theirs = ColorCount(Other(), yellow);
  // Catching up in yellow cards counts extra before age 3. With one card against three, twice s
  // goes to the tactic score.
  if (age <= 2 && mine < theirs) {
    AddScore(8, s * static_cast<float>(theirs - mine));
  }
}

// Gold drops first and the rate is read afterwards, the reverse of AddCoins. Paying 7 from 9 gold
// leaves 2, and with a lower limit of 3 each coin then counts 1.75, which makes -12.25.
void ReferenceScores::SubstractActionCost(int p_cost) {
  if (Age() != 0) {
    Side().Gold -= p_cost;
  }
  AddScore(7, -CoinValue(Side()) * static_cast<float>(p_cost));
}

// Removes the card from this copy of the layout and charges for what that uncovers. The nested
// evaluations below therefore start from a layout without the card.
void ReferenceScores::SubstractCardDiscoveryCost(CardElement* p_card) {
  int count = 0;
  std::vector<CardElement*> hidden;
  std::vector<CardElement*> visible;
  if (!Paradigm.SimulateRemoveCard(p_card, count, hidden, visible)) {
    AddScore(8, 0.0f);
    return;
  }
  AddScore(8, -1.5f * static_cast<float>(hidden.size()));
  FreedFaceUpCard = FreedFaceUpCard || !visible.empty();
  if (visible.empty()) {
    return;
  }
  // The other side is asked first what it could do with the freed cards. The flag set below lets
  // Best prefer a move without this risk, even when the totals are alike.
  const std::unique_ptr<ReferenceScores> opp = BestOf(Paradigm, visible, Brain, !OpponentPov, false);
  if (opp && opp->LeadToSupremacy()) {
    OpenOpponentSupremacy = true;
    AddScore(8, -std::numeric_limits<float>::max());
    return;
  }
  const std::unique_ptr<ReferenceScores> mine = BestOf(Paradigm, visible, Brain, OpponentPov, false);
  if (mine && mine->LeadToSupremacy()) {
    CloseNextTurnSupremacy = true;
    // This is half of the largest float, so it ranks as less bad than handing supremacy to the
    // opponent.
    AddScore(8, -1.7014117e38f);
    return;
  }
  // Just the lead of the opponent's best answer is charged. With 12 against an own total of 5,
  // that is -7 before weighting.
  if (opp && opp->Total() > Total()) {
    AddScore(8, -(opp->Total() - Total()));
  }
}

// The strategy progress pays off when at least one side's estimated shields can reach supremacy.
// With 3 red cards on the layout at age 2, the value is 2 * (3 + 5) = 16.
void ReferenceScores::AddStrategyProgress() {
  if (Age() == 0) {
    AddScore(3, 7.0f);
    return;
  }
  const bool enough =
      std::max(ShieldsLeft(Side()), ShieldsLeft(Other())) >= Paradigm.MilitaryTrack->ShieldNeededForSupremacy();
  AddScore(3, enough ? 2.0f * static_cast<float>(CardsLeft(PowerContext::Elements()->m_redCard)) : 0.0f);
}

void ReferenceScores::AddMathematicsProgress() {
  if (Age() == 0) {
    AddScore(5, 6.0f);
    return;
  }
  // Three points for each progress held and three for this one. With 2 held that is 9, and
  // AddVictoryPoints then adds its factor for a side that is behind.
  AddVictoryPoints(3 * static_cast<int>(Side().Progress.size()) + 3);
}

void ReferenceScores::AddArchitectureProgress() {
  if (Age() == 0) {
    AddScore(7, 6.0f);
    return;
  }
  int total = 0;
  for (ObelonElement* obelon : Side().UnbuiltObelons()) {
    const Purchase purchase = Side().ComputeObelonCost(obelon);
    // At most two resources per obelon are counted, from the front of the purchase list. Unlike
    // AddCostReduction, the sum covers all unbuilt obelons.
    for (std::size_t i = 0; i < purchase.ResourcesToBuy().size() && i < 2; ++i) {
      total += purchase.ResourcesToBuy()[i].Cost;
    }
  }
  AddScore(7, CoinValue(Side()) * static_cast<float>(total));
}

// Both factors are capped. With 5 resources missing, 10 blue cards left and a coin value of 0.875,
// the score is 2 * 8 * 0.875 = 14.
void ReferenceScores::AddMasonryProgress() {
  if (Age() == 0) {
    AddScore(7, 6.0f);
    return;
  }
  const int missing = Missing(IAValues::CivilResourcesNeed(), Side());
  const int blue = CardsLeft(PowerContext::Elements()->m_blueCard);
  AddScore(7, CoinValue(Side()) * static_cast<float>(std::min(missing, 2) * std::min(blue, 8)));
}

// The type of the effect is tested first, then the element it acts on. A combination with no
// branch here leaves the scores unchanged.
void ReferenceScores::ScorePower(Power* p_power) {
  const ElementManager* e = PowerContext::Elements();
  Element* element = p_power->m_element;
  const int count = p_power->m_count;
  if (dynamic_cast<GetEffect*>(p_power->m_effect) != nullptr) {
    if (element == e->m_shield) {
      AddShield(count);
    } else if (auto* symbol = dynamic_cast<ScientificSymbol*>(element)) {
      AddScientificSymbol(symbol);
    } else if (element == e->m_victoryPoints) {
      AddVictoryPoints(count);
    } else if (element == e->m_coin) {
      AddCoins(count);
    } else if (auto* resource = dynamic_cast<ResourceElement*>(element)) {
      AddResource(resource, count);
    }
  } else if (dynamic_cast<SetResourceCost*>(p_power->m_effect) != nullptr) {
    AddFixResourceCost(dynamic_cast<ResourceElement*>(element));
  } else if (dynamic_cast<Remove*>(p_power->m_effect) != nullptr && element == e->m_coin) {
    AddDebt(count);
  } else if (dynamic_cast<Economy*>(p_power->m_effect) != nullptr) {
    AddEconomy();
  } else if (dynamic_cast<ReduceBuildResource*>(p_power->m_effect) != nullptr) {
    AddCostReduction(element, count);
  } else if (dynamic_cast<BuildFromDiscard*>(p_power->m_effect) != nullptr) {
    AddPlayFromDiscard();
  } else if (dynamic_cast<GetProgressFrom3OutGame*>(p_power->m_effect) != nullptr) {
    AddPickOneBoxProgress();
  } else if (dynamic_cast<Replay*>(p_power->m_effect) != nullptr) {
    AddPlayFreeTurn();
  }
}

// Powers come first because they change the simulated side, and the later steps read it. The
// discovery step sees the resources and coins just gained, and the price is computed with them
// too.
void ReferenceScores::EvaluateCard(CardElement* p_card, bool p_skipPayment) {
  for (Power* power : p_card->m_powers) {
    ScorePower(power);
  }
  SubstractCardDiscoveryCost(p_card);
  if (p_card->m_color == PowerContext::Elements()->m_yellowCard) {
    PlayYellowCard();
  }
  if (p_card->m_chainLink != nullptr) {
    AddChainLink(p_card->m_chainLink);
  }
  if (p_skipPayment) {
    return;
  }
  // The link is looked up on the player object, so the one that AddChainLink has just added to the
  // simulation cannot waive this payment.
  if (!Side().PlayerController->Player()->HasChainLink(p_card->m_linkCost)) {
    SubstractActionCost(Side().ComputeCardCost(p_card).GetTotalGoldCost());
  }
}

// The obelon leaves the list first, so estimates made by its own powers do not count it as still
// to be built.
void ReferenceScores::EvaluateObelon(ObelonElement* p_obelon, bool p_skipPayment) {
  Side().SimulateRemoveObelon(p_obelon);
  if (Paradigm.BuildableObelonLeft() == 0) {
    AddPlayLastObelon();
  }
  Power* replay = PowerContext::Elements()->m_replayPower;
  bool replays = false;
  for (Power* power : p_obelon->m_powers) {
    if (replay != nullptr && power == replay) {
      // The replay power is held back until the price is paid, because the follow-up turn has to
      // be planned with the gold that is left.
      replays = true;
    } else {
      ScorePower(power);
    }
  }
  if (!p_skipPayment) {
    SubstractActionCost(Side().ComputeObelonCost(p_obelon).GetTotalGoldCost());
  }
  if (replays) {
    HasReplayPower = true;
    ScorePower(replay);
  }
}

// The named progress elements have a method of their own, and their listed powers are not scored
// in addition. Other ones are scored power by power.
void ReferenceScores::EvaluateProgress(ProgressElement* p_progress) {
  const ElementManager* e = PowerContext::Elements();
  if (p_progress == e->m_lawProgress) {
    AddLawProgress();
  } else if (p_progress == e->m_strategyProgress) {
    AddStrategyProgress();
  } else if (p_progress == e->m_mathematicProgress) {
    AddMathematicsProgress();
  } else if (p_progress == e->m_architectureProgress) {
    AddArchitectureProgress();
  } else if (p_progress == e->m_masonryProgress) {
    AddMasonryProgress();
  } else {
    for (Power* power : p_progress->m_powers) {
      ScorePower(power);
    }
  }
}

// Progress elements have no price, so the payment flag does not matter for them. An element of
// another type, or null, leaves the scores at their start values.
void ReferenceScores::Evaluate(Element* p_element, bool p_skipPayment) {
  if (auto* card = dynamic_cast<CardElement*>(p_element)) {
    EvaluateCard(card, p_skipPayment);
  } else if (auto* obelon = dynamic_cast<ObelonElement*>(p_element)) {
    EvaluateObelon(obelon, p_skipPayment);
  } else if (auto* progress = dynamic_cast<ProgressElement*>(p_element)) {
    EvaluateProgress(progress);
  }
}

namespace {

// The tolerance is one millionth of the largest float, so F * (1 - 5e-7) counts and F * 0.99 does
// not. For the negative extreme the difference overflows to infinity, so it does not count either.
bool Maximal(float p_score) {
  const float largest = std::numeric_limits<float>::max();
  return std::fabs(largest - p_score) <
         std::max(1e-6f * std::max(std::fabs(p_score), largest), 8.0f * std::numeric_limits<float>::denorm_min());
}

// The tolerance is relative: 100 and 100.00005 are a tie. The tiny floor is needed for two zeros,
// where a strict comparison with a tolerance of 0 would fail.
bool Near(float p_a, float p_t) {
  return std::fabs(p_a - p_t) <
         std::max(1e-6f * std::max(std::fabs(p_t), std::fabs(p_a)), 8.0f * std::numeric_limits<float>::denorm_min());
}

}  // namespace

// The two arrays must list the fields in the same order. Once a category is maximal it stays so,
// whatever the other side adds.
void ReferenceScores::Add(const ReferenceScores& p_other) {
  float* mine[] = {&MilitaryScore, &ScientificScore, &VictoryPointScore, &ResourceScore, &EconomyScore, &TacticScore};
  const float theirs[] = {p_other.MilitaryScore, p_other.ScientificScore, p_other.VictoryPointScore,
                          p_other.ResourceScore, p_other.EconomyScore,    p_other.TacticScore};
  for (std::size_t i = 0; i < 6; ++i) {
    if (Maximal(*mine[i])) {
      *mine[i] = std::numeric_limits<float>::max();
    } else if (Maximal(theirs[i])) {
      *mine[i] = std::numeric_limits<float>::max();
    } else {
      *mine[i] += theirs[i];
    }
  }
  LeadToMilitarySupremacy = LeadToMilitarySupremacy || p_other.LeadToMilitarySupremacy;
  LeadToScientificySupremacy = LeadToScientificySupremacy || p_other.LeadToScientificySupremacy;
  AvoidMilitarySupremacy = AvoidMilitarySupremacy || p_other.AvoidMilitarySupremacy;
  AvoidScientificySupremacy = AvoidScientificySupremacy || p_other.AvoidScientificySupremacy;
}

// Returns the best candidate, or null for an empty list. A move that wins or averts supremacy ends
// the search at once, so the first of several such moves is taken.
std::unique_ptr<ReferenceScores> ReferenceScores::Best(const ReferenceParadigm& p_paradigm,
                                                       const std::vector<Element*>& p_elements, BrainIA* p_brain,
                                                       bool p_opponentPov, bool p_skipPayment) {
  std::vector<std::unique_ptr<ReferenceScores>> ties;
  ReferenceScores* best = nullptr;
  float a = 0.0f;
  for (Element* element : p_elements) {
    auto r = std::make_unique<ReferenceScores>(p_paradigm, p_brain, p_opponentPov);
    // ScoreElement must be set before Evaluate, because AddPlayFreeTurn reads it to find the
    // obelon in play.
    r->ScoreElement = element;
    r->Evaluate(element, p_skipPayment);
    if (r->LeadToSupremacy() || r->AvoidSupremacy()) {
      return r;
    }
    const float t = r->Total();
    // The group starts anew with the first candidate, or when the current best carries one of the
    // two risk flags and the new one does not, even if the new total is lower.
    const bool restart = ties.empty() || (best->OpenOpponentSupremacy && !r->OpenOpponentSupremacy) ||
                         (best->CloseNextTurnSupremacy && !r->CloseNextTurnSupremacy);
    // Outside such a restart a flagged move is dropped, no matter how high its total is.
    if (!restart && (r->OpenOpponentSupremacy || r->CloseNextTurnSupremacy)) {
      continue;
    }
    // The comparison uses the total of the first one in the group, so a row of close values cannot
    // drift away from it.
    if (!restart && Near(a, t)) {
      ties.push_back(std::move(r));
      continue;
    }
    if (restart || t > a) {
      ties.clear();
      // The raw pointer stays valid after the move, since moving a unique_ptr leaves the object
      // where it is. It has to be renewed here because clear destroyed the previous best.
      best = r.get();
      a = t;
      ties.push_back(std::move(r));
    }
  }
  if (ties.empty()) {
    return nullptr;
  }
  // Range must exclude its upper bound here, as the size would be one past the last index. It is
  // called even for a single candidate, which matters when runs with the same seed are compared.
  return std::move(ties[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(ties.size())))]);
}

// Estimates how many different symbols the side can still gain. Found symbols join held, so a
// second card with the same one is not counted again but shows that a pair is in reach.
int ReferenceScores::NewSymbolsLeft(const ReferencePlayerParadigm& p_side) const {
  const ElementManager* e = PowerContext::Elements();
  const int age = SOManagers::Instance()->GameAccessors()->AgeCounter()->Value();
  std::vector<ScientificSymbol*> held;
  for (const auto& [symbol, count] : p_side.ScientificSymbols) {
    held.push_back(symbol);
  }
  auto holds = [&](ScientificSymbol* p_symbol) { return std::find(held.begin(), held.end(), p_symbol) != held.end(); };
  bool pair = false;
  int count = 0;
  auto greenPass = [&](CardElement* p_card) {
    ScientificSymbol* symbol = nullptr;
    if (p_card == nullptr || p_card->m_color != e->m_greenCard || !p_card->DoGiveScientificSymbols(symbol)) {
      return;
    }
    if (holds(symbol)) {
      pair = true;
    } else {
      held.push_back(symbol);
      ++count;
    }
  };
  // In the first ages the layout says little, so a flat 6 is used and a pair is taken for granted.
  if (age <= 1) {
    count = 6;
    pair = true;
  } else {
    for (CardSlot* slot : Paradigm.CardsPyramid->Slots()) {
      greenPass(slot->Card());
    }
    if (age < 3) {
      count += 2;
      pair = true;
    }
  }
  const bool lawOnBoard = e->m_lawProgress != nullptr &&
                          std::find(Paradigm.BoardProgress.begin(), Paradigm.BoardProgress.end(), e->m_lawProgress) !=
                              Paradigm.BoardProgress.end();
  ScientificSymbol* balance = e->m_balanceScientificSymbol;
  if (Paradigm.BuildableObelonLeft() >= 1) {
    const std::vector<ObelonElement*> unbuilt = p_side.UnbuiltObelons();
    auto unbuiltHas = [&](ObelonElement* p_obelon) {
      return p_obelon != nullptr && std::find(unbuilt.begin(), unbuilt.end(), p_obelon) != unbuilt.end();
    };
    // The obelon can bring back a green card, so the discard goes through the same pass as the
    // layout.
    if (unbuiltHas(e->m_sepulchre)) {
      for (CardElement* card : Paradigm.DiscardCards) {
        greenPass(card);
      }
    }
    // With the law token on the board, the balance symbol is left to the step below. Both steps
    // put it into held, so it is counted at most once.
    if (unbuiltHas(e->m_grandArchive) && !lawOnBoard && balance != nullptr && !holds(balance)) {
      held.push_back(balance);
      ++count;
    }
  }
  if (pair && lawOnBoard && balance != nullptr && !holds(balance)) {
    held.push_back(balance);
    ++count;
  }
  return count;
}

// Scores a symbol by what it does for both sides. The sixth different symbol wins, and taking the
// one that the opponent needs as sixth averts its win. The own win is tested first, so it takes
// precedence when both hold.
void ReferenceScores::AddScientificSymbol(ScientificSymbol* p_symbol) {
  const int n = static_cast<int>(Side().ScientificSymbols.size());
  const bool has = Side().ScientificSymbols.count(p_symbol) > 0;
  const int m = static_cast<int>(Other().ScientificSymbols.size());
  const bool oppHas = Other().ScientificSymbols.count(p_symbol) > 0;
  if (n == 5 && !has) {
    LeadToScientificySupremacy = true;
    ScientificScore = std::numeric_limits<float>::max();
    return;
  }
  if (m == 5 && !oppHas) {
    AvoidScientificySupremacy = true;
    ScientificScore = std::numeric_limits<float>::max();
    return;
  }
  const int depth = Paradigm.SimulationDeepness;
  if (has) {
    // A second copy of a held symbol makes a pair, which is worth the best progress on the board.
    const auto best = BestOf(Paradigm, Paradigm.BoardProgress, Brain, OpponentPov, false);
    if (best) {
      Add(*best);
    } else {
      AddScore(4, 0.0f);
    }
  } else {
    // k is the reserve of symbols beyond those still needed, and below 0 the goal is out of reach.
    // With 1 held and 5 to come, k is 0, d is 0.25 and the score is 3 * 1.5 = 4.5.
    const int k = NewSymbolsLeft(Side()) - (6 - n);
    if (k >= 0) {
      const float d = static_cast<float>(n + k) * 0.25f;
      AddScore(4, d < 0.0f ? 3.0f : 3.0f * (1.0f + 2.0f * std::min(d, 1.0f)));
      if (d > 0.5f && depth >= 2) {
        AddScore(8, 4.0f);
      }
    }
  }
  if (oppHas) {
    const auto best = BestOf(Paradigm, Paradigm.BoardProgress, Brain, true, true);
    if (best) {
      Add(*best);
    } else {
      AddScore(4, 0.0f);
    }
    return;
  }
  // The same reserve is worked out for the opponent, since taking the symbol also denies it. With
  // 3 held and no reserve, d2 is 0.75 and the score is 11.25.
  const int k2 = NewSymbolsLeft(Other()) - (6 - m);
  if (k2 < 0) {
    return;
  }
  const float d2 = m == 0 ? 0.0f : static_cast<float>(m + k2) * 0.25f;
  AddScore(4, d2 < 0.0f ? 0.0f : 15.0f * std::min(d2, 1.0f));
  if (m >= 3 && depth >= 2) {
    AddScore(8, 6.0f);
  }
}

// After age 0 the law token is worth exactly what its balance symbol is worth.
void ReferenceScores::AddLawProgress() {
  if (Age() == 0) {
    AddScore(4, 7.0f);
    return;
  }
  AddScientificSymbol(PowerContext::Elements()->m_balanceScientificSymbol);
}

void ReferenceScores::AddPickOneBoxProgress() {
  const ProgressContainer* box = Brain->GameAccessors()->BoxProgress();
  if (box == nullptr || box->Objects().empty()) {
    return;
  }
  const auto best = BestOf(Paradigm, box->Objects(), Brain, OpponentPov, true);
  if (best) {
    // The total already contains the weights of the nested evaluation, so it is added directly;
    // AddScore would weight it a second time.
    TacticScore += best->Total();
  }
}

void ReferenceScores::AddPlayFromDiscard() {
  const int age = Age();
  if (age == 0) {
    AddScore(8, 9.5f);
    return;
  }
  // The deduction grows with depth and shrinks with age. At depth 1 and age 2 it is 1 * 2 * -8 =
  // -16 before weighting.
  AddScore(8, static_cast<float>(Paradigm.SimulationDeepness * (4 - age) * -8));
  if (Paradigm.DiscardCards.empty()) {
    return;
  }
  const auto best = BestOf(Paradigm, Paradigm.DiscardCards, Brain, OpponentPov, true);
  if (best) {
    TacticScore += best->Total();
  }
}

// Values an extra turn by trying each playable layout card as the one taken away and looking for
// the best move that follows. It needs an obelon in ScoreElement and does nothing without one.
void ReferenceScores::AddPlayFreeTurn() {
  auto* obelon = dynamic_cast<ObelonElement*>(ScoreElement);
  if (obelon == nullptr) {
    return;
  }
  const int age = Age();
  if (age == 0) {
    AddScore(8, 4.0f);
    return;
  }
  // With at most one card left there is no follow-up to look for. At age 2 the deduction is 2 * 6
  // = 12.
  if (Paradigm.CardsPyramid->Count() <= 1) {
    AddScore(8, static_cast<float>((4 - age) * -6));
    return;
  }
  const int depth = Paradigm.SimulationDeepness;
  // This limit ends chains of replay powers. Each level adds two to the depth: one for the copy
  // below and one for the scores that Best builds on it.
  if (depth > Brain->BrainSettings().maxDeepness) {
    return;
  }
  // This has to happen before the loop, so that the copies made there inherit the built obelon.
  Side().SimulateBuildObelon(obelon);
  std::unique_ptr<ReferenceScores> followUp;
  int followUpFreed = 0;
  const float largest = std::numeric_limits<float>::max();
  const std::vector<CardElement*> layoutCards = Paradigm.CardsPyramid->PlayableCards();
  for (CardElement* c : layoutCards) {
    // A fresh copy for each card keeps one trial from affecting the next.
    ReferenceParadigm copy(Paradigm);
    int freed = 0;
    std::vector<CardElement*> hidden;
    std::vector<CardElement*> visible;
    if (!copy.SimulateRemoveCard(c, freed, hidden, visible)) {
      continue;
    }
    ReferencePlayerParadigm& side = OpponentPov ? copy.OpponentParadigm : copy.PlayerParadigm;
    std::vector<Element*> playable;
    for (CardElement* card : side.PlayableCards()) {
      playable.push_back(card);
    }
    for (ObelonElement* other : side.PlayableObelons()) {
      playable.push_back(other);
    }
    if (!playable.empty()) {
      auto best = Best(copy, playable, Brain, OpponentPov, false);
      if (best && best->LeadToSupremacy()) {
        // A follow-up that wins settles the choice. The card is recorded, the matching field is
        // set to the maximum, and no deduction below applies.
        CardToUse = c;
        (best->LeadToMilitarySupremacy ? MilitaryScore : ScientificScore) = largest;
        LeadToMilitarySupremacy = best->LeadToMilitarySupremacy;
        LeadToScientificySupremacy = best->LeadToScientificySupremacy;
        return;
      }
      // The comparison is strict, so the earlier card wins a tie. The freed count is stored along
      // with it, as the deduction below must belong to the chosen card.
      if (best && (!followUp || best->Total() > followUp->Total())) {
        followUp = std::move(best);
        CardToUse = c;
        followUpFreed = freed;
      }
    }
    // If the cards freed would let the opponent reach supremacy, the result is marked as averting
    // it, and Best returns such a result at once.
    if (!visible.empty()) {
      const auto opp = BestOf(copy, visible, Brain, !OpponentPov, false);
      if (opp && opp->LeadToSupremacy()) {
        CardToUse = c;
        (opp->LeadToMilitarySupremacy ? MilitaryScore : ScientificScore) = largest;
        AvoidMilitarySupremacy = opp->LeadToMilitarySupremacy;
        AvoidScientificySupremacy = opp->LeadToScientificySupremacy;
        return;
      }
    }
  }
  if (followUpFreed >= 1) {
    AddScore(8, -1.5f * static_cast<float>(followUpFreed));
  }
  if (followUp) {
    // Add does not copy CardToUse, which the loop has already set.
    Add(*followUp);
  }
  const int own = Side().FreeTurnCount();
  const int other = Other().FreeTurnCount();
  // In the last age, enough own free turns to cover the remaining cards waive the deduction. Two
  // turns with 3 cards left are enough.
  if (age == 3 && own >= Paradigm.CardsPyramid->Count() - 1) {
    return;
  }
  // With age 2, a LastReplayActionsCount of 1 and depth 2, p is 2 * 3 * 6 = 36.
  const int p = (4 - age) * (Brain->LastReplayActionsCount + depth) * 6;
  if (other < own || Paradigm.BuildableObelonLeft() <= 0) {
    AddScore(8, static_cast<float>(-p));
  } else {
    // The opponent has at least as many free turns here, and obelons can still be built. With 1
    // against 0 the extra is 2 * 6 = 12, so 48 is deducted in the example above.
    AddScore(8, static_cast<float>(-((other - own + 1) * 6 + p)));
  }
}

}  // namespace Tarvo::Reference
