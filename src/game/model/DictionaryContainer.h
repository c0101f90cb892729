/*
 * Counts how many times each element was added, under the same add and remove protocol as the
 * ordered container. Add and Remove first ask the rules in m_conditions, then the External hook,
 * unless forced; they change the count and call the matching hook last, so a hook sees the new
 * state. Rules have their own family here, so a rule made for the ordered container is refused.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "game/model/Container.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

template <class T>
class DictionaryContainer;

// A rule of a counted container of T.
template <class T>
class ContainerDicoCondition : public ContainerConditionBase {
 public:
  enum class Operation { Add = 0, Delete = 1 };

  // Tags the rule with its family so that AsFamily can recognise it by comparing addresses.
  ContainerDicoCondition() : ContainerConditionBase(FamilyTag<ContainerDicoCondition>()) {}

  virtual bool Accept(Operation p_operation, const DictionaryContainer<T>& p_container, const T* p_element) const {
    (void)p_operation;
    (void)p_container;
    (void)p_element;
    return true;
  }
};

// Counted element container: element -> count, every count at least 1, in first-insertion order.
template <class T>
class DictionaryContainer : public Zelmor::Engine::DataAsset, public IContainer<T> {
 public:
  using Condition = ContainerDicoCondition<T>;
  using Operation = typename ContainerDicoCondition<T>::Operation;
  using Map = tsl::ordered_map<T*, int32_t>;

  Map m_objects;
  std::vector<ContainerConditionBase*> m_conditions;

  // The counts are run-time state only.
  static void Describe(Zelmor::Engine::FieldList<DictionaryContainer>& p_fields) {
    p_fields.template Base<Zelmor::Engine::DataAsset>();
    p_fields.Field("m_conditions", &DictionaryContainer::m_conditions);
  }

  ~DictionaryContainer() override = default;

  const Map& Objects() const { return m_objects; }
  // The number of distinct elements.
  int Count() const { return static_cast<int>(m_objects.size()); }
  // The map is keyed by non-const pointers, so the cast only serves the lookup; the element is not
  // modified.
  bool Contains(const T* p_element) const { return m_objects.find(const_cast<T*>(p_element)) != m_objects.end(); }
  // The count of an element, 0 when absent.
  int32_t GetCount(const T* p_element) const {
    auto it = m_objects.find(const_cast<T*>(p_element));
    return it == m_objects.end() ? 0 : it->second;
  }

  void Add(T* p_element, bool p_force) final {
    if (p_element == nullptr || (!p_force && !AcceptAdd(p_element))) {
      return;
    }
    auto it = m_objects.find(p_element);
    if (it != m_objects.end()) {
      // Map iterators expose the mapped value as const through the arrow, so changing it needs
      // value(). Adding one element twice gives GetCount 2 while Count stays 1.
      it.value() += 1;
    } else {
      m_objects.insert({p_element, 1});
    }
    OnNewObject(p_element);
  }

  void Remove(T* p_element, bool p_force) final {
    if (p_element == nullptr) {
      return;
    }
    auto it = m_objects.find(p_element);
    if (it == m_objects.end() || (!p_force && !AcceptRemove(p_element))) {
      return;
    }
    if (it->second > 1) {
      it.value() -= 1;
    } else {
      // The last copy takes its entry away, which keeps every count at least 1. An element added
      // again later goes to the end of the order.
      m_objects.erase(it);
    }
    // Runs for each copy removed, not just the last; an override that cares must check GetCount.
    OnObjectRemoved(p_element);
  }

  bool AcceptAdd(T* p_element) final {
    return CheckConditions(Operation::Add, p_element) && ExternalAcceptAdd(p_element);
  }

  // No presence test here: Remove makes it.
  bool AcceptRemove(T* p_element) final {
    return CheckConditions(Operation::Delete, p_element) && ExternalAcceptRemove(p_element);
  }

  // Skips the rules and the per-element removal hook; OnClearObjects runs once, with the map
  // already empty.
  void Clear() final {
    m_objects.clear();
    OnClearObjects();
  }

  virtual std::string GetTag() const { return "DictionaryContainer"; }

 protected:
  virtual bool ExternalAcceptAdd(T* p_element) {
    (void)p_element;
    return true;
  }
  virtual bool ExternalAcceptRemove(T* p_element) {
    (void)p_element;
    return true;
  }
  virtual void OnNewObject(T* p_element) { (void)p_element; }
  virtual void OnObjectRemoved(T* p_element) { (void)p_element; }
  virtual void OnClearObjects() {}

 private:
  bool CheckConditions(Operation p_operation, const T* p_element) const {
    for (const ContainerConditionBase* base : m_conditions) {
      auto* condition = ContainerConditionBase::AsFamily<Condition>(base);
      // A null entry or a rule of another family refuses every unforced change, while an empty
      // rule list accepts.
      if (condition == nullptr || !condition->Accept(p_operation, *this, p_element)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace Tarvo
