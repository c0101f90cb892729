#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelmor::IO {

// A text-to-text map enumerated in the order its keys were first inserted: records whose key order
// is part of their wire form keep it. Lookups are linear; these maps hold a few dozen entries.
class OrderedStringMap {
 public:
  using value_type = std::pair<std::string, std::string>;
  using const_iterator = std::vector<value_type>::const_iterator;

  OrderedStringMap() = default;
  OrderedStringMap(std::initializer_list<value_type> p_entries) {
    for (const auto& [key, value] : p_entries) insert_or_assign(key, value);
  }
  // From any range of key/value pairs, in its order.
  template <class It>
  OrderedStringMap(It p_first, It p_last) {
    for (; p_first != p_last; ++p_first) insert_or_assign(p_first->first, p_first->second);
  }

  // A new key goes last; a known one keeps its place and takes the new value.
  void insert_or_assign(std::string p_key, std::string p_value);
  // False, and nothing changed, when the key is already there.
  bool insert(std::string p_key, std::string p_value);

  // The value of the key, or nullptr.
  const std::string* find(std::string_view p_key) const;
  bool contains(std::string_view p_key) const { return find(p_key) != nullptr; }
  // std::out_of_range when the key is missing.
  const std::string& at(std::string_view p_key) const;

  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

  // Equal entries in the same order.
  friend bool operator==(const OrderedStringMap& p_a, const OrderedStringMap& p_b) = default;

 private:
  std::vector<value_type> m_entries;
};

}  // namespace Zelmor::IO
