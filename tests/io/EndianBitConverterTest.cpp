/*
 * Checks the conversion between numbers and bytes at a given index, for the big-endian and the
 * little-endian converter. Reading and copying follow the same rule: a missing array is reported
 * as null, and an array too short for the value at that index as out of range. The error names the
 * parameter at fault, and a refused copy leaves the buffer as it was.
 */
#include "io/EndianBitConverter.h"

#include <gtest/gtest.h>

#include <vector>

#include "ByteTestUtil.h"
#include "common/Guard.h"

using Zelmor::ArgumentNullException;
using Zelmor::ArgumentOutOfRangeException;
using Zelmor::IO::EndianBitConverter;
using ZlmTest::Hex;
using ZlmTest::ToHex;

TEST(EndianBitConverterTest, BothOrdersOfTheSameValue) {
  std::vector<std::uint8_t> buffer(4);
  EndianBitConverter::Big().CopyBytes(std::int32_t{0x01020304}, buffer, 0);
  EXPECT_EQ(ToHex(buffer), "01 02 03 04");
  EndianBitConverter::Little().CopyBytes(std::int32_t{0x01020304}, buffer, 0);
  EXPECT_EQ(ToHex(buffer), "04 03 02 01");

  const auto bytes = Hex("FF FE 00 01");
  EXPECT_EQ(EndianBitConverter::Big().ToInt16(bytes, 0), -2);
  // The same two bytes in the other order are 0xFEFF, which is 65279 - 65536 = -257.
  EXPECT_EQ(EndianBitConverter::Little().ToInt16(bytes, 0), -257);
  EXPECT_EQ(EndianBitConverter::Big().ToInt32(bytes, 0), static_cast<std::int32_t>(0xFFFE0001));
  EXPECT_TRUE(EndianBitConverter::Big().ToBoolean(bytes, 3));
  EXPECT_FALSE(EndianBitConverter::Big().ToBoolean(bytes, 2));
  EXPECT_FLOAT_EQ(EndianBitConverter::Big().ToFloat(Hex("3F 80 00 00"), 0), 1.0f);
  EXPECT_DOUBLE_EQ(EndianBitConverter::Big().ToDouble(Hex("3F F0 00 00 00 00 00 00"), 0), 1.0);
}

TEST(EndianBitConverterTest, FromBytesDoesNotSignExtendAndCountBelowOneIsZero) {
  const auto bytes = Hex("FF FF");
  // Two FF bytes give 65535 and not -1, because the result is wider than the bytes read and is
  // filled with zeros.
  EXPECT_EQ(EndianBitConverter::Big().CheckedFromBytes(bytes, 0, 2), 0xFFFF);
  EXPECT_EQ(EndianBitConverter::Big().CheckedFromBytes(bytes, 0, 0), 0);
  std::vector<std::uint8_t> buffer{7, 7};
  // With a count of zero nothing is copied, so both sevens stay.
  EndianBitConverter::Big().CheckedCopyBytes(0x1234, 0, buffer, 0);
  EXPECT_EQ(ToHex(buffer), "07 07");
}

// A missing array is an argument-null error naming it; an index too close to the end is out of range.
TEST(EndianBitConverterTest, MissingArraysAreNullAndBadIndicesOutOfRange) {
  const auto& big = EndianBitConverter::Big();
  const std::vector<std::uint8_t> three(3);
  // An int needs four bytes and three are there. A short at index 2 would need a byte at index 3.
  EXPECT_THROW(big.ToInt32(three, 0), ArgumentOutOfRangeException);
  EXPECT_THROW(big.ToInt16(three, 2), ArgumentOutOfRangeException);
  EXPECT_THROW(big.ToInt16(three, -1), ArgumentOutOfRangeException);
  try {
    // A default span has no data pointer, which is how a missing array is told from one that is
    // too short.
    big.ToInt16(std::span<const std::uint8_t>(), 0);
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_value");
    EXPECT_EQ(e.Message(), "") << "only a copy names the array in words";
  }
  try {
    big.ToInt16(three, 2);
    FAIL();
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "p_startIndex");
  }

  std::vector<std::uint8_t> buffer{9, 9, 9};
  try {
    // The range check must come before the first byte is stored, or some of the nines would be
    // overwritten.
    big.CopyBytes(std::int32_t{1}, buffer, 0);
    FAIL();
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "p_index");
  }
  EXPECT_EQ(ToHex(buffer), "09 09 09");  // nothing written
  try {
    big.CopyBytes(std::int16_t{1}, std::span<std::uint8_t>(), 0);
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_buffer");
    EXPECT_EQ(e.Message(), "Byte array can't be null");
  }
}
