#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "common/ZelmorBehavior.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/TypeName.h"

namespace Zelmor {

// Base of scene singletons; T is the concrete component (class Foo : public Singleton<Foo>), and each
// T has its own class-wide state.
//
// Instance finds or creates the one instance under the class lock: an instance set and alive is the
// answer; otherwise the components of type T in the loaded scenes are looked up. The first found
// becomes the instance (onInstanceReady runs); with two or more found none is made persistent; with
// exactly one, it is made persistent the first time. With none found a new object carrying a T is
// created, named "(singleton) <T>", and made persistent. Destroying any instance forgets it;
// destroying the persistent one makes the class treat the application as quitting: from then on
// Instance gives none for the rest of the process.
//
// The lock is re-entrant (an Awake that asks for Instance during creation gets through). From a
// thread other than the main thread, Instance only returns an existing instance: it never looks up or
// creates one.
//
// Subclasses overriding OnDestroy call Singleton<T>::OnDestroy().
template <class T>
class Singleton : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "ZLM-Singleton";

  static T* Instance() {
    if (m_applicationIsQuitting.load()) return nullptr;
    std::lock_guard lock(s_lock);
    if (T* current = s_instance.Get()) return current;
    if (!Engine::Application::IsMainThread()) {
      Engine::Log::Error(std::string("<") + k_tag + "> " + Engine::TypeName<T>() +
                         " cannot be looked up or created outside the main thread");
      return nullptr;
    }
    auto found = Engine::SceneManager::FindObjectsOfType<T>();
    if (!found.empty()) {
      s_instance = found.front();
      onInstanceReady.Invoke();
      if (found.size() >= 2) return s_instance.Get();
      if (!s_persistenceSet) {
        if (T* only = s_instance.Get()) static_cast<Singleton&>(*only).OnDontDestroySetting(only->GetSceneObject());
        s_persistenceSet = true;
      }
      return s_instance.Get();
    }
    Engine::SceneObject* object = Engine::SceneObject::Create(Engine::TypeName<T>());
    T* created = object->AddComponent<T>();
    s_instance = created;
    Singleton& base = *created;
    base.OnInstanceCreated(object);
    base.OnDontDestroySetting(object);
    s_persistenceSet = true;
    return s_instance.Get();
  }

  // An instance is set and not destroyed; never creates one.
  static bool Exist() {
    std::lock_guard lock(s_lock);
    return static_cast<bool>(s_instance);
  }

  static bool Initialize() {
    if (Exist()) return true;
    if (m_applicationIsQuitting.load()) return false;
    return Instance() != nullptr;
  }

  bool IsPersistent() const { return m_isPersistent; }

  // Called when an instance is found or created.
  static inline Engine::Signal<> onInstanceReady;

  // Forgets all class-wide state (tests that run several cases in one process).
  static void ResetForTests() {
    std::lock_guard lock(s_lock);
    s_instance.Reset();
    s_persistenceSet = false;
    m_applicationIsQuitting = false;
    onInstanceReady.Clear();
  }

 protected:
  // Names the new object "(singleton) <T's full name>", then runs onInstanceReady.
  virtual void OnInstanceCreated(Engine::SceneObject* p_object) {
    if (p_object != nullptr) p_object->SetName("(singleton) " + Engine::TypeName<T>());
    onInstanceReady.Invoke();
  }

  // Keeps the object across scene loads.
  virtual void OnDontDestroySetting(Engine::SceneObject* p_object) {
    Engine::DontDestroyOnLoad(p_object);
    m_isPersistent = true;
  }

  void OnDestroy() override {
    std::lock_guard lock(s_lock);
    if (m_isPersistent) m_applicationIsQuitting = true;
    s_instance.Reset();
  }

  bool m_isPersistent = false;

 private:
  static inline std::recursive_mutex s_lock;
  static inline Engine::Ref<T> s_instance;
  static inline bool s_persistenceSet = false;
  static inline std::atomic<bool> m_applicationIsQuitting{false};
};

}  // namespace Zelmor
