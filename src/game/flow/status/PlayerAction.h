#pragma once

#include "common/events/Event.h"

namespace Tarvo {

// The event type of the players' try events; their argument arrays begin with the acting PlayerSO.
class PlayerAction : public Zelmor::Event {};

}  // namespace Tarvo
