#pragma once

#include <map>
#include <cstdint>
#include <span>

#include <tsl/ordered_map.h>

#include "game/model/InlineList.h"
#include "game/model/Purchase.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class ElementManager;
class ResourceElement;
class ResourcesContainer;

// One player's production and trade prices, with the price rule and the cost rule.
// Created anew by PlayerSO::Init at each match; never shared.
class PlayerResources {
 public:
  static constexpr const char* k_tag = "PlayerResources";

  struct ResourceCost {
    int BaseCost = 0;
    // The price is exactly BaseCost, whatever the opponent produces.
    bool Fixed = false;

    friend bool operator==(const ResourceCost&, const ResourceCost&) = default;
  };

  // The same map as the production container's (resource -> units).
  using CountMap = tsl::ordered_map<ResourceElement*, int32_t>;
  using CostMap = std::map<ResourceElement*, ResourceCost>;
  using CostList = std::span<ResourceElement* const>;

  PlayerResources(ResourcesContainer* p_resources, int p_defaultCost);

  Zelmor::Event* ResourceAdded() const;
  Zelmor::Event* ResourceRemoved() const;
  // The production counts; an empty map without a container.
  const CountMap& Resources() const;
  const CostMap& ResourcesCost() const { return m_costs; }
  ResourcesContainer* Container() const { return m_resources; }
  int DefaultCost() const { return m_defaultCost; }

  // One unit more or less production; the container's rules apply.
  void AddRessource(ResourceElement* p_resource);
  void RemoveRessource(ResourceElement* p_resource);

  int GetRessourceCount(ResourceElement* p_resource) const;
  template <typename TCountMap>
  static int GetRessourceCount(ResourceElement* p_resource, const TCountMap& p_counts);

  // Adds or replaces the price entry of the resource.
  bool SetRessourceCost(ResourceElement* p_resource, int p_cost, bool p_fixed);

  // Trade price of one unit: the fixed price, or the base price plus the opponent's production
  // of that very resource.
  int GetResourceCost(ResourceElement* p_resource) const;
  template <typename TCountMap, typename TCostMap = CostMap>
  static int GetResourceCost(ResourceElement* p_resource, const TCountMap& p_opponentCounts, const TCostMap& p_costs,
                             int p_defaultCost);

  // The entry, or (default price, not fixed) when there is none.
  ResourceCost GetResourceCostStruct(ResourceElement* p_resource) const;

  // What the cost list costs this player: own production first, then wildcards, then the
  // reduction, and the rest bought, the dearest first. Allocates nothing for short lists.
  Purchase ComputeCost(CostList p_cost, int p_goldCost, int p_reduction) const;
  template <typename TCountMap, typename TCostMap = CostMap>
  static Purchase ComputeCost(CostList p_cost, int p_goldCost, const TCountMap& p_playerCounts,
                              const TCountMap& p_opponentCounts, const TCostMap& p_costs, int p_defaultCost,
                              int p_reduction);

  // One unit of a cost list with what the walk needs to know about it.
  struct CostEntry {
    ResourceElement* Resource = nullptr;
    int Price = 0;
    int OwnProduction = 0;
  };
  static constexpr std::size_t k_inlineCostEntries = 16;
  using CostEntries = InlineList<CostEntry, k_inlineCostEntries>;

  // A production map read into a short flat list, in map order: the cost rule looks each resource up a
  // few times per cost, and a scan of a handful of entries is far cheaper than the hashed map's look-up.
  class FlatCounts {
   public:
    struct Entry {
      ResourceElement* first;
      int32_t second;
    };
    static constexpr std::size_t k_capacity = 16;

    // False (and nothing read) when the map holds more kinds than fit.
    bool Read(const CountMap& p_counts);
    const Entry* find(const ResourceElement* p_resource) const {
      for (std::size_t i = 0; i < m_count; ++i) {
        if (m_entries[i].first == p_resource) {
          return &m_entries[i];
        }
      }
      return end();
    }
    const Entry* end() const { return m_entries + m_count; }

   private:
    Entry m_entries[k_capacity];  // only the first m_count are ever read
    std::size_t m_count = 0;
  };

 private:
  // The registry of kinds, or null when it is not available.
  static const ElementManager* CurrentElementManager();
  static ResourceElement* RawWildcard(const ElementManager& p_elements);
  static ResourceElement* ManufacturedWildcard(const ElementManager& p_elements);
  // Sorts ascending by price, then spends production, wildcards and reduction from the dearest.
  static void WalkFromDearest(const ElementManager& p_elements, CostEntries& p_entries, int p_rawWildcards,
                              int p_manufacturedWildcards, int p_reduction, Purchase& o_purchase);
  const CountMap& OpponentResources() const;

  ResourcesContainer* m_resources = nullptr;
  int m_defaultCost = 0;
  CostMap m_costs;
};

template <typename TCountMap>
int PlayerResources::GetRessourceCount(ResourceElement* p_resource, const TCountMap& p_counts) {
  const auto it = p_counts.find(p_resource);
  return it != p_counts.end() ? it->second : 0;
}

template <typename TCountMap, typename TCostMap>
int PlayerResources::GetResourceCost(ResourceElement* p_resource, const TCountMap& p_opponentCounts,
                                     const TCostMap& p_costs, int p_defaultCost) {
  int base = p_defaultCost;
  const auto entry = p_costs.find(p_resource);
  if (entry != p_costs.end()) {
    if (entry->second.Fixed) {
      return entry->second.BaseCost;
    }
    base = entry->second.BaseCost;
  }
  // Only the resource itself raises its price: the opponent's wildcards do not.
  return base + GetRessourceCount(p_resource, p_opponentCounts);
}

template <typename TCountMap, typename TCostMap>
Purchase PlayerResources::ComputeCost(CostList p_cost, int p_goldCost, const TCountMap& p_playerCounts,
                                      const TCountMap& p_opponentCounts, const TCostMap& p_costs, int p_defaultCost,
                                      int p_reduction) {
  Purchase purchase(p_goldCost);
  if (p_cost.empty()) {
    return purchase;
  }
  const ElementManager* elements = CurrentElementManager();
  if (elements == nullptr) {
    return purchase;
  }
  // The wildcard counts are read before the walk; the inputs themselves are never changed.
  ResourceElement* rawWildcard = RawWildcard(*elements);
  ResourceElement* manufacturedWildcard = ManufacturedWildcard(*elements);
  const int rawWildcards = rawWildcard != nullptr ? GetRessourceCount(rawWildcard, p_playerCounts) : 0;
  const int manufacturedWildcards =
      manufacturedWildcard != nullptr ? GetRessourceCount(manufacturedWildcard, p_playerCounts) : 0;
  CostEntries entries;
  for (ResourceElement* resource : p_cost) {
    // Costs repeat their units (two stone are two entries): each resource is looked up once.
    bool known = false;
    for (std::size_t i = 0; i < entries.size() && !known; ++i) {
      if (entries[i].Resource == resource) {
        const CostEntry copy = entries[i];
        entries.push_back(copy);
        known = true;
      }
    }
    if (!known) {
      entries.push_back(CostEntry{resource, GetResourceCost(resource, p_opponentCounts, p_costs, p_defaultCost),
                                  GetRessourceCount(resource, p_playerCounts)});
    }
  }
  WalkFromDearest(*elements, entries, rawWildcards, manufacturedWildcards, p_reduction, purchase);
  return purchase;
}

}  // namespace Tarvo
