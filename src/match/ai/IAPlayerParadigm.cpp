/*
 * Answers what one side of a simulated match owns, can build and would pay, and applies simulated
 * changes to it. Data fixed for the decision is read through m_side from the shared snapshot,
 * while coins, production, added links and monument marks are held here by value. Monuments are
 * never moved in the snapshot's list: removal and building are bits at their position, so each
 * query filters that list by the bits. Gold prices are computed from both sides' production and
 * remembered until AddResource on either side makes them stale.
 */
#include "match/ai/IAPlayerParadigm.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/ObelonElement.h"
#include "game/model/Power.h"
#include "game/model/PowerContext.h"
#include "game/model/PowerProc.h"
#include "match/ai/IAPAradigm.h"
#include "match/ai/IAValues.h"

namespace Tarvo {

// Merges by resource, so each kind has one entry: 1 held plus 2 added gives a single entry of 3.
// When the table is full, known kinds can still grow and only a new kind throws.
void IAResourceCounts::Add(ResourceElement* p_resource, int32_t p_count) {
  for (std::size_t i = 0; i < m_count; ++i) {
    if (m_entries[i].first == p_resource) {
      m_entries[i].second += p_count;
      return;
    }
  }
  if (m_count == k_capacity) {
    throw std::length_error("The move evaluator takes at most " + std::to_string(k_capacity) +
                            " resource kinds per side");
  }
  m_entries[m_count++] = Entry{p_resource, p_count};
}

// Only coins and production are copied out of the snapshot. The rest is read through the m_side
// pointer, so the snapshot must outlive this object; the owning IAPAradigm holds it through its
// shared pointer.
IAPlayerParadigm::IAPlayerParadigm(const IAParadigmSnapshot::Side& p_side, IAPAradigm* p_owner)
    : m_side(&p_side), m_owner(p_owner), m_gold(p_side.gold) {
  for (const auto& [resource, count] : p_side.resources) {
    m_resources.Add(resource, count);
  }
}

// Takes the new owner instead of the source's, since PlayableCards reads the layout through it.
// The opponent link is not taken over and has to be set afterwards.
IAPlayerParadigm::IAPlayerParadigm(const IAPlayerParadigm& p_source, IAPAradigm* p_owner)
    : m_side(p_source.m_side),
      m_owner(p_owner),
      m_gold(p_source.m_gold),
      m_removedObelons(p_source.m_removedObelons),
      m_addedChainLinksCount(p_source.m_addedChainLinksCount),
      m_simulatedBuiltCount(p_source.m_simulatedBuiltCount),
      m_simulatedBuiltMask(p_source.m_simulatedBuiltMask),
      m_resources(p_source.m_resources),
      m_goldCostCount(p_source.m_goldCostCount) {
  // Byte copies: the entries past the counts are indeterminate.
  if (m_goldCostCount > 0) {
    // Remembered prices remain right in the copy, because IAPAradigm copies both sides together
    // and the production behind the prices is unchanged.
    std::memcpy(m_goldCostElements.data(), p_source.m_goldCostElements.data(), sizeof(m_goldCostElements));
    std::memcpy(m_goldCosts.data(), p_source.m_goldCosts.data(), sizeof(m_goldCosts));
  }
  if (m_addedChainLinksCount > 0) {
    std::memcpy(m_addedChainLinks.data(), p_source.m_addedChainLinks.data(), sizeof(m_addedChainLinks));
  }
  if (m_simulatedBuiltCount > 0) {
    std::memcpy(m_simulatedBuilt.data(), p_source.m_simulatedBuilt.data(), sizeof(m_simulatedBuilt));
  }
}

IAPlayerParadigm::ObelonList IAPlayerParadigm::Obelons() const {
  ObelonList list;
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    if (!IsRemoved(i)) {
      list.push_back(m_side->obelons[i]);
    }
  }
  return list;
}

// Affordability is tested against this side, while the layout belongs to the whole match, so the
// other side can get a different list from the same layout. Without an owner there is no layout
// and the list is empty.
IAPlayerParadigm::CardList IAPlayerParadigm::PlayableCards() const {
  CardList list;
  if (m_owner == nullptr) {
    return list;
  }
  for (CardElement* card : m_owner->CardsPyramid().PlayableCards()) {
    if (CanPay(card)) {
      list.push_back(card);
    }
  }
  return list;
}

// Monuments that are removed, built, null or too expensive drop out, and the snapshot's order is
// kept.
IAPlayerParadigm::ObelonList IAPlayerParadigm::PlayableObelons() const {
  ObelonList list;
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    ObelonElement* obelon = m_side->obelons[i];
    if (!IsRemoved(i) && obelon != nullptr && !IsBuiltAt(i) && CanPay(obelon)) {
      list.push_back(obelon);
    }
  }
  return list;
}

