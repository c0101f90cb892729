/*
 * Prices a cost list for one player from current production, trade prices and the opponent's
 * production. ComputeCost gathers both count maps and hands them to the shared template, which
 * prices each unit and passes the entries to WalkFromDearest; the units that walk cannot cover are
 * entered in the Purchase as bought. The opponent is reached through the container's owner on
 * every call, so prices follow the other player's production without any notification. Computing a
 * price changes no stored state.
 */
#include "game/model/PlayerResources.h"

#include "game/model/ElementManager.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"
#include "game/model/ResourcesContainer.h"

namespace Tarvo {

namespace {

const PlayerResources::CountMap k_noResources;

// One entry per resource, shared by all its units in the cost. With one wood produced and two
// asked for, the first unit takes Remaining from 1 to 0 and the second must be covered another
// way.
struct Stock {
  ResourceElement* Resource = nullptr;
  int Remaining = 0;
};
using StockList = InlineList<Stock, PlayerResources::k_inlineCostEntries>;

// The own production still unspent for the entry's resource, taken from the map on first use.
int& RemainingOf(StockList& p_stock, const PlayerResources::CostEntry& p_entry) {
  for (Stock& stock : p_stock) {
    if (stock.Resource == p_entry.Resource) {
      return stock.Remaining;
    }
  }
  p_stock.push_back(Stock{p_entry.Resource, p_entry.OwnProduction});
  return p_stock.back().Remaining;
}

}  // namespace

PlayerResources::PlayerResources(ResourcesContainer* p_resources, int p_defaultCost)
    : m_resources(p_resources), m_defaultCost(p_defaultCost) {}

Zelmor::Event* PlayerResources::ResourceAdded() const {
  return m_resources != nullptr ? m_resources->EventOnAdd() : nullptr;
}

Zelmor::Event* PlayerResources::ResourceRemoved() const {
  return m_resources != nullptr ? m_resources->EventOnRemove() : nullptr;
}

const PlayerResources::CountMap& PlayerResources::Resources() const {
  return m_resources != nullptr ? m_resources->Objects() : k_noResources;
}

void PlayerResources::AddRessource(ResourceElement* p_resource) {
  if (m_resources != nullptr) {
    m_resources->Add(p_resource, false);
  }
}

void PlayerResources::RemoveRessource(ResourceElement* p_resource) {
  if (m_resources != nullptr) {
    m_resources->Remove(p_resource, false);
  }
}

int PlayerResources::GetRessourceCount(ResourceElement* p_resource) const {
  return GetRessourceCount(p_resource, Resources());
}

bool PlayerResources::SetRessourceCost(ResourceElement* p_resource, int p_cost, bool p_fixed) {
  // Replaces the whole entry, so a later price that is not fixed ends an earlier fixed one.
  m_costs[p_resource] = ResourceCost{p_cost, p_fixed};
  return true;
}

int PlayerResources::GetResourceCost(ResourceElement* p_resource) const {
  return GetResourceCost(p_resource, OpponentResources(), m_costs, m_defaultCost);
}

PlayerResources::ResourceCost PlayerResources::GetResourceCostStruct(ResourceElement* p_resource) const {
  const auto entry = m_costs.find(p_resource);
  return entry != m_costs.end() ? entry->second : ResourceCost{m_defaultCost, false};
}

bool PlayerResources::FlatCounts::Read(const CountMap& p_counts) {
  if (p_counts.size() > k_capacity) {
    return false;
  }
  m_count = 0;
  for (const auto& [resource, count] : p_counts) {
    m_entries[m_count++] = Entry{resource, count};
  }
  return true;
}

Purchase PlayerResources::ComputeCost(CostList p_cost, int p_goldCost, int p_reduction) const {
  // With no resources to cover, only the gold cost counts and the opponent need not be looked up.
  if (p_cost.empty()) {
    return Purchase(p_goldCost);
  }
  const CountMap& own = Resources();
  const CountMap& theirs = OpponentResources();
  FlatCounts ownFlat, theirFlat;
  // The template takes both counts as one type, so a single map that does not fit sends both down
  // the map path. The result is the same either way.
  if (ownFlat.Read(own) && theirFlat.Read(theirs)) {
    return ComputeCost(p_cost, p_goldCost, ownFlat, theirFlat, m_costs, m_defaultCost, p_reduction);
  }
  return ComputeCost(p_cost, p_goldCost, own, theirs, m_costs, m_defaultCost, p_reduction);
}

const PlayerResources::CountMap& PlayerResources::OpponentResources() const {
  const PlayerSO* owner = m_resources != nullptr ? m_resources->Owner() : nullptr;
  const PlayerSO* opponent = owner != nullptr ? owner->Opponant() : nullptr;
  // A missing link in this chain counts as an opponent who produces nothing, which leaves prices
  // at their base.
  const PlayerResources* theirs = opponent != nullptr ? opponent->Resources() : nullptr;
  return theirs != nullptr ? theirs->Resources() : k_noResources;
}

const ElementManager* PlayerResources::CurrentElementManager() { return PowerContext::Elements(); }

ResourceElement* PlayerResources::RawWildcard(const ElementManager& p_elements) { return p_elements.PrimaryResource(); }

ResourceElement* PlayerResources::ManufacturedWildcard(const ElementManager& p_elements) {
  return p_elements.ManufacturedResource();
}

void PlayerResources::WalkFromDearest(const ElementManager& p_elements, CostEntries& p_entries, int p_rawWildcards,
                                      int p_manufacturedWildcards, int p_reduction, Purchase& o_purchase) {
  // Insertion sort: the lists are a handful long, it allocates nothing, and being stable it keeps
  // equally priced entries in list order, so ties come out the same on every run.
  for (std::size_t i = 1; i < p_entries.size(); ++i) {
    const CostEntry moving = p_entries[i];
    std::size_t j = i;
    while (j > 0 && p_entries[j - 1].Price > moving.Price) {
      p_entries[j] = p_entries[j - 1];
      --j;
    }
    p_entries[j] = moving;
  }

  // From the dearest down, so wildcards and reductions go to the most expensive missing units.
  StockList stock;
  // Of equally priced units the one listed last is handled first. With prices 2, 3 and 5, no
  // production, no wildcards and a reduction of 1, the unit at 5 is waived and those at 3 and 2
  // are bought.
  for (std::size_t i = p_entries.size(); i-- > 0;) {
    const CostEntry& entry = p_entries[i];
    int& own = RemainingOf(stock, entry);
    if (own >= 1) {
      --own;
    } else if (p_rawWildcards >= 1 && p_elements.IsPrimaryResource(entry.Resource)) {
      --p_rawWildcards;
    } else if (p_manufacturedWildcards >= 1 && p_elements.IsManufacturedResource(entry.Resource)) {
      --p_manufacturedWildcards;
    } else if (p_reduction >= 1) {
      // A reduction waives one whole unit whatever its price, not one coin.
      --p_reduction;
    } else {
      o_purchase.AddResourceBuyed(entry.Resource, entry.Price);
    }
  }
}

}  // namespace Tarvo
