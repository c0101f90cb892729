/*
 * Watches another component from the frame loop and switches it back on after a counted number of
 * frames, with a flag separating the watching state from the counting state. It also registers the
 * sample components under the names scene files use.
 */
#include "networking/samples/AutoEnable.h"

#include "networking/samples/EngineClientBehavior.h"
#include "networking/samples/EngineServerBehavior.h"
#include "platform/engine/SceneObject.h"

namespace Zelmor::Networking {

void AutoEnable::Describe(Engine::FieldList<AutoEnable>& p_fields) {
  p_fields.Field("m_component", &AutoEnable::m_component);
  p_fields.Field("m_frameDelay", &AutoEnable::m_frameDelay);
}

void AutoEnable::Update() {
  if (m_component == nullptr) return;
  if (m_enableIt) {
    // With a delay of 0 the first counting frame already gives 1 > 0 and enables. The count runs
    // on even if something else enables the component meanwhile.
    if (++m_frameAwaited <= m_frameDelay) return;
    m_component->SetEnabled(true);
    m_frameAwaited = 0;
    m_enableIt = false;
  } else if (!m_component->Enabled()) {
    m_enableIt = true;
  }
}

void RegisterSampleTypes() {
  Engine::TypeRegistry::Register<EngineServerBehavior>("Zelmor.EngineServerBehavior");
  Engine::TypeRegistry::Register<EngineClientBehavior>("Zelmor.EngineClientBehavior");
  Engine::TypeRegistry::Register<AutoEnable>("Zelmor.AutoEnable");
  Engine::TypeRegistry::Register<Connectivity>("Zelmor.Connectivity");
}

}  // namespace Zelmor::Networking
