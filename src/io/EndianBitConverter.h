#pragma once

#include <cstdint>
#include <span>

namespace Zelmor::IO {

// Byte order of multi-byte values. Every caller of the system uses Big(); Little() exists beside it.
// The converters hold no state and are shared freely between threads.
class EndianBitConverter {
 public:
  virtual ~EndianBitConverter() = default;

  static const EndianBitConverter& Big();
  static const EndianBitConverter& Little();

  virtual bool IsLittleEndian() const = 0;

  // The value of p_bytesToConvert bytes at p_startIndex, in this converter's order, without sign
  // extension. A count below 1 gives 0. No bounds checks: see CheckedFromBytes.
  virtual std::int64_t FromBytes(const std::uint8_t* p_value, int p_startIndex, int p_bytesToConvert) const = 0;
  // Stores the p_bytes low bytes of p_value at p_index, in this converter's order. A count below 1
  // stores nothing. No bounds checks: see CheckedCopyBytes.
  virtual void CopyBytes(std::int64_t p_value, int p_bytes, std::uint8_t* p_buffer, int p_index) const = 0;

  bool ToBoolean(std::span<const std::uint8_t> p_value, int p_startIndex) const;
  std::int16_t ToInt16(std::span<const std::uint8_t> p_value, int p_startIndex) const;
  std::int32_t ToInt32(std::span<const std::uint8_t> p_value, int p_startIndex) const;
  std::int64_t ToInt64(std::span<const std::uint8_t> p_value, int p_startIndex) const;
  float ToFloat(std::span<const std::uint8_t> p_value, int p_startIndex) const;
  double ToDouble(std::span<const std::uint8_t> p_value, int p_startIndex) const;

  void CopyBytes(bool p_value, std::span<std::uint8_t> p_buffer, int p_index) const;
  void CopyBytes(std::int16_t p_value, std::span<std::uint8_t> p_buffer, int p_index) const;
  void CopyBytes(std::int32_t p_value, std::span<std::uint8_t> p_buffer, int p_index) const;
  void CopyBytes(float p_value, std::span<std::uint8_t> p_buffer, int p_index) const;
  void CopyBytes(double p_value, std::span<std::uint8_t> p_buffer, int p_index) const;

  std::int64_t CheckedFromBytes(std::span<const std::uint8_t> p_value, int p_startIndex, int p_bytesToConvert) const;
  void CheckedCopyBytes(std::int64_t p_value, int p_bytes, std::span<std::uint8_t> p_buffer, int p_index) const;

  // A missing (null) array is an argument-null error naming the array (the copies' error also says
  // "Byte array can't be null"); a start index below 0 or too close to the end is an out-of-range error
  // naming the index. Nothing is read or written in either case.
  static void CheckByteArgument(std::span<const std::uint8_t> p_value, int p_startIndex, int p_bytesRequired,
                                const char* p_arrayName = "p_value", const char* p_indexName = "p_startIndex");

  static float Int32BitsToFloat(std::int32_t p_value);
  static std::int32_t FloatToInt32Bits(float p_value);
  static double Int64BitsToDouble(std::int64_t p_value);
  static std::int64_t DoubleToInt64Bits(double p_value);
};

// Most significant of the counted bytes first (network order).
class BigEndianBitConverter final : public EndianBitConverter {
 public:
  bool IsLittleEndian() const override { return false; }
  std::int64_t FromBytes(const std::uint8_t* p_value, int p_startIndex, int p_bytesToConvert) const override;
  void CopyBytes(std::int64_t p_value, int p_bytes, std::uint8_t* p_buffer, int p_index) const override;
  using EndianBitConverter::CopyBytes;
};

// Least significant of the counted bytes first.
class LittleEndianBitConverter final : public EndianBitConverter {
 public:
  bool IsLittleEndian() const override { return true; }
  std::int64_t FromBytes(const std::uint8_t* p_value, int p_startIndex, int p_bytesToConvert) const override;
  void CopyBytes(std::int64_t p_value, int p_bytes, std::uint8_t* p_buffer, int p_index) const override;
  using EndianBitConverter::CopyBytes;
};

}  // namespace Zelmor::IO
