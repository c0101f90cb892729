#pragma once

#include <cstdint>

namespace Zelmor::Networking {

// The first result of the secure-connection handshake.
enum class SecurityError : std::int32_t {
  Success = 0,
  FailedToSecureConnection = 1,
  FailedToGetAesKey = 2,
  FailedToGetRsaPublicKey = 3,
  Unknown = 4,
};

}  // namespace Zelmor::Networking
