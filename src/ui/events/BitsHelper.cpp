#include "ui/events/BitsHelper.h"

namespace Zelmor {

namespace {

// All-ones mask of the lowest p_count bits, with the count clamped to 0..32.
std::uint32_t LowMask(std::int32_t p_count) {
  if (p_count <= 0) {
    return 0U;
  }
  if (p_count >= 32) {
    return 0xFFFFFFFFU;
  }
  return (1U << static_cast<unsigned>(p_count)) - 1U;
}

unsigned Shift(std::int32_t p_index) { return static_cast<unsigned>(p_index) & 31U; }

}  // namespace

std::int32_t BitsHelper::GetBits(std::int32_t p_encoded, std::int32_t p_index, std::int32_t p_count) {
  const std::int32_t shifted = p_encoded >> Shift(p_index);  // arithmetic since C++20
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(shifted) & LowMask(p_count));
}

bool BitsHelper::SetBits(std::int32_t p_value, std::int32_t p_index, std::int32_t p_count, std::int32_t& o_encoded) {
  if (p_value < 0) {
    return false;
  }
  const std::uint32_t mask = LowMask(p_count);
  if (static_cast<std::uint32_t>(p_value) > mask) {
    return false;
  }
  const unsigned shift = Shift(p_index);
  const std::uint32_t cleared = static_cast<std::uint32_t>(o_encoded) & ~(mask << shift);
  // Bits shifted past bit 31 are lost, as in 32-bit wrapping arithmetic.
  o_encoded = static_cast<std::int32_t>(cleared | (static_cast<std::uint32_t>(p_value) << shift));
  return true;
}

}  // namespace Zelmor
