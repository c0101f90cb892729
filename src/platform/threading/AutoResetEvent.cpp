#include "platform/threading/AutoResetEvent.h"

namespace Zelmor::Threading {

void AutoResetEvent::Set() {
  // Notify under the lock: a waiter that wakes may destroy the event at once.
  std::lock_guard lock(m_mutex);
  m_signalled = true;
  m_cv.notify_one();
}

void AutoResetEvent::Reset() {
  std::lock_guard lock(m_mutex);
  m_signalled = false;
}

void AutoResetEvent::Wait() {
  std::unique_lock lock(m_mutex);
  m_cv.wait(lock, [this] { return m_signalled; });
  m_signalled = false;
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds p_timeout) {
  std::unique_lock lock(m_mutex);
  if (!m_cv.wait_for(lock, p_timeout, [this] { return m_signalled; })) return false;
  m_signalled = false;
  return true;
}

bool AutoResetEvent::IsSet() const {
  std::lock_guard lock(m_mutex);
  return m_signalled;
}

}  // namespace Zelmor::Threading
