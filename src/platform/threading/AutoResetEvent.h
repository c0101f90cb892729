#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Zelmor::Threading {

// A signal that releases one waiter and then resets itself. Setting it while signalled changes
// nothing, so several sets before a wait count once.
class AutoResetEvent {
 public:
  explicit AutoResetEvent(bool p_initialState) : m_signalled(p_initialState) {}
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;

  void Set();
  void Reset();

  // Waits for the signal and consumes it.
  void Wait();
  // Waits at most p_timeout; true when the signal came (and was consumed), false on time-out.
  bool WaitFor(std::chrono::milliseconds p_timeout);

  bool IsSet() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signalled;
};

}  // namespace Zelmor::Threading
