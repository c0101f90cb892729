#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/transport/Endpoint.h"

namespace Zelmor::Transport {

// The relay's fixed-size forms of an allocation's byte arrays.
struct RelayAllocationId {
  std::array<std::uint8_t, 16> value{};
  friend bool operator==(const RelayAllocationId&, const RelayAllocationId&) = default;
};

struct RelayConnectionData {
  static constexpr std::size_t k_capacity = 255;
  std::array<std::uint8_t, k_capacity> value{};
  std::uint8_t length = 0;

  std::span<const std::uint8_t> Bytes() const { return {value.data(), length}; }
  friend bool operator==(const RelayConnectionData& p_a, const RelayConnectionData& p_b) {
    return p_a.length == p_b.length && std::equal(p_a.value.begin(), p_a.value.begin() + p_a.length, p_b.value.begin());
  }
};

struct RelayHMACKey {
  static constexpr std::size_t k_size = 64;
  std::array<std::uint8_t, k_size> value{};
};

// What a relayed driver needs to bind through the relay: where it is, which allocation this end
// holds, the connection data of this end and of the host (the host's own again for a host), the
// allocation's key, and the nonce the first control datagram starts from.
struct RelayServerData {
  Endpoint endpoint;
  RelayAllocationId allocationId;
  RelayConnectionData connectionData;
  RelayConnectionData hostConnectionData;
  RelayHMACKey hmacKey;
  std::uint64_t nonce = 0;
  // A secure (DTLS) relay was asked for; this transport has none.
  bool isSecure = false;
};

// A nonce above p_previous that also keeps rising across restarts: the wall clock in microseconds,
// or p_previous + 1 when the clock is behind.
std::uint64_t NextRelayNonce(std::uint64_t p_previous);

}  // namespace Zelmor::Transport
