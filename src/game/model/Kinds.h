#pragma once

#include "game/model/Element.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

// Identity kinds without fields: each is only ever compared by identity.

// A card colour (seven colours and the resource-card pseudo colour of the element manager).
class CardColor : public Element {
 public:
  static constexpr const char* k_tag = "CardColor";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::CardColor; }

  CardColor() : Element(ElementKind::CardColor) {}
};

// The colour of a chain-link symbol.
class ColorElement : public Element {
 public:
  static constexpr const char* k_tag = "ColorElement";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::ColorElement; }

  ColorElement() : Element(ElementKind::ColorElement) {}
};

// A further element kind that no rule reads.
class RangeElement : public Element {
 public:
  static constexpr const char* k_tag = "RangeElement";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::RangeElement; }

  RangeElement() : Element(ElementKind::RangeElement) {}
};

// A power condition kind (see ConditionManager).
class Condition : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Condition";
};

// A power target kind (see TargetManager).
class Target : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Target";
};

// A way a match ends: civil victory, tie, military or scientific supremacy, abandon.
class VictoryType : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "VictoryType";
};

}  // namespace Tarvo
