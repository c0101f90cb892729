/*
 * Ties the game model's classes to their saved data: the Describe functions pair keys with
 * members, and RegisterGameModelTypes gives the classes the names that assets use as their type. A
 * Describe function names its base class first, so inherited fields come from the base's list and
 * are not repeated. A new class with saved fields needs both halves, a field list and a
 * registration line. The layout, track and player types are registered through
 * RegisterLayoutTrackAndPlayersTypes, called at the end.
 */
#include "game/model/ModelTypes.h"

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/ContainerConditions.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/Kinds.h"
#include "game/model/LayoutTypes.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourceElement.h"
#include "game/model/ResourcesContainer.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/TargetManager.h"
#include "game/model/TarvoContainerFields.h"

namespace Tarvo {

using Zelmor::Engine::FieldList;

// The element kinds below chain to this list through Base<Element>, so a field added here reaches
// them too. In each Field call the string is the key and the member pointer is the destination.
// The compiler checks only the pointer, so a mistyped key still compiles and simply fails to match
// the assets.
void Element::Describe(FieldList<Element>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_helpTerms", &Element::m_helpTerms);
}

void ResourceElement::Describe(FieldList<ResourceElement>& p_fields) {
  p_fields.Base<Element>();
  p_fields.Field("m_uiMaterial", &ResourceElement::m_uiMaterial);
}

void ScientificSymbol::Describe(FieldList<ScientificSymbol>& p_fields) {
  p_fields.Base<Element>();
  p_fields.Field("m_uiMaterial", &ScientificSymbol::m_uiMaterial);
  p_fields.Field("m_nameId", &ScientificSymbol::m_nameId);
  p_fields.Field("m_uiInactiveMaterial", &ScientificSymbol::m_uiInactiveMaterial);
  p_fields.Field("m_viewTemplate", &ScientificSymbol::m_viewTemplate);
}

void ChainLinkElement::Describe(FieldList<ChainLinkElement>& p_fields) {
  p_fields.Base<Element>();
  p_fields.Field("m_color", &ChainLinkElement::m_color);
  p_fields.Field("m_nameId", &ChainLinkElement::m_nameId);
}

// m_id, m_nameId, m_powers, m_ressourcesCost and m_goldCost appear again in ObelonElement's list.
// The two lists share only Element as a base, so a change to one of these keys has to be made in
// both places.
void CardElement::Describe(FieldList<CardElement>& p_fields) {
  p_fields.Base<Element>();
  p_fields.Field("m_id", &CardElement::m_id);
  p_fields.Field("m_nameId", &CardElement::m_nameId);
  p_fields.Field("m_powers", &CardElement::m_powers);
  p_fields.Field("m_color", &CardElement::m_color);
  p_fields.Field("m_chainLink", &CardElement::m_chainLink);
  // The key is spelled with a double s, here and in ObelonElement; changing the spelling in code
  // alone would leave it out of step with assets that use it.
  p_fields.Field("m_ressourcesCost", &CardElement::m_ressourcesCost);
  p_fields.Field("m_goldCost", &CardElement::m_goldCost);
  p_fields.Field("m_linkCost", &CardElement::m_linkCost);
  p_fields.Field("m_age", &CardElement::m_age);
  p_fields.Field("m_illusMaterial", &CardElement::m_illusMaterial);
  p_fields.Field("m_backMaterial", &CardElement::m_backMaterial);
}

void ObelonElement::Describe(FieldList<ObelonElement>& p_fields) {
  p_fields.Base<Element>();
  p_fields.Field("m_obelonViewTemplate", &ObelonElement::m_obelonViewTemplate);
  p_fields.Field("m_obelonCardContainerSO", &ObelonElement::m_obelonCardContainerSO);
  p_fields.Field("m_id", &ObelonElement::m_id);
  p_fields.Field("m_nameId", &ObelonElement::m_nameId);
  p_fields.Field("m_powers", &ObelonElement::m_powers);
  p_fields.Field("m_ressourcesCost", &ObelonElement::m_ressourcesCost);
  p_fields.Field("m_goldCost", &ObelonElement::m_goldCost);
  p_fields.Field("m_illustration", &ObelonElement::m_illustration);
}

// Unlike cards and obelons, a progress element lists neither m_id nor a cost, so its data has no
// place for them.
void ProgressElement::Describe(FieldList<ProgressElement>& p_fields) {
  p_fields.Base<Element>();
  p_fields.Field("m_nameId", &ProgressElement::m_nameId);
  p_fields.Field("m_powers", &ProgressElement::m_powers);
  p_fields.Field("m_uiMaterial", &ProgressElement::m_uiMaterial);
}

// Uses one named field per well-known element, not a list to search. Identity kinds such as
// CardColor are compared by identity, so an entry must reference the very asset that the cards
// use: a second CardColor asset with equal contents would not match m_redCard. A new entry needs a
// member, a line here and a reference in the manager's data.
void ElementManager::Describe(FieldList<ElementManager>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_coin", &ElementManager::m_coin);
  p_fields.Field("m_shield", &ElementManager::m_shield);
  p_fields.Field("m_victoryPoints", &ElementManager::m_victoryPoints);
  p_fields.Field("m_primaryResource", &ElementManager::m_primaryResource);
  p_fields.Field("m_woodResource", &ElementManager::m_woodResource);
  p_fields.Field("m_clayResource", &ElementManager::m_clayResource);
  p_fields.Field("m_stoneResource", &ElementManager::m_stoneResource);
  p_fields.Field("m_lawProgress", &ElementManager::m_lawProgress);
  p_fields.Field("m_strategyProgress", &ElementManager::m_strategyProgress);
  p_fields.Field("m_mathematicProgress", &ElementManager::m_mathematicProgress);
  p_fields.Field("m_economyProgress", &ElementManager::m_economyProgress);
  p_fields.Field("m_masonryProgress", &ElementManager::m_masonryProgress);
  p_fields.Field("m_architectureProgress", &ElementManager::m_architectureProgress);
  p_fields.Field("m_balanceScientificSymbol", &ElementManager::m_balanceScientificSymbol);
  p_fields.Field("m_manufacturedResource", &ElementManager::m_manufacturedResource);
  p_fields.Field("m_glassResource", &ElementManager::m_glassResource);
  p_fields.Field("m_papyrusResource", &ElementManager::m_papyrusResource);
  // The seven card colours run from here to m_purpleCard; m_resourceCard after them is the pseudo
  // colour, not an eighth real one.
  p_fields.Field("m_redCard", &ElementManager::m_redCard);
  p_fields.Field("m_yellowCard", &ElementManager::m_yellowCard);
  p_fields.Field("m_blueCard", &ElementManager::m_blueCard);
  p_fields.Field("m_greenCard", &ElementManager::m_greenCard);
  p_fields.Field("m_greyCard", &ElementManager::m_greyCard);
  p_fields.Field("m_brownCard", &ElementManager::m_brownCard);
  p_fields.Field("m_purpleCard", &ElementManager::m_purpleCard);
  p_fields.Field("m_resourceCard", &ElementManager::m_resourceCard);
  p_fields.Field("m_grandArchive", &ElementManager::m_grandArchive);
  p_fields.Field("m_sepulchre", &ElementManager::m_sepulchre);
  p_fields.Field("m_titan", &ElementManager::m_titan);
  p_fields.Field("m_replayPower", &ElementManager::m_replayPower);
  p_fields.Field("m_getEffect", &ElementManager::m_getEffect);
}

void ConditionManager::Describe(FieldList<ConditionManager>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_none", &ConditionManager::m_none);
  p_fields.Field("m_countOf", &ConditionManager::m_countOf);
  p_fields.Field("m_mostOf", &ConditionManager::m_mostOf);
  p_fields.Field("m_onBuild", &ConditionManager::m_onBuild);
  p_fields.Field("m_onChain", &ConditionManager::m_onChain);
}

void TargetManager::Describe(FieldList<TargetManager>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_self", &TargetManager::m_self);
  // The key is spelled m_opponant, as in GameAccessors, while MilitaryTrack's member is
  // m_opponent; a text search needs both spellings.
  p_fields.Field("m_opponant", &TargetManager::m_opponant);
  p_fields.Field("m_both", &TargetManager::m_both);
}

// Player and opponent have parallel sets of three fields, for progress, cards and obelons, so a
// container added for one side usually needs its twin. The military track appears once because
// both sides share it.
void GameAccessors::Describe(FieldList<GameAccessors>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_gameConfig", &GameAccessors::m_gameConfig);
  p_fields.Field("m_boxProgress", &GameAccessors::m_boxProgress);
  p_fields.Field("m_boxCardsAgeI", &GameAccessors::m_boxCardsAgeI);
  p_fields.Field("m_boxCardsAgeII", &GameAccessors::m_boxCardsAgeII);
  p_fields.Field("m_boxCardsAgeIII", &GameAccessors::m_boxCardsAgeIII);
  p_fields.Field("m_boxCardsGuilds", &GameAccessors::m_boxCardsGuilds);
  p_fields.Field("m_boxObelons", &GameAccessors::m_boxObelons);
  p_fields.Field("m_boardProgress", &GameAccessors::m_boardProgress);
  p_fields.Field("m_boardsCards", &GameAccessors::m_boardsCards);
  p_fields.Field("m_discard", &GameAccessors::m_discard);
  p_fields.Field("m_boardObelons", &GameAccessors::m_boardObelons);
  p_fields.Field("m_playerProgress", &GameAccessors::m_playerProgress);
  p_fields.Field("m_playerCards", &GameAccessors::m_playerCards);
  p_fields.Field("m_playerObelons", &GameAccessors::m_playerObelons);
  p_fields.Field("m_opponantProgress", &GameAccessors::m_opponantProgress);
  p_fields.Field("m_opponantCards", &GameAccessors::m_opponantCards);
  p_fields.Field("m_opponantObelons", &GameAccessors::m_opponantObelons);
  p_fields.Field("m_militaryTrack", &GameAccessors::m_militaryTrack);
  p_fields.Field("m_ageCounter", &GameAccessors::m_ageCounter);
}

void ObelonCardContainer::Describe(FieldList<ObelonCardContainer>& p_fields) {
  // The base is the container template itself, not CardsContainer as for BoardCardsContainer, so a
  // field added to CardsContainer's own list does not reach this type.
  p_fields.Base<TarvoContainer<CardElement>>();
  p_fields.Field("m_obelon", &ObelonCardContainer::m_obelon);
}

void MaxCardsCount::Describe(FieldList<MaxCardsCount>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_countMax", &MaxCardsCount::m_countMax);
}

void MaxCountProgress::Describe(FieldList<MaxCountProgress>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  // This limit uses the key m_maxElement, whereas the card and obelon limits use m_countMax, so
  // data copied from one kind to the other needs its key changed.
  p_fields.Field("m_maxElement", &MaxCountProgress::m_maxElement);
}

void MaxObelonsCount::Describe(FieldList<MaxObelonsCount>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_countMax", &MaxObelonsCount::m_countMax);
}

void RegisterGameModelTypes() {
  using Zelmor::Engine::TypeRegistry;
  // A registered name is what an asset writes under "type". For example, { "type":
  // "Tarvo.CardElement", "m_goldCost": 3 } asks for a CardElement, whose field list pairs the 3
  // with m_goldCost.
  TypeRegistry::Register<Element>("Tarvo.Element");
  // Kinds without fields of their own still need separate names, because the type name is what
  // tells a CardColor asset from a ColorElement asset.
  TypeRegistry::Register<CardColor>("Tarvo.CardColor");
  TypeRegistry::Register<ColorElement>("Tarvo.ColorElement");
  TypeRegistry::Register<RangeElement>("Tarvo.RangeElement");
  // Condition, Target and VictoryType derive from DataAsset directly, so they carry neither an
  // ElementKind nor m_helpTerms.
  TypeRegistry::Register<Condition>("Tarvo.Condition");
  TypeRegistry::Register<Target>("Tarvo.Target");
  TypeRegistry::Register<VictoryType>("Tarvo.VictoryType");
  TypeRegistry::Register<ResourceElement>("Tarvo.ResourceElement");
  TypeRegistry::Register<PrimaryResource>("Tarvo.PrimaryResource");
  TypeRegistry::Register<ManufacturedResource>("Tarvo.ManufacturedResource");
  TypeRegistry::Register<ScientificSymbol>("Tarvo.ScientificSymbol");
  TypeRegistry::Register<ChainLinkElement>("Tarvo.ChainLinkElement");
  TypeRegistry::Register<CardElement>("Tarvo.CardElement");
  TypeRegistry::Register<ObelonElement>("Tarvo.ObelonElement");
  TypeRegistry::Register<ProgressElement>("Tarvo.ProgressElement");
  TypeRegistry::Register<ElementManager>("Tarvo.ElementManager");
  TypeRegistry::Register<ConditionManager>("Tarvo.ConditionManager");
  TypeRegistry::Register<TargetManager>("Tarvo.TargetManager");
  TypeRegistry::Register<GameAccessors>("Tarvo.GameAccessors");
  TypeRegistry::Register<CardsContainer>("Tarvo.CardsContainer");
  // The field list of this type is in LayoutTypes.cpp, although its name is registered here.
  TypeRegistry::Register<BoardCardsContainer>("Tarvo.BoardCardsContainer");
  TypeRegistry::Register<PlayerCardsContainer>("Tarvo.PlayerCardsContainer");
  TypeRegistry::Register<ObelonCardContainer>("Tarvo.ObelonCardContainer");
  TypeRegistry::Register<ProgressContainer>("Tarvo.ProgressContainer");
  TypeRegistry::Register<PlayerProgressContainer>("Tarvo.PlayerProgressContainer");
  TypeRegistry::Register<ObelonsContainer>("Tarvo.ObelonsContainer");
  TypeRegistry::Register<PlayerObelonsContainer>("Tarvo.PlayerObelonsContainer");
  TypeRegistry::Register<ResourcesContainer>("Tarvo.ResourcesContainer");
  TypeRegistry::Register<ScientificSymbolsContainer>("Tarvo.ScientificSymbolsContainer");
  TypeRegistry::Register<MaxCardsCount>("Tarvo.MaxCardsCount");
  TypeRegistry::Register<NoCardsDuplicate>("Tarvo.NoCardsDuplicate");
  TypeRegistry::Register<MaxCountProgress>("Tarvo.MaxCountProgress");
  TypeRegistry::Register<NoProgressDuplicate>("Tarvo.NoProgressDuplicate");
  TypeRegistry::Register<MaxObelonsCount>("Tarvo.MaxObelonsCount");
  TypeRegistry::Register<NoObelonsDuplicate>("Tarvo.NoObelonsDuplicate");
  TypeRegistry::Register<SOManagers>("Tarvo.SOManagers");
  // Without this call the function would leave out the pyramid, block, track and players types,
  // although m_militaryTrack in GameAccessors depends on one of them.
  RegisterLayoutTrackAndPlayersTypes();
}

}  // namespace Tarvo
