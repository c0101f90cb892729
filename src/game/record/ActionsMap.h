#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarvo {

// Recorded moves of a match: action order -> 32-bit action code, in ascending order. The history, the
// in-memory snapshot and the snapshot record share one map object, so it is held by shared pointer.
//
// The entries sit in one sorted array: moves are recorded in ascending order, so recording appends, and a
// match's moves fit the room reserved once (k_reserved), where a tree map made one node per move.
class ActionsMap {
 public:
  using key_type = std::int32_t;
  using mapped_type = std::int32_t;
  using value_type = std::pair<std::int32_t, std::int32_t>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;
  using size_type = std::size_t;

  // Room for the moves a snapshot file may hold.
  static constexpr std::size_t k_reserved = 256;

  ActionsMap() { m_entries.reserve(k_reserved); }
  ActionsMap(std::initializer_list<value_type> p_entries) : ActionsMap() {
    for (const value_type& entry : p_entries) emplace(entry.first, entry.second);
  }

  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }
  size_type size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  void clear() { m_entries.clear(); }

  iterator lower_bound(key_type p_order) { return std::lower_bound(begin(), end(), p_order, KeyBefore); }
  const_iterator lower_bound(key_type p_order) const { return std::lower_bound(begin(), end(), p_order, KeyBefore); }
  iterator find(key_type p_order) {
    const iterator it = lower_bound(p_order);
    return it != end() && it->first == p_order ? it : end();
  }
  const_iterator find(key_type p_order) const {
    const const_iterator it = lower_bound(p_order);
    return it != end() && it->first == p_order ? it : end();
  }
  size_type count(key_type p_order) const { return find(p_order) != end() ? 1 : 0; }
  const mapped_type& at(key_type p_order) const {
    const const_iterator it = find(p_order);
    if (it == end()) throw std::out_of_range("no recorded move of that order");
    return it->second;
  }

  // Adds the entry unless the order is there already (then nothing changes), as a map's emplace.
  std::pair<iterator, bool> emplace(key_type p_order, mapped_type p_code) {
    if (m_entries.empty() || m_entries.back().first < p_order) {
      m_entries.emplace_back(p_order, p_code);
      return {end() - 1, true};
    }
    const iterator it = lower_bound(p_order);
    if (it != end() && it->first == p_order) return {it, false};
    return {m_entries.insert(it, value_type(p_order, p_code)), true};
  }
  mapped_type& operator[](key_type p_order) { return emplace(p_order, 0).first->second; }
  iterator erase(const_iterator p_first, const_iterator p_last) { return m_entries.erase(p_first, p_last); }

  friend bool operator==(const ActionsMap& p_a, const ActionsMap& p_b) { return p_a.m_entries == p_b.m_entries; }

 private:
  static bool KeyBefore(const value_type& p_entry, key_type p_order) { return p_entry.first < p_order; }

  std::vector<value_type> m_entries;
};

using ActionsMapPtr = std::shared_ptr<ActionsMap>;

}  // namespace Tarvo
