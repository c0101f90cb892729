#pragma once

#include <atomic>
#include <cstdint>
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
  bool IsAlive() const { return m_invoker != nullptr && (!m_token || m_token->alive.load(std::memory_order_acquire)); }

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
// when the call started: changes made by a handler count from the next call on. Copies share the list
// until one of them changes it. A list with one owner changes in place: an entry removed while a call
// walks the list stays in place, marked with the change it was removed at, until no call walks it, so
// neither an invocation nor a change in the steady state allocates.
template <class Sig>
class MulticastDelegate;

template <class R, class... A>
class MulticastDelegate<R(A...)> {
 public:
  using DelegateType = Delegate<R(A...)>;

  MulticastDelegate() = default;
  MulticastDelegate(const MulticastDelegate& p_other) : m_list(p_other.m_list) { Own(); }
  MulticastDelegate& operator=(const MulticastDelegate& p_other) {
    if (this == &p_other || m_list == p_other.m_list) return *this;
    Disown();
    m_list = p_other.m_list;
    Own();
    return *this;
  }
  ~MulticastDelegate() { Disown(); }

  // Appends the delegate; an empty one changes nothing.
  void Add(const DelegateType& p_delegate) {
    if (p_delegate.IsEmpty()) return;
    List& list = Writable();
    // Entries of destroyed targets can never run again: drop them.
    for (Entry& entry : list.entries)
      if (entry.removedAt == k_present && !entry.delegate.IsAlive()) {
        entry.removedAt = list.changes + 1;
        ++list.removed;
      }
    ++list.changes;
    Compact(list);
    list.entries.push_back(Entry{p_delegate, k_present});
  }

  // Removes the most recently added entry equal to the delegate; false when there is none.
  bool Remove(const DelegateType& p_delegate) {
    if (p_delegate.IsEmpty() || !m_list) return false;
    std::size_t index = LastIndexOf(*m_list, p_delegate);
    if (index == k_none) return false;
    const List* shared = m_list.get();
    List& list = Writable();
    // A list of its own is changed in place; a copy holds the present entries only, so look again.
    if (&list != shared) index = LastIndexOf(list, p_delegate);
    // The last entry, nothing else to drop and no call walking: what a sweep would come to.
    if (index + 1 == list.entries.size() && list.removed == 0 && list.walks.load(std::memory_order_acquire) == 0) {
      ++list.changes;
      list.entries.pop_back();
      return true;
    }
    list.entries[index].removedAt = ++list.changes;
    ++list.removed;
    Compact(list);
    return true;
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
    const std::shared_ptr<List> list = m_list;
    if (!list) return;
    const Walk walk(*list);
    const std::size_t count = list->entries.size();
    const std::uint64_t start = list->changes;
    for (std::size_t i = 0; i < count; ++i) {
      if (list->entries[i].removedAt <= start) continue;
      // Called in place: a handler may add entries, which can move the others, but the call reads what it
      // needs of the delegate before the handler runs, and no entry is dropped while a call walks the list.
      list->entries[i].delegate(p_args...);
    }
  }
  void Invoke(A... p_args) const { (*this)(p_args...); }

  bool IsEmpty() const { return Count() == 0; }
  std::size_t Count() const {
    if (!m_list) return 0;
    std::size_t count = 0;
    for (const Entry& entry : m_list->entries) count += entry.removedAt == k_present ? 1 : 0;
    return count;
  }
  // Number of entries equal to the delegate.
  std::size_t CountOf(const DelegateType& p_delegate) const {
    std::size_t count = 0;
    if (m_list)
      for (const Entry& entry : m_list->entries)
        count += entry.removedAt == k_present && entry.delegate == p_delegate ? 1 : 0;
    return count;
  }
  bool Contains(const DelegateType& p_delegate) const { return CountOf(p_delegate) > 0; }
  void Clear() {
    if (Count() == 0) return;
    List& list = Writable();
    ++list.changes;
    for (Entry& entry : list.entries)
      if (entry.removedAt == k_present) {
        entry.removedAt = list.changes;
        ++list.removed;
      }
    Compact(list);
  }

 private:
  static constexpr std::uint64_t k_present = ~std::uint64_t{0};
  static constexpr std::size_t k_none = ~std::size_t{0};

  struct Entry {
    DelegateType delegate;
    // The change that removed the entry; k_present while it is in the list.
    std::uint64_t removedAt;
  };
  struct List {
    std::vector<Entry> entries;
    std::uint64_t changes = 0;
    // Entries marked removed and not yet dropped.
    std::size_t removed = 0;
    // Calls walking the list now; raises of shared copies may walk it from several threads at once.
    std::atomic<int> walks{0};
    // The MulticastDelegates sharing the list.
    std::atomic<int> owners{1};
  };
  // Counts a call walking the list, also when a handler throws.
  struct Walk {
    explicit Walk(List& p_list) : list(p_list) { list.walks.fetch_add(1, std::memory_order_acq_rel); }
    ~Walk() { list.walks.fetch_sub(1, std::memory_order_acq_rel); }
    List& list;
  };

  static std::size_t LastIndexOf(const List& p_list, const DelegateType& p_delegate) {
    for (std::size_t i = p_list.entries.size(); i-- > 0;)
      if (p_list.entries[i].removedAt == k_present && p_list.entries[i].delegate == p_delegate) return i;
    return k_none;
  }

  void Own() {
    if (m_list) m_list->owners.fetch_add(1, std::memory_order_relaxed);
  }
  void Disown() {
    if (m_list) m_list->owners.fetch_sub(1, std::memory_order_acq_rel);
  }

  // The list to change: this one's own, else a copy of the present entries.
  List& Writable() {
    if (m_list && m_list->owners.load(std::memory_order_acquire) == 1) return *m_list;
    return Unshare();
  }
  [[gnu::noinline]] List& Unshare() {
    auto next = std::make_shared<List>();
    if (m_list) {
      next->entries.reserve(m_list->entries.size() + 1);
      for (const Entry& entry : m_list->entries)
        if (entry.removedAt == k_present) next->entries.push_back(entry);
    }
    Disown();
    m_list = std::move(next);
    return *m_list;
  }

  // Drops the removed entries once no call walks the list.
  static void Compact(List& p_list) {
    if (p_list.removed == 0 || p_list.walks.load(std::memory_order_acquire) > 0) return;
    Sweep(p_list);
  }
  [[gnu::noinline]] static void Sweep(List& p_list) {
    std::erase_if(p_list.entries, [](const Entry& p_entry) { return p_entry.removedAt != k_present; });
    p_list.removed = 0;
  }

  std::shared_ptr<List> m_list;
};

}  // namespace Zelmor
