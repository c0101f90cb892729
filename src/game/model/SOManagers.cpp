#include "game/model/SOManagers.h"

#include <algorithm>
#include <vector>

#include "game/model/ConditionManager.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/TargetManager.h"

namespace Tarvo {

namespace {
// Live instances in creation order; the model runs on the main thread only.
std::vector<SOManagers*>& LiveInstances()
{
    static std::vector<SOManagers*> s_instances;
    return s_instances;
}
}  // namespace

SOManagers::SOManagers()
{
    LiveInstances().push_back(this);
}

SOManagers::~SOManagers()
{
    auto& instances = LiveInstances();
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

SOManagers* SOManagers::Instance()
{
    for (SOManagers* instance : LiveInstances()) {
        if (instance->IsAlive()) {
            return instance;
        }
    }
    return nullptr;
}

void SOManagers::Describe(Zelmor::Engine::FieldList<SOManagers>& p_fields)
{
    p_fields.Field("m_targetManager", &SOManagers::m_targetManager);
    p_fields.Field("m_elementManager", &SOManagers::m_elementManager);
    p_fields.Field("m_gameAccessors", &SOManagers::m_gameAccessors);
    p_fields.Field("m_powerConditionsManager", &SOManagers::m_powerConditionsManager);
}

}  // namespace Tarvo
