#pragma once

// Step actions that combine others and that move the game on by queuing an event.

#include <vector>

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// Runs its actions in list order with the same arguments; an exception stops the list.
class MultipleActionExecuterAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "MultipleActionExecuterAction";

  std::vector<GameStepActionSO*> m_actionsToExecute;

  static void Describe(Zelmor::Engine::FieldList<MultipleActionExecuterAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Raises its event at a later dispatcher pass (after m_delay seconds), never inside the running
// transition. Each queued raise carries the arguments of its own Execute, so two uses of the
// asset in a row do not both go out with the second one's arguments.
class EmitGameEventAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "EmitGameEventAction";

  Zelmor::Event* m_event = nullptr;
  float m_delay = 0.0f;
  // The arguments of the last Execute (run-time only).
  Zelmor::Args m_args;

  static void Describe(Zelmor::Engine::FieldList<EmitGameEventAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
  // Raises the event with the arguments of the last Execute.
  void Send();

 protected:
  void Send(const Zelmor::Args& p_args);
};

}  // namespace Tarvo
