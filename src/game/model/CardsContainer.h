#pragma once

#include "game/model/CardElement.h"
#include "game/model/TarvoContainer.h"

namespace Tarvo {

// Box decks of the ages and the guilds, the discard.
class CardsContainer : public TarvoContainer<CardElement> {
 public:
  static constexpr const char* k_tag = "CardsContainer";
};

// A player's built cards: gives chain links and runs the powers of the cards it receives.
class PlayerCardsContainer : public CardsContainer {
 public:
  static constexpr const char* k_tag = "PlayerCardsContainer";

 protected:
  void OnNewObject(CardElement* p_card) override;
  void OnObjectRemoved(CardElement* p_card) override;
};

}  // namespace Tarvo
