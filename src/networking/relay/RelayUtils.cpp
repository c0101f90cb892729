/*
 * Turns a relay allocation into the single data block a relayed socket is given, along one shared
 * path for host and player. That path picks the endpoint whose type matches, parses its address,
 * then copies the id, connection data and key into fixed-size forms. The two public entry points
 * differ in whose connection data fills the host slot and in the wording of the missing-endpoint
 * error. Nothing is kept between calls, and a failing step throws before any result is returned.
 */
#include "networking/relay/RelayUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Zelmor::Networking {

namespace {

Transport::RelayServerData Build(const Services::RelayAllocation& p_allocation, const std::string& p_connectionType,
                                 const Services::ByteArray& p_hostConnectionData, const char* p_notFound) {
  const auto endpoint = RelayUtils::GetEndpointForConnectionType(p_allocation.serverEndpoints, p_connectionType);
  // The caller's prefix completes the message, so a host asking for "udp" without a match gets
  // "endpoint for connectionType udp not found".
  if (!endpoint) throw std::runtime_error(p_notFound + p_connectionType + " not found");
  const auto parsed = Transport::Endpoint::Parse(endpoint->host, endpoint->port);
  if (!parsed) throw std::invalid_argument("relay endpoint " + endpoint->host + " is no IPv4 address");
  Transport::RelayServerData data;
  data.endpoint = *parsed;
  data.allocationId = RelayUtils::ConvertFromAllocationIdBytes(p_allocation.allocationIdBytes);
  data.connectionData = RelayUtils::ConvertConnectionData(p_allocation.connectionData);
  data.hostConnectionData = RelayUtils::ConvertConnectionData(p_hostConnectionData);
  data.hmacKey = RelayUtils::ConvertFromHMAC(p_allocation.key);
  data.isSecure = p_connectionType == "dtls";
  data.nonce = Transport::NextRelayNonce(0);
  return data;
}

}  // namespace

Transport::RelayServerData RelayUtils::HostRelayData(const Services::RelayAllocation& p_allocation,
                                                     const std::string& p_connectionType) {
  // A host is its own host, so its connection data fills both slots of the result.
  return Build(p_allocation, p_connectionType, p_allocation.connectionData, "endpoint for connectionType ");
}

Transport::RelayServerData RelayUtils::PlayerRelayData(const Services::RelayJoinAllocation& p_allocation,
                                                       const std::string& p_connectionType) {
  // The player's own data still comes from the allocation inside Build; the host slot gets what
  // the join returned about the host.
  return Build(p_allocation, p_connectionType, p_allocation.hostConnectionData, "Endpoint for connectionType ");
}

std::optional<Services::RelayServerEndpoint> RelayUtils::GetEndpointForConnectionType(
    const std::vector<Services::RelayServerEndpoint>& p_endpoints, const std::string& p_connectionType) {
  for (const auto& endpoint : p_endpoints)
    if (endpoint.connectionType == p_connectionType) return endpoint;
  return std::nullopt;
}

Transport::RelayAllocationId RelayUtils::ConvertFromAllocationIdBytes(const Services::ByteArray& p_bytes) {
  Transport::RelayAllocationId id;
  if (p_bytes.empty()) return id;
  // The exact size check must precede the copy, which has no bound of its own on the destination.
  if (p_bytes.size() != id.value.size()) throw std::invalid_argument("an allocation id is 16 bytes");
  std::copy(p_bytes.begin(), p_bytes.end(), id.value.begin());
  return id;
}

Transport::RelayConnectionData RelayUtils::ConvertConnectionData(const Services::ByteArray& p_bytes) {
  Transport::RelayConnectionData data;
  if (p_bytes.size() > data.value.size()) throw std::invalid_argument("connection data is at most 255 bytes");
  std::copy(p_bytes.begin(), p_bytes.end(), data.value.begin());
  // The array has a fixed size, so the length tells how much of it counts: 3 input bytes give
  // length 3. The check above keeps the cast from truncating.
  data.length = static_cast<std::uint8_t>(p_bytes.size());
  return data;
}

Transport::RelayHMACKey RelayUtils::ConvertFromHMAC(const Services::ByteArray& p_bytes) {
  Transport::RelayHMACKey key;
  if (p_bytes.empty()) return key;
  if (p_bytes.size() != key.value.size()) throw std::invalid_argument("an HMAC key is 64 bytes");
  std::copy(p_bytes.begin(), p_bytes.end(), key.value.begin());
  return key;
}

}  // namespace Zelmor::Networking
