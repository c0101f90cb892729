#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/RelayService.h"
#include "platform/transport/RelayServerData.h"

namespace Zelmor::Networking {

// Turns the relay service's allocations into the relay server data the relayed sockets take.
struct RelayUtils {
  // Throw std::runtime_error "endpoint for connectionType <type> not found" (host) or "Endpoint for
  // connectionType <type> not found" (player) without an endpoint of that type, and
  // std::invalid_argument for an endpoint host that is no IPv4 address. The secure flag is set for
  // exactly "dtls"; the nonce is fresh.
  static Transport::RelayServerData HostRelayData(const Services::RelayAllocation& p_allocation,
                                                  const std::string& p_connectionType);
  static Transport::RelayServerData PlayerRelayData(const Services::RelayJoinAllocation& p_allocation,
                                                    const std::string& p_connectionType);

  // The first endpoint of that connection type, or none.
  static std::optional<Services::RelayServerEndpoint> GetEndpointForConnectionType(
      const std::vector<Services::RelayServerEndpoint>& p_endpoints, const std::string& p_connectionType);

  // Copies into the transport's fixed forms; an empty array is none (all zeros). Throw
  // std::invalid_argument for an id that is not 16 bytes, data over 255 bytes or a key not 64 bytes.
  static Transport::RelayAllocationId ConvertFromAllocationIdBytes(const Services::ByteArray& p_bytes);
  static Transport::RelayConnectionData ConvertConnectionData(const Services::ByteArray& p_bytes);
  static Transport::RelayHMACKey ConvertFromHMAC(const Services::ByteArray& p_bytes);
};

}  // namespace Zelmor::Networking
