#pragma once

#include <cstdint>

#include "networking/NetworkTypes.h"

namespace Zelmor::Networking {

// Transport error codes onto NetworkError.
class NetworkErrorHelper {
 public:
  NetworkErrorHelper() = delete;

  // Legacy transport codes 0 to 12 are NoError to UsageError; anything else is Undefined.
  static NetworkError FromLegacyError(std::int32_t p_code);
  // Datagram transport statuses -1 to -9 map to the error of the same name; anything else is Undefined.
  static NetworkError FromUdpStatusCode(std::int32_t p_status);
};

}  // namespace Zelmor::Networking
