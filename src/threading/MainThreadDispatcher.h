#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "threading/Action.h"
#include "threading/EngineSyncPoint.h"
#include "threading/ThreadRunner.h"

namespace Zelmor::Threading {

// The queues, runner lists and thread runners behind ZLMThread, without the engine: the
// component feeds it the frame phases and the scene unloads. Any thread may post, register and
// query; the passes run on the main thread.
//
// Locks: each delayed-action queue has its own, held for one entry at a time and never while an
// action runs; the thread-runner list has its own; one lock guards the runner lists and the
// registry. No two are ever held together.
class MainThreadDispatcher {
 public:
  static constexpr const char* k_tag = "ZLM-Thread";
  // Most actions one pass of one phase runs; the rest wait for the next pass. Keeps a delay-0
  // action that queues itself again from holding the frame for ever.
  static constexpr std::size_t k_defaultPassCap = 10000;

  struct RunnerInfos {
    bool persistSceneUnloaded = false;
    EngineSyncPoint syncPoint = EngineSyncPoint::Frame;
  };

  explicit MainThreadDispatcher(std::size_t p_passCap = k_defaultPassCap);
  ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // Appends (action, delay) to the phase's queue; a phase outside 0 to 2 does nothing. An entry
  // posted with p_keepOnSceneUnload survives scene unloads (not quit or destruction).
  void ExecuteOnMainThread(Action p_action, EngineSyncPoint p_syncPoint, float p_delaySeconds,
                           bool p_keepOnSceneUnload = false);

  std::shared_ptr<ThreadRunner> BeginThread(Action p_action, std::string p_runnerName, bool p_synchronizeWithFrame);
  // Clears the runner's flag, then takes it off the list; a null runner does nothing.
  void EndThread(const std::shared_ptr<ThreadRunner>& p_runner);

  // Nothing when the registry already holds the action, even for another phase.
  void StartMainThreadRunner(Action p_action, EngineSyncPoint p_syncPoint, bool p_keepOnSceneUnload);
  // True only when the action left both its list and the registry.
  bool StopMainThreadRunner(const Action& p_action);
  bool IsMainThreadRunner(const Action& p_action) const;

  // Frame step (a): signals every frame-paced thread runner.
  void SignalThreadRunners();
  // Frame steps (b) and (c) for one phase. An exception from a delayed action ends the phase for
  // this frame (the runner pass is skipped); one from a runner ends the runner pass. Both are
  // logged, never propagated.
  void RunPhase(EngineSyncPoint p_syncPoint, float p_timeStep);
  // (b) alone; false when an action threw (logged).
  bool RunDelayedPass(EngineSyncPoint p_syncPoint, float p_timeStep);
  // (c) alone; false when a runner threw (logged).
  bool RunRunnerPass(EngineSyncPoint p_syncPoint);

  // Scene unloaded (true): drops queued actions not posted to be kept and the runners without
  // the keep flag; thread runners go on. Destroyed or quitting (false): stops and forgets every
  // thread runner and empties everything. Returns how many queued actions were dropped.
  std::size_t Reset(bool p_sceneUnloaded);

  // Observers for tests and diagnostics.
  std::size_t PendingCount(EngineSyncPoint p_syncPoint) const;
  std::size_t RunnerCount(EngineSyncPoint p_syncPoint) const;
  std::size_t ThreadRunnerCount() const;
  // Queued actions dropped by every Reset so far.
  std::uint64_t DroppedCount() const;
  std::size_t PassCap() const { return m_passCap; }

 private:
  struct Entry {
    Action action;
    float delay;
    bool keep;
  };
  // A linked list: a pass removes entries from anywhere, often behind entries still waiting, and
  // must not shift the rest each time.
  struct Queue {
    mutable std::mutex lock;
    std::list<Entry> entries;
    // Nodes of entries that ran, reused by the next posts so that a post in the steady state allocates
    // no node.
    std::list<Entry> spare;
    std::uint64_t generation = 0;  // bumped by Reset: a pass's position is no longer valid
  };
  using RunnerList = std::vector<Action>;

  Queue* QueueOf(EngineSyncPoint p_syncPoint);
  const Queue* QueueOf(EngineSyncPoint p_syncPoint) const;
  RunnerList* RunnersOf(EngineSyncPoint p_syncPoint);
  const RunnerList* RunnersOf(EngineSyncPoint p_syncPoint) const;
  std::vector<std::pair<Action, RunnerInfos>>::iterator FindRunner(const Action& p_action);  // runner lock held

  const std::size_t m_passCap;

  mutable std::mutex m_threadsLock;
  std::vector<std::shared_ptr<ThreadRunner>> m_threads;

  Queue m_frameActionsQueue;
  Queue m_lateFrameActionsQueue;
  Queue m_fixedStepActionsQueue;

  mutable std::mutex m_mainThreadRunnersLocker;
  RunnerList m_frameRunners;
  RunnerList m_lateFrameRunners;
  RunnerList m_fixedStepRunners;
  std::vector<std::pair<Action, RunnerInfos>> m_mainThreadRunners;

  std::atomic<std::uint64_t> m_dropped{0};
};

}  // namespace Zelmor::Threading
