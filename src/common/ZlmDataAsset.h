#pragma once

#include "platform/engine/DataAsset.h"

namespace Zelmor {

// Base of the framework's content assets; adds nothing of its own.
class ZlmDataAsset : public Engine::DataAsset {};

}  // namespace Zelmor