// A null entry counts as unbuilt and is returned as null, so callers have to test each item.
// BuiltObelons leaves such entries out.
IAPlayerParadigm::ObelonList IAPlayerParadigm::UnbuiltObelons() const {
  ObelonList list;
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    ObelonElement* obelon = m_side->obelons[i];
    if (!IsRemoved(i) && (obelon == nullptr || !IsBuiltAt(i))) {
      list.push_back(obelon);
    }
  }
  return list;
}

// Same rule as UnbuiltObelons without building the list: a null argument finds a null entry that
// has not been removed.
bool IAPlayerParadigm::HasUnbuiltObelon(const ObelonElement* p_obelon) const {
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    if (m_side->obelons[i] == p_obelon && !IsRemoved(i) && (p_obelon == nullptr || !IsBuiltAt(i))) {
      return true;
    }
  }
  return false;
}

IAPlayerParadigm::ObelonList IAPlayerParadigm::BuiltObelons() const {
  ObelonList list;
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    ObelonElement* obelon = m_side->obelons[i];
    if (!IsRemoved(i) && obelon != nullptr && IsBuiltAt(i)) {
      list.push_back(obelon);
    }
  }
  return list;
}

int IAPlayerParadigm::BuiltObelonsCount() const {
  // Null entries never read as built, so their bits stay clear. A handful of bits: clearing the lowest
  // one at a time beats the library's portable popcount.
  int count = 0;
  // The removed bits are masked out first. With a built mask of 11 (positions 0, 1 and 3) and a
  // removed mask of 2 (position 1), 9 is left: the loop goes 9, 8, 0 and counts 2.
  for (uint32_t bits = BuiltMask() & ~m_removedObelons; bits != 0; bits &= bits - 1) {
    ++count;
  }
  return count;
}

IAPlayerParadigm::ElementList IAPlayerParadigm::PlayableElements() const {
  ElementList list;
  for (CardElement* card : PlayableCards()) {
    list.push_back(card);
  }
  for (ObelonElement* obelon : PlayableObelons()) {
    list.push_back(obelon);
  }
  return list;
}

// An owned chain link makes the card free, so it is tested before any price is computed. A side
// without production can pay for nothing, whatever its coins, and a card without a link falls
// through to its price.
bool IAPlayerParadigm::CanPay(CardElement* p_card) const {
  if (p_card == nullptr || !m_side->hasProduction) {
    return false;
  }
  if (HasChainLink(p_card->m_linkCost)) {
    return true;
  }
  return m_gold >= CardGoldCost(p_card);
}

bool IAPlayerParadigm::CanPay(ObelonElement* p_obelon) const {
  if (p_obelon == nullptr || !m_side->hasProduction) {
    return false;
  }
  return m_gold >= ObelonGoldCost(p_obelon);
}

// Cards and monuments share one table, keyed by address alone. Null means not remembered, which
// keeps a remembered price of 0 distinct.
const int32_t* IAPlayerParadigm::RememberedGoldCost(const void* p_element) const {
  for (std::size_t i = 0; i < m_goldCostCount; ++i) {
    if (m_goldCostElements[i] == p_element) {
      return &m_goldCosts[i];
    }
  }
  return nullptr;
}

// Once the table is full, the price is still returned but not stored, so further elements are
// computed again on each call. Results stay the same, only slower.
int32_t IAPlayerParadigm::RememberGoldCost(const void* p_element, int32_t p_gold) const {
  if (m_goldCostCount < k_goldCosts) {
    m_goldCostElements[m_goldCostCount] = p_element;
    m_goldCosts[m_goldCostCount++] = p_gold;
  }
  return p_gold;
}

// The price does not depend on the coins held, so changing m_gold leaves remembered prices valid.
// Chain links are not part of it either; CanPay handles them before it gets here.
int32_t IAPlayerParadigm::CardGoldCost(CardElement* p_card) const {
  if (const int32_t* known = RememberedGoldCost(p_card)) {
    return *known;
  }
  return RememberGoldCost(p_card, ComputeCardCost(p_card).GetTotalGoldCost());
}

int32_t IAPlayerParadigm::ObelonGoldCost(ObelonElement* p_obelon) const {
  if (const int32_t* known = RememberedGoldCost(p_obelon)) {
    return *known;
  }
  return RememberGoldCost(p_obelon, ComputeObelonCost(p_obelon).GetTotalGoldCost());
}

// Asks the live monument instead of the snapshot's mask, so it also answers for one that is not in
// this side's list.
bool IAPlayerParadigm::IsObelonBuiltInParadigm(const ObelonElement* p_obelon) const {
  if (p_obelon == nullptr) {
    return false;
  }
  return IsSimulatedBuilt(p_obelon) || p_obelon->IsBuild();
}

