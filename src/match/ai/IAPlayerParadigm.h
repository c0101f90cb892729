#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "game/model/InlineList.h"
#include "game/model/PlayerResources.h"
#include "game/model/Purchase.h"
#include "match/ai/IAParadigmSnapshot.h"

namespace Tarvo {

class CardColor;
class CardElement;
class ChainLinkElement;
class Element;
class IAPAradigm;
class IPlayerController;
class ObelonElement;
class PlayerSO;
class Power;
class ProgressElement;
class ResourceElement;

// Production counts of a simulated side: a small map kept inside the side, in the order entries were made.
class IAResourceCounts {
 public:
  struct Entry {
    ResourceElement* first = nullptr;
    int32_t second = 0;
  };
  static constexpr std::size_t k_capacity = 10;

  const Entry* find(const ResourceElement* p_resource) const {
    for (std::size_t i = 0; i < m_count; ++i) {
      if (m_entries[i].first == p_resource) {
        return &m_entries[i];
      }
    }
    return end();
  }
  const Entry* begin() const { return m_entries; }
  const Entry* end() const { return m_entries + m_count; }
  std::size_t size() const { return m_count; }
  // Adds n, making the entry with n when absent. std::length_error past k_capacity kinds.
  void Add(ResourceElement* p_resource, int32_t p_count);

 private:
  Entry m_entries[k_capacity] = {};
  std::size_t m_count = 0;
};

// One side of a simulated match. What a copy may change (coins, production, chain links, monuments removed
// or built in the simulation) is kept by value; everything else is read from the decision's snapshot.
class IAPlayerParadigm {
 public:
  static constexpr const char* k_tag = "Tarvo-PlayerParadigme";
  static constexpr std::size_t k_maxAddedChainLinks = 12;
  static constexpr std::size_t k_maxSimulatedBuilds = 8;

  using CardList = InlineList<CardElement*, 32>;
  using ObelonList = InlineList<ObelonElement*, IAParadigmSnapshot::k_maxObelons>;
  using ElementList = InlineList<Element*, 48>;
  using PowerList = InlineList<Power*, 16>;

  IAPlayerParadigm() = default;
  // The side as the snapshot holds it, owned by p_owner.
  IAPlayerParadigm(const IAParadigmSnapshot::Side& p_side, IAPAradigm* p_owner);
  // A copy of p_source owned by p_owner.
  IAPlayerParadigm(const IAPlayerParadigm& p_source, IAPAradigm* p_owner);
  IAPlayerParadigm(const IAPlayerParadigm&) = delete;
  IAPlayerParadigm& operator=(const IAPlayerParadigm&) = delete;

  IAPAradigm* Paradigm() const { return m_owner; }
  IAPlayerParadigm* OpponentParadigm() const { return m_opponentParadigm; }
  void SetOpponentParadigm(IAPlayerParadigm* p_opponent) { m_opponentParadigm = p_opponent; }
  IPlayerController* PlayerController() const { return m_side->controller; }
  // The live player of this side.
  PlayerSO* Player() const { return m_side->player; }

  const std::vector<CardElement*>& Cards() const { return m_side->cards; }
  const std::vector<ProgressElement*>& Progress() const { return m_side->progress; }
  const std::vector<std::pair<ScientificSymbol*, int32_t>>& ScientificSymbols() const {
    return m_side->scientificSymbols;
  }
  const std::vector<PlayerSO::DynamicVPPower*>& DynamicVictoryPointPowers() const {
    return m_side->dynamicVictoryPointPowers;
  }
  const std::vector<PowerProc*>& PowerProcs() const { return m_side->powerProcs; }
  // The side's monuments, built or not, less those removed in the simulation.
  ObelonList Obelons() const;
  std::span<ObelonElement* const> SimulatedBuiltObelons() const {
    return {m_simulatedBuilt.data(), m_simulatedBuiltCount};
  }
  int32_t Gold() const { return m_gold; }
  void SetGold(int32_t p_gold) { m_gold = p_gold; }
  int32_t ObelonCostReduction() const { return m_side->obelonCostReduction; }
  const FlatCopy<CardColor*, int>& CardCostReductions() const { return m_side->cardCostReductions; }
  const IAResourceCounts& Resources() const { return m_resources; }
  const FlatCopy<ResourceElement*, PlayerResources::ResourceCost>& FixedResourcesCost() const {
    return m_side->fixedResourcesCost;
  }

