#pragma once

#include "GameDataCheck.h"

namespace Tarvo {

// The rules that keep a match over the content sound (C1-C20). Each finding starts with its rule code.
void AddContentRules(GameDataCheck& p_check);

}  // namespace Tarvo
