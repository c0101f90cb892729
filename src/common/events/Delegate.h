#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Zelmor {

template <class Sig>
class Delegate;

// A callable made of a handler and its target, comparable by identity: two delegates are equal when
// they name the same handler of the same target, so a delegate made anew from the same method and object
// finds and removes the original. When the target is an engine object, the delegate follows its life: once
// the object is destroyed, invoking the delegate does nothing.
template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;

  // A member function of an object. p_target may be of a class derived from the method's class.
  template <class T, class C>
  Delegate(T* p_target, R (C::*p_method)(A...)) {
    static_assert(std::is_convertible_v<T*, C*>, "the target must be of the method's class");
    Bind<C>(static_cast<C*>(p_target), p_target, p_method);
  }
  template <class T, class C>
  Delegate(const T* p_target, R (C::*p_method)(A...) const) {
    static_assert(std::is_convertible_v<const T*, const C*>, "the target must be of the method's class");
    Bind<const C>(static_cast<const C*>(p_target), p_target, p_method);
  }
  // A free or static function.
  Delegate(R (*p_function)(A...)) {  // NOLINT: implicit, like a function pointer
    if (p_function == nullptr) return;
    static_assert(sizeof(p_function) <= sizeof(m_method));
    std::memcpy(m_method, &p_function, sizeof(p_function));
    m_invoker = &CallFunction;
  }

  bool IsEmpty() const { return m_invoker == nullptr; }
  explicit operator bool() const { return !IsEmpty(); }

  // The target object (nullptr for a free function).
  const void* Target() const { return m_target; }
  // False once an engine-object target has been destroyed; true for any other non-empty delegate.
  bool IsAlive() const {
    return m_invoker != nullptr && (!m_token || m_token->alive.load(std::memory_order_acquire));
  }

  // Calls the handler; does nothing (and gives R's default) when empty or when the target was destroyed.
  R operator()(A... p_args) const {
    if (!IsAlive()) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return m_invoker(m_target, m_method, std::forward<A>(p_args)...);
  }

  friend bool operator==(const Delegate& p_a, const Delegate& p_b) {
    return p_a.m_invoker == p_b.m_invoker && p_a.m_target == p_b.m_target && p_a.m_token == p_b.m_token &&
           std::memcmp(p_a.m_method, p_b.m_method, sizeof(m_method)) == 0;
  }
  friend bool operator!=(const Delegate& p_a, const Delegate& p_b) { return !(p_a == p_b); }

 private:
  using Invoker = R (*)(void*, const unsigned char*, A...);

  template <class C, class T, class M>
  void Bind(C* p_target, T* p_original, M p_method) {
    if (p_target == nullptr || p_method == nullptr) return;
    static_assert(sizeof(M) <= sizeof(m_method), "member function pointer too large");
    m_target = const_cast<void*>(static_cast<const void*>(p_target));
    std::memcpy(m_method, &p_method, sizeof(M));
    m_invoker = &CallMember<C, M>;
    if constexpr (std::is_base_of_v<Engine::Object, std::remove_const_t<T>>)
      m_token = static_cast<const Engine::Object*>(p_original)->Token();
  }

  template <class C, class M>
  static R CallMember(void* p_target, const unsigned char* p_method, A... p_args) {
    M method;
    std::memcpy(&method, p_method, sizeof(M));
    return (static_cast<C*>(p_target)->*method)(std::forward<A>(p_args)...);
  }

  static R CallFunction(void*, const unsigned char* p_method, A... p_args) {
    R (*function)(A...);
    std::memcpy(&function, p_method, sizeof(function));
    return function(std::forward<A>(p_args)...);
  }

  void* m_target = nullptr;
  alignas(void*) unsigned char m_method[2 * sizeof(void*)] = {};
  Invoker m_invoker = nullptr;
  std::shared_ptr<Engine::LifeToken> m_token;
};

// An ordered list of delegates; a delegate may appear more than once. Invoking walks the list as it was
// when the call started: changes made by a handler count from the next call on. The list is shared and
// replaced on change, so an invocation allocates nothing.
template <class Sig>
class MulticastDelegate;

template <class R, class... A>
class MulticastDelegate<R(A...)> {
 public:
  using DelegateType = Delegate<R(A...)>;

  // Appends the delegate; an empty one changes nothing.
  void Add(const DelegateType& p_delegate) {
    if (p_delegate.IsEmpty()) return;
    auto next = std::make_shared<std::vector<DelegateType>>();
    if (m_list) {
      next->reserve(m_list->size() + 1);
      // Entries of destroyed targets can never run again: drop them while copying.
      for (const auto& entry : *m_list)
        if (entry.IsAlive()) next->push_back(entry);
    }
    next->push_back(p_delegate);
    m_list = std::move(next);
  }

  // Removes the most recently added entry equal to the delegate; false when there is none.
  bool Remove(const DelegateType& p_delegate) {
    if (p_delegate.IsEmpty() || !m_list) return false;
    for (std::size_t i = m_list->size(); i-- > 0;) {
      if ((*m_list)[i] == p_delegate) {
        auto next = std::make_shared<std::vector<DelegateType>>(*m_list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        m_list = next->empty() ? nullptr : std::move(next);
        return true;
      }
    }
    return false;
  }

  MulticastDelegate& operator+=(const DelegateType& p_delegate) {
    Add(p_delegate);
    return *this;
  }
  MulticastDelegate& operator-=(const DelegateType& p_delegate) {
    Remove(p_delegate);
    return *this;
  }

  // Calls every entry in order; entries whose target was destroyed are skipped. An exception from a handler
  // ends the call and reaches the caller.
  void operator()(A... p_args) const {
    const std::shared_ptr<const std::vector<DelegateType>> snapshot = m_list;
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry(p_args...);
  }
  void Invoke(A... p_args) const { (*this)(p_args...); }

  bool IsEmpty() const { return !m_list; }
  std::size_t Count() const { return m_list ? m_list->size() : 0; }
  // Number of entries equal to the delegate.
  std::size_t CountOf(const DelegateType& p_delegate) const {
    std::size_t count = 0;
    if (m_list)
      for (const auto& entry : *m_list) count += entry == p_delegate ? 1 : 0;
    return count;
  }
  bool Contains(const DelegateType& p_delegate) const { return CountOf(p_delegate) > 0; }
  void Clear() { m_list.reset(); }

 private:
  std::shared_ptr<const std::vector<DelegateType>> m_list;
};

}  // namespace Zelmor
