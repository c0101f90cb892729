#pragma once

#include <cstdint>

namespace Tarvo {

// The kind of a notice on the network notification event: [NetworkNotificationType, text].
enum class NetworkNotificationType : int32_t { Info = 0, Success = 1, Error = 2 };

}  // namespace Tarvo