bool IAPlayerParadigm::IsSimulatedBuilt(const ObelonElement* p_obelon) const {
  const auto* end = m_simulatedBuilt.data() + m_simulatedBuiltCount;
  return std::find(m_simulatedBuilt.data(), end, p_obelon) != end;
}

// Records the build twice: by address, for lookups of any monument, and as a bit at its position
// in this side's list. A monument at position 2 sets bit value 4, while one from outside the list
// sets no bit. Coins are not touched here.
void IAPlayerParadigm::SimulateBuildObelon(ObelonElement* p_obelon) {
  // Only membership is ever read, so a monument already marked is not stored twice.
  if (IsSimulatedBuilt(p_obelon)) {
    return;
  }
  if (m_simulatedBuiltCount == k_maxSimulatedBuilds) {
    throw std::length_error("The move evaluator takes at most " + std::to_string(k_maxSimulatedBuilds) +
                            " simulated monument builds per side");
  }
  m_simulatedBuilt[m_simulatedBuiltCount++] = p_obelon;
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    if (p_obelon != nullptr && m_side->obelons[i] == p_obelon) {
      m_simulatedBuiltMask |= uint32_t{1} << i;
    }
  }
}

// Marks the first entry that matches and is not yet removed, so a monument listed twice takes two
// calls. The list itself keeps its length, since the built bits refer to positions in it. False
// means there was nothing left to remove.
bool IAPlayerParadigm::SimulateRemoveObelon(const ObelonElement* p_obelon) {
  for (std::size_t i = 0; i < m_side->obelons.size(); ++i) {
    if (!IsRemoved(i) && m_side->obelons[i] == p_obelon) {
      m_removedObelons |= uint32_t{1} << i;
      return true;
    }
  }
  return false;
}

// Collects one power for each proc that answers yes to the build, so two procs with the same power
// give it twice. The builder may be the other side; each proc gets both this side's player and the
// builder to decide.
IAPlayerParadigm::PowerList IAPlayerParadigm::SimulatePowersOnElementBuilt(PlayerSO* p_builder,
                                                                           Element* p_element) const {
  PowerList powers;
  for (PowerProc* proc : m_side->powerProcs) {
    if (proc != nullptr && proc->OnBuildEvent(p_element, m_side->player, p_builder, true)) {
      powers.push_back(proc->GetPower());
    }
  }
  return powers;
}

IAPlayerParadigm::PowerList IAPlayerParadigm::SimulatePowersOnChain(PlayerSO* p_chainer) const {
  PowerList powers;
  if (m_side->player == nullptr) {
    return powers;
  }
  for (PowerProc* proc : m_side->powerProcs) {
    if (proc != nullptr && proc->OnChainEvent(m_side->player, p_chainer, true)) {
      powers.push_back(proc->GetPower());
    }
  }
  return powers;
}

// Sums the points of only those records whose power reports that this build affects it. The other
// records add nothing, so the result is not the side's full total.
int IAPlayerParadigm::SimulateDynamicVPPowers(PlayerSO* p_builder, Element* p_element) const {
  int points = 0;
  for (PlayerSO::DynamicVPPower* record : m_side->dynamicVictoryPointPowers) {
    if (record != nullptr && record->Power != nullptr &&
        record->Power->NeedRefresh(m_side->player, p_builder, p_element)) {
      points += record->ComputeVictoryPoints(true);
    }
  }
  return points;
}

void IAPlayerParadigm::AddResource(ResourceElement* p_resource, int p_count) {
  m_resources.Add(p_resource, p_count);
  // Own production spends on own costs; the other side's raises its trade prices.
  ForgetGoldCosts();
  if (m_opponentParadigm != nullptr) {
    m_opponentParadigm->ForgetGoldCosts();
  }
}

// Remembered prices need no reset here, because CanPay looks at links before prices.
void IAPlayerParadigm::AddChainLink(ChainLinkElement* p_link) {
  // Only membership is ever read: a link already owned changes nothing.
  if (p_link == nullptr || HasChainLink(p_link)) {
    return;
  }
  if (m_addedChainLinksCount == k_maxAddedChainLinks) {
    throw std::length_error("The move evaluator takes at most " + std::to_string(k_maxAddedChainLinks) +
                            " simulated chain links per side");
  }
  m_addedChainLinks[m_addedChainLinksCount++] = p_link;
}

bool IAPlayerParadigm::HasProgress(const ProgressElement* p_progress) const {
  return std::find(m_side->progress.begin(), m_side->progress.end(), p_progress) != m_side->progress.end();
}

// Counts occurrences rather than monuments: one unbuilt monument with the replay power twice and
// another with it once give 3. Removed and built ones are already filtered out.
int IAPlayerParadigm::FreeTurnCount() const {
  const ElementManager* elements = PowerContext::Elements();
  const Power* replay = elements != nullptr ? elements->ReplayPower() : nullptr;
  int count = 0;
  for (const ObelonElement* obelon : UnbuiltObelons()) {
    if (obelon != nullptr) {
      count += static_cast<int>(std::count(obelon->m_powers.begin(), obelon->m_powers.end(), replay));
    }
  }
  return count;
}

