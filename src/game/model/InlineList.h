#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Tarvo {
// A list that keeps its first N entries inside the object and only goes to the heap past them.
// The cost rule runs inside every move evaluation of the computer brains, so the short lists
// it builds must not allocate. T must be trivially copyable (element pointers, small records).
template <typename T, std::size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T>, "InlineList holds trivially copyable values only");
  static_assert(N > 0, "InlineList needs some inline room");
  static_assert(std::is_trivially_destructible_v<T>, "InlineList holds trivially destructible values only");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  InlineList() = default;
  InlineList(std::initializer_list<T> p_values) {
    for (const T& v : p_values) {
      push_back(v);
    }
  }
  InlineList(const InlineList& p_other) { Assign(p_other); }
  InlineList(InlineList&& p_other) noexcept { Take(std::move(p_other)); }
  InlineList& operator=(const InlineList& p_other) {
    if (this != &p_other) {
      m_size = 0;
      Assign(p_other);
    }
    return *this;
  }
  InlineList& operator=(InlineList&& p_other) noexcept {
    if (this != &p_other) {
      m_heap.reset();
      m_capacity = N;
      m_size = 0;
      Take(std::move(p_other));
    }
    return *this;
  }
  ~InlineList() = default;

  void push_back(const T& p_value) {
    // Copied first: the value may live in this very list, which growing moves.
    const T value = p_value;
    if (m_size == m_capacity) {
      Grow(m_capacity * 2);
    }
    Data()[m_size++] = value;
  }

  void clear() { m_size = 0; }
  [[nodiscard]] std::size_t size() const { return m_size; }
  [[nodiscard]] bool empty() const { return m_size == 0; }
  [[nodiscard]] bool IsInline() const { return !m_heap; }

  T& operator[](std::size_t p_index) { return Data()[p_index]; }
  const T& operator[](std::size_t p_index) const { return Data()[p_index]; }
  T& back() { return Data()[m_size - 1]; }
  const T& back() const { return Data()[m_size - 1]; }

  iterator begin() { return Data(); }
  iterator end() { return Data() + m_size; }
  const_iterator begin() const { return Data(); }
  const_iterator end() const { return Data() + m_size; }

  friend bool operator==(const InlineList& p_a, const InlineList& p_b) {
    return p_a.m_size == p_b.m_size && std::equal(p_a.begin(), p_a.end(), p_b.begin());
  }

 private:
  T* Inline() { return std::launder(reinterpret_cast<T*>(m_inline)); }
  const T* Inline() const { return std::launder(reinterpret_cast<const T*>(m_inline)); }
  T* Data() { return m_heap ? m_heap.get() : Inline(); }
  const T* Data() const { return m_heap ? m_heap.get() : Inline(); }

  void Grow(std::size_t p_capacity) {
    std::unique_ptr<T[]> bigger(new T[p_capacity]);
    std::copy(begin(), end(), bigger.get());
    m_heap = std::move(bigger);
    m_capacity = p_capacity;
  }

  void Assign(const InlineList& p_other) {
    if (p_other.m_size > m_capacity) {
      Grow(p_other.m_size);
    }
    std::copy(p_other.begin(), p_other.end(), Data());
    m_size = p_other.m_size;
  }

  void Take(InlineList&& p_other) {
    if (p_other.m_heap) {
      m_heap = std::move(p_other.m_heap);
      m_capacity = p_other.m_capacity;
      m_size = p_other.m_size;
    } else {
      std::copy(p_other.begin(), p_other.end(), Inline());
      m_size = p_other.m_size;
    }
    p_other.m_capacity = N;
    p_other.m_size = 0;
  }

  // Left uninitialised: only the first m_size entries are ever read. T is often a pointer: the room is
  // for N of them, which is what the check takes for a mistake.
  alignas(T) std::byte m_inline[N * sizeof(T)];  // NOLINT(bugprone-sizeof-expression)
  std::unique_ptr<T[]> m_heap;
  std::size_t m_capacity = N;
  std::size_t m_size = 0;
};
}  // namespace Tarvo
