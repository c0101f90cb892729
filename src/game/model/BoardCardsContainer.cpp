/*
 * Keeps the container's card list and the current age's layout in step: the layout decides what
 * may be added or removed, and the hooks pass each change on to it. Until InitPyramid selects a
 * layout, acceptance is refused.
 */
#include "game/model/BoardCardsContainer.h"

#include "game/model/CardsPyramid.h"

namespace Tarvo {

bool BoardCardsContainer::InitPyramid(int32_t p_age) {
  // With three layouts, age 3 selects index 2, while 0 and 4 return false before any field
  // changes. A null entry still returns true but leaves no current layout.
  if (p_age < 1 || p_age > static_cast<int32_t>(m_cardsPyramidsPerAge.size())) {
    return false;
  }
  m_age = p_age;
  m_currentCardsPyramid = m_cardsPyramidsPerAge[static_cast<size_t>(p_age - 1)];
  if (m_currentCardsPyramid != nullptr) {
    m_currentCardsPyramid->ResetPyramid();
  }
  return true;
}

void BoardCardsContainer::DiscoverCards() {
  if (m_currentCardsPyramid != nullptr) {
    m_currentCardsPyramid->DiscoverCards();
  }
}

bool BoardCardsContainer::ExternalAcceptAdd(CardElement* p_card) {
  return m_currentCardsPyramid != nullptr && m_currentCardsPyramid->SlotToAddCard(p_card) != nullptr;
}

bool BoardCardsContainer::ExternalAcceptRemove(CardElement* p_card) {
  return m_currentCardsPyramid != nullptr && m_currentCardsPyramid->IsCardPlayable(p_card);
}

// The layout is updated before the base hook runs, so that hook finds the card already placed.
void BoardCardsContainer::OnNewObject(CardElement* p_card) {
  if (m_currentCardsPyramid != nullptr) {
    m_currentCardsPyramid->AddCard(p_card);
  }
  CardsContainer::OnNewObject(p_card);
}

void BoardCardsContainer::OnObjectRemoved(CardElement* p_card) {
  if (m_currentCardsPyramid != nullptr) {
    int discovered = 0;
    m_currentCardsPyramid->RemoveCard(p_card, discovered, m_hiddenScratch, m_visibleScratch, false);
  }
  CardsContainer::OnObjectRemoved(p_card);
}

void BoardCardsContainer::OnObjectsClear() {
  if (m_currentCardsPyramid != nullptr) {
    m_currentCardsPyramid->ResetPyramid();
  }
}

}  // namespace Tarvo
