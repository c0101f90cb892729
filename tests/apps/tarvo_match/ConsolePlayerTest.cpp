#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

using MatchCli::Count;
using MatchCli::Quoted;
using MatchCli::RunMatch;
using MatchCli::Script;

TEST(ConsolePlayerTest, HotseatPlaysBothSeatsFromScripts) {
  struct Case {
    const char* name;
    bool ownScripts;
  };
  for (const Case& c : {Case{"one shared script", false}, Case{"a script per seat", true}}) {
    SCOPED_TRACE(c.name);
    std::string arguments = "--hotseat --seed 2 --human-script " + Quoted(Script("seat1.txt", {}));
    if (c.ownScripts) arguments += " --human-script2 " + Quoted(Script("seat2.txt", {}));
    const auto result = RunMatch(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("game over after"), std::string::npos);
    // Each person goes by the seat's name, never as the opponent.
    EXPECT_NE(result.output.find("=== Player 1, your turn"), std::string::npos);
    EXPECT_NE(result.output.find("=== Player 2, your turn"), std::string::npos);
    EXPECT_NE(result.output.find("\nPlayer 2 (you): "), std::string::npos);
    EXPECT_EQ(result.output.find("Opponent"), std::string::npos);
    EXPECT_EQ(Count(result.output, "Cannot read"), 0);
  }
}

// The moves listed as legal are the ones the rules accept: over a few matches that reach every kind of
// order, the first listed move is never refused.
TEST(ConsolePlayerTest, ListedLegalMovesAreAccepted) {
  std::string all;
  for (int seed = 1; seed <= 16; ++seed) {
    const auto result = RunMatch(std::string("--hotseat --human-script ") + Quoted(Script("first.txt", {})) +
                                 " --seed " + std::to_string(seed));
    ASSERT_EQ(result.exitCode, 0) << seed << "\n" << result.output.substr(0, 3000);
    EXPECT_EQ(Count(result.output, "Refused"), 0) << seed;
    all += result.output;
  }
  // Other listed moves than the first (numbers beyond the list are reported and the next line is read):
  // builds, monuments and sales alike.
  std::vector<std::string> cycle;
  for (int i = 0; i < 400; ++i)
    for (const char* number : {"5", "4", "3", "2", "1"}) cycle.emplace_back(number);
  for (const char* seed : {"2", "3"}) {
    const auto result =
        RunMatch(std::string("--hotseat --human-script ") + Quoted(Script("cycle.txt", cycle, 0)) + " --seed " + seed);
    ASSERT_EQ(result.exitCode, 0) << seed << "\n" << result.output.substr(0, 3000);
    EXPECT_EQ(Count(result.output, "Refused"), 0) << seed;
    EXPECT_GT(Count(result.output, " builds monument "), 0) << seed;
    EXPECT_GT(Count(result.output, " sells "), 0) << seed;
  }
  for (const char* order : {"draft a monument", "play a card", "build a card of the discard",
                            "take a progress token from the board", "take one of these progress tokens from the box",
                            "destroy a grey card", "destroy a brown card", "choose who starts the next age"})
    EXPECT_NE(all.find(std::string(", your turn: ") + order), std::string::npos) << order;
}

// A bad line is reported with its place and why; the same order is asked again and the match goes on.
TEST(ConsolePlayerTest, BadScriptLinesAreReportedAndTheOrderAskedAgain) {
  const auto script = Script("bad.txt", {"hello there", "build 1", "draft 99", "draft", "wait soon", "wait"});
  const auto result = RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 random --seed 4");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const char* const expected[] = {
      "Cannot read line 2 of bad.txt: unknown move \"hello there\"",
      "Cannot read line 3 of bad.txt: \"build\" does not answer this order (draft a monument)",
      "Cannot read line 4 of bad.txt: no monument \"99\": give a number from 1 to ",
      "Cannot read line 5 of bad.txt: write it \"draft N\" with one number",
      "Cannot read line 6 of bad.txt: wait takes nothing or a number of seconds",
      "Cannot wait at line 7 of bad.txt: without a turn timer (--turn-time) nothing would answer this order",
  };
  std::size_t at = 0;
  for (const char* text : expected) {
    at = result.output.find(text, at);
    ASSERT_NE(at, std::string::npos) << text << "\n" << result.output.substr(0, 4000);
    // The prompt again, and no move in between.
    EXPECT_EQ(result.output.compare(result.output.find('\n', at) + 1, 8, "Player> "), 0) << text;
  }
  EXPECT_NE(result.output.find("game over after"), std::string::npos);
}

// A well-formed move the rules refuse (the guards, reached through the funnel) gets the same prompt again.
TEST(ConsolePlayerTest, RefusedMoveIsAskedAgain) {
  // Seed 4: the seat's first card order offers monuments it cannot pay for yet.
  const auto script = Script("refused.txt", {"1", "1", "1", "1", "monument 1 with 16"});
  const auto result = RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 random --seed 4");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto at = result.output.find("Refused: the rules do not allow \"monument 1 with 16\" now (you cannot pay for ");
  ASSERT_NE(at, std::string::npos) << result.output.substr(0, 6000);
  const auto next = result.output.find('\n', at) + 1;
  EXPECT_EQ(result.output.compare(next, 10, "Player> 1\n"), 0) << result.output.substr(at, 200);
  EXPECT_EQ(Count(result.output, "Refused"), 1);
}

