#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Zelmor::Engine {

// Monotonic time source. The engine's frame loop, timers and time-outs read time through it, so
// tests can substitute a ManualClock and step time by hand.
class IClock {
 public:
  using Duration = std::chrono::nanoseconds;

  virtual ~IClock() = default;

  // Time elapsed since an arbitrary fixed origin; never goes back.
  virtual Duration Now() const = 0;

  // Blocks on p_cv (p_lock held by the caller, released while waiting) until p_deadline is reached
  // on this clock, the cv is notified, or a spurious wake-up: callers re-check their condition.
  virtual void WaitUntil(std::unique_lock<std::mutex>& p_lock, std::condition_variable& p_cv,
                         Duration p_deadline) const = 0;

  double NowSeconds() const { return std::chrono::duration<double>(Now()).count(); }
};

// std::chrono::steady_clock.
class RealClock final : public IClock {
 public:
  Duration Now() const override {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void WaitUntil(std::unique_lock<std::mutex>& p_lock, std::condition_variable& p_cv,
                 Duration p_deadline) const override {
    p_cv.wait_until(p_lock, std::chrono::steady_clock::time_point(
                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(p_deadline)));
  }

  // One shared instance for code that has no clock injected.
  static RealClock& Instance() {
    static RealClock s_clock;
    return s_clock;
  }
};

// Time moves only when Advance is called. Readable and advanceable from any thread.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(Duration p_start = Duration::zero()) : m_now(p_start.count()) {}

  Duration Now() const override { return Duration(m_now.load(std::memory_order_acquire)); }

  void Advance(Duration p_delta) { m_now.fetch_add(p_delta.count(), std::memory_order_acq_rel); }
  void AdvanceSeconds(double p_seconds) {
    Advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(p_seconds)));
  }
  void Set(Duration p_now) { m_now.store(p_now.count(), std::memory_order_release); }

  // A waiter on a manual clock cannot be woken by Advance (its mutex is not ours), so it wakes in
  // short real-time slices and lets the caller re-check the clock.
  void WaitUntil(std::unique_lock<std::mutex>& p_lock, std::condition_variable& p_cv,
                 Duration p_deadline) const override {
    if (Now() >= p_deadline) return;
    p_cv.wait_for(p_lock, std::chrono::milliseconds(1));
  }

 private:
  std::atomic<Duration::rep> m_now;
};

}  // namespace Zelmor::Engine
