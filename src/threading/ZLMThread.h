#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "common/Singleton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/threading/IExecutor.h"
#include "threading/Action.h"
#include "threading/EngineSyncPoint.h"
#include "threading/MainThreadDispatcher.h"
#include "threading/ThreadRunner.h"

namespace Zelmor::Threading {

// The main-thread dispatcher: any thread hands work to the engine's main thread through it.
//
// It is a scene singleton on a persistent object named "ZLM-Thread" and runs first in every frame
// phase: at the frame phase it signals the frame-paced thread runners, runs the Frame queue of
// delayed actions (delays in scaled seconds), then the Frame runners; likewise LateFrame at the
// late phase and FixedStep at each fixed step (with the fixed step's length). Work posted during a
// frame from elsewhere thus runs at the start of the next frame's phase.
//
// A scene unload drops the queued actions (except those posted to be kept) and the per-frame
// runners registered without the keep flag; thread runners go on. Quit and destruction drop
// everything and stop the thread runners; afterwards every operation takes its path without a
// dispatcher (dropped, none, false) for the rest of the process.
//
// Operations marked (creates) find or create the dispatcher when called on the main thread; from
// another thread they use the existing one only. The engine's main thread should create it at
// start-up (CreateOnMainThread, e.g. as a load hook) before other threads post.
class ZLMThread : public Singleton<ZLMThread> {
 public:
  static constexpr const char* k_tag = "ZLM-Thread";
  using ThreadRunner = Threading::ThreadRunner;
  using RunnerInfos = MainThreadDispatcher::RunnerInfos;

  ZLMThread();
  ~ZLMThread() override;

  // Creates the dispatcher now; main thread only. Suitable as an engine load hook.
  static void CreateOnMainThread();

  static bool IsMainThread();

  // (creates) On Frame. An action posted with p_keepOnSceneUnload survives scene unloads; use it
  // for completions that must arrive exactly once (request callbacks, time-outs).
  static void ExecuteOnMainThread(Action p_action, float p_delaySeconds, bool p_keepOnSceneUnload = false);
  // (creates) A phase outside 0 to 2 does nothing.
  static void ExecuteOnMainThread(Action p_action, EngineSyncPoint p_syncPoint, float p_delaySeconds,
                                  bool p_keepOnSceneUnload = false);
  // (creates) After the delay (on Frame), starts the routine on the dispatcher's own object, so it
  // runs frame by frame whatever scene is loaded.
  static void ExecuteOnMainThread(Engine::Routine p_routine, float p_delaySeconds);

  // (creates) Runs the action once on a thread-pool thread. An exception is logged.
  static void ExecuteInBackground(Action p_action);
  // (creates) Runs the function once on a thread-pool thread; with a callback, the result comes
  // back on the main thread at the next Frame pass (kept across scene unloads). An exception from
  // the function is logged and no callback comes.
  template <class F, class C>
  static void ExecuteInBackground(F&& p_function, C&& p_callback);

  // (creates) Starts a background loop on a thread of its own; none without a dispatcher.
  static std::shared_ptr<ThreadRunner> BeginThread(Action p_action, std::string p_runnerName,
                                                   bool p_synchronizeWithFrame);
  // Clears the runner's flag, then takes it off the list (the flag only, without a dispatcher).
  static void EndThread(const std::shared_ptr<ThreadRunner>& p_runner);

  // (creates) Nothing when an equal action is registered already, even for another phase.
  static void StartMainThreadRunner(Action p_action, EngineSyncPoint p_syncPoint, bool p_keepOnSceneUnload);
  // (creates) True only when the action left both its list and the registry.
  static bool StopMainThreadRunner(const Action& p_action);
  // (creates)
  static bool IsMainThreadRunner(const Action& p_action);

  // Clears the dispatcher (p_sceneUnloaded: the partial clear of a scene unload); no dispatcher,
  // nothing. Returns how many queued actions were dropped.
  static std::size_t Reset(bool p_sceneUnloaded);

  // Queued actions dropped by every Reset of the process so far (diagnostics and tests).
  static std::uint64_t DroppedActionCount();
  // The dispatcher's queues and lists; null without a dispatcher. Tests and diagnostics.
  static std::shared_ptr<MainThreadDispatcher> Dispatcher();

  int ExecutionOrder() const override { return Engine::Component::k_firstExecutionOrder; }

 protected:
  void Awake() override;
  void OnInstanceCreated(Engine::SceneObject* p_object) override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // The dispatcher for an operation: found or created on the main thread when p_create, else the
  // existing one; null without one.
  static std::shared_ptr<MainThreadDispatcher> Core(bool p_create);
  static void LogBackgroundFailure(const char* p_what);

  std::shared_ptr<MainThreadDispatcher> m_core;
  std::int64_t m_sceneUnloadedListener = 0;
  bool m_listening = false;

  static inline std::atomic<std::shared_ptr<MainThreadDispatcher>> s_core;
  // The same dispatcher for the main thread, which alone sets and clears it and so can use it without
  // holding a count: posts from game steps come several times per move.
  static inline std::atomic<MainThreadDispatcher*> s_mainCore{nullptr};
  static inline std::atomic<std::uint64_t> s_dropped{0};
};

template <class F, class C>
void ZLMThread::ExecuteInBackground(F&& p_function, C&& p_callback) {
  using Result = std::invoke_result_t<std::decay_t<F>&>;
  static_assert(!std::is_void_v<Result>, "a function without a result goes through ExecuteInBackground(Action)");
  if (!Core(true)) return;
  std::function<void(Result)> callback(std::forward<C>(p_callback));
  DefaultExecutor().Post([function = std::decay_t<F>(std::forward<F>(p_function)),
                          callback = std::move(callback)]() mutable {
    std::shared_ptr<Result> result;
    try {
      result = std::make_shared<Result>(function());
    } catch (const std::exception& e) {
      LogBackgroundFailure(e.what());
      return;
    } catch (...) {
      LogBackgroundFailure("unknown exception");
      return;
    }
    if (!callback) return;
    ExecuteOnMainThread([callback = std::move(callback), result = std::move(result)] { callback(std::move(*result)); },
                        EngineSyncPoint::Frame, 0.0f, true);
  });
}

}  // namespace Zelmor::Threading
