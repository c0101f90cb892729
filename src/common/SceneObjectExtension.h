#pragma once

#include <cstdint>

#include "platform/engine/SceneObject.h"

namespace Zelmor {

class SceneObjectExtension {
 public:
  // The object's component of type T, or a new one added to it when it has none.
  template <class T>
  static T* GetOrAddComponent(Engine::SceneObject* p_object) {
    if (p_object == nullptr) return nullptr;
    if (T* existing = p_object->GetComponent<T>()) return existing;
    return p_object->AddComponent<T>();
  }

  template <class T>
  static bool HasComponent(const Engine::SceneObject* p_object) {
    return p_object != nullptr && p_object->GetComponent<T>() != nullptr;
  }

  // Whether the bit of the object's layer (0 to 31) is set in the mask.
  static bool IsOnLayer(const Engine::SceneObject* p_object, std::uint32_t p_layerMask) {
    return p_object != nullptr && ((p_layerMask >> static_cast<unsigned>(p_object->Layer())) & 1u) != 0;
  }
};

}  // namespace Zelmor
