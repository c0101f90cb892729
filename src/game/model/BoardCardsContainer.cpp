#include "game/model/BoardCardsContainer.h"

namespace Tarvo {

// Until the card layouts are in, no layout can be made current: the board refuses every unforced add and
// remove, and clearing only resets the age's layout when there is one.

bool BoardCardsContainer::InitPyramid(int32_t p_age)
{
    if (p_age < 1 || p_age > static_cast<int32_t>(m_cardsPyramidsPerAge.size())) {
        return false;
    }
    m_age = p_age;
    m_currentCardsPyramid = m_cardsPyramidsPerAge[static_cast<size_t>(p_age - 1)];
    return true;
}

void BoardCardsContainer::DiscoverCards() {}

bool BoardCardsContainer::ExternalAcceptAdd(CardElement* p_card)
{
    (void)p_card;
    return false;
}

bool BoardCardsContainer::ExternalAcceptRemove(CardElement* p_card)
{
    (void)p_card;
    return false;
}

void BoardCardsContainer::OnNewObject(CardElement* p_card)
{
    CardsContainer::OnNewObject(p_card);
}

void BoardCardsContainer::OnObjectRemoved(CardElement* p_card)
{
    CardsContainer::OnObjectRemoved(p_card);
}

void BoardCardsContainer::OnObjectsClear() {}

}  // namespace Tarvo
