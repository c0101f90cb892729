#pragma once

#include "GameDataCheck.h"

namespace Tarvo {

// The content rules of the card layouts, the board's layout list and the military track.
void AddLayoutAndTrackRules(GameDataCheck& p_check);

}  // namespace Tarvo
