#pragma once

#include <memory>
#include <vector>

#include "game/model/CardSlot.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

class CardElement;
class ChainLinkElement;

// The card layout of one age: an ordered list of slots, each covering others, and the cards that can be
// taken now in the order they became playable. A card is playable exactly when it lies on its slot and
// no slot covering that slot holds a card (for a layout that is not a silent copy).
//
// A silent copy has its own slots and playable list and raises nothing, but its slots' neighbour lists
// name the source's slots: the rules that look at neighbours read the source's cards. The copy must not
// outlive the layout its relations come from.
class CardsPyramid : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "CardsPyramid";

  CardSlotList m_slots;
  std::vector<CardElement*> m_playableCards;

  static void Describe(Zelmor::Engine::FieldList<CardsPyramid>& p_fields);

  const std::vector<CardSlot*>& Slots() const { return m_slots.Slots(); }
  const std::vector<CardElement*>& PlayableCards() const { return m_playableCards; }
  // Number of slots holding a card.
  int Count() const;

  // Every slot back to its start face and emptied (slot events), the playable list emptied, the
  // relations rebuilt.
  void ResetPyramid();
  // Indexes and neighbour lists from the editor's index lists; indexes outside the list are skipped.
  void InitCardSlots();

  // Places the card on the first empty slot; false for a null card or a full layout.
  bool AddCard(CardElement* p_card);
  CardSlot* SlotToAddCard(const CardElement* p_card) const;
  // Frees the card's slot and lists the cards this makes playable (those lying face down go to the
  // hidden list, and turn face up when p_autoDiscoverCards). False, with nothing listed, when the card
  // is not in the layout.
  bool RemoveCard(CardElement* p_card, int& p_discoveredCardCount, std::vector<CardElement*>& o_hidenDiscoveredCards,
                  std::vector<CardElement*>& o_unhidenDiscoveredCards, bool p_autoDiscoverCards);
  // Turns face up every face-down card that nothing covers any more.
  void DiscoverCards();
  bool IsCardPlayable(const CardElement* p_card) const;
  std::vector<CardElement*> AllVisibleCards() const;
  CardSlot* GetCardSlot(const CardElement* p_card) const;
  // Some slot holds a card that this link makes free.
  bool IsChainLinkCostAvailable(const ChainLinkElement* p_chainLink) const;

  // The engine's copy of the asset (saved fields only) stays reachable beside the layout's own Clone.
  using Zelmor::Engine::DataAsset::Clone;
  std::unique_ptr<CardsPyramid> CloneSilent() const;
  // Slots := silent copies of the source's, playable list := a copy of the source's. A layout that
  // already has as many slots reuses them, so an evaluator can refill one copy without allocating.
  void Clone(const CardsPyramid& p_source);

 protected:
  void OnAfterLoad() override;

 private:
  CardSlot* FindEmptySlot() const;
  static CardElement* GetPlayableCard(const CardSlot* p_slot, const CardElement* p_removedCard);
  void RemovePlayable(const CardElement* p_card);
};

}  // namespace Tarvo
