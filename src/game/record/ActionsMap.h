#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace Tarvo {

// Recorded moves of a match: action order -> 32-bit action code. The history, the in-memory
// snapshot and the snapshot record share one map object, so it is held by shared pointer.
using ActionsMap = std::map<std::int32_t, std::int32_t>;
using ActionsMapPtr = std::shared_ptr<ActionsMap>;

}  // namespace Tarvo
