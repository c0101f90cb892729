#pragma once

#include "platform/engine/Component.h"

namespace Zelmor {

// Base of the framework's scene components; adds nothing of its own.
class ZelmorBehavior : public Engine::Component {};

}  // namespace Zelmor
