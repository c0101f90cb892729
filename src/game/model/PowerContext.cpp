#include "game/model/PowerContext.h"

#include "game/model/SOManagers.h"
#include "game/model/TargetManager.h"

namespace Tarvo::PowerContext {

bool ManagersExist()
{
    return SOManagers::Instance() != nullptr;
}

const ElementManager* Elements()
{
    SOManagers* managers = SOManagers::Instance();
    return managers != nullptr ? managers->ElementManager() : nullptr;
}

const ConditionManager* Conditions()
{
    SOManagers* managers = SOManagers::Instance();
    return managers != nullptr ? managers->PowerConditionsManager() : nullptr;
}

const TargetManager* Targets()
{
    SOManagers* managers = SOManagers::Instance();
    return managers != nullptr ? managers->TargetManager() : nullptr;
}

GameAccessors* Accessors()
{
    SOManagers* managers = SOManagers::Instance();
    return managers != nullptr ? managers->GameAccessors() : nullptr;
}

std::vector<PlayerSO*> GetTargets(PlayerSO* p_player, const Target* p_target)
{
    const TargetManager* targets = Targets();
    if (targets == nullptr) {
        return {};
    }
    // A side without its opponent link is no target.
    std::vector<PlayerSO*> players = targets->GetTargets(p_player, p_target);
    std::erase(players, nullptr);
    return players;
}

}  // namespace Tarvo::PowerContext
