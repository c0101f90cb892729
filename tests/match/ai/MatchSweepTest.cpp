/*
 * Plays a long run of seeded matches headless through RunMatches, which drives the engine by the
 * frame callback, and checks that each one finishes and that the three victory types occur.
 */
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchRunner.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

// Five thousand seeded random matches over the content set: every one ends, none stalls.
TEST(MatchSweepTest, FiveThousandRandomMatchesEnd) {
  Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless("tarvo_match_sweep"), std::vector<std::string>{});
  MatchOptions options;
  options.roots = {ZLM_CONTENT_DIR};
  options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
  options.quiet = true;
  options.games = 5000;
  options.seed = 10000;
  std::ostringstream out, err;
  std::vector<MatchResult> results;
  const int code = RunMatches(
      options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &results);
  // Shutdown comes before the assertions, because a failing ASSERT returns from the test at once.
  Zelmor::Engine::Engine::Shutdown();
  ASSERT_EQ(code, k_exitOk) << err.str();
  ASSERT_EQ(results.size(), 5000u);
  std::map<std::string, int> kinds;
  for (const MatchResult& result : results) {
    EXPECT_TRUE(result.finished);
    ++kinds[result.victoryType];
  }
  for (const auto& [kind, count] : kinds) std::cout << kind << ": " << count << "\n";
  // A missing kind is inserted as 0 by operator[], so it fails the comparison.
  EXPECT_GT(kinds["civil"], 0);
  EXPECT_GT(kinds["military"], 0);
  EXPECT_GT(kinds["scientific"], 0);
}

}  // namespace
}  // namespace Tarvo
