#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/transport/RelayServerData.h"

namespace Zelmor::Transport {

// Control datagrams between a relayed driver and the relay, on the relay's data port. Data travels
// bare beside them; a control datagram is told apart by its magic, its exact length and its
// HMAC-SHA256 under the allocation's key, which signs every byte before it:
//   "ZRLY" | version 1 | type | allocation id (16) | nonce (u64 big-endian)
//   | C | own connection data (C) | H | host connection data (H)   (C = H = 0 but in Bind)
//   | reason (u16 big-endian, Error only) | HMAC (32)
enum class RelayMessageType : std::uint8_t { Bind = 1, BindOk = 2, Ping = 3, Pong = 4, Error = 5, Release = 6 };

struct RelayControlMessage {
  RelayMessageType type = RelayMessageType::Ping;
  RelayAllocationId allocationId;
  std::uint64_t nonce = 0;
  std::vector<std::uint8_t> ownConnectionData;   // Bind only, at most 255 bytes
  std::vector<std::uint8_t> hostConnectionData;  // Bind only, at most 255 bytes
  std::uint16_t reason = 0;                      // Error only
};

inline constexpr std::uint8_t k_relayMagic[4] = {0x5A, 0x52, 0x4C, 0x59};
inline constexpr std::uint8_t k_relayVersion = 1;
inline constexpr std::size_t k_relayHeaderSize = 30;
inline constexpr std::size_t k_relayMacSize = 32;
inline constexpr std::size_t k_relayMinimumSize = k_relayHeaderSize + 2 + k_relayMacSize;
inline constexpr std::size_t k_relayMaximumSize = k_relayHeaderSize + 2 + 2 * 255 + 2 + k_relayMacSize;

// Reasons an Error carries.
inline constexpr std::uint16_t k_relayReasonForbidden = 15403;
inline constexpr std::uint16_t k_relayReasonNotBound = 15404;

// Signed datagram. Connection data over 255 bytes is cut (never sent longer).
std::vector<std::uint8_t> EncodeRelayControl(const RelayControlMessage& p_message, const RelayHMACKey& p_key);

// The fields of a datagram shaped as a control datagram (magic, version, known type, lengths that add
// up exactly, no connection data outside Bind), without checking its HMAC; none otherwise.
std::optional<RelayControlMessage> ParseRelayControl(std::span<const std::uint8_t> p_datagram);

// Whether the datagram's last 32 bytes are the HMAC of the rest under the key (constant time).
bool VerifyRelayControl(std::span<const std::uint8_t> p_datagram, const RelayHMACKey& p_key);

// A relay answer meant for this end: a well-formed, correctly signed BindOk, Pong or Error for its own
// allocation. Anything else (data included) gives none and must go to the transport.
std::optional<RelayControlMessage> ParseRelayAnswer(std::span<const std::uint8_t> p_datagram,
                                                    const RelayServerData& p_relay);

}  // namespace Zelmor::Transport
