#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zelmor::Transport {

// An IPv4 endpoint. Only dotted-quad text is read: host names are refused, never resolved.
struct Endpoint {
  std::uint32_t address = 0;  // host byte order
  std::uint16_t port = 0;

  // Empty for anything but IPv4 text or a port outside 0 to 65535.
  static std::optional<Endpoint> Parse(std::string_view p_ip, std::int64_t p_port);
  // 0.0.0.0 with the port.
  static Endpoint AnyIpv4(std::uint16_t p_port = 0);

  // "a.b.c.d"
  std::string AddressText() const;
  // "a.b.c.d:port"
  std::string ToString() const;

  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

}  // namespace Zelmor::Transport
