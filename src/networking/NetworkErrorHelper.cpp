#include "networking/NetworkErrorHelper.h"

namespace Zelmor::Networking {

NetworkError NetworkErrorHelper::FromLegacyError(std::int32_t p_code) {
  if (p_code < 0 || p_code > 12) return NetworkError::Undefined;
  return static_cast<NetworkError>(p_code + 1);
}

NetworkError NetworkErrorHelper::FromUdpStatusCode(std::int32_t p_status) {
  switch (p_status) {
    case -1:
      return NetworkError::NetworkIdMismatch;
    case -2:
      return NetworkError::NetworkVersionMismatch;
    case -3:
      return NetworkError::NetworkStateMismatch;
    case -4:
      return NetworkError::NetworkPacketOverflow;
    case -5:
      return NetworkError::NetworkSendQueueFull;
    case -6:
      return NetworkError::NetworkHeaderInvalid;
    case -7:
      return NetworkError::NetworkDriverParallelForErr;
    case -8:
      return NetworkError::NetworkSendHandleInvalid;
    case -9:
      return NetworkError::NetworkArgumentMismatch;
    default:
      return NetworkError::Undefined;
  }
}

}  // namespace Zelmor::Networking
