#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/threading/AutoResetEvent.h"
#include "platform/threading/IExecutor.h"
#include "platform/threading/Stopwatch.h"

namespace Zelmor::Threading {

// Misuse of an object in its current state.
class InvalidOperationException : public std::logic_error {
 public:
  explicit InvalidOperationException(const std::string& p_message) : std::logic_error(p_message) {}
};

// One-shot callbacks at deadlines in milliseconds, served in deadline order by one processing thread
// of its own; each callback is started on the executor (the thread pool) so that a slow callback
// never delays the next deadline. Entries cannot be withdrawn.
//
// States: idle (no thread) -> running (AddTimer or StartProcessing) -> stopping (StopProcessing
// cleared the flag, the thread has not ended yet) -> idle. The queue survives a stop.
class Timer {
 public:
  static constexpr const char* k_tag = "Timer";

  using Callback = std::function<void(const std::any&)>;

  struct TimerData {
    Callback action;
    std::any data;
  };

  // Wait of the processing thread while the queue is empty.
  static std::atomic<std::int32_t> DefaultPrecisionMs;

  // The shared executor and the steady clock.
  Timer();
  // p_timeSource drives the stopwatch (tests pass a manual clock); empty means steady_clock.
  explicit Timer(IExecutor& p_executor, Stopwatch::TimeSource p_timeSource = {});
  // Time read from an engine clock (a ManualClock in tests); the clock must outlive the timer.
  Timer(IExecutor& p_executor, const Engine::IClock& p_clock);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Starts the stopwatch (no effect while it runs).
  void InitializeTimer();

  // Queues the callback, with its data, for p_durationMs after now; starts the processing thread
  // when there is none. Throws ArgumentNullException ("p_callback") when the callback is empty.
  void AddTimer(std::int64_t p_durationMs, Callback p_callback, std::any p_data = {});

  // Throws InvalidOperationException "Process already running." while a processing thread exists.
  void StartProcessing();
  // Throws InvalidOperationException "The process is not running." when no processing thread exists.
  void StopProcessing();

  // A processing thread exists (running or stopping).
  bool HasProcessingThread() const;
  // The processing thread exists but has been told to end.
  bool IsStopping() const;
  std::size_t PendingCount() const;
  std::int64_t NowMs() const { return m_stopWatch.ElapsedMilliseconds(); }

 private:
  void StartThreadLocked();  // _threadLock held, no thread
  void ProcessingLoop();
  bool IsRunningFlagSet();
  void SetEvent();
  void Dispatch(std::vector<TimerData>& p_entries);

  IExecutor& m_executor;
  AutoResetEvent m_autoResetEvent{true};
  std::mutex _autoResetEventLock;
  bool m_threadIsRunning = false;
  bool m_threadExists = false;  // "m_thread is set"; the handle below stays joinable until reused
  bool m_closing = false;       // the destructor has begun: no new thread
  std::thread m_thread;
  mutable std::mutex _threadLock;
  Stopwatch m_stopWatch;
  std::map<std::int64_t, std::vector<TimerData>> m_timerQueue;
  mutable std::mutex _timerQueueLock;
};

}  // namespace Zelmor::Threading
