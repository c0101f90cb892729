/*
 * Defines a scientific symbol as an Element with a name id, separate materials for its normal and
 * inactive look, and a view template.
 */
#pragma once

#include <string>

#include "game/model/Element.h"

namespace Tarvo {

// A scientific symbol kind.
class ScientificSymbol : public Element {
 public:
  static constexpr const char* k_tag = "ScientificSymbol";
  // Matches this one kind only, so a class derived with another kind would fail the test.
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::ScientificSymbol; }

  ScientificSymbol() : Element(ElementKind::ScientificSymbol) {}

  std::string m_uiMaterial;
  std::string m_nameId;
  std::string m_uiInactiveMaterial;
  std::string m_viewTemplate;

  static void Describe(Zelmor::Engine::FieldList<ScientificSymbol>& p_fields);

  // The getters return references into the asset, valid only while it lives.
  const std::string& Material() const { return m_uiMaterial; }
  const std::string& NameID() const { return m_nameId; }
  const std::string& InactiveMaterial() const { return m_uiInactiveMaterial; }
  const std::string& ViewTemplate() const { return m_viewTemplate; }
};

}  // namespace Tarvo
