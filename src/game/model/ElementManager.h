/*
 * Keeps one pointer for each kind that the rules must name, so code can ask for "the coin" or "the
 * red colour" and compare addresses. The accessors hand out these pointers, and the Is tests
 * compare an element with them or look at its class. Identity only works if elements elsewhere
 * point to the same assets as this registry; an equal copy would not match. Effects reach the
 * registry through PowerContext and must allow for its absence.
 */
#pragma once

#include "platform/engine/DataAsset.h"

namespace Tarvo {

// Declarations are enough here because the registry only holds and returns pointers. Code that
// looks inside a kind, or converts it to Element, must include that kind's own header.
class CardColor;
class Effect;
class Element;
class ObelonElement;
class Power;
class ProgressElement;
class ResourceElement;
class ScientificSymbol;

// The registry of canonical kinds. Every test is an identity test (or a class test for families).
class ElementManager : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "ElementManager";

  // The fields start null, and a test against an unset one is false for every element. The
  // registry declares no destructor and does not delete what they point to.
  Element* m_coin = nullptr;
  Element* m_shield = nullptr;
  Element* m_victoryPoints = nullptr;
  // Wildcard for any one raw resource.
  ResourceElement* m_primaryResource = nullptr;
  ResourceElement* m_woodResource = nullptr;
  ResourceElement* m_clayResource = nullptr;
  ResourceElement* m_stoneResource = nullptr;
  // Progress tokens have no Is test here, so callers compare with the accessor's result and must
  // rule out null on both sides themselves.
  ProgressElement* m_lawProgress = nullptr;
  ProgressElement* m_strategyProgress = nullptr;
  ProgressElement* m_mathematicProgress = nullptr;
  ProgressElement* m_economyProgress = nullptr;
  ProgressElement* m_masonryProgress = nullptr;
  ProgressElement* m_architectureProgress = nullptr;
  ScientificSymbol* m_balanceScientificSymbol = nullptr;
  // Wildcard for any one manufactured resource.
  ResourceElement* m_manufacturedResource = nullptr;
  ResourceElement* m_glassResource = nullptr;
  ResourceElement* m_papyrusResource = nullptr;
  // Colours are kinds, not cards: a card refers to one through its m_color, and the colour tests
  // compare that pointer with these fields.
  CardColor* m_redCard = nullptr;
  CardColor* m_yellowCard = nullptr;
  CardColor* m_blueCard = nullptr;
  CardColor* m_greenCard = nullptr;
  CardColor* m_greyCard = nullptr;
  CardColor* m_brownCard = nullptr;
  CardColor* m_purpleCard = nullptr;
  // Pseudo colour standing for brown and grey together; never the colour of a card.
  CardColor* m_resourceCard = nullptr;
  ObelonElement* m_grandArchive = nullptr;
  ObelonElement* m_sepulchre = nullptr;
  ObelonElement* m_titan = nullptr;
  Power* m_replayPower = nullptr;
  // Held as the base Effect, so calls on it go through the virtual Apply and ApplyInverse.
  Effect* m_getEffect = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ElementManager>& p_fields);

  // The accessors return the fields as they stand, null included. They are const, yet the pointers
  // are not, so a const registry still lets a caller modify the kinds.
  Element* Coin() const { return m_coin; }
  ResourceElement* PrimaryResource() const { return m_primaryResource; }
  ResourceElement* WoodResource() const { return m_woodResource; }
  ResourceElement* ClayResource() const { return m_clayResource; }
  ResourceElement* StoneResource() const { return m_stoneResource; }
  ProgressElement* LawProgress() const { return m_lawProgress; }
  ProgressElement* StrategyProgress() const { return m_strategyProgress; }
  ProgressElement* MathProgress() const { return m_mathematicProgress; }
  ProgressElement* EconomyProgress() const { return m_economyProgress; }
  ProgressElement* MasonryProgress() const { return m_masonryProgress; }
  ProgressElement* ArchitectureProgress() const { return m_architectureProgress; }
  ScientificSymbol* BalanceScientificSymbol() const { return m_balanceScientificSymbol; }
  ResourceElement* ManufacturedResource() const { return m_manufacturedResource; }
  ResourceElement* GlassResource() const { return m_glassResource; }
  ResourceElement* PapyrusResource() const { return m_papyrusResource; }
  CardColor* RedCard() const { return m_redCard; }
  CardColor* YellowCard() const { return m_yellowCard; }
  CardColor* BlueCard() const { return m_blueCard; }
  CardColor* GreenCard() const { return m_greenCard; }
  CardColor* GreyCard() const { return m_greyCard; }
  CardColor* BrownCard() const { return m_brownCard; }
  CardColor* PurpleCard() const { return m_purpleCard; }
  CardColor* ResourceCard() const { return m_resourceCard; }
  ObelonElement* GrandArchiveObelon() const { return m_grandArchive; }
  ObelonElement* SepulchreObelon() const { return m_sepulchre; }
  ObelonElement* TitanObelon() const { return m_titan; }
  Power* ReplayPower() const { return m_replayPower; }
  // Within this class the name GetEffect means this accessor; the effect class of the same name
  // needs its namespace in front.
  Effect* GetEffect() const { return m_getEffect; }

  bool IsCoin(const Element* p_element) const;
  bool IsShield(const Element* p_element) const;
  bool IsVictoryPoint(const Element* p_element) const;
  bool IsResource(const Element* p_element) const;
  // Tests the class, not the field m_primaryResource. To recognise the wildcard itself, compare
  // with PrimaryResource().
  bool IsPrimaryResource(const Element* p_element) const;
  bool IsManufacturedResource(const Element* p_element) const;
  bool IsScientificSymbol(const Element* p_element) const;
  bool IsRedCard(const Element* p_element) const;
  bool IsYellowCard(const Element* p_element) const;
  bool IsBlueCard(const Element* p_element) const;
  bool IsGreenCard(const Element* p_element) const;
  bool IsGreyCard(const Element* p_element) const;
  bool IsBrownCard(const Element* p_element) const;
  bool IsPurpleCard(const Element* p_element) const;
  // A brown or a grey card.
  bool IsResourceCard(const Element* p_element) const;

 private:
  // Shared by the seven colour tests. False when the element is null or not a card, and when the
  // colour is null, so an unset colour field matches no card.
  bool IsCardOfColor(const Element* p_element, const CardColor* p_color) const;
};

}  // namespace Tarvo
