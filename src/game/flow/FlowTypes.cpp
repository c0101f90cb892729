#include "game/flow/FlowTypes.h"

#include "game/flow/GameStep.h"
#include "game/flow/setup/CommonActions.h"
#include "game/flow/setup/DealActions.h"
#include "game/flow/setup/MatchActions.h"
#include "game/flow/setup/NeighbourActions.h"
#include "game/flow/setup/StatusActions.h"
#include "game/flow/neighbours/OnlineNeighbours.h"
#include "game/flow/neighbours/ViewInstancier.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/flow/status/PlayerAction.h"
#include "game/model/GameConfigSO.h"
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

  TypeRegistry::Register<GameConfigSO>("GameConfigSO");
  TypeRegistry::Register<GameStatusSO>("GameStatusSO");
  TypeRegistry::Register<GameOverSO>("GameOverSO");
  TypeRegistry::Register<PlayerAction>("PlayerAction");
  TypeRegistry::Register<CurrentGameStatusSO>("CurrentGameStatusSO");
  TypeRegistry::Register<TarvoAccountDataSO>("TarvoAccountDataSO");
  TypeRegistry::Register<LocalMatchInfosVariable>("LocalMatchInfosVariable");
  TypeRegistry::Register<ViewInstancier>("ViewInstancier");

  TypeRegistry::Register<ClearGameModelAction>("ClearGameModelAction");
  TypeRegistry::Register<InitializeCardsAction>("InitializeCardsAction");
  TypeRegistry::Register<InitializeObelonsAction>("InitializeObelonsAction");
  TypeRegistry::Register<InitializeProgressAndSymbolsAction>("InitializeProgressAndSymbolsAction");
  TypeRegistry::Register<InitTutorialGame>("InitTutorialGame");
  TypeRegistry::Register<MultipleActionExecuterAction>("MultipleActionExecuterAction");
  TypeRegistry::Register<EmitGameEventAction>("EmitGameEventAction");
  TypeRegistry::Register<InitializeGameSO>("InitializeGameSO");
  TypeRegistry::Register<InitGameStatusAction>("InitGameStatusAction");
  TypeRegistry::Register<SetGameStatusAction>("SetGameStatusAction");
  TypeRegistry::Register<ResetViewInstancierAction>("ResetViewInstancierAction");
  TypeRegistry::Register<SaveLocalMatchInfosAction>("SaveLocalMatchInfosAction");
}

}  // namespace Tarvo
