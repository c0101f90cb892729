#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class CardElement;
class CardsContainer;
class ObelonElement;
class ObelonsContainer;
class ProgressContainer;
class ProgressElement;

// Scene-side handle on the game box's containers, chosen in the editor.
class Box : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "Box";

  CardsContainer* m_cardsAgeI = nullptr;
  CardsContainer* m_cardsAgeII = nullptr;
  CardsContainer* m_cardsAgeIII = nullptr;
  CardsContainer* m_cardsGuilds = nullptr;
  ProgressContainer* m_progress = nullptr;
  ObelonsContainer* m_obelons = nullptr;
  bool m_forceOperations = false;

  static void Describe(Zelmor::Engine::FieldList<Box>& p_fields);

  // The deck of the card: guilds whatever the age, else the deck of the age (1 to 3); never forced.
  void AddCard(CardElement* p_card, int32_t p_age);
  void RemoveCard(CardElement* p_card, int32_t p_age);
  void AddProgress(ProgressElement* p_progress);
  void RemoveProgress(ProgressElement* p_progress);
  void AddObelon(ObelonElement* p_obelon);
  void RemoveObelon(ObelonElement* p_obelon);

 private:
  CardsContainer* DeckOf(const CardElement* p_card, int32_t p_age) const;
};

}  // namespace Tarvo
