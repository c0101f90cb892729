#pragma once

#include <cstdint>

namespace Tarvo {

// Portrait ids known below the views: the account data and the local-network discovery fall back on
// the default portrait.
struct PortraitManager {
  static constexpr std::int32_t DEFAULT_AVATAR = 1001;
};

}  // namespace Tarvo
