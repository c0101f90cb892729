#pragma once

#include "game/model/InlineList.h"

#include <string>

namespace Tarvo {
class ResourceElement;
class ChainLinkElement;

// One payment: the printed coin cost of the element, the resources bought from the bank with
// their prices, or the chain link that made the build free. A plain value, copied whole into
// event arguments.
class Purchase {
 public:
  static constexpr const char* k_tag = "Purchase";

  struct RscAndCost {
    ResourceElement* Resource = nullptr;
    int Cost = 0;

    friend bool operator==(const RscAndCost&, const RscAndCost&) = default;
  };

  // Card and monument costs hold a handful of units; past this the list spills to the heap.
  static constexpr std::size_t k_inlineResources = 8;
  using ResourceList = InlineList<RscAndCost, k_inlineResources>;

  Purchase() = default;
  explicit Purchase(int p_goldCost);
  explicit Purchase(ChainLinkElement* p_linkCost);

  void AddResourceBuyed(ResourceElement* p_resource, int p_value);

  [[nodiscard]] ChainLinkElement* ChainLink() const { return m_linked; }
  [[nodiscard]] const ResourceList& ResourcesToBuy() const { return m_ressourcesBuyed; }
  [[nodiscard]] int GoldCost() const { return m_goldCost; }
  [[nodiscard]] int GetResourceCost() const { return m_ressourceCost; }
  [[nodiscard]] int GetTotalGoldCost() const { return m_goldCost + m_ressourceCost; }

  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToDetailString() const;

  friend bool operator==(const Purchase&, const Purchase&) = default;

 private:
  int m_goldCost = 0;
  int m_ressourceCost = 0;
  ChainLinkElement* m_linked = nullptr;
  ResourceList m_ressourcesBuyed;
};
}  // namespace Tarvo
