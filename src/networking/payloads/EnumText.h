#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace Zelmor::Networking {

// The name of an enumeration value numbered from 0 without gaps, or its number when it has none
// (a value read off the wire may be anything).
template <class E, std::size_t N>
std::string EnumText(E p_value, const std::array<const char*, N>& p_names) {
  const auto number = static_cast<std::underlying_type_t<E>>(p_value);
  if (number >= 0 && static_cast<std::size_t>(number) < N) return p_names[static_cast<std::size_t>(number)];
  return std::to_string(number);
}

}  // namespace Zelmor::Networking
