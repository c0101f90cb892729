/*
 * Checks that a Guid survives parsing, printing and its byte form, that malformed text is refused,
 * and that new ones differ.
 */
#include "io/Guid.h"

#include <gtest/gtest.h>

#include <set>

using Zelmor::IO::Guid;

TEST(GuidTest, TextFormAndWireLayout) {
  const auto g = Guid::TryParse("00112233-4455-6677-8899-AABBCCDDEEFF");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  // The first three groups are reversed on the wire, so 00112233 becomes 33 22 11 00.
  const Guid::Bytes wire = g->ToByteArray();
  const Guid::Bytes expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  EXPECT_EQ(wire, expected);
  EXPECT_EQ(Guid::FromByteArray(wire), *g);
}

TEST(GuidTest, BadTextIsRefused) {
  // In turn: no text, one digit short, a wrong separator, a letter that is not hex, and braces.
  for (const char* text : {"", "00112233-4455-6677-8899-aabbccddeef", "00112233x4455-6677-8899-aabbccddeeff",
                           "0011223g-4455-6677-8899-aabbccddeeff", "{00112233-4455-6677-8899-aabbccddeeff}"})
    EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
}

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
  std::set<Guid> seen;
  for (int i = 0; i < 100; ++i) {
    const Guid g = Guid::NewGuid();
    // Index 14 follows eight digits, a dash, four digits and another dash; the version digit
    // stands there.
    EXPECT_EQ(g.ToString()[14], '4');
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(Guid::Empty().IsEmpty());
}
