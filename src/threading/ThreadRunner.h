#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/threading/AutoResetEvent.h"
#include "threading/Action.h"

namespace Zelmor::Threading {

// An endless background loop: calls its action, then sleeps 1 ms (unsynchronised) or waits for the
// frame signal, at most 1000 ms (synchronised), while its running flag is set. Each runner has a
// thread of its own: a pool worker held for a runner's whole life would starve the pool.
// An exception from the action is logged and ends the loop.
class ThreadRunner {
 public:
  static constexpr const char* k_tag = "ThreadRunner";
  static constexpr const char* k_noName = "No Name";

  ThreadRunner(Action p_action, std::string p_runnerName, bool p_synchronizeWithFrame);
  // Does not wait for the loop: the thread owns what it needs and ends on its own once stopped.
  ~ThreadRunner();
  ThreadRunner(const ThreadRunner&) = delete;
  ThreadRunner& operator=(const ThreadRunner&) = delete;

  // Clears the running flag only; the loop ends after its current call and sleep or wait.
  void Stop();
  bool IsRunning() const;

  std::string Name() const;
  void SetName(std::string p_name);

  // The frame signal; null when the runner is not paced by the frame.
  std::shared_ptr<AutoResetEvent> SyncEvent() const;
  void SetSyncEvent(std::shared_ptr<AutoResetEvent> p_event);

  // Waits until the loop has ended (never from the runner's own action). For shutdown and tests.
  void Join();
  bool HasEnded() const;

 private:
  struct State {
    std::atomic<bool> running{true};
    std::atomic<bool> ended{false};
    Action action;
    mutable std::mutex mutex;  // name and sync event
    std::string name;
    std::shared_ptr<AutoResetEvent> syncEvent;
  };
  // The thread keeps its own copy of the pointer for its whole life, so the state outlives the runner.
  static void Loop(const std::shared_ptr<State>& p_state);

  std::shared_ptr<State> m_state;
  std::mutex m_joinMutex;
  std::thread m_thread;
};

}  // namespace Zelmor::Threading
