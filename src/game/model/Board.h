#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class BoardCardsContainer;
class CardElement;
class CardsContainer;
class ObelonElement;
class ObelonsContainer;
class ProgressContainer;
class ProgressElement;

// Scene-side handle on the board's containers, chosen in the editor. Each operation forwards to one
// container, forced when m_forceOperations is set.
class Board : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "Board";

  BoardCardsContainer* m_cards = nullptr;
  ProgressContainer* m_progress = nullptr;
  ObelonsContainer* m_obelons = nullptr;
  CardsContainer* m_discard = nullptr;
  bool m_forceOperations = false;

  static void Describe(Zelmor::Engine::FieldList<Board>& p_fields);

  void AddToDiscard(CardElement* p_card);
  void RemoveFromDiscard(CardElement* p_card);
  void AddProgress(ProgressElement* p_progress);
  void RemoveProgress(ProgressElement* p_progress);
  void AddObelon(ObelonElement* p_obelon);
  void RemoveObelon(ObelonElement* p_obelon);
  void AddCardToPyramid(CardElement* p_card);
  void RemoveCardFromPyramid(CardElement* p_card);
  // Binds the layout of that age.
  void InitPyramid(int32_t p_age);
};

}  // namespace Tarvo
