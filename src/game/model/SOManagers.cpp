#include "game/model/SOManagers.h"

#include <algorithm>
#include <vector>

#include "game/model/ConditionManager.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/TargetManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"

namespace Tarvo {

namespace {
// Live instances in creation order; the model runs on the main thread only.
std::vector<SOManagers*>& LiveInstances() {
  static std::vector<SOManagers*> s_instances;
  return s_instances;
}
}  // namespace

SOManagers::SOManagers() { LiveInstances().push_back(this); }

SOManagers::~SOManagers() {
  auto& instances = LiveInstances();
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

SOManagers* SOManagers::Instance() {
  SOManagers* createdEmpty = nullptr;
  for (SOManagers* instance : LiveInstances()) {
    if (!instance->IsAlive()) {
      continue;
    }
    if (!instance->m_createdEmpty) {
      return instance;
    }
    if (createdEmpty == nullptr) {
      createdEmpty = instance;
    }
  }
  if (createdEmpty != nullptr || !Zelmor::Engine::Application::IsMainThread()) {
    return createdEmpty;
  }
  // Not kept across scene loads: it goes with the active scene, like a scene's own instance.
  Zelmor::Engine::SceneObject* object =
      Zelmor::Engine::SceneObject::Create("(singleton) " + Zelmor::Engine::TypeName<SOManagers>());
  if (object == nullptr) {
    return nullptr;
  }
  SOManagers* created = object->AddComponent<SOManagers>();
  created->m_createdEmpty = true;
  return created;
}

void SOManagers::Describe(Zelmor::Engine::FieldList<SOManagers>& p_fields) {
  p_fields.Field("m_targetManager", &SOManagers::m_targetManager);
  p_fields.Field("m_elementManager", &SOManagers::m_elementManager);
  p_fields.Field("m_gameAccessors", &SOManagers::m_gameAccessors);
  p_fields.Field("m_powerConditionsManager", &SOManagers::m_powerConditionsManager);
}

}  // namespace Tarvo
