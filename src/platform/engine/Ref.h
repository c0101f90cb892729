#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace Zelmor::Engine {

// Weak handle to an engine object. Once the object is destroyed the handle reads as absent
// (Get() gives nullptr, the bool test is false), even while its memory still exists.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
  Ref(T* p_object) {      // NOLINT: implicit, like a pointer
    if (p_object != nullptr) {
      m_ptr = p_object;
      m_token = static_cast<const Object*>(p_object)->Token();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& p_other) : m_ptr(p_other.m_ptr), m_token(p_other.m_token) {}  // NOLINT

  T* Get() const { return (m_token && m_token->alive.load(std::memory_order_acquire)) ? m_ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // True when the handle was set to an object, alive or not.
  bool WasSet() const { return m_token != nullptr; }
  void Reset() {
    m_ptr = nullptr;
    m_token.reset();
  }

  // Identity comparison: the same object (or both empty). A destroyed target equals nullptr.
  template <class U>
  bool operator==(const Ref<U>& p_other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(p_other.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p_other) const { return Get() == p_other; }

  // Cast to a derived type; empty when the object is of another type or absent.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  template <class U>
  friend class Ref;
  T* m_ptr = nullptr;
  std::shared_ptr<LifeToken> m_token;
};

}  // namespace Zelmor::Engine
