#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "common/SmallBlockAllocator.h"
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
           !std::is_same_v<std::remove_cvref_t<F>, DelegateType> && !std::is_same_v<std::decay_t<F>, void (*)()>)
      Action(F&& p_callable)  // NOLINT: implicit on purpose
      : m_closure(MakeClosure(std::forward<F>(p_callable))) {}

  bool IsEmpty() const { return m_delegate.IsEmpty() && (!m_closure || m_closure->Empty()); }
  explicit operator bool() const { return !IsEmpty(); }

  void operator()() const {
    if (m_closure) {
      if (!m_closure->Empty()) m_closure->Call();
    } else {
      m_delegate();
    }
  }

  friend bool operator==(const Action& p_a, const Action& p_b) {
    return p_a.m_closure == p_b.m_closure && p_a.m_delegate == p_b.m_delegate;
  }

 private:
  template <class T>
  struct IsFunction : std::false_type {};
  template <class S>
  struct IsFunction<std::function<S>> : std::true_type {};
  struct Closure {
    virtual ~Closure() = default;
    virtual void Call() const = 0;
    virtual bool Empty() const = 0;
  };
  template <class F>
  struct ClosureOf final : Closure {
    explicit ClosureOf(F p_callable) : callable(std::move(p_callable)) {}
    void Call() const override { callable(); }
    bool Empty() const override {
      if constexpr (std::is_pointer_v<F> || IsFunction<F>::value)
        return callable == nullptr;
      else
        return false;
    }
    // Called as a std::function calls its target: as a non-const lvalue.
    mutable F callable;
  };
  // The closure and its count share one block, which posts in the steady state reuse.
  template <class F>
  static std::shared_ptr<const Closure> MakeClosure(F&& p_callable) {
    using Stored = ClosureOf<std::decay_t<F>>;
    return std::allocate_shared<Stored>(SmallBlockAllocator<Stored>(), std::forward<F>(p_callable));
  }

  DelegateType m_delegate;
  std::shared_ptr<const Closure> m_closure;
};

}  // namespace Zelmor::Threading
