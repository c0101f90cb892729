#pragma once

#include <cstdint>
#include <string>

namespace Zelmor::Networking {

// The first result of the secure-connection handshake.
enum class SecurityError : std::int32_t {
  Success = 0,
  FailedToSecureConnection = 1,
  FailedToGetAesKey = 2,
  FailedToGetRsaPublicKey = 3,
  Unknown = 4,
};

// The member name, as log lines print it; a value outside the enumeration gives its number.
inline std::string SecurityErrorName(SecurityError p_error) {
  switch (p_error) {
    case SecurityError::Success:
      return "Success";
    case SecurityError::FailedToSecureConnection:
      return "FailedToSecureConnection";
    case SecurityError::FailedToGetAesKey:
      return "FailedToGetAesKey";
    case SecurityError::FailedToGetRsaPublicKey:
      return "FailedToGetRsaPublicKey";
    case SecurityError::Unknown:
      return "Unknown";
  }
  return std::to_string(static_cast<std::int32_t>(p_error));
}

}  // namespace Zelmor::Networking
