#pragma once

namespace Tarvo {

// Registers the power, effect, player, counter, board and box classes under their content type names
// ("Tarvo.Power", "Tarvo.GetEffect", "Tarvo.PlayerSO", ...). Safe to call more than once.
void RegisterPowerAndPlayerTypes();

}  // namespace Tarvo
