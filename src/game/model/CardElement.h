#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/Element.h"

namespace Tarvo {

class CardColor;
class ChainLinkElement;
class Power;
class ResourceElement;
class ScientificSymbol;

// A card definition.
class CardElement : public Element {
 public:
  static constexpr const char* k_tag = "CardElement";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::Card; }

  CardElement() : Element(ElementKind::Card) {}

  int32_t m_id = 0;
  std::string m_nameId;
  std::vector<Power*> m_powers;
  Tarvo::CardColor* m_color = nullptr;
  // The chain link the card gives once built; may be empty.
  ChainLinkElement* m_chainLink = nullptr;
  // One entry per unit of resource (two clay = two entries).
  std::vector<ResourceElement*> m_ressourcesCost;
  int32_t m_goldCost = 0;
  // The chain link that makes the card free; may be empty.
  ChainLinkElement* m_linkCost = nullptr;
  // The age (1 to 3) the card belongs to.
  int32_t m_age = 0;
  std::string m_illusMaterial;
  std::string m_backMaterial;

  static void Describe(Zelmor::Engine::FieldList<CardElement>& p_fields);

  const std::string& NameID() const { return m_nameId; }
  const std::vector<Power*>& Powers() const { return m_powers; }
  Tarvo::CardColor* CardColor() const { return m_color; }
  ChainLinkElement* ChainLink() const { return m_chainLink; }
  const std::vector<ResourceElement*>& ResourcesCost() const { return m_ressourcesCost; }
  int32_t GoldCost() const { return m_goldCost; }
  ChainLinkElement* LinkCost() const { return m_linkCost; }
  int32_t Age() const { return m_age; }
  const std::string& IllusMaterial() const { return m_illusMaterial; }
  const std::string& BackMaterial() const { return m_backMaterial; }

  // The first scientific symbol given by a gain power, in power order.
  bool DoGiveScientificSymbols(ScientificSymbol*& o_symbol) const;
  // The shields given by the card's gain powers.
  int32_t DoGiveShield() const;
};

}  // namespace Tarvo
