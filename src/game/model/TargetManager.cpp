/*
 * Turns a target kind into players by comparing it with the registry's three assets. The opponent
 * comes from the player's own link.
 */
#include "game/model/TargetManager.h"

#include "game/model/Kinds.h"
#include "game/model/PlayerSO.h"

namespace Tarvo {

std::vector<PlayerSO*> TargetManager::GetTargets(PlayerSO* p_player, const Target* p_target) const {
  const TargetList targets = Targets(p_player, p_target);
  return std::vector<PlayerSO*>(targets.begin(), targets.end());
}

TargetManager::TargetList TargetManager::Targets(PlayerSO* p_player, const Target* p_target) const {
  // Without this check an empty target would match a registry entry left unset.
  if (p_target == nullptr) {
    return {};
  }
  PlayerSO* opponent = p_player != nullptr ? p_player->m_opponant : nullptr;
  if (p_target == m_self) {
    return {p_player};
  }
  if (p_target == m_opponant) {
    // May hold a null entry when the player has no opponent link.
    return {opponent};
  }
  if (p_target == m_both) {
    return {p_player, opponent};
  }
  return {};
}

}  // namespace Tarvo
