/*
 * Keeps the slots of a layout and the list of cards that can be taken now in step. AddCard and
 * RemoveCard change one slot, then look at the slots it covers to update m_playableCards, so they
 * rely on the neighbour lists that InitCardSlots builds. Faces are tracked apart from playability:
 * DiscoverCards turns cards up and leaves the playable list alone. The queries scan the slots or
 * that list from the front.
 */
#include "game/model/CardsPyramid.h"

#include <algorithm>

#include "game/model/CardElement.h"

namespace Tarvo {

// The playable list is not a saved field, so OnAfterLoad starts it empty.
void CardsPyramid::Describe(Zelmor::Engine::FieldList<CardsPyramid>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_slots", &CardsPyramid::m_slots);
}

void CardsPyramid::OnAfterLoad() { m_playableCards.clear(); }

int CardsPyramid::Count() const {
  int count = 0;
  for (const CardSlot* slot : m_slots.Slots()) {
    if (!slot->IsEmpty()) {
      ++count;
    }
  }
  return count;
}

// Each slot regains its start face before it is emptied, so a listener on its card event already
// sees that face. The playable list still holds the old cards while those events run.
void CardsPyramid::ResetPyramid() {
  for (CardSlot* slot : m_slots.Slots()) {
    slot->ResetVisibility();
    slot->SetCard(nullptr);
  }
  m_playableCards.clear();
  InitCardSlots();
}

void CardsPyramid::InitCardSlots() {
  const std::vector<CardSlot*>& slots = m_slots.Slots();
  const auto count = static_cast<int32_t>(slots.size());
  for (int32_t i = 0; i < count; ++i) {
    CardSlot* slot = slots[static_cast<std::size_t>(i)];
    slot->SetSlotIndex(i);
    slot->BuildRelations(slots);
  }
}

CardSlot* CardsPyramid::FindEmptySlot() const {
  for (CardSlot* slot : m_slots.Slots()) {
    if (slot->IsEmpty()) {
      return slot;
    }
  }
  return nullptr;
}

CardSlot* CardsPyramid::SlotToAddCard(const CardElement* p_card) const {
  return p_card == nullptr ? nullptr : FindEmptySlot();
}

// Erasing keeps the order of the rest. A card that is not listed is ignored, since AddCard may
// withdraw one that an earlier covering card already withdrew.
void CardsPyramid::RemovePlayable(const CardElement* p_card) {
  auto it = std::find(m_playableCards.begin(), m_playableCards.end(), p_card);
  if (it != m_playableCards.end()) {
    m_playableCards.erase(it);
  }
}

bool CardsPyramid::AddCard(CardElement* p_card) {
  CardSlot* slot = SlotToAddCard(p_card);
  if (slot == nullptr) {
    return false;
  }
  slot->SetCard(p_card);
  const auto& covering = slot->EstRecouvertePar();
  // With slot 1 covering slot 0, a card dealt to slot 0 is playable while slot 1 is empty; the
  // card then dealt to slot 1 withdraws it below. A slot that nothing covers passes too, as all_of
  // is true for an empty list.
  if (std::all_of(covering.begin(), covering.end(), [](const CardSlot* p_slot) { return p_slot->IsEmpty(); })) {
    m_playableCards.push_back(p_card);
  }
  // A card placed over others withdraws them.
  for (const CardSlot* covered : slot->Recouvre()) {
    if (covered->Card() != nullptr) {
      RemovePlayable(covered->Card());
    }
  }
  return true;
}

// In a silent copy the neighbours are the source's slots, which still hold the removed card: it is
// ignored so that the cards it alone covered come free.
CardElement* CardsPyramid::GetPlayableCard(const CardSlot* p_slot, const CardElement* p_removedCard) {
  if (p_slot == nullptr || p_slot->IsEmpty()) {
    return nullptr;
  }
  for (const CardSlot* covering : p_slot->EstRecouvertePar()) {
    if (covering->Card() != nullptr && covering->Card() != p_removedCard) {
      return nullptr;
    }
  }
  return p_slot->Card();
}

bool CardsPyramid::RemoveCard(CardElement* p_card, int& p_discoveredCardCount,
                              std::vector<CardElement*>& o_hidenDiscoveredCards,
                              std::vector<CardElement*>& o_unhidenDiscoveredCards, bool p_autoDiscoverCards) {
  // Reset before the lookup, so a failed call leaves zero and empty lists instead of the caller's
  // old values.
  p_discoveredCardCount = 0;
  o_hidenDiscoveredCards.clear();
  o_unhidenDiscoveredCards.clear();
  CardSlot* slot = p_card != nullptr ? GetCardSlot(p_card) : nullptr;
  if (slot == nullptr) {
    return false;
  }
  RemovePlayable(p_card);
  slot->SetCard(nullptr);
  for (CardSlot* covered : slot->Recouvre()) {
    // If A and B both cover C, removing A frees nothing because B still lies on C; removing B next
    // counts C once.
    CardElement* freed = GetPlayableCard(covered, p_card);
    if (freed == nullptr) {
      continue;
    }
    ++p_discoveredCardCount;
    // The face is read before SetVisible, so a card turned up here is still reported in the hidden
    // list.
    if (!covered->CardVisible()) {
      o_hidenDiscoveredCards.push_back(covered->Card());
      if (p_autoDiscoverCards) {
        covered->SetVisible();
      }
    } else {
      o_unhidenDiscoveredCards.push_back(covered->Card());
    }
    m_playableCards.push_back(freed);
  }
  return true;
}

void CardsPyramid::DiscoverCards() {
  for (CardSlot* slot : m_slots.Slots()) {
    if (slot->CardVisible() || slot->IsEmpty()) {
      continue;
    }
    const auto& covering = slot->EstRecouvertePar();
    if (std::all_of(covering.begin(), covering.end(), [](const CardSlot* p_slot) { return p_slot->IsEmpty(); })) {
      slot->SetVisible();
    }
  }
}

bool CardsPyramid::IsCardPlayable(const CardElement* p_card) const {
  return std::find(m_playableCards.begin(), m_playableCards.end(), p_card) != m_playableCards.end();
}

std::vector<CardElement*> CardsPyramid::AllVisibleCards() const {
  std::vector<CardElement*> cards;
  for (const CardSlot* slot : m_slots.Slots()) {
    if (slot->CardVisible() && !slot->IsEmpty()) {
      cards.push_back(slot->Card());
    }
  }
  return cards;
}

CardSlot* CardsPyramid::GetCardSlot(const CardElement* p_card) const {
  for (CardSlot* slot : m_slots.Slots()) {
    // The null test keeps a null card from matching the first empty slot.
    if (slot->Card() == p_card && p_card != nullptr) {
      return slot;
    }
  }
  return nullptr;
}

// A null link makes nothing free (it would match every card without a link cost).
bool CardsPyramid::IsChainLinkCostAvailable(const ChainLinkElement* p_chainLink) const {
  if (p_chainLink == nullptr) {
    return false;
  }
  for (const CardSlot* slot : m_slots.Slots()) {
    if (slot->Card() != nullptr && slot->Card()->m_linkCost == p_chainLink) {
      return true;
    }
  }
  return false;
}

std::unique_ptr<CardsPyramid> CardsPyramid::CloneSilent() const {
  auto copy = std::make_unique<CardsPyramid>();
  copy->Clone(*this);
  return copy;
}

void CardsPyramid::Clone(const CardsPyramid& p_source) {
  if (&p_source == this) {
    return;
  }
  m_slots.CopySilent(p_source.m_slots);
  // The copy lists the same card objects, so a card pointer from the source can be looked up in
  // either layout.
  m_playableCards = p_source.m_playableCards;
}

}  // namespace Tarvo
