#pragma once

#include <cstdint>
#include <vector>

#include "game/model/CardsContainer.h"

namespace Tarvo {

class CardsPyramid;

// The cards of the current age's layout; acceptance and removal go through the layout.
class BoardCardsContainer : public CardsContainer {
 public:
  static constexpr const char* k_tag = "BoardCardsContainer";

  // One layout per age, index age - 1.
  std::vector<Tarvo::CardsPyramid*> m_cardsPyramidsPerAge;
  Tarvo::CardsPyramid* m_currentCardsPyramid = nullptr;
  int32_t m_age = 0;

  static void Describe(Zelmor::Engine::FieldList<BoardCardsContainer>& p_fields);

  Tarvo::CardsPyramid* CardsPyramid() const { return m_currentCardsPyramid; }
  int32_t Age() const { return m_age; }

  // Makes the layout of the age current and resets it; false, changing nothing, for an age without a
  // layout.
  bool InitPyramid(int32_t p_age);
  // Turns face up the cards the layout uncovers.
  void DiscoverCards();

 protected:
  bool ExternalAcceptAdd(CardElement* p_card) override;
  bool ExternalAcceptRemove(CardElement* p_card) override;
  void OnNewObject(CardElement* p_card) override;
  void OnObjectRemoved(CardElement* p_card) override;
  // Resets the layout; the board raises no clear event.
  void OnObjectsClear() override;

 private:
  // Reused by every removal: the container does not report what a removal uncovers.
  std::vector<CardElement*> m_hiddenScratch;
  std::vector<CardElement*> m_visibleScratch;
};

}  // namespace Tarvo
