#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmor::Networking {

// Payload bytes of a message; absent (nullopt) and empty are different things on the wire.
using Bytes = std::vector<std::uint8_t>;

// Status of an answer; travels as one byte in the frame.
enum class ResponseStatus : std::int32_t {
  Default = 0,
  Success = 1,
  Failed = 2,
  NotHandled = 3,
  Unauthorized = 4,
  DataInvalid = 5,
  Error = 6,
  NotSecure = 7,
};

// The error argument of every networking callback.
enum class NetworkError : std::int32_t {
  Undefined = 0,
  NoError = 1,
  HostUnavailable = 2,
  ConnectionIdUnknown = 3,
  ChannelDontExist = 4,
  NotEnoughResources = 5,
  BadMessage = 6,
  Timeout = 7,
  MessageToLong = 8,
  OperationNotSupported = 9,
  VersionMismatch = 10,
  CRCMismatch = 11,
  DNSFailure = 12,
  UsageError = 13,
  Unsecure = 14,
  NotConnected = 15,
  OperationImpossible = 16,
  NetworkArgumentMismatch = 17,
  NetworkDriverParallelForErr = 18,
  NetworkHeaderInvalid = 19,
  NetworkIdMismatch = 20,
  NetworkPacketOverflow = 21,
  NetworkSendHandleInvalid = 22,
  NetworkSendQueueFull = 23,
  NetworkStateMismatch = 24,
  NetworkVersionMismatch = 25,
  BindImpossible = 26,
};

// How a message is to be carried; which kinds a transport supports is the transport's business.
enum class DeliveryType : std::int32_t {
  AllCostDelivery = 0,
  Reliable = 1,
  ReliableFragmented = 2,
  ReliableFragmentedSequenced = 3,
  ReliableSequenced = 4,
  ReliableStateUpdate = 5,
  StateUpdate = 6,
  Unreliable = 7,
  UnreliableFragmented = 8,
  UnreliableFragmentedSequenced = 9,
  UnreliableSequenced = 10,
};

// The member names, as log lines print them; a value outside the enumeration gives its number.
std::string ResponseStatusName(ResponseStatus p_status);
std::string NetworkErrorName(NetworkError p_error);
std::string DeliveryTypeName(DeliveryType p_delivery);

// Member of that name (exact case), for configuration and tools.
std::optional<ResponseStatus> ParseResponseStatus(std::string_view p_name);
std::optional<NetworkError> ParseNetworkError(std::string_view p_name);
std::optional<DeliveryType> ParseDeliveryType(std::string_view p_name);

}  // namespace Zelmor::Networking
