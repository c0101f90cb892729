#include "ui/events/BitsHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Zelmor::BitsHelper;

namespace {

struct SetCase {
  std::int32_t value;
  std::int32_t index;
  std::int32_t count;
  std::int32_t before;
  bool ok;
  std::int32_t after;
};

class BitsHelperSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(BitsHelperSetTest, StoresOrRefuses) {
  const SetCase& c = GetParam();
  std::int32_t word = c.before;
  EXPECT_EQ(BitsHelper::SetBits(c.value, c.index, c.count, word), c.ok);
  EXPECT_EQ(word, c.after);
}

constexpr std::int32_t k_minInt = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(BitsHelperTest, BitsHelperSetTest,
                         ::testing::Values(
                             // 255 fits the top byte and makes the word negative.
                             SetCase{255, 24, 8, 0, true, static_cast<std::int32_t>(0xFF000000U)},
                             // 256 does not fit 8 bits: refused, word unchanged.
                             SetCase{256, 24, 8, 0x12345678, false, 0x12345678},
                             // The own-player bit alone, every other bit kept.
                             SetCase{1, 7, 1, 0x12345601, true, 0x12345681}, SetCase{1, 7, 1, -1, true, -1},
                             SetCase{0, 7, 1, -1, true, ~0x80},
                             // An existing field is replaced, not OR-ed.
                             SetCase{0x0C, 8, 8, 0x0000FF00, true, 0x00000C00}, SetCase{2, 1, 1, 0, false, 0},
                             // Negative values would spill sign bits into the neighbours.
                             SetCase{-1, 8, 8, 0x11223344, false, 0x11223344}, SetCase{k_minInt, 0, 32, 7, false, 7},
                             // Counts 4 and 7 as used by the lobby domain and the action field.
                             SetCase{15, 8, 4, 0x0000F0FF, true, 0x0000FFFF}, SetCase{16, 8, 4, 0, false, 0},
                             SetCase{127, 0, 7, static_cast<std::int32_t>(0xFFFFFF80U), true, -1},
                             SetCase{128, 0, 7, 0, false, 0},
                             // Index modulo 32.
                             SetCase{1, 39, 1, 0, true, 0x80},
                             // Width 0 only takes 0; width 32 takes any non-negative value.
                             SetCase{0, 3, 0, 5, true, 5}, SetCase{1, 3, 0, 5, false, 5},
                             SetCase{0x7FFFFFFF, 0, 32, -1, true, 0x7FFFFFFF},
                             // A field reaching past bit 31 loses its top bits, as 32-bit wrapping arithmetic would.
                             SetCase{0xFF, 28, 8, 0, true, static_cast<std::int32_t>(0xF0000000U)}));

TEST(BitsHelperTest, GetBitsReadsFieldsOfNegativeWords) {
  std::int32_t word = 0;
  ASSERT_TRUE(BitsHelper::SetBits(255, 24, 8, word));
  EXPECT_LT(word, 0);
  EXPECT_EQ(BitsHelper::GetBits(word, 24, 8), 255);
  EXPECT_EQ(BitsHelper::GetBits(word, 0, 24), 0);
  // The shift is arithmetic: a field wider than what is left reads the sign bits.
  EXPECT_EQ(BitsHelper::GetBits(word, 24, 16), 0xFFFF);
  EXPECT_EQ(BitsHelper::GetBits(-1, 31, 1), 1);
  EXPECT_EQ(BitsHelper::GetBits(-1, 0, 32), -1);
  EXPECT_EQ(BitsHelper::GetBits(-1, 5, 0), 0);
  EXPECT_EQ(BitsHelper::GetBits(0x00000C00, 40, 8), 0x0C);
}

TEST(BitsHelperTest, FieldsRoundTripWithoutTouchingNeighbours) {
  // Every value of an 8-bit field at every byte position, inside a word of ones and of zeros.
  for (std::int32_t background : {0, -1}) {
    for (std::int32_t index : {0, 8, 16, 24}) {
      for (std::int32_t value = 0; value < 256; ++value) {
        std::int32_t word = background;
        ASSERT_TRUE(BitsHelper::SetBits(value, index, 8, word));
        EXPECT_EQ(BitsHelper::GetBits(word, index, 8), value);
        const std::uint32_t outside = ~(0xFFU << index);
        EXPECT_EQ(static_cast<std::uint32_t>(word) & outside, static_cast<std::uint32_t>(background) & outside);
      }
    }
  }
}

}  // namespace
