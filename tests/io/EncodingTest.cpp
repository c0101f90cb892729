#include "io/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Zelmor::IO::Encoding;
using Zelmor::IO::Utf8Encoding;

namespace {
const std::string R = "\xEF\xBF\xBD";
}

TEST(EncodingTest, DecodingReplacesEachMaximalIllFormedSubpart) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x83\x8F", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x83\x8F"},
      {"\x80", R},                          // stray continuation
      {"\xC0\xAF", R + R},                  // overlong: C0 is never a lead byte
      {"\xE0\x80\xAF", R + R + R},          // overlong three-byte form
      {"\xED\xA0\x80", R + R + R},          // surrogate bytes, as received
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
      {"\xE2\x82", R},                      // truncated at the end: one subpart
      {"\xE2\x82x", R + "x"},
      {"\xF0\x9F\x83", R},
      {"\xFF\xFE", R + R},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.in.begin(), c.in.end());
    EXPECT_EQ(Encoding::UTF8().GetString(bytes), c.out) << c.in;
    EXPECT_EQ(Utf8Encoding::IsValid(c.in), c.in == c.out) << c.in;
  }
}

TEST(EncodingTest, EncodingPassesValidTextWithoutCopyAndReplacesLoneSurrogates) {
  std::string scratch;
  const std::string text = "abc\xC3\xA9";
  const std::string_view out = Encoding::UTF8().GetBytes(text, scratch);
  EXPECT_EQ(out.data(), text.data());
  EXPECT_TRUE(scratch.empty());
  // A lone surrogate of the text is one character: one replacement.
  EXPECT_EQ(std::string(Encoding::UTF8().GetBytes("x\xED\xB0\x80y", scratch)), "x" + R + "y");
}
