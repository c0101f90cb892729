#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchRunner.h"
#include "game/model/PlayersControllerSO.h"
#include "match/ai/BrainBase.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

class TurnTimerMatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("tarvo_turn_timer_test");
    config.clock = &s_clock;
    Zelmor::Engine::Engine::Boot(std::move(config), std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }

  static int Run(const MatchOptions& p_options, std::ostream& p_out, std::ostream& p_err,
                 std::vector<MatchResult>& o_results) {
    return RunMatches(
        p_options, p_out, p_err,
        [] {
          s_clock.AdvanceSeconds(1.0 / 60.0);
          Zelmor::Engine::Engine::RunFrame();
        },
        &o_results);
  }

  static inline Zelmor::Engine::ManualClock s_clock{};
};

int Count(const std::string& p_text, const std::string& p_what) {
  int count = 0;
  for (std::size_t at = p_text.find(p_what); at != std::string::npos; at = p_text.find(p_what, at + 1)) ++count;
  return count;
}

// Seats that leave moves unanswered get them from the turn timer's fallback, through the funnel and the
// guards: the matches end, and a card move forced by the timer is always a sale.
TEST_F(TurnTimerMatchTest, MovesLeftToTheTimerArePlayedAndACardMoveIsAlwaysASale) {
  BrainBase silent;  // a seat that never answers: every move of the match is forced
  silent.BrainType = ControllerType::LocalHuman;
  struct Case {
    const char* what;
    bool silentSeats;
  };
  for (const Case& c : {Case{"semirandom seats", false}, Case{"silent seats", true}}) {
    SCOPED_TRACE(c.what);
    MatchOptions options;
    options.roots = {ZLM_CONTENT_DIR};
    options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
    options.seat1 = options.seat2 = "semirandom";
    options.turnTime = 1.0f;
    options.games = 3;
    options.seed = 11;
    options.stallFrames = 200;
    if (c.silentSeats) options.prepare = [&silent](PlayersControllerSO& p_players) { p_players.FixBrain(&silent, &silent); };
    std::ostringstream out, err;
    std::vector<MatchResult> results;
    ASSERT_EQ(Run(options, out, err, results), k_exitOk) << err.str();
    ASSERT_EQ(results.size(), 3u);
    for (const MatchResult& result : results) {
      EXPECT_TRUE(result.finished);
      EXPECT_FALSE(result.stalled);
      EXPECT_GT(result.moves, 60);
      EXPECT_EQ(result.refused, 0);
    }
    const std::string text = out.str();
    EXPECT_GT(Count(text, " sells "), 3 * 50);
    EXPECT_EQ(Count(text, " builds "), 0) << text;
    EXPECT_EQ(Count(text, " builds monument "), 0);
    EXPECT_EQ(Count(text, "game over"), 3);
  }
}

}  // namespace
}  // namespace Tarvo
