/*
 * Defines a progress token as an Element that carries a name id, a material and the powers it
 * grants.
 */
#pragma once

#include <string>
#include <vector>

#include "game/model/Element.h"

namespace Tarvo {

class Power;

// A progress token definition.
class ProgressElement : public Element {
 public:
  static constexpr const char* k_tag = "ProgressElement";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::Progress; }

  ProgressElement() : Element(ElementKind::Progress) {}

  std::string m_nameId;
  // Raw pointers that this class never deletes; Powers() returns the list itself by reference, not
  // a copy.
  std::vector<Power*> m_powers;
  std::string m_uiMaterial;

  static void Describe(Zelmor::Engine::FieldList<ProgressElement>& p_fields);

  const std::string& NameID() const { return m_nameId; }
  const std::vector<Power*>& Powers() const { return m_powers; }
  const std::string& Material() const { return m_uiMaterial; }
};

}  // namespace Tarvo
