/*
 * Measures the scoring brain over whole tournaments, against the random brain and against itself,
 * and judges the win share by its confidence interval. Play boots nothing itself: it relies on the
 * suite's headless engine and plays both seat orders.
 */
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Tournament.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

constexpr int k_ciSeeds = 200;
// The 95% interval's lower bound of the scoring brain's win share against the random brain.
constexpr double k_lowerBoundAgainstRandom = 0.8;

// Seeds per seat order; TARVO_STRENGTH_SEEDS plays the full tournaments (200).
int Seeds() {
  const char* text = std::getenv("TARVO_STRENGTH_SEEDS");
  // atoi gives 0 for text that isn't a number, so an unset, unreadable, zero or negative value
  // falls back to 200.
  const int seeds = text != nullptr ? std::atoi(text) : 0;
  return seeds > 0 ? seeds : k_ciSeeds;
}

class StrengthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless("tarvo_match_strength"),
                                 std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }
  static TournamentResult Play(const std::string& p_first, const std::string& p_second, std::uint32_t p_seed) {
    MatchOptions options;
    options.roots = {ZLM_CONTENT_DIR};
    options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
    options.seat1 = p_first;
    options.seat2 = p_second;
    options.games = Seeds();
    options.seed = p_seed;
    std::ostringstream out, err;
    TournamentResult result;
    RunTournament(
        options, true, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &result);
    // Printed for passing runs too, so the measured shares can be read from the log.
    std::cout << out.str() << err.str();
    return result;
  }
};

TEST_F(StrengthTest, TheScoringBrainBeatsTheRandomOne) {
  const TournamentResult result = Play("scoring", "random", 1);
  EXPECT_EQ(result.stalls, 0);
  EXPECT_EQ(result.refused, 0);
  // Each seed count is played in both seat orders: 200 makes 400 matches.
  EXPECT_EQ(result.matches, 2 * Seeds());
  EXPECT_GE(result.FirstInterval().low, k_lowerBoundAgainstRandom) << "win share " << result.FirstShare();
}

TEST_F(StrengthTest, AgainstItselfTheScoringBrainWinsHalfTheTime) {
  const TournamentResult result = Play("scoring", "scoring", 1001);
  EXPECT_EQ(result.stalls, 0);
  EXPECT_EQ(result.refused, 0);
  // An interval, not an exact half: by Wilson's formula 200.5 of 400 spans about 0.452 to 0.550.
  EXPECT_TRUE(result.FirstInterval().Contains(0.5))
      << result.FirstInterval().low << " to " << result.FirstInterval().high;
}

}  // namespace
}  // namespace Tarvo
