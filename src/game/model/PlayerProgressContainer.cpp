/*
 * Runs a new token's powers for the owner once the base hook is done; without an owner no power
 * runs.
 */
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/ProgressContainer.h"

namespace Tarvo {

void PlayerProgressContainer::OnNewObject(ProgressElement* p_token) {
  ProgressContainer::OnNewObject(p_token);
  PlayerSO* owner = Owner();
  if (owner == nullptr) {
    return;
  }
  for (Power* power : p_token->m_powers) {
    if (power != nullptr) {
      power->Execute(owner);
    }
  }
}

}  // namespace Tarvo
