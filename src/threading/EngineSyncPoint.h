#pragma once

#include <cstdint>

namespace Zelmor::Threading {

// The frame phase of a dispatched action. Any other value selects nothing.
enum class EngineSyncPoint : std::int32_t {
  Frame = 0,      // each frame
  LateFrame = 1,  // the late-frame phase
  FixedStep = 2,  // the fixed physics step
};

inline bool IsValid(EngineSyncPoint p_point) {
  const auto value = static_cast<std::int32_t>(p_point);
  return value >= 0 && value <= 2;
}

}  // namespace Zelmor::Threading
