#include "networking/NetworkTypes.h"

#include "networking/Encryption.h"

#include <array>
#include <string>

namespace Zelmor::Networking {

namespace {

constexpr std::array<std::string_view, 8> k_statusNames = {"Default",      "Success",     "Failed", "NotHandled",
                                                           "Unauthorized", "DataInvalid", "Error",  "NotSecure"};

constexpr std::array<std::string_view, 27> k_errorNames = {"Undefined",
                                                           "NoError",
                                                           "HostUnavailable",
                                                           "ConnectionIdUnknown",
                                                           "ChannelDontExist",
                                                           "NotEnoughResources",
                                                           "BadMessage",
                                                           "Timeout",
                                                           "MessageToLong",
                                                           "OperationNotSupported",
                                                           "VersionMismatch",
                                                           "CRCMismatch",
                                                           "DNSFailure",
                                                           "UsageError",
                                                           "Unsecure",
                                                           "NotConnected",
                                                           "OperationImpossible",
                                                           "NetworkArgumentMismatch",
                                                           "NetworkDriverParallelForErr",
                                                           "NetworkHeaderInvalid",
                                                           "NetworkIdMismatch",
                                                           "NetworkPacketOverflow",
                                                           "NetworkSendHandleInvalid",
                                                           "NetworkSendQueueFull",
                                                           "NetworkStateMismatch",
                                                           "NetworkVersionMismatch",
                                                           "BindImpossible"};

constexpr std::array<std::string_view, 11> k_deliveryNames = {"AllCostDelivery",      "Reliable",
                                                              "ReliableFragmented",   "ReliableFragmentedSequenced",
                                                              "ReliableSequenced",    "ReliableStateUpdate",
                                                              "StateUpdate",          "Unreliable",
                                                              "UnreliableFragmented", "UnreliableFragmentedSequenced",
                                                              "UnreliableSequenced"};

// Numbers outside an enumeration (a corrupt status byte, for one) print as themselves.
template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& p_names, std::int32_t p_value) {
  if (p_value >= 0 && static_cast<std::size_t>(p_value) < N)
    return std::string(p_names[static_cast<std::size_t>(p_value)]);
  return std::to_string(p_value);
}

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& p_names, std::string_view p_name) {
  for (std::size_t i = 0; i < N; ++i)
    if (p_names[i] == p_name) return static_cast<E>(i);
  return std::nullopt;
}

constexpr std::array<std::string_view, 4> k_encryptionNames = {"Default", "Uncrypted", "Aes", "Rsa"};

}  // namespace

std::string EncryptionName(Encryption p_encryption) {
  return NameOf(k_encryptionNames, static_cast<std::int32_t>(p_encryption));
}
std::optional<Encryption> ParseEncryption(std::string_view p_name) {
  return Parse<Encryption>(k_encryptionNames, p_name);
}

std::string ResponseStatusName(ResponseStatus p_status) {
  return NameOf(k_statusNames, static_cast<std::int32_t>(p_status));
}
std::string NetworkErrorName(NetworkError p_error) { return NameOf(k_errorNames, static_cast<std::int32_t>(p_error)); }
std::string DeliveryTypeName(DeliveryType p_delivery) {
  return NameOf(k_deliveryNames, static_cast<std::int32_t>(p_delivery));
}

std::optional<ResponseStatus> ParseResponseStatus(std::string_view p_name) {
  return Parse<ResponseStatus>(k_statusNames, p_name);
}
std::optional<NetworkError> ParseNetworkError(std::string_view p_name) {
  return Parse<NetworkError>(k_errorNames, p_name);
}
std::optional<DeliveryType> ParseDeliveryType(std::string_view p_name) {
  return Parse<DeliveryType>(k_deliveryNames, p_name);
}

}  // namespace Zelmor::Networking
