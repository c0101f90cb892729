#include "server/stats/MatchResultKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Zelmor;
using Zelmor::Server::MatchResultKeys;

namespace {

TEST(MatchResultKeysTest, OneClaimPerMatchAndPair) {
  Engine::ManualClock clock;
  MatchResultKeys keys(&clock);
  const IO::Guid a = IO::Guid::NewGuid();
  const IO::Guid b = IO::Guid::NewGuid();
  const IO::Guid c = IO::Guid::NewGuid();
  EXPECT_TRUE(keys.TryClaim("L1", a, b));
  // Either order of the two players, and a replay, is the same match.
  EXPECT_FALSE(keys.TryClaim("L1", b, a));
  EXPECT_FALSE(keys.TryClaim("L1", a, b));
  // Another pair or another match id is another key.
  EXPECT_TRUE(keys.TryClaim("L1", c, b));
  EXPECT_TRUE(keys.TryClaim("L2", a, b));
  EXPECT_TRUE(keys.TryClaim("L", a, b));
  EXPECT_TRUE(keys.TryClaim("l1", a, b));
  EXPECT_EQ(keys.Count(), 5u);
}

TEST(MatchResultKeysTest, KeysExpireAndTheOldestGoFirst) {
  Engine::ManualClock clock;
  MatchResultKeys keys(&clock, std::chrono::hours(24), 3);
  const IO::Guid a = IO::Guid::NewGuid();
  const IO::Guid b = IO::Guid::NewGuid();
  EXPECT_TRUE(keys.TryClaim("m1", a, b));
  clock.Advance(std::chrono::hours(23));
  EXPECT_TRUE(keys.TryClaim("m2", a, b));
  EXPECT_FALSE(keys.TryClaim("m1", a, b));
  clock.Advance(std::chrono::hours(1));
  // m1 is 24 hours old: forgotten; m2 is kept.
  EXPECT_TRUE(keys.TryClaim("m1", a, b));
  EXPECT_FALSE(keys.TryClaim("m2", a, b));
  EXPECT_EQ(keys.Count(), 2u);

  // Full: the oldest key (m2) is dropped to make room, the others stay.
  EXPECT_TRUE(keys.TryClaim("m3", a, b));
  EXPECT_TRUE(keys.TryClaim("m4", a, b));
  EXPECT_EQ(keys.Count(), 3u);
  EXPECT_FALSE(keys.TryClaim("m1", a, b));
  EXPECT_FALSE(keys.TryClaim("m4", a, b));
  EXPECT_TRUE(keys.TryClaim("m2", a, b));
  EXPECT_EQ(keys.Count(), 3u);
}

TEST(MatchResultKeysTest, StaysWithinItsCapacityUnderManyMatches) {
  Engine::ManualClock clock;
  MatchResultKeys keys(&clock);
  const IO::Guid a = IO::Guid::NewGuid();
  const IO::Guid b = IO::Guid::NewGuid();
  for (int i = 0; i < 100005; ++i) ASSERT_TRUE(keys.TryClaim(std::to_string(i), a, b));
  EXPECT_EQ(keys.Count(), MatchResultKeys::k_defaultCapacity);
  EXPECT_TRUE(keys.TryClaim("0", a, b));
  EXPECT_FALSE(keys.TryClaim("100004", a, b));
}

}  // namespace
