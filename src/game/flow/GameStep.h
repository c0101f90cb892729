#pragma once

// The game's instance of the state machine library: the game-step machine, its states,
// transitions and actions, over plain event assets.

#include <memory>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "game/flow/statemachine/StateMachine.h"
#include "game/flow/statemachine/StateMachineGraph.h"

namespace Tarvo {

class GameStepStateSO;
class GameStepTransitionSO;

class GameStepEvent : public Zelmor::Event {};
class GameStepEventSO : public Zelmor::Event {};

class GameStepStateSO final
    : public Zelmor::StateSO<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO> {};

class GameStepTransitionSO final
    : public Zelmor::TransitionSO<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO> {};

// The game-step machine asset. Its graph is a saved field of nested state records (see
// StateMachineGraph.h); the state and transition assets are made from it when the asset is loaded
// and are owned by it. Faults of the graph are kept in GraphErrors() and logged.
class GameStepMachineSO
    : public Zelmor::MachineSO<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO> {
 public:
  static constexpr const char* k_tag = "GameStepMachineSO";
  using StateData = Zelmor::GraphStateData<Zelmor::Event, Zelmor::ActionSO>;
  using Assets = Zelmor::GraphAssets<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO>;

  std::vector<StateData> m_graph;

  static void Describe(Zelmor::Engine::FieldList<GameStepMachineSO>& p_fields);

  // Makes the state and transition assets from m_graph (again).
  void BuildGraph();
  const Assets& GraphAssets() const { return m_assets; }
  const std::vector<std::string>& GraphErrors() const { return m_assets.Errors(); }

 protected:
  void OnAfterLoad() override;

 private:
  Assets m_assets;
};

class GameStepActionSO : public Zelmor::ActionSO {};

using GameStepMachine = Zelmor::StateMachine<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO>;

}  // namespace Tarvo
