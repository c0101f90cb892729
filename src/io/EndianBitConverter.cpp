/*
 * Converts between integers, floating-point values and byte arrays in either byte order. The typed
 * methods of the base class go through CheckedFromBytes or CheckedCopyBytes, which verify the
 * array and index and then call the virtual, unchecked FromBytes or CopyBytes of the big- or
 * little-endian class. Floating-point values travel as the integer with the same bit pattern, so
 * only integers are ever reordered. Code that calls the unchecked pair directly must guarantee the
 * bounds itself.
 */
#include "io/EndianBitConverter.h"

#include <bit>
#include <string>

#include "common/Guard.h"

namespace Zelmor::IO {

namespace {
// At most 8 bytes make a 64-bit value; wider counts would shift past it.
int ClampCount(int p_bytes) { return p_bytes > 8 ? 8 : p_bytes; }
}  // namespace

// The local static is built on the first call, which C++ makes thread-safe, and lives until the
// program exits, so callers may keep the reference.
const EndianBitConverter& EndianBitConverter::Big() {
  static const BigEndianBitConverter s_bigEndian;
  return s_bigEndian;
}

const EndianBitConverter& EndianBitConverter::Little() {
  static const LittleEndianBitConverter s_littleEndian;
  return s_littleEndian;
}

// Each step moves the earlier bytes up by eight bits and adds the next one below: 01 02 gives
// 0x01, then 0x0102, which is 258. The work is done unsigned so that no shift touches a sign bit.
std::int64_t BigEndianBitConverter::FromBytes(const std::uint8_t* p_value, int p_startIndex,
                                              int p_bytesToConvert) const {
  std::uint64_t result = 0;
  const int count = ClampCount(p_bytesToConvert);
  for (int i = 0; i < count; ++i) result = (result << 8) | p_value[p_startIndex + i];
  return static_cast<std::int64_t>(result);
}

// Fills the field from its last byte backwards, taking the lowest byte of the value each time:
// 0x0102 in two bytes stores 02 at p_index + 1, then 01 at p_index. Higher bytes of the value that
// do not fit the count are dropped.
void BigEndianBitConverter::CopyBytes(std::int64_t p_value, int p_bytes, std::uint8_t* p_buffer, int p_index) const {
  auto value = static_cast<std::uint64_t>(p_value);
  const int count = ClampCount(p_bytes);
  for (int i = count - 1; i >= 0; --i) {
    p_buffer[p_index + i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

// Walks from the last byte to the first, so the last one ends up most significant: 01 02 gives
// 0x0201, which is 513.
std::int64_t LittleEndianBitConverter::FromBytes(const std::uint8_t* p_value, int p_startIndex,
                                                 int p_bytesToConvert) const {
  std::uint64_t result = 0;
  const int count = ClampCount(p_bytesToConvert);
  for (int i = count - 1; i >= 0; --i) result = (result << 8) | p_value[p_startIndex + i];
  return static_cast<std::int64_t>(result);
}

// Mirror of the big-endian copy: the lowest byte goes first, so 0x0102 in two bytes is stored as
// 02 01.
void LittleEndianBitConverter::CopyBytes(std::int64_t p_value, int p_bytes, std::uint8_t* p_buffer, int p_index) const {
  auto value = static_cast<std::uint64_t>(p_value);
  const int count = ClampCount(p_bytes);
  for (int i = 0; i < count; ++i) {
    p_buffer[p_index + i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

void EndianBitConverter::CheckByteArgument(std::span<const std::uint8_t> p_value, int p_startIndex, int p_bytesRequired,
                                           const char* p_arrayName, const char* p_indexName) {
  if (p_value.data() == nullptr) throw ArgumentNullException("", p_arrayName);
  // The sum is taken in long long because a start index near the int maximum would overflow. In an
  // array of 4 with 2 bytes required, index 2 passes (2 + 2 is not above 4) and index 3 is
  // refused.
  if (p_startIndex < 0 ||
      static_cast<long long>(p_startIndex) + p_bytesRequired > static_cast<long long>(p_value.size()))
    throw ArgumentOutOfRangeException("Index " + std::to_string(p_startIndex) + " leaves fewer than " +
                                          std::to_string(p_bytesRequired) + " bytes in an array of " +
                                          std::to_string(p_value.size()),
                                      p_indexName);
}

std::int64_t EndianBitConverter::CheckedFromBytes(std::span<const std::uint8_t> p_value, int p_startIndex,
                                                  int p_bytesToConvert) const {
  // A negative count is checked as 0, since adding it would loosen the bound: index 10 with count
  // -8 would pass for an array of 4. A count above 8 must fit the array in full, although
  // FromBytes uses just the first 8 bytes.
  CheckByteArgument(p_value, p_startIndex, p_bytesToConvert < 0 ? 0 : p_bytesToConvert);
  return FromBytes(p_value.data(), p_startIndex, p_bytesToConvert);
}

void EndianBitConverter::CheckedCopyBytes(std::int64_t p_value, int p_bytes, std::span<std::uint8_t> p_buffer,
                                          int p_index) const {
  // Tested here first so that the error carries its own message; the null test inside
  // CheckByteArgument has an empty one.
  if (p_buffer.data() == nullptr) throw ArgumentNullException("Byte array can't be null", "p_buffer");
  CheckByteArgument(p_buffer, p_index, p_bytes < 0 ? 0 : p_bytes, "p_buffer", "p_index");
  CopyBytes(p_value, p_bytes, p_buffer.data(), p_index);
}

bool EndianBitConverter::ToBoolean(std::span<const std::uint8_t> p_value, int p_startIndex) const {
  return CheckedFromBytes(p_value, p_startIndex, 1) != 0;
}
// Narrowing brings back the sign that CheckedFromBytes leaves out: FF FF arrives as 65535 and
// becomes -1. ToInt32 relies on the same cast.
std::int16_t EndianBitConverter::ToInt16(std::span<const std::uint8_t> p_value, int p_startIndex) const {
  return static_cast<std::int16_t>(CheckedFromBytes(p_value, p_startIndex, 2));
}
std::int32_t EndianBitConverter::ToInt32(std::span<const std::uint8_t> p_value, int p_startIndex) const {
  return static_cast<std::int32_t>(CheckedFromBytes(p_value, p_startIndex, 4));
}
std::int64_t EndianBitConverter::ToInt64(std::span<const std::uint8_t> p_value, int p_startIndex) const {
  return CheckedFromBytes(p_value, p_startIndex, 8);
}
float EndianBitConverter::ToFloat(std::span<const std::uint8_t> p_value, int p_startIndex) const {
  return Int32BitsToFloat(ToInt32(p_value, p_startIndex));
}
double EndianBitConverter::ToDouble(std::span<const std::uint8_t> p_value, int p_startIndex) const {
  return Int64BitsToDouble(ToInt64(p_value, p_startIndex));
}

// The typed copies differ from the virtual CopyBytes by their parameter list, and each fixes the
// byte count for its type, so the bounds check always matches what is stored.
void EndianBitConverter::CopyBytes(bool p_value, std::span<std::uint8_t> p_buffer, int p_index) const {
  CheckedCopyBytes(p_value ? 1 : 0, 1, p_buffer, p_index);
}
void EndianBitConverter::CopyBytes(std::int16_t p_value, std::span<std::uint8_t> p_buffer, int p_index) const {
  CheckedCopyBytes(p_value, 2, p_buffer, p_index);
}
void EndianBitConverter::CopyBytes(std::int32_t p_value, std::span<std::uint8_t> p_buffer, int p_index) const {
  CheckedCopyBytes(p_value, 4, p_buffer, p_index);
}
void EndianBitConverter::CopyBytes(float p_value, std::span<std::uint8_t> p_buffer, int p_index) const {
  CheckedCopyBytes(FloatToInt32Bits(p_value), 4, p_buffer, p_index);
}
void EndianBitConverter::CopyBytes(double p_value, std::span<std::uint8_t> p_buffer, int p_index) const {
  CheckedCopyBytes(DoubleToInt64Bits(p_value), 8, p_buffer, p_index);
}

// bit_cast keeps the bit pattern rather than the numeric value: 1.0f corresponds to 0x3F800000,
// not to the integer 1.
float EndianBitConverter::Int32BitsToFloat(std::int32_t p_value) { return std::bit_cast<float>(p_value); }
std::int32_t EndianBitConverter::FloatToInt32Bits(float p_value) { return std::bit_cast<std::int32_t>(p_value); }
double EndianBitConverter::Int64BitsToDouble(std::int64_t p_value) { return std::bit_cast<double>(p_value); }
std::int64_t EndianBitConverter::DoubleToInt64Bits(double p_value) { return std::bit_cast<std::int64_t>(p_value); }

}  // namespace Zelmor::IO
