#include "game/flow/FlowTypes.h"

#include "game/flow/GameStep.h"
#include "game/flow/statemachine/StateMachineAssets.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

void RegisterGameFlowTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<Zelmor::ActionSO>("Zelmor.ActionSO");
  TypeRegistry::Register<Zelmor::TraceAction>("Zelmor.TraceAction");
  TypeRegistry::Register<Zelmor::GuardSO>("Zelmor.GuardSO");

  TypeRegistry::Register<GameStepEvent>("GameStepEvent");
  TypeRegistry::Register<GameStepEventSO>("GameStepEventSO");
  TypeRegistry::Register<GameStepMachineSO>("GameStepMachineSO");
  TypeRegistry::Register<GameStepActionSO>("GameStepActionSO");
}

}  // namespace Tarvo
