#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace Tarvo {

template <class T>
class TarvoContainer;

// The class of an element, held by the element: the rules test it on every move, where a dynamic_cast
// (type names compared as text) cost more than the rule itself.
enum class ElementKind : uint8_t {
  Plain,
  CardColor,
  ColorElement,
  RangeElement,
  Resource,
  PrimaryResource,
  ManufacturedResource,
  ChainLink,
  Card,
  ScientificSymbol,
  Obelon,
  Progress,
};

// Base of every game element. Kinds are element assets too and are only ever compared by identity.
class Element : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Element";
  static constexpr bool IsKind(ElementKind) { return true; }

  // Localization term keys of the element's help text.
  std::vector<std::string> m_helpTerms;

  static void Describe(Zelmor::Engine::FieldList<Element>& p_fields);

  ~Element() override = default;

  // Hooks for an element entering or leaving an owned container; no rule calls them.
  virtual void OnEnter(TarvoContainer<Element>* p_container);
  virtual void OnExit(TarvoContainer<Element>* p_container);

  // The asset's name (the element's log tag).
  std::string Tag() const;
  std::string ToString() const;

  // Each help term translated in the current language, one per line, each ended by a line break.
  std::string Help() const;

  ElementKind Kind() const { return m_kind; }

  Element() = default;

 protected:
  explicit Element(ElementKind p_kind) : m_kind(p_kind) {}

 private:
  ElementKind m_kind = ElementKind::Plain;
};

// The element as a T when it is of T's class or of a class below it, else null: a dynamic_cast that
// reads the element's kind. T is Element or one of the classes that name their kinds (IsKind).
template <class T>
T* ElementAs(Element* p_element) {
  return p_element != nullptr && T::IsKind(p_element->Kind()) ? static_cast<T*>(p_element) : nullptr;
}
template <class T>
const T* ElementAs(const Element* p_element) {
  return p_element != nullptr && T::IsKind(p_element->Kind()) ? static_cast<const T*>(p_element) : nullptr;
}

}  // namespace Tarvo
