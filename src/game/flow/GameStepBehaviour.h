#pragma once

#include "game/flow/GameStep.h"
#include "game/flow/statemachine/StateMachineBehaviour.h"

namespace Tarvo {

// The component that owns the game-step machine; base of the match controller.
class GameStepBehaviour : public Zelmor::StateMachineBehaviour<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO,
                                                               GameStepTransitionSO, GameStepMachineSO> {
 public:
  static void Describe(Zelmor::Engine::FieldList<GameStepBehaviour>& p_fields) {
    p_fields.Base<Zelmor::StateMachineBehaviour<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO,
                                                GameStepMachineSO>>();
  }
};

}  // namespace Tarvo
