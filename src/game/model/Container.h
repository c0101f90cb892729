#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace Tarvo {

template <class T>
class IContainer {
 public:
  virtual ~IContainer() = default;
  virtual void Add(T* p_element, bool p_force) = 0;
  virtual void Remove(T* p_element, bool p_force) = 0;
  virtual bool AcceptAdd(T* p_element) = 0;
  virtual bool AcceptRemove(T* p_element) = 0;
  virtual void Clear() = 0;
};

// Base of every container rule.
class ContainerConditionBase : public Zelmor::Engine::DataAsset {
 public:
  ~ContainerConditionBase() override = default;

  // The family of rules the rule belongs to (those of one container class), as the address of a tag of
  // that family: containers check their rules on every add and remove, without a dynamic_cast.
  const void* Family() const { return m_family; }

  // The rule as one of the family F, else null.
  template <class F>
  static const F* AsFamily(const ContainerConditionBase* p_rule) {
    if (p_rule == nullptr) return nullptr;
    if (p_rule->m_family == FamilyTag<F>()) return static_cast<const F*>(p_rule);
    return dynamic_cast<const F*>(p_rule);
  }

 protected:
  ContainerConditionBase() = default;
  explicit ContainerConditionBase(const void* p_family) : m_family(p_family) {}

  // The tag of the family F; one address per family (another copy of it only costs the fast path).
  template <class F>
  static const void* FamilyTag() {
    static const char s_tag = 0;
    return &s_tag;
  }

 private:
  const void* m_family = nullptr;
};

template <class T>
class Container;

// A rule of an ordered container of T.
template <class T>
class ContainerCondition : public ContainerConditionBase {
 public:
  enum class Operation { Add = 0, Delete = 1 };

  ContainerCondition() : ContainerConditionBase(FamilyTag<ContainerCondition>()) {}

  virtual bool Accept(Operation p_operation, const Container<T>& p_container, const T* p_element) const {
    (void)p_operation;
    (void)p_container;
    (void)p_element;
    return true;
  }
};

// Ordered element container with acceptance rules and overridable add, remove and clear hooks.
template <class T>
class Container : public Zelmor::Engine::DataAsset, public IContainer<T> {
 public:
  using Condition = ContainerCondition<T>;
  using Operation = typename ContainerCondition<T>::Operation;

  std::vector<T*> m_objects;
  std::vector<ContainerConditionBase*> m_conditions;
  // When set the list is emptied, without hooks or events, when the asset is loaded and destroyed.
  bool m_autoClear = true;

  static void Describe(Zelmor::Engine::FieldList<Container>& p_fields) {
    p_fields.template Base<Zelmor::Engine::DataAsset>();
    p_fields.Field("m_objects", &Container::m_objects);
    p_fields.Field("m_conditions", &Container::m_conditions);
    p_fields.Field("m_autoClear", &Container::m_autoClear);
  }

  ~Container() override = default;

  const std::vector<T*>& Objects() const { return m_objects; }
  int Count() const { return static_cast<int>(m_objects.size()); }
  // Room for p_count elements, made before the match needs it.
  void Reserve(std::size_t p_count) { m_objects.reserve(p_count); }
  bool Contains(const T* p_element) const {
    return std::find(m_objects.begin(), m_objects.end(), p_element) != m_objects.end();
  }

  void Add(T* p_element, bool p_force) final {
    if (p_element == nullptr || (!p_force && !AcceptAdd(p_element))) {
      return;
    }
    m_objects.push_back(p_element);
    OnNewObject(p_element);
  }

  void Remove(T* p_element, bool p_force) final {
    if (p_element == nullptr || (!p_force && !AcceptRemove(p_element))) {
      return;
    }
    auto it = std::find(m_objects.begin(), m_objects.end(), p_element);
    if (it == m_objects.end()) {
      return;
    }
    m_objects.erase(it);
    OnObjectRemoved(p_element);
  }

  bool AcceptAdd(T* p_element) final {
    return CheckConditions(Operation::Add, p_element) && ExternalAcceptAdd(p_element);
  }

  bool AcceptRemove(T* p_element) final {
    return Contains(p_element) && CheckConditions(Operation::Delete, p_element) && ExternalAcceptRemove(p_element);
  }

  void Clear() final {
    m_objects.clear();
    OnObjectsClear();
  }

  virtual std::string GetTag() const { return "Container<T>"; }

  // Moves up to p_count elements from the front of the origin to the end of the destination.
  // Nothing moves when the origin holds fewer than p_count elements. A refused element stays first and
  // spends the remaining repetitions, so the result is the number actually moved.
  static int MoveElements(Container<T>& p_origin, Container<T>& p_destination, int p_count) {
    if (p_origin.Count() < p_count) {
      return 0;
    }
    int moved = 0;
    for (int i = 0; i < p_count; ++i) {
      if (p_origin.m_objects.empty()) {
        break;
      }
      T* element = p_origin.m_objects.front();
      if (p_destination.AcceptAdd(element) && p_origin.AcceptRemove(element)) {
        p_origin.Remove(element, false);
        p_destination.Add(element, false);
        ++moved;
      }
    }
    return moved;
  }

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
  virtual void OnObjectsClear() {}

  void OnEnable() override {
    Zelmor::Engine::DataAsset::OnEnable();
    if (m_autoClear) {
      m_objects.clear();
    }
  }

  void OnDestroy() override {
    if (m_autoClear) {
      m_objects.clear();
    }
    Zelmor::Engine::DataAsset::OnDestroy();
  }

 private:
  // Every rule must be an ordered-container rule of T; an empty entry or a rule of another kind refuses.
  bool CheckConditions(Operation p_operation, const T* p_element) const {
    for (const ContainerConditionBase* base : m_conditions) {
      auto* condition = ContainerConditionBase::AsFamily<Condition>(base);
      if (condition == nullptr || !condition->Accept(p_operation, *this, p_element)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace Tarvo
