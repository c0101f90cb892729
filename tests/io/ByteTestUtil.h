/*
 * Converts between byte vectors and spaced hexadecimal text, so that tests can write and show
 * binary data readably.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace ZlmTest {

// "3F 80 00 00" -> bytes.
inline std::vector<std::uint8_t> Hex(const std::string& p_text) {
  std::vector<std::uint8_t> out;
  std::istringstream in(p_text);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

// Gives two upper-case digits per byte with single spaces between, so Hex reads the result back
// unchanged.
inline std::string ToHex(const std::vector<std::uint8_t>& p_bytes) {
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < p_bytes.size(); ++i) {
    if (i > 0) out += ' ';
    out += k_hex[p_bytes[i] >> 4];
    out += k_hex[p_bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace ZlmTest
