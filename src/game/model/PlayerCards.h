#pragma once

#include <vector>

namespace Tarvo {

class CardColor;
class CardElement;
class PlayerCardsContainer;

// A player's built cards seen by colour. Created by PlayerSO::Init.
class PlayerCards {
 public:
  static constexpr const char* k_tag = "PlayerCards";

  // Stores the container and empties it, with its hooks.
  explicit PlayerCards(PlayerCardsContainer* p_cards);

  // The container's list, in build order; empty without a container.
  const std::vector<CardElement*>& CardsList() const;
  int Count() const;
  void Clear();
  // Built cards of that colour; the resource-card colour counts the brown and grey cards.
  int CountOf(const CardColor* p_color) const;
  std::vector<CardElement*> GetCardsByColor(const CardColor* p_color) const;

 private:
  bool IsOfColor(const CardElement* p_card, const CardColor* p_color) const;

  PlayerCardsContainer* m_cards = nullptr;
};

}  // namespace Tarvo
