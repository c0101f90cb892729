#pragma once

#include <string>

#include "game/model/Element.h"

namespace Tarvo {

class ColorElement;

// A chain-link symbol: a card that gives it makes a later card whose link cost is this very asset free.
class ChainLinkElement : public Element {
 public:
  static constexpr const char* k_tag = "ChainLinkElement";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::ChainLink; }

  ChainLinkElement() : Element(ElementKind::ChainLink) {}

  ColorElement* m_color = nullptr;
  std::string m_nameId;

  static void Describe(Zelmor::Engine::FieldList<ChainLinkElement>& p_fields);

  const std::string& NameID() const { return m_nameId; }
};

}  // namespace Tarvo
