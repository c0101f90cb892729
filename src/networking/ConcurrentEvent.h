#pragma once

#include <mutex>

#include "common/events/Delegate.h"

namespace Zelmor::Networking {

template <class Sig>
class ConcurrentEvent;

// A listener list that any thread may change while another raises it. Raising takes a snapshot of
// the list and calls it with no lock held, so a listener may add or remove listeners (counted from
// the next raise on) or raise other events.
template <class... A>
class ConcurrentEvent<void(A...)> {
 public:
  using DelegateType = Delegate<void(A...)>;

  void Add(const DelegateType& p_listener) {
    std::lock_guard lock(m_mutex);
    m_listeners.Add(p_listener);
  }
  bool Remove(const DelegateType& p_listener) {
    std::lock_guard lock(m_mutex);
    return m_listeners.Remove(p_listener);
  }
  ConcurrentEvent& operator+=(const DelegateType& p_listener) {
    Add(p_listener);
    return *this;
  }
  ConcurrentEvent& operator-=(const DelegateType& p_listener) {
    Remove(p_listener);
    return *this;
  }

  bool HasListeners() const {
    std::lock_guard lock(m_mutex);
    return !m_listeners.IsEmpty();
  }
  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_listeners.Count();
  }

  void Invoke(A... p_args) const {
    MulticastDelegate<void(A...)> snapshot;
    {
      std::lock_guard lock(m_mutex);
      snapshot = m_listeners;
    }
    snapshot(p_args...);
  }
  void operator()(A... p_args) const { Invoke(p_args...); }

 private:
  mutable std::mutex m_mutex;
  MulticastDelegate<void(A...)> m_listeners;
};

}  // namespace Zelmor::Networking
