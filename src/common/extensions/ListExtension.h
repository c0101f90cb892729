#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Zelmor {

class ListExtension {
 public:
  // Appends the items in order.
  template <class T>
  static void Add(std::vector<T>& p_list, std::span<const T> p_items) {
    p_list.insert(p_list.end(), p_items.begin(), p_items.end());
  }
  template <class T>
  static void Add(std::vector<T>& p_list, std::initializer_list<T> p_items) {
    p_list.insert(p_list.end(), p_items.begin(), p_items.end());
  }

  // Appends the item p_count times; nothing when p_count <= 0.
  template <class T>
  static void AddMultiple(std::vector<T>& p_list, const T& p_item, int p_count) {
    if (p_count > 0) p_list.insert(p_list.end(), static_cast<std::size_t>(p_count), p_item);
  }

  // Appends the item unless an equal one is in the list; true when appended.
  template <class T>
  static bool AddUnique(std::vector<T>& p_list, const T& p_item) {
    if (std::find(p_list.begin(), p_list.end(), p_item) != p_list.end()) return false;
    p_list.push_back(p_item);
    return true;
  }

  // "[a, b, c]"; "[]" for an empty list. Items are written as fmt writes them.
  template <class T>
  static std::string PrintToString(const std::vector<T>& p_list) {
    return fmt::format("[{}]", fmt::join(p_list, ", "));
  }

  // In place: for i from count - 1 down to 1, j = a random integer from 0 to i, swap items i and j. A list
  // of fewer than two items draws nothing.
  template <class T>
  static void Shuffle(std::vector<T>& p_list) {
    for (std::size_t i = p_list.size(); i-- > 1;) {
      const auto j = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(i) + 1));
      std::swap(p_list[i], p_list[j]);
    }
  }

  // False when either is missing or the counts differ; otherwise whether each item equals the array's item
  // at the same index.
  template <class T>
  static bool StructuralEquals(const std::vector<T>* p_list, const std::vector<T>* p_array) {
    if (p_list == nullptr || p_array == nullptr || p_list->size() != p_array->size()) return false;
    return std::equal(p_list->begin(), p_list->end(), p_array->begin());
  }
  template <class T>
  static bool StructuralEquals(const std::vector<T>& p_list, const std::vector<T>& p_array) {
    return StructuralEquals(&p_list, &p_array);
  }
};

}  // namespace Zelmor
