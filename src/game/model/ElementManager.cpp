/*
 * Answers what an element is, in three ways. Coin, shield and victory points are matched by
 * pointer against the registry's fields, families such as resources by the kind that ElementAs
 * reads, and card colours by comparing the card's colour pointer with a registry field. No test
 * changes anything, and a null element gives false throughout.
 */
#include "game/model/ElementManager.h"

#include "game/model/CardElement.h"
#include "game/model/Kinds.h"
#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"

namespace Tarvo {

// The null check matters while m_coin is unset: without it, null would equal null and count as a
// coin.
bool ElementManager::IsCoin(const Element* p_element) const { return p_element != nullptr && p_element == m_coin; }

bool ElementManager::IsShield(const Element* p_element) const { return p_element != nullptr && p_element == m_shield; }

bool ElementManager::IsVictoryPoint(const Element* p_element) const {
  return p_element != nullptr && p_element == m_victoryPoints;
}

bool ElementManager::IsResource(const Element* p_element) const {
  return ElementAs<ResourceElement>(p_element) != nullptr;
}

bool ElementManager::IsPrimaryResource(const Element* p_element) const {
  // The namespace is needed because inside this class the plain name finds the accessor
  // PrimaryResource() and not the class.
  return ElementAs<Tarvo::PrimaryResource>(p_element) != nullptr;
}

bool ElementManager::IsManufacturedResource(const Element* p_element) const {
  return ElementAs<Tarvo::ManufacturedResource>(p_element) != nullptr;
}

bool ElementManager::IsScientificSymbol(const Element* p_element) const {
  return ElementAs<ScientificSymbol>(p_element) != nullptr;
}

bool ElementManager::IsCardOfColor(const Element* p_element, const CardColor* p_color) const {
  const auto* card = ElementAs<CardElement>(p_element);
  // Without the check on p_color, a card with no colour would match a registry colour that is
  // unset.
  return card != nullptr && p_color != nullptr && card->m_color == p_color;
}

bool ElementManager::IsRedCard(const Element* p_element) const { return IsCardOfColor(p_element, m_redCard); }
bool ElementManager::IsYellowCard(const Element* p_element) const { return IsCardOfColor(p_element, m_yellowCard); }
bool ElementManager::IsBlueCard(const Element* p_element) const { return IsCardOfColor(p_element, m_blueCard); }
bool ElementManager::IsGreenCard(const Element* p_element) const { return IsCardOfColor(p_element, m_greenCard); }
bool ElementManager::IsGreyCard(const Element* p_element) const { return IsCardOfColor(p_element, m_greyCard); }
bool ElementManager::IsBrownCard(const Element* p_element) const { return IsCardOfColor(p_element, m_brownCard); }
bool ElementManager::IsPurpleCard(const Element* p_element) const { return IsCardOfColor(p_element, m_purpleCard); }

bool ElementManager::IsResourceCard(const Element* p_element) const {
  // Tests both real colours, since m_resourceCard is not the colour of a card and comparing with
  // it would fail.
  return IsBrownCard(p_element) || IsGreyCard(p_element);
}

}  // namespace Tarvo
