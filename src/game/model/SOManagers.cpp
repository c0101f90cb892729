#include "game/model/SOManagers.h"

#include <algorithm>
#include <vector>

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
    SetName(k_tag);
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

}  // namespace Tarvo
