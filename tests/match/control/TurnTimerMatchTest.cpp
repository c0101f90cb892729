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
    if (c.silentSeats)
      options.prepare = [&silent](PlayersControllerSO& p_players) { p_players.FixBrain(&silent, &silent); };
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

// Seats that answer in time never meet the fallback: with the countdown on, the matches are the very
// matches played without it (no stale countdown plays a forced move after an accepted one).
TEST_F(TurnTimerMatchTest, SeatsThatAnswerInTimeNeverMeetTheFallback) {
  for (const char* seat : {"random", "delayed:random:0.5"}) {
    SCOPED_TRACE(seat);
    std::vector<MatchResult> results[2];
    for (const float turnTime : {0.0f, 2.0f}) {
      MatchOptions options;
      options.roots = {ZLM_CONTENT_DIR};
      options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
      options.seat1 = options.seat2 = seat;
      options.turnTime = turnTime;
      options.games = 4;
      options.seed = 21;
      options.quiet = true;
      std::ostringstream out, err;
      ASSERT_EQ(Run(options, out, err, results[turnTime > 0.0f ? 1 : 0]), k_exitOk) << err.str();
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    for (std::size_t i = 0; i < results[0].size(); ++i) {
      const MatchResult& off = results[0][i];
      const MatchResult& on = results[1][i];
      EXPECT_TRUE(on.finished);
      EXPECT_EQ(on.moves, off.moves);
      EXPECT_EQ(on.victoryType, off.victoryType);
      EXPECT_EQ(on.winner, off.winner);
      EXPECT_EQ(on.total[0], off.total[0]);
      EXPECT_EQ(on.total[1], off.total[1]);
      EXPECT_EQ(on.refused, 0);
    }
  }
}

}  // namespace
}  // namespace Tarvo
