#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Zelmor::IO {

// A 128-bit identifier. Held in the order of its text form ("00112233-4455-6677-8899-aabbccddeeff"
// is bytes 00 11 22 ... ff); ToByteArray gives the 16-byte wire layout, whose first three groups are
// least significant byte first.
class Guid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr Guid() = default;
  explicit constexpr Guid(const Bytes& p_textOrder) : m_bytes(p_textOrder) {}

  static Guid Empty() { return Guid(); }
  // A random (version 4) identifier.
  static Guid NewGuid();
  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", either case; nullopt when it is anything else.
  static std::optional<Guid> TryParse(std::string_view p_text);

  // The wire layout: groups 1 to 3 least significant byte first, then the last 8 bytes as written.
  Bytes ToByteArray() const;
  static Guid FromByteArray(std::span<const std::uint8_t, 16> p_wire);

  // Lower-case text form.
  std::string ToString() const;
  const Bytes& TextOrderBytes() const { return m_bytes; }
  bool IsEmpty() const { return *this == Guid(); }

  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

 private:
  Bytes m_bytes{};
};

}  // namespace Zelmor::IO
