/*
 * Turns the saved step graph into the machine's state and transition assets once the asset has
 * loaded, and logs each fault found on the way.
 */
#include "game/flow/GameStep.h"

#include "platform/engine/Log.h"

namespace Tarvo {

void GameStepMachineSO::Describe(Zelmor::Engine::FieldList<GameStepMachineSO>& p_fields) {
  p_fields.Field("m_graph", &GameStepMachineSO::m_graph);
}

void GameStepMachineSO::BuildGraph() {
  m_states.clear();
  // Emptied so that a repeated build reports only its own faults.
  m_assets.Errors().clear();
  m_assets.Build(m_graph, m_states, "/m_graph");
  for (const std::string& error : m_assets.Errors())
    Zelmor::Engine::Log::Error(std::string(k_tag) + " " + Name() + ": " + error);
}

void GameStepMachineSO::OnAfterLoad() {
  Zelmor::MachineSO<Zelmor::Event, GameStepStateSO, Zelmor::ActionSO, GameStepTransitionSO>::OnAfterLoad();
  BuildGraph();
}

}  // namespace Tarvo
