#pragma once

// Engine internals: the state behind SceneManager, SceneObject, Component, routines and the frame
// loop. Not for use outside the engine.

#include <atomic>
#include <cstdint>
#include <exception>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace Zelmor::Engine {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  // TimeSinceStart when the active scene was last loaded.
  double sceneLoadTime = 0;
  double accumulator = 0;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  std::int64_t endOfFramePasses = 0;
  bool inFixedStep = false;
  const IClock* clock = nullptr;
  IClock::Duration bootTime{};
};
TimeState& GetTimeState();

class World {
 public:
  static World& Get();  // made on first use (an empty scene to create objects in)
  // The scene API is main-thread only: false (and an engine error naming p_what) elsewhere.
  static bool CheckMainThread(const char* p_what);
  static bool Exists();
  // Drops everything without callbacks.
  static void Reset();

  struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool persistent = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
  };
  struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool persistent = false;
  };

  // ---- scenes
  SceneData* FindScene(int p_handle);
  const SceneInfo* FindSceneInfo(int p_handle) const;
  SceneData& NewScene(std::string p_name, int p_buildIndex, bool p_persistent);
  std::vector<SceneData*> LoadedScenes(bool p_includePersistent);  // persistent first, then load order
  int ActiveScene() const { return m_activeScene; }
  void SetActiveSceneHandle(int p_handle) { m_activeScene = p_handle; }
  SceneData& PersistentScene();
  // Removes the empty scene made with the world (when a first scene is about to replace it).
  void DropInitialScene();

  std::vector<SceneSource> buildList;

  // ---- objects
  static std::int64_t NextSequence();
  static std::unique_ptr<SceneObject> NewDetachedObject(std::string p_name);
  // Puts a detached tree into a scene (as a root, or under p_parent) and wakes it.
  SceneObject* AttachAndWake(std::unique_ptr<SceneObject> p_root, SceneData& p_scene, SceneObject* p_parent);
  void Attach(std::unique_ptr<SceneObject> p_root, SceneData& p_scene, SceneObject* p_parent);
  // Adds a detached tree under a detached parent (nothing wakes).
  static void AdoptDetachedChild(SceneObject& p_parent, std::unique_ptr<SceneObject> p_child);
  std::unique_ptr<SceneObject> Detach(SceneObject& p_object);
  void SetSceneRecursive(SceneObject& p_object, int p_handle);

  // Awake + OnEnable of everything active in the subtree (pre-order).
  void Wake(SceneObject& p_root);
  void WakeComponent(Component& p_component);
  // OnDisable of everything enabled in the subtree, routines stopped (pre-order).
  void Sleep(SceneObject& p_root);
  void EnableComponent(Component& p_component);
  void DisableComponent(Component& p_component);

  // ---- destroy
  void Destroy(Object* p_object, double p_delay);
  void DestroyNow(Object* p_object);
  void ProcessDestroys(bool p_all);
  void DestroyScene(SceneData& p_scene);
  void DestroyTrees(const std::vector<SceneObject*>& p_roots);

  // ---- per-frame
  void Register(Component& p_component);
  void RunStartPhase();
  enum class Phase { Fixed, Update, Late };
  void RunPhase(Phase p_phase);
  void DeliverPause(bool p_paused);
  void DeliverQuit();

  // ---- scene requests
  struct SceneRequest {
    bool unload = false;
    int buildIndex = -1;
    int unloadHandle = 0;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool async = false;
    bool built = false;
    std::vector<std::unique_ptr<SceneObject>> roots;  // built, not yet woken
    std::shared_ptr<AsyncOperation> operation;
  };
  std::deque<SceneRequest> requests;
  void SceneStep();
  // Builds a build-list scene's objects (detached, bound); false after logging the errors.
  bool BuildScene(int p_buildIndex, std::vector<std::unique_ptr<SceneObject>>& o_roots);
  Scene ActivateLoadedScene(int p_buildIndex, LoadSceneMode p_mode, std::vector<std::unique_ptr<SceneObject>> p_roots);
  void UnloadScene(SceneData& p_scene);

  // ---- routines
  struct RoutineState {
    std::int64_t id = 0;
    Routine::Handle root;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    bool stopped = false;
    bool running = false;
  };
  RoutineHandle StartRoutine(Component& p_owner, Routine p_routine);
  bool StopRoutine(Component& p_owner, RoutineHandle p_handle);
  void StopRoutines(Component& p_owner);
  int RoutineCount(const Component& p_owner) const;
  enum class RoutinePass { Fixed, Frame, EndOfFrame };
  void RunRoutinePass(RoutinePass p_pass);
  void SweepRoutines();

  Signal<Scene, LoadSceneMode> sceneLoaded;
  Signal<Scene> sceneUnloaded;
  Signal<Scene, Scene> activeSceneChanged;

  std::thread::id mainThread;
  bool booted = false;

  // Calls a component hook; an exception is logged, not let out.
  template <class F>
  static void Call(Component& p_component, const char* p_hook, F&& p_call);

 private:
  World();
  void Resume(RoutineState& p_state);

  struct FrameEntry {
    int order;
    std::int64_t sequence;
    Component* component;
    std::shared_ptr<LifeToken> token;
  };
  std::vector<FrameEntry> m_frameList;

  std::vector<std::unique_ptr<SceneData>> m_scenes;  // persistent first, then load order
  std::map<int, SceneInfo> m_sceneInfo;
  int m_nextSceneHandle = 0;
  int m_activeScene = 0;
  int m_persistentScene = 0;

  struct PendingDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<PendingDestroy> m_pendingDestroys;

  std::list<RoutineState> m_routines;
  std::int64_t m_nextRoutineId = 0;
};

}  // namespace Zelmor::Engine

namespace Zelmor::Engine {

// Process-wide application state behind Application (internal).
struct AppState {
  std::atomic<bool> quitting{false};
  std::atomic<int> exitCode{0};
  bool paused = false;
  int targetFrameRate = -1;
  std::vector<std::string> args;
  std::vector<Application::Hook> loadHooks;
  std::vector<Application::Hook> shutdownHooks;
  std::vector<std::function<void(bool)>> pauseHooks;
  std::thread::id mainThread;
};
AppState& GetAppState();

// Builds the objects of a scene file (detached, fields bound); false after logging the errors.
bool BuildObjectsFromJson(const Json& p_file, const std::string& p_fileName,
                          std::vector<std::unique_ptr<SceneObject>>& o_roots);

template <class F>
void World::Call(Component& p_component, const char* p_hook, F&& p_call) {
  try {
    p_call(p_component);
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + p_hook + " of " + TypeRegistry::NameOf(p_component) + " on \"" +
               (p_component.GetSceneObject() ? p_component.GetSceneObject()->Name() : std::string()) +
               "\": " + e.what());
  } catch (...) {
    Log::Error(std::string("Exception in ") + p_hook + " of " + TypeRegistry::NameOf(p_component));
  }
}

}  // namespace Zelmor::Engine
