/*
 * Forwards scene-side requests to the containers of the board and of the box. Both classes go
 * through the same two helpers, which ignore a container that is not set. Board passes its force
 * flag with each add and remove, while Box does so for progress and obelons only. For cards, Box
 * first picks a deck with DeckOf.
 */
#include "game/model/Board.h"

#include "game/model/BoardCardsContainer.h"
#include "game/model/Box.h"
#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PowerContext.h"
#include "game/model/ProgressContainer.h"

namespace Tarvo {

namespace {

// A template because the container types share no base that this code relies on. With a null
// container the call does nothing, so the one-line methods below need no check of their own.
template <class TContainer, class TElement>
void AddTo(TContainer* p_container, TElement* p_element, bool p_force) {
  if (p_container != nullptr) {
    p_container->Add(p_element, p_force);
  }
}

template <class TContainer, class TElement>
void RemoveFrom(TContainer* p_container, TElement* p_element, bool p_force) {
  if (p_container != nullptr) {
    p_container->Remove(p_element, p_force);
  }
}

}  // namespace

void Board::Describe(Zelmor::Engine::FieldList<Board>& p_fields) {
  p_fields.Field("m_cards", &Board::m_cards);
  p_fields.Field("m_progress", &Board::m_progress);
  p_fields.Field("m_obelons", &Board::m_obelons);
  p_fields.Field("m_discard", &Board::m_discard);
  p_fields.Field("m_forceOperations", &Board::m_forceOperations);
}

void Board::AddToDiscard(CardElement* p_card) { AddTo(m_discard, p_card, m_forceOperations); }

void Board::RemoveFromDiscard(CardElement* p_card) { RemoveFrom(m_discard, p_card, m_forceOperations); }

void Board::AddProgress(ProgressElement* p_progress) { AddTo(m_progress, p_progress, m_forceOperations); }

void Board::RemoveProgress(ProgressElement* p_progress) { RemoveFrom(m_progress, p_progress, m_forceOperations); }

void Board::AddObelon(ObelonElement* p_obelon) { AddTo(m_obelons, p_obelon, m_forceOperations); }

void Board::RemoveObelon(ObelonElement* p_obelon) { RemoveFrom(m_obelons, p_obelon, m_forceOperations); }

void Board::AddCardToPyramid(CardElement* p_card) { AddTo(m_cards, p_card, m_forceOperations); }

void Board::RemoveCardFromPyramid(CardElement* p_card) { RemoveFrom(m_cards, p_card, m_forceOperations); }

// For an age without a layout the container keeps its current one; this method returns nothing, so
// the caller is not told.
void Board::InitPyramid(int32_t p_age) {
  if (m_cards != nullptr) {
    m_cards->InitPyramid(p_age);
  }
}

void Box::Describe(Zelmor::Engine::FieldList<Box>& p_fields) {
  p_fields.Field("m_cardsAgeI", &Box::m_cardsAgeI);
  p_fields.Field("m_cardsAgeII", &Box::m_cardsAgeII);
  p_fields.Field("m_cardsAgeIII", &Box::m_cardsAgeIII);
  p_fields.Field("m_cardsGuilds", &Box::m_cardsGuilds);
  p_fields.Field("m_progress", &Box::m_progress);
  p_fields.Field("m_obelons", &Box::m_obelons);
  p_fields.Field("m_forceOperations", &Box::m_forceOperations);
}

// Colour is tested before age: a purple card with age 3 goes to m_cardsGuilds, not m_cardsAgeIII.
// Any other card follows p_age, so 2 gives m_cardsAgeII, while 0 or 4 gives null, which the
// helpers ignore. When no element manager is available, a purple card is treated by age as well.
CardsContainer* Box::DeckOf(const CardElement* p_card, int32_t p_age) const {
  const ElementManager* elements = PowerContext::Elements();
  if (elements != nullptr && elements->IsPurpleCard(p_card)) {
    return m_cardsGuilds;
  }
  switch (p_age) {
    case 3:
      return m_cardsAgeIII;
    case 2:
      return m_cardsAgeII;
    case 1:
      return m_cardsAgeI;
    default:
      return nullptr;
  }
}

// The age comes from the caller, not from the card's own m_age. RemoveCard must get the same age
// as AddCard did, or it looks in another deck.
void Box::AddCard(CardElement* p_card, int32_t p_age) { AddTo(DeckOf(p_card, p_age), p_card, false); }

void Box::RemoveCard(CardElement* p_card, int32_t p_age) { RemoveFrom(DeckOf(p_card, p_age), p_card, false); }

void Box::AddProgress(ProgressElement* p_progress) { AddTo(m_progress, p_progress, m_forceOperations); }

void Box::RemoveProgress(ProgressElement* p_progress) { RemoveFrom(m_progress, p_progress, m_forceOperations); }

void Box::AddObelon(ObelonElement* p_obelon) { AddTo(m_obelons, p_obelon, m_forceOperations); }

void Box::RemoveObelon(ObelonElement* p_obelon) { RemoveFrom(m_obelons, p_obelon, m_forceOperations); }

}  // namespace Tarvo
