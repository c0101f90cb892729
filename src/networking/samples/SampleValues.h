#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zelmor::Networking {

// The packets of the sample components: unsigned 32-bit values, big-endian like every number here.
struct SampleValues {
  // The first value of a packet; none when it holds fewer than 4 bytes.
  static std::optional<std::uint32_t> Read(std::span<const std::uint8_t> p_packet) {
    if (p_packet.size() < 4) return std::nullopt;
    return (std::uint32_t{p_packet[0]} << 24) | (std::uint32_t{p_packet[1]} << 16) | (std::uint32_t{p_packet[2]} << 8) |
           std::uint32_t{p_packet[3]};
  }
  // The value written p_times over.
  static std::vector<std::uint8_t> Write(std::uint32_t p_value, std::size_t p_times) {
    std::vector<std::uint8_t> packet;
    packet.reserve(4 * p_times);
    for (std::size_t i = 0; i < p_times; ++i) {
      packet.push_back(static_cast<std::uint8_t>(p_value >> 24));
      packet.push_back(static_cast<std::uint8_t>(p_value >> 16));
      packet.push_back(static_cast<std::uint8_t>(p_value >> 8));
      packet.push_back(static_cast<std::uint8_t>(p_value));
    }
    return packet;
  }
};

}  // namespace Zelmor::Networking