// Looks first among the links owned when the snapshot was taken, then among those added in this
// simulation. Only the entries below m_addedChainLinksCount are set, so the search must stop
// there.
bool IAPlayerParadigm::HasChainLink(const ChainLinkElement* p_link) const {
  if (p_link == nullptr) {
    return false;
  }
  const auto& live = m_side->chainLinks;
  if (std::find(live.begin(), live.end(), p_link) != live.end()) {
    return true;
  }
  const auto* end = m_addedChainLinks.data() + m_addedChainLinksCount;
  return std::find(m_addedChainLinks.data(), end, p_link) != end;
}

// A side without a linked opponent trades as if the other produced nothing. The shared empty table
// lets a reference be returned in that case too.
const IAResourceCounts& IAPlayerParadigm::OpponentResources() const {
  static const IAResourceCounts s_none;
  return m_opponentParadigm != nullptr ? m_opponentParadigm->m_resources : s_none;
}

// Combines simulated and fixed inputs: both sides' production includes what the simulation added,
// while fixed prices and reductions stay as the snapshot read them. A null card gives a default
// Purchase.
Purchase IAPlayerParadigm::ComputeCardCost(CardElement* p_card) const {
  if (p_card == nullptr) {
    return Purchase();
  }
  return PlayerResources::ComputeCost(p_card->m_ressourcesCost, p_card->m_goldCost, m_resources, OpponentResources(),
                                      m_side->fixedResourcesCost, IAValues::BaseResourceGoldCost,
                                      GetCostReduction(p_card));
}

Purchase IAPlayerParadigm::ComputeObelonCost(ObelonElement* p_obelon) const {
  if (p_obelon == nullptr) {
    return Purchase();
  }
  return PlayerResources::ComputeCost(p_obelon->m_ressourcesCost, p_obelon->m_goldCost, m_resources,
                                      OpponentResources(), m_side->fixedResourcesCost, IAValues::BaseResourceGoldCost,
                                      GetCostReduction(p_obelon));
}

// Monuments share one reduction per side, while cards are looked up by colour. A card without a
// colour, a colour without an entry and any other element get 0.
int IAPlayerParadigm::GetCostReduction(Element* p_element) const {
  if (ElementAs<ObelonElement>(p_element) != nullptr) {
    return m_side->obelonCostReduction;
  }
  if (const auto* card = ElementAs<CardElement>(p_element)) {
    if (card->m_color == nullptr) {
      return 0;
    }
    const auto entry = m_side->cardCostReductions.find(card->m_color);
    return entry != m_side->cardCostReductions.end() ? entry->second : 0;
  }
  return 0;
}

// Uses the same opponent production, fixed prices and base price as ComputeCardCost, so both work
// from the same figures.
int IAPlayerParadigm::GetResourceCost(ResourceElement* p_resource) const {
  return PlayerResources::GetResourceCost(p_resource, OpponentResources(), m_side->fixedResourcesCost,
                                          IAValues::BaseResourceGoldCost);
}

int IAPlayerParadigm::GetRessourceCount(const ResourceElement* p_resource) const {
  const IAResourceCounts::Entry* entry = m_resources.find(p_resource);
  return entry != m_resources.end() ? entry->second : 0;
}

// An entry alone is not enough; its Fixed flag must be set as well.
bool IAPlayerParadigm::HasFixedResourceCost(ResourceElement* p_resource) const {
  const auto entry = m_side->fixedResourcesCost.find(p_resource);
  return entry != m_side->fixedResourcesCost.end() && entry->second.Fixed;
}

// Counts the cards owned when the snapshot was taken; cards taken during the simulation are not
// added to this list.
int IAPlayerParadigm::GetCardColorCount(const CardColor* p_color) const {
  return static_cast<int>(std::count_if(m_side->cards.begin(), m_side->cards.end(), [&](const CardElement* p_card) {
    return p_card != nullptr && p_card->m_color == p_color;
  }));
}

IAPlayerParadigm::CardList IAPlayerParadigm::GetCards(const CardColor* p_color) const {
  CardList list;
  for (CardElement* card : m_side->cards) {
    if (card != nullptr && card->m_color == p_color) {
      list.push_back(card);
    }
  }
  return list;
}

// Looks only for an entry and ignores its count.
bool IAPlayerParadigm::HasScientificSymbol(const ScientificSymbol* p_symbol) const {
  for (const auto& [symbol, count] : m_side->scientificSymbols) {
    if (symbol == p_symbol) {
      return true;
    }
  }
  return false;
}

}  // namespace Tarvo
