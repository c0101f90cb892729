/*
 * Looks up the match registries for the rules and resolves a power's targets into players. Each
 * lookup asks SOManagers::Instance() anew and keeps no pointer, so an answer follows the instance
 * current at the time of the call. Callers test the result for null.
 */
#include "game/model/PowerContext.h"

#include "game/model/SOManagers.h"
#include "game/model/TargetManager.h"

namespace Tarvo::PowerContext {

bool ManagersExist() { return SOManagers::Instance() != nullptr; }

const ElementManager* Elements() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->ElementManager() : nullptr;
}

const ConditionManager* Conditions() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->PowerConditionsManager() : nullptr;
}

const TargetManager* Targets() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->TargetManager() : nullptr;
}

GameAccessors* Accessors() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->GameAccessors() : nullptr;
}

// Keeps the registry's order, the player before the opponent, and drops null entries so that
// callers can dereference each player without a check.
TargetManager::TargetList GetTargets(PlayerSO* p_player, const Target* p_target) {
  TargetManager::TargetList players;
  const TargetManager* targets = Targets();
  if (targets == nullptr) {
    return players;
  }
  // A side without its opponent link is no target.
  for (PlayerSO* player : targets->Targets(p_player, p_target)) {
    if (player != nullptr) {
      players.push_back(player);
    }
  }
  return players;
}

}  // namespace Tarvo::PowerContext
