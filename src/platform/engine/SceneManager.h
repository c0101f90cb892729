#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"

namespace Zelmor::Engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Progress of an asynchronous scene load or unload. A load reads and builds its scene at the next
// frame's scene step (progress 0.9) and activates it at the one after (progress 1, done), or later
// while AllowSceneActivation is false. An unload completes at the next scene step.
class AsyncOperation {
 public:
  bool IsDone() const { return m_done; }
  float Progress() const { return m_progress; }
  // False when the request failed (unreadable scene file); it is then done at once.
  bool Succeeded() const { return m_succeeded; }
  bool AllowSceneActivation() const { return m_allowActivation; }
  void SetAllowSceneActivation(bool p_allow) { m_allowActivation = p_allow; }
  // The scene loaded or unloaded (valid once a load is done).
  Scene GetScene() const { return m_scene; }
  // Called once, when done.
  Signal<AsyncOperation&>& Completed() { return m_completed; }

 private:
  friend class World;
  bool m_done = false;
  bool m_succeeded = true;
  float m_progress = 0;
  bool m_allowActivation = true;
  Scene m_scene;
  Signal<AsyncOperation&> m_completed;
};

// Scenes: the build list, loads and unloads, the active scene and the persistent scene.
//
// Scene step of a frame, for each request in the order made:
//   single load:   every loaded scene except the persistent one is unloaded (see unload), then the new
//                  scene is built, its objects wake (Awake, OnEnable, pre-order), it becomes active
//                  (ActiveSceneChanged), then SceneLoaded
//   additive load: built and woken, then SceneLoaded; it becomes active only when no scene is
//   unload:        its objects are destroyed (OnDisable for all, then OnDestroy for all), the scene is
//                  gone, SceneUnloaded; when it was active, the first remaining scene becomes active
//                  (ActiveSceneChanged)
// Unloading the last loaded scene is refused, as is any request naming no scene.
class SceneManager {
 public:
  // Applied at the next frame's scene step.
  static void LoadScene(int p_buildIndex, LoadSceneMode p_mode = LoadSceneMode::Single);
  static void LoadScene(std::string_view p_name, LoadSceneMode p_mode = LoadSceneMode::Single);
  // nullptr for a scene that is not in the build list.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int p_buildIndex, LoadSceneMode p_mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view p_name,
                                                        LoadSceneMode p_mode = LoadSceneMode::Single);
  // nullptr for a scene that is not loaded, the persistent scene, or the last loaded scene.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene p_scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view p_name);

  // An empty scene made at run time, loaded additively at once.
  static Scene CreateScene(std::string p_name);

  static Scene GetActiveScene();
  // False for a scene that is not loaded, and for the persistent scene.
  static bool SetActiveScene(Scene p_scene);

  // Loaded scenes, the persistent scene left out.
  static int SceneCount();
  static Scene GetSceneAt(int p_index);
  static Scene GetSceneByName(std::string_view p_name);
  static Scene GetSceneByBuildIndex(int p_buildIndex);
  static int SceneCountInBuildSettings();
  static Scene PersistentScene();

  // Moves a root object into another loaded scene (the persistent one included).
  static bool MoveObjectToScene(SceneObject* p_object, Scene p_scene);

  static Signal<Scene, LoadSceneMode>& SceneLoaded();
  static Signal<Scene>& SceneUnloaded();
  // (previous active scene, new active scene)
  static Signal<Scene, Scene>& ActiveSceneChanged();

  // Every component of type T on an active object of the loaded scenes (disabled ones included, the
  // ones being destroyed left out): the persistent scene first, then the others in load order, each
  // in hierarchy pre-order, then component order.
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool p_includeInactive = false) {
    static_assert(std::is_base_of_v<Component, T>);
    std::vector<T*> out;
    ForEachComponent(p_includeInactive, [&out](Component& p_component) {
      if (auto* t = dynamic_cast<T*>(&p_component)) out.push_back(t);
    });
    return out;
  }
  template <class T>
  static T* FindObjectOfType(bool p_includeInactive = false) {
    auto all = FindObjectsOfType<T>(p_includeInactive);
    return all.empty() ? nullptr : all.front();
  }

 private:
  static void ForEachComponent(bool p_includeInactive, const std::function<void(Component&)>& p_visit);
};

// Keeps the object's root across scene loads by moving it into the persistent scene.
void DontDestroyOnLoad(Object* p_object);

}  // namespace Zelmor::Engine
