#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Zelmor::Threading {

// Monotonic stopwatch: accumulates the time it has been running. The time source defaults to
// std::chrono::steady_clock; tests pass a manual one. Any thread may use it.
class Stopwatch {
 public:
  using Duration = std::chrono::nanoseconds;
  using TimeSource = std::function<Duration()>;

  Stopwatch();
  explicit Stopwatch(TimeSource p_source);

  // No effect while running.
  void Start();
  // No effect while stopped.
  void Stop();
  // Stops and clears the elapsed time.
  void Reset();
  // Clears the elapsed time and starts.
  void Restart();

  bool IsRunning() const;
  Duration Elapsed() const;
  std::int64_t ElapsedMilliseconds() const;

  static Duration SteadyNow();

 private:
  Duration RunningPart() const;  // lock held

  TimeSource m_source;
  mutable std::mutex m_mutex;
  bool m_running = false;
  Duration m_startedAt{0};
  Duration m_accumulated{0};
};

}  // namespace Zelmor::Threading
