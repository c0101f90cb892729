#pragma once

#include <vector>

#include "game/model/TargetManager.h"

namespace Tarvo {

class ConditionManager;
class ElementManager;
class GameAccessors;
class PlayerSO;
class Target;
class TargetManager;

// The registries the rules read, reached through the match scene's SOManagers. Each answers null
// when there is no SOManagers or it has no such registry; the rules then stay inert.
namespace PowerContext {

bool ManagersExist();
const ElementManager* Elements();
const ConditionManager* Conditions();
const TargetManager* Targets();
GameAccessors* Accessors();

// TargetManager::GetTargets without absent players; an empty list without a target manager.
TargetManager::TargetList GetTargets(PlayerSO* p_player, const Target* p_target);

}  // namespace PowerContext
}  // namespace Tarvo
