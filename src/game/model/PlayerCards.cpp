/*
 * Answers colour questions about a player's built cards by scanning the container's list on each
 * call, so no count is cached. Both colour queries share one matching test, which gets the
 * registry of kinds from PowerContext. The container is borrowed; without one the answers are an
 * empty list or 0.
 */
#include "game/model/PlayerCards.h"

#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/PowerContext.h"

namespace Tarvo {

namespace {
const std::vector<CardElement*> k_noCards;
}

PlayerCards::PlayerCards(PlayerCardsContainer* p_cards) : m_cards(p_cards) { Clear(); }

const std::vector<CardElement*>& PlayerCards::CardsList() const {
  return m_cards != nullptr ? m_cards->Objects() : k_noCards;
}

int PlayerCards::Count() const { return m_cards != nullptr ? m_cards->Count() : 0; }

void PlayerCards::Clear() {
  if (m_cards != nullptr) {
    m_cards->Clear();
  }
}

bool PlayerCards::IsOfColor(const CardElement* p_card, const CardColor* p_color) const {
  if (p_card == nullptr) {
    return false;
  }
  // Comes before the registry is consulted, so plain colours still match when no registry is
  // available.
  if (p_card->m_color == p_color) {
    return true;
  }
  // The resource-card pseudo colour stands for brown and grey together.
  const ElementManager* elements = PowerContext::Elements();
  return elements != nullptr && p_color == elements->ResourceCard() && elements->IsResourceCard(p_card);
}

int PlayerCards::CountOf(const CardColor* p_color) const {
  // Without this guard a card that has no colour would match a null colour in IsOfColor.
  if (p_color == nullptr) {
    return 0;
  }
  int count = 0;
  for (const CardElement* card : CardsList()) {
    if (IsOfColor(card, p_color)) {
      ++count;
    }
  }
  return count;
}

std::vector<CardElement*> PlayerCards::GetCardsByColor(const CardColor* p_color) const {
  std::vector<CardElement*> cards;
  if (p_color == nullptr) {
    return cards;
  }
  for (CardElement* card : CardsList()) {
    if (IsOfColor(card, p_color)) {
      cards.push_back(card);
    }
  }
  return cards;
}

}  // namespace Tarvo
