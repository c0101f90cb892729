#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

using MatchCli::Count;
using MatchCli::Quoted;
using MatchCli::RunMatch;
using MatchCli::Script;

TEST(ConsolePlayerTest, ScriptedSeatPlaysAWholeMatchOnLongFrames) {
  const auto script = Script("whole.txt", {"wait 1.5", "draft 2  # a comment after a move", "", "draft 1"});
  const auto result =
      RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 random --turn-time 30 --dt 0.5 --seed 3");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("game over after"), std::string::npos);
  // The board and the numbered moves came with the orders; nothing was left to the timer.
  EXPECT_NE(result.output.find("=== Player, your turn: draft a monument ==="), std::string::npos);
  EXPECT_NE(result.output.find("=== Player, your turn: play a card"), std::string::npos);
  EXPECT_NE(result.output.find("Military track, from Player's capital"), std::string::npos);
  EXPECT_NE(result.output.find("Legal moves:\n  1) "), std::string::npos);
  // A timed wait, then the same order is asked again and answered.
  EXPECT_NE(result.output.find("Player> wait 1.5\n(waiting 1.5 s)\nPlayer> draft 2  # a comment after a move\n"),
            std::string::npos);
  EXPECT_EQ(Count(result.output, "Time is up"), 0) << result.output;
  // The opponent's moves are shown as they happen.
  EXPECT_NE(result.output.find(": Opponent drafts "), std::string::npos);
  EXPECT_NE(result.output.find(": Player drafts "), std::string::npos);
}

// "wait" leaves the build-or-sell order open: the turn timer's forced sale comes on the 60th frame after
// the frame of the order that started it, at 1 s turns of 1/60 s frames as at 30 s turns of 0.5 s frames.
TEST(ConsolePlayerTest, WaitLeavesTheOrderToTheTimersForcedSale) {
  struct Case {
    const char* timing;
  };
  for (const Case& c : {Case{"--turn-time 1"}, Case{"--turn-time 30 --dt 0.5"}}) {
    SCOPED_TRACE(c.timing);
    // Four draft picks, then the first card order is left to the timer.
    const auto script = Script("wait.txt", {"1", "1", "1", "1", "wait"});
    const auto result =
        RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 random --seed 5 " + c.timing);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto waited = result.output.find("(waiting: the order stays open)");
    ASSERT_NE(waited, std::string::npos) << result.output;
    const std::string before = result.output.substr(0, waited);
    const std::string after = result.output.substr(waited);
    std::smatch started, elapsed, sale;
    const std::regex startLine(R"(turn timer: Player has \d+ s \(frame (\d+)\)\n)");
    ASSERT_TRUE(std::regex_search(before, startLine));
    // The last start before the wait is the order's own.
    std::string rest = before;
    long orderFrame = -1;
    while (std::regex_search(rest, started, startLine)) {
      orderFrame = std::stol(started[1]);
      rest = started.suffix();
    }
    ASSERT_TRUE(std::regex_search(after, elapsed, std::regex(R"(turn timer: time is up \(frame (\d+)\))")));
    EXPECT_EQ(std::stol(elapsed[1]), orderFrame + 60);
    EXPECT_NE(after.find("Time is up: the turn timer plays a forced move for Player."), std::string::npos);
    ASSERT_TRUE(std::regex_search(after, sale, std::regex(R"(move (\d+): Player (\w+) [^\n]*\(frame (\d+)\))")));
    EXPECT_EQ(sale[2], "sells");
    EXPECT_EQ(std::stol(sale[3]), orderFrame + 60);
  }
}

}  // namespace

namespace {

// A semirandom seat leaves its card and token orders to the turn timer, whose forced moves finish the match.
TEST(TarvoMatchCliTest, SemiRandomSeatsPlayWithATurnTimer) {
  for (const char* arguments : {"--seat1 semirandom --seat2 random --turn-time 1 --seed 2",
                                "--seat1 delayed:semirandom:0.5 --seat2 semirandom --turn-time 2 --dt 0.5 --seed 2"}) {
    const auto result = MatchCli::RunMatch(arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.output;
    EXPECT_NE(result.output.find("game over after"), std::string::npos) << arguments;
    EXPECT_NE(result.output.find("turn timer: time is up"), std::string::npos) << arguments;
  }
}

}  // namespace
