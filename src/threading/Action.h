#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "common/events/Delegate.h"

namespace Zelmor::Threading {

// Work handed to the dispatcher: a callable without arguments.
//
// Made from a method and its object (or a free function), it compares by identity like any
// delegate: an Action made anew from the same method and object is equal to the first, which is
// how runners are found and stopped. Made from a closure, it is equal only to its own copies.
// An Action whose target object was destroyed does nothing when called.
class Action {
 public:
  using DelegateType = Delegate<void()>;

  Action() = default;
  Action(DelegateType p_delegate) : m_delegate(std::move(p_delegate)) {}  // NOLINT: implicit on purpose
  template <class T, class C>
  Action(T* p_target, void (C::*p_method)()) : m_delegate(p_target, p_method) {}
  Action(void (*p_function)()) : m_delegate(p_function) {}  // NOLINT: implicit on purpose

  // Any other callable: a closure with an identity of its own.
  template <class F>
    requires(std::invocable<F&> && !std::is_same_v<std::remove_cvref_t<F>, Action> &&
             !std::is_same_v<std::remove_cvref_t<F>, DelegateType> &&
             !std::is_same_v<std::decay_t<F>, void (*)()>)
  Action(F&& p_callable)  // NOLINT: implicit on purpose
      : m_closure(std::make_shared<const std::function<void()>>(std::forward<F>(p_callable))) {}

  bool IsEmpty() const { return m_delegate.IsEmpty() && (!m_closure || !*m_closure); }
  explicit operator bool() const { return !IsEmpty(); }

  void operator()() const {
    if (m_closure) {
      if (*m_closure) (*m_closure)();
    } else {
      m_delegate();
    }
  }

  friend bool operator==(const Action& p_a, const Action& p_b) {
    return p_a.m_closure == p_b.m_closure && p_a.m_delegate == p_b.m_delegate;
  }

 private:
  DelegateType m_delegate;
  std::shared_ptr<const std::function<void()>> m_closure;
};

}  // namespace Zelmor::Threading
