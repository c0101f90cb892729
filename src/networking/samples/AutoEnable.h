#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking {

// Enables the watched component again m_frameDelay + 1 frames after the frame in which it found it
// disabled (the second frame after it with the default delay of 1).
class AutoEnable : public Engine::Component {
 public:
  Engine::Component* m_component = nullptr;
  bool m_enableIt = false;
  std::int32_t m_frameDelay = 1;
  std::int32_t m_frameAwaited = 0;

  static void Describe(Engine::FieldList<AutoEnable>& p_fields);

  void Update() override;
};

// An empty component: a marker a scene may hold.
class Connectivity : public Engine::Component {};

// Registers the sample components for scene files ("Zelmor.EngineServerBehavior", ...).
void RegisterSampleTypes();

}  // namespace Zelmor::Networking