  CardList PlayableCards() const;
  ObelonList PlayableObelons() const;
  ObelonList UnbuiltObelons() const;
  // Whether UnbuiltObelons() holds p_obelon, without making the list.
  bool HasUnbuiltObelon(const ObelonElement* p_obelon) const;
  ObelonList BuiltObelons() const;
  int BuiltObelonsCount() const;
  // Payable cards first, then payable monuments.
  ElementList PlayableElements() const;

  bool CanPay(CardElement* p_card) const;
  bool CanPay(ObelonElement* p_obelon) const;
  bool IsObelonBuiltInParadigm(const ObelonElement* p_obelon) const;
  void SimulateBuildObelon(ObelonElement* p_obelon);
  bool SimulateRemoveObelon(const ObelonElement* p_obelon);
  PowerList SimulatePowersOnElementBuilt(PlayerSO* p_builder, Element* p_element) const;
  // The side's powers a chain build by p_chainer would trigger, as its controller lists them.
  PowerList SimulatePowersOnChain(PlayerSO* p_chainer) const;
  int SimulateDynamicVPPowers(PlayerSO* p_builder, Element* p_element) const;
  void AddResource(ResourceElement* p_resource, int p_count);
  void AddChainLink(ChainLinkElement* p_link);
  bool HasProgress(const ProgressElement* p_progress) const;
  int FreeTurnCount() const;
  bool HasChainLink(const ChainLinkElement* p_link) const;
  Purchase ComputeCardCost(CardElement* p_card) const;
  Purchase ComputeObelonCost(ObelonElement* p_obelon) const;
  // The coins of ComputeCardCost / ComputeObelonCost, remembered per copy: one move evaluation asks for
  // the same few several times. Forgotten when either side's production changes, which prices follow.
  int32_t CardGoldCost(CardElement* p_card) const;
  int32_t ObelonGoldCost(ObelonElement* p_obelon) const;
  int GetCostReduction(Element* p_element) const;
  int GetResourceCost(ResourceElement* p_resource) const;
  int GetRessourceCount(const ResourceElement* p_resource) const;
  bool HasFixedResourceCost(ResourceElement* p_resource) const;
  int GetCardColorCount(const CardColor* p_color) const;
  CardList GetCards(const CardColor* p_color) const;
  // Distinct symbols and whether one is held.
  int DistinctSymbolsCount() const { return static_cast<int>(m_side->scientificSymbols.size()); }
  bool HasScientificSymbol(const ScientificSymbol* p_symbol) const;

 private:
  bool IsRemoved(std::size_t p_index) const { return (m_removedObelons >> p_index) & 1u; }
  // Bit i: the side's monument i stands built, live or in the simulation (removed ones included).
  uint32_t BuiltMask() const { return m_side->builtObelons | m_simulatedBuiltMask; }
  bool IsBuiltAt(std::size_t p_index) const { return (BuiltMask() >> p_index) & 1u; }
  const int32_t* RememberedGoldCost(const void* p_element) const;
  int32_t RememberGoldCost(const void* p_element, int32_t p_gold) const;
  void ForgetGoldCosts() const { m_goldCostCount = 0; }
  const IAResourceCounts& OpponentResources() const;
  bool IsSimulatedBuilt(const ObelonElement* p_obelon) const;

  const IAParadigmSnapshot::Side* m_side = nullptr;
  IAPAradigm* m_owner = nullptr;
  IAPlayerParadigm* m_opponentParadigm = nullptr;
  int32_t m_gold = 0;
  uint32_t m_removedObelons = 0;
  uint8_t m_addedChainLinksCount = 0;
  uint8_t m_simulatedBuiltCount = 0;
  uint32_t m_simulatedBuiltMask = 0;
  IAResourceCounts m_resources;
  static constexpr std::size_t k_goldCosts = 12;
  mutable uint8_t m_goldCostCount = 0;
  // Only the first count entries of each are ever read, so they are left uninitialised; a copy takes a
  // list whole (a fixed-size copy beats copying the used part entry by entry) and only when it is not empty.
  mutable std::array<const void*, k_goldCosts> m_goldCostElements;
  mutable std::array<int32_t, k_goldCosts> m_goldCosts;
  std::array<ChainLinkElement*, k_maxAddedChainLinks> m_addedChainLinks;
  std::array<ObelonElement*, k_maxSimulatedBuilds> m_simulatedBuilt;
};

}  // namespace Tarvo
