#pragma once

namespace Tarvo {

// Registers the asset types of the state machine library ("Zelmor.ActionSO", "Zelmor.GuardSO", ...)
// and of the game flow ("Tarvo.GameStepMachineSO", the step actions, modes and statuses) with the
// engine's type registry. Call once before loading content; calling again is harmless.
void RegisterGameFlowTypes();

}  // namespace Tarvo
