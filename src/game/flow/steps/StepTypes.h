#pragma once

namespace Tarvo {

// Registers the step actions of the draft, the turns, the moves and the match end.
void RegisterGameStepActionTypes();

}  // namespace Tarvo
