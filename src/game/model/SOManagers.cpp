#include "game/model/SOManagers.h"

#include <algorithm>
#include <atomic>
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
// Live instances in creation order; the model runs on the main thread only. Never destroyed: instances
// held by objects that outlive it (a world ended by exit handlers) still leave the list.
std::vector<SOManagers*>& LiveInstances() {
  static auto* s_instances = new std::vector<SOManagers*>();
  return *s_instances;
}
}  // namespace

SOManagers::SOManagers() { LiveInstances().push_back(this); }

SOManagers::~SOManagers() {
  SOManagers* self = this;
  s_found.compare_exchange_strong(self, nullptr);
  auto& instances = LiveInstances();
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

SOManagers* SOManagers::FindInstance() {
  SOManagers* createdEmpty = nullptr;
  for (SOManagers* instance : LiveInstances()) {
    if (!instance->IsAlive()) {
      continue;
    }
    if (!instance->m_createdEmpty) {
      s_found.store(instance, std::memory_order_release);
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
  SOManagers* early = created;  // found by a call made while it was being added
  s_found.compare_exchange_strong(early, nullptr);
  return created;
}

void SOManagers::Describe(Zelmor::Engine::FieldList<SOManagers>& p_fields) {
  p_fields.Field("m_targetManager", &SOManagers::m_targetManager);
  p_fields.Field("m_elementManager", &SOManagers::m_elementManager);
  p_fields.Field("m_gameAccessors", &SOManagers::m_gameAccessors);
  p_fields.Field("m_powerConditionsManager", &SOManagers::m_powerConditionsManager);
}

}  // namespace Tarvo
