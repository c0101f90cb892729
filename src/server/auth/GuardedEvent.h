#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/events/Delegate.h"

namespace Zelmor::Server {

template <class Sig>
class GuardedEvent;

// A role event whose listeners cannot break the operation that raises it: each listener runs in
// turn, and an exception from one is handed to the raiser's error function (which logs it) before
// the next listener runs. Raised on the main thread; listeners added or removed during a raise count
// from the next one.
template <class... A>
class GuardedEvent<void(A...)> {
 public:
  using DelegateType = Delegate<void(A...)>;
  using ErrorFunction = std::function<void(const std::string&)>;

  // An empty delegate changes nothing.
  void Add(const DelegateType& p_listener) {
    if (p_listener.IsEmpty()) return;
    auto next = std::make_shared<std::vector<DelegateType>>(*m_listeners);
    next->push_back(p_listener);
    m_listeners = std::move(next);
  }
  // The most recently added equal listener.
  bool Remove(const DelegateType& p_listener) {
    for (std::size_t i = m_listeners->size(); i-- > 0;) {
      if ((*m_listeners)[i] != p_listener) continue;
      auto next = std::make_shared<std::vector<DelegateType>>(*m_listeners);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      m_listeners = std::move(next);
      return true;
    }
    return false;
  }
  GuardedEvent& operator+=(const DelegateType& p_listener) {
    Add(p_listener);
    return *this;
  }
  GuardedEvent& operator-=(const DelegateType& p_listener) {
    Remove(p_listener);
    return *this;
  }
  std::size_t Count() const { return m_listeners->size(); }

  void Invoke(const ErrorFunction& p_onError, A... p_args) const {
    const std::shared_ptr<const std::vector<DelegateType>> snapshot = m_listeners;
    for (const DelegateType& listener : *snapshot) {
      try {
        listener(p_args...);
      } catch (const std::exception& e) {
        if (p_onError) p_onError(e.what());
      } catch (...) {
        if (p_onError) p_onError("unknown exception");
      }
    }
  }

 private:
  std::shared_ptr<const std::vector<DelegateType>> m_listeners = std::make_shared<const std::vector<DelegateType>>();
};

}  // namespace Zelmor::Server
