/*
 * Gives a monument's tucked-card container its owner before the base hook runs on adding, and
 * takes it away only after the base hook on removal.
 */
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonsContainer.h"

namespace Tarvo {

void PlayerObelonsContainer::OnNewObject(ObelonElement* p_obelon) {
  if (ObelonCardContainer* cards = p_obelon->Cards()) {
    cards->SetOwner(Owner());
  }
  ObelonsContainer::OnNewObject(p_obelon);
}

void PlayerObelonsContainer::OnObjectRemoved(ObelonElement* p_obelon) {
  ObelonsContainer::OnObjectRemoved(p_obelon);
  if (ObelonCardContainer* cards = p_obelon->Cards()) {
    cards->SetOwner(nullptr);
  }
}

}  // namespace Tarvo
