/*
 * Turns each card tucked under or taken from a monument into an event that names the monument,
 * card and owner.
 */
#include "game/model/ObelonCardContainer.h"

#include "game/model/ObelonElement.h"

namespace Tarvo {

void ObelonCardContainer::OnNewObject(CardElement* p_card) {
  ContainerEvents::RaiseElement(m_eventOnAdd, m_obelon, p_card, m_owner, true);
}

void ObelonCardContainer::OnObjectRemoved(CardElement* p_card) {
  ContainerEvents::RaiseElement(m_eventOnRemove, m_obelon, p_card, m_owner, true);
}

}  // namespace Tarvo