// A move sent while the computer is to move is dropped by the input funnel: no try reaches the rules and
// the computer's order stays its own.
TEST(ConsolePlayerTest, OutOfTurnMoveIsDropped) {
  const auto script = Script("offturn.txt", {"offturn draft 1"});
  const auto result =
      RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 delayed:random:0.5 --seed 4");
  ASSERT_EQ(result.exitCode, 0) << result.output.substr(0, 3000);
  EXPECT_NE(result.output.find("Player> offturn draft 1\n(kept for the other seat's turn)\nPlayer> 1\n"),
            std::string::npos);
  const auto dropped = result.output.find("Out of turn: \"draft 1\" was dropped by the input funnel.");
  ASSERT_NE(dropped, std::string::npos) << result.output.substr(0, 3000);
  // The next move is the computer's own.
  const auto next = result.output.find("move ", dropped);
  EXPECT_EQ(result.output.compare(result.output.find(": ", next), 11, ": Opponent "), 0)
      << result.output.substr(dropped, 300);
  EXPECT_EQ(Count(result.output, ": Player drafts "), 4);
}

// A resumed match replays its recorded moves with the human seat silent; the seat takes the order that is
// open when the replay ends.
TEST(ConsolePlayerTest, ResumedMatchReplaysWithoutTheSeatThenAsksIt) {
  const std::string snapshot = MatchCli::ProcessPath("resume.snapshot");
  const auto recorded = RunMatch("--seed 6 --save-snapshot " + Quoted(snapshot) + " --save-after 12");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const auto result = RunMatch("--seed 6 --resume " + Quoted(snapshot) + " --seat1 human --human-script " +
                               Quoted(Script("resume.txt", {})));
  ASSERT_EQ(result.exitCode, 0) << result.output.substr(0, 3000);
  EXPECT_NE(result.output.find("replayed 12 recorded moves"), std::string::npos);
  const auto lastReplayed = result.output.find("move 12: ");
  ASSERT_NE(lastReplayed, std::string::npos);
  EXPECT_EQ(result.output.rfind("Player> ", lastReplayed), std::string::npos) << result.output.substr(0, lastReplayed);
  EXPECT_NE(result.output.find("=== Player, your turn", lastReplayed), std::string::npos);
  EXPECT_NE(result.output.find("game over after"), std::string::npos);
}

// A seat waiting longer than the stall watchdog's frames is not a stall.
TEST(ConsolePlayerTest, LongTimedWaitIsNoStall) {
  const auto script = Script("longwait.txt", {"wait 20"});
  const auto result = RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 random --seed 4");
  ASSERT_EQ(result.exitCode, 0) << result.output.substr(0, 3000);
  EXPECT_NE(result.output.find("(waiting 20 s)\nPlayer> 1\n"), std::string::npos);
}

TEST(ConsolePlayerTest, InputThatEndsFirstStopsTheMatchCleanly) {
  const auto script = Script("short.txt", {"1", "1"}, 0);
  const auto result = RunMatch("--seat1 human --human-script " + Quoted(script) + " --seat2 random --seed 4");
  EXPECT_EQ(result.exitCode, 5) << result.output;
  EXPECT_NE(result.output.find("The input ended before the match was over"), std::string::npos);
  EXPECT_EQ(result.output.find("game over"), std::string::npos);

  const auto missing = RunMatch("--seat1 human --human-script /nonexistent/moves.txt");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot read the script /nonexistent/moves.txt"), std::string::npos);
  const auto noHuman = RunMatch("--human-script " + Quoted(script));
  EXPECT_EQ(noHuman.exitCode, 2);
  EXPECT_NE(noHuman.output.find("--human-script needs a human seat"), std::string::npos);
}

}  // namespace

namespace {

// "quit" asks first: any answer but yes plays on; yes leaves the match with the score so far.
TEST(ConsolePlayerTest, QuitAsksThenLeavesWithTheScoreSoFar) {
  const auto script = MatchCli::Script("quit.txt", {"1", "quit", "no", "1", "quit", "yes", "1"}, 0);
  const auto result =
      MatchCli::RunMatch("--seat1 human --seat2 random --seed 4 --human-script " + MatchCli::Quoted(script));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find(
                "Player> quit\nLeave the match? Nothing is saved. Type yes to leave: no\nThe match goes on.\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Type yes to leave: yes\nYou leave the match.\n"), std::string::npos);
  EXPECT_EQ(MatchCli::Count(result.output, ": Player drafts "), 2);
  EXPECT_NE(result.output.find("Match left after "), std::string::npos);
  EXPECT_NE(result.output.find(" points so far: Player "), std::string::npos);
  EXPECT_EQ(result.output.find("game over"), std::string::npos);
}

}  // namespace
