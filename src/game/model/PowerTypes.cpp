/*
 * Lists the fields of the power, effect, counter and player classes by name and registers the
 * classes under their type names. Each Describe passes its base class first, then pairs a text key
 * with a member pointer for the fields the class adds itself. RegisterPowerAndPlayerTypes then
 * ties each class to a string name, including classes whose fields are not listed here, such as
 * Board and Box. Keys and type names are plain strings, so the compiler does not notice when one
 * no longer matches its member or class.
 */
#include "game/model/PowerTypes.h"

#include "common/events/Event.h"
#include "game/model/Board.h"
#include "game/model/Box.h"
#include "game/model/CardsContainer.h"
#include "game/model/Effect.h"
#include "game/model/Element.h"
#include "game/model/Kinds.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerCounter.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/PowerProc.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ResourcesContainer.h"

namespace Tarvo {

using Zelmor::Engine::FieldList;

// A field added to Power needs its own line here, because only the members named in this list are
// described. The keys repeat the member names exactly.
void Power::Describe(FieldList<Power>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_effect", &Power::m_effect);
  p_fields.Field("m_target", &Power::m_target);
  p_fields.Field("m_element", &Power::m_element);
  p_fields.Field("m_count", &Power::m_count);
  p_fields.Field("m_condition", &Power::m_condition);
  p_fields.Field("m_conditionTarget", &Power::m_conditionTarget);
  p_fields.Field("m_conditionElement", &Power::m_conditionElement);
  p_fields.Field("m_conditionElementCount", &Power::m_conditionElementCount);
  p_fields.Field("m_eventSendOnExecute", &Power::m_eventSendOnExecute);
}

// Base<Power>() brings in the condition and target fields that the trigger checks read, so only
// the two added fields are named. m_power is itself a Power, so one power refers to another.
void PowerProc::Describe(FieldList<PowerProc>& p_fields) {
  p_fields.Base<Power>();
  p_fields.Field("m_powerProcEvent", &PowerProc::m_powerProcEvent);
  p_fields.Field("m_power", &PowerProc::m_power);
}

// Effect adds no fields of its own; it is the common base that the effects below name before their
// events.
void Effect::Describe(FieldList<Effect>& p_fields) { p_fields.Base<Zelmor::Engine::DataAsset>(); }

// Two separate events, one for grey and one for brown cards, so each colour can be wired on its
// own.
void Remove::Describe(FieldList<Remove>& p_fields) {
  p_fields.Base<Effect>();
  p_fields.Field("m_removeGreyCardEvent", &Remove::m_removeGreyCardEvent);
  p_fields.Field("m_removeBrownCardEvent", &Remove::m_removeBrownCardEvent);
}

void BuildFromDiscard::Describe(FieldList<BuildFromDiscard>& p_fields) {
  p_fields.Base<Effect>();
  p_fields.Field("m_waitForBuildFromDiscard", &BuildFromDiscard::m_waitForBuildFromDiscard);
}

void GetProgressFrom3OutGame::Describe(FieldList<GetProgressFrom3OutGame>& p_fields) {
  p_fields.Base<Effect>();
  p_fields.Field("m_pickOutProgress", &GetProgressFrom3OutGame::m_pickOutProgress);
}

void Replay::Describe(FieldList<Replay>& p_fields) {
  p_fields.Base<Effect>();
  p_fields.Field("m_replayEvent", &Replay::m_replayEvent);
}

// Only the change event is added; the rest comes from what IntVariable describes.
void PlayerCounter::Describe(FieldList<PlayerCounter>& p_fields) {
  p_fields.Base<Zelmor::IntVariable>();
  p_fields.Field("m_eventOnChange", &PlayerCounter::m_eventOnChange);
}

// The first key is "Pseudo" while the member is m_pseudo; the other keys equal their member names.
// Renaming a member leaves its key as it is, so the two can differ without harm as long as the key
// string stays the same.
void PlayerSO::Describe(FieldList<PlayerSO>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("Pseudo", &PlayerSO::m_pseudo);
  p_fields.Field("m_portraitID", &PlayerSO::m_portraitID);
  p_fields.Field("m_opponant", &PlayerSO::m_opponant);
  p_fields.Field("m_cardsContainer", &PlayerSO::m_cardsContainer);
  p_fields.Field("m_progress", &PlayerSO::m_progress);
  p_fields.Field("m_obelons", &PlayerSO::m_obelons);
  p_fields.Field("m_gold", &PlayerSO::m_gold);
  p_fields.Field("m_shields", &PlayerSO::m_shields);
  p_fields.Field("m_victoryPoints", &PlayerSO::m_victoryPoints);
  p_fields.Field("m_scientificSymbols", &PlayerSO::m_scientificSymbols);
  p_fields.Field("m_containerResources", &PlayerSO::m_containerResources);
  p_fields.Field("m_forceOperations", &PlayerSO::m_forceOperations);
}

// The type name is a string of its own: renaming a C++ class does not change it, while editing the
// string changes the name the class is registered under. Power and PowerProc share the tag
// "PowerSO" but get different names here, which keeps the plain and the triggered power apart.
void RegisterPowerAndPlayerTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<Power>("Tarvo.Power");
  TypeRegistry::Register<PowerProc>("Tarvo.PowerProc");
  TypeRegistry::Register<Effect>("Tarvo.Effect");
  TypeRegistry::Register<GetEffect>("Tarvo.GetEffect");
  TypeRegistry::Register<SetResourceCost>("Tarvo.SetResourceCost");
  TypeRegistry::Register<Remove>("Tarvo.Remove");
  TypeRegistry::Register<BuildFromDiscard>("Tarvo.BuildFromDiscard");
  TypeRegistry::Register<GetProgressFrom3OutGame>("Tarvo.GetProgressFrom3OutGame");
  TypeRegistry::Register<Replay>("Tarvo.Replay");
  TypeRegistry::Register<Economy>("Tarvo.Economy");
  TypeRegistry::Register<ReduceBuildResource>("Tarvo.ReduceBuildResource");
  TypeRegistry::Register<GetOnBuild>("Tarvo.GetOnBuild");
  TypeRegistry::Register<GetOnChain>("Tarvo.GetOnChain");
  TypeRegistry::Register<ReplayOnBuild>("Tarvo.ReplayOnBuild");
  TypeRegistry::Register<PlayerCounter>("Tarvo.PlayerCounter");
  TypeRegistry::Register<PlayerSO>("Tarvo.PlayerSO");
  TypeRegistry::Register<Board>("Tarvo.Board");
  TypeRegistry::Register<Box>("Tarvo.Box");
}

}  // namespace Tarvo
