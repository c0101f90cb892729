// Every record against bytes written out by hand: a reader and a writer wrong the same way would
// pass a round trip, not this.
#include <gtest/gtest.h>

#include "networking/payloads/PayloadGolden.h"

using namespace ZlmTest;
using namespace ZlmTest::Payloads;

TEST(PayloadsGoldenBytesTest, EveryRecordWritesItsExactBytesAndReadsThemBack) {
  for (const auto& golden : AllCases()) {
    SCOPED_TRACE(golden.record + ": " + golden.label);
    EXPECT_EQ(ToHex(golden.encode()), ToHex(golden.expected));
    EXPECT_TRUE(golden.decodesAsExpected(golden.expected));
    if (golden.size != 0) {
      EXPECT_EQ(golden.expected.size(), golden.size);
    }
  }
}
