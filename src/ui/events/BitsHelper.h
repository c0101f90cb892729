#pragma once

#include <cstdint>

namespace Zelmor {

// Bit fields inside a 32-bit signed word (the action code, the lobby search domain).
// The word is handled in two's complement: a field in the top byte may make it negative.
class BitsHelper {
 public:
  static constexpr const char* k_tag = "BitsHelper";

  // (p_encoded arithmetically shifted right by p_index) masked to its lowest p_count bits.
  // The index is taken modulo 32; a count of 0 or less reads 0, a count of 32 or more every bit.
  static std::int32_t GetBits(std::int32_t p_encoded, std::int32_t p_index, std::int32_t p_count);

  // Stores p_value in the p_count bits of o_encoded that start at p_index (modulo 32) and returns
  // true. Returns false, leaving o_encoded unchanged, when the value needs more than p_count bits.
  // A negative value is refused too: its sign bits would spill into the neighbouring fields.
  static bool SetBits(std::int32_t p_value, std::int32_t p_index, std::int32_t p_count, std::int32_t& o_encoded);
};

}  // namespace Zelmor
