/*
 * Drives the built tarvo_match program through a shell and judges its snapshot options by exit
 * code and printed text. One run records a file in the test process's own folder and a second
 * replays it; Lines cuts both outputs down to the lines that must agree.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

using MatchCli::RunMatch;

// Keeps the matching lines in their printed order; a last line without a newline is kept too and
// gains one. A line that matches two starts is added twice, so no start may be a prefix of
// another.
std::string Lines(const std::string& p_output, const std::vector<std::string>& p_starts) {
  std::string kept;
  std::size_t at = 0;
  while (at < p_output.size()) {
    const std::size_t end = p_output.find('\n', at);
    const std::string line = p_output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (const std::string& start : p_starts)
      if (line.rfind(start, 0) == 0) kept += line + "\n";
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return kept;
}

TEST(SnapshotCliTest, ARecordedRunAndItsReplayPrintTheSameMovesAndDigest) {
  const std::string file = MatchCli::ProcessPath("cli.snapshot");
  const auto recorded = RunMatch("--seed 21 --save-snapshot " + MatchCli::Quoted(file));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  // Seed 4 instead of 21: equal moves can then come from the file alone.
  const auto replayed = RunMatch("--seed 4 --replay " + MatchCli::Quoted(file));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  const std::string moves = Lines(recorded.output, {"move ", "state digest"});
  EXPECT_GT(MatchCli::Count(moves, "move "), 40);
  EXPECT_EQ(MatchCli::Count(moves, "state digest "), 1);
  EXPECT_EQ(Lines(replayed.output, {"move ", "state digest"}), moves);
}

TEST(SnapshotCliTest, AnUnusableSnapshotOrOptionIsAClearError) {
  const auto missing = RunMatch("--replay " + MatchCli::Quoted(testing::TempDir() + "/no_such_snapshot"));
  EXPECT_EQ(missing.exitCode, 6) << missing.output;
  EXPECT_NE(missing.output.find("cannot load the snapshot"), std::string::npos) << missing.output;
  EXPECT_EQ(missing.output.find("move 1:"), std::string::npos);
  // In turn: two sources at once, a count with nothing to save to, a save over two matches, and a
  // save after no moves.
  for (const char* arguments :
       {"--replay a --resume b", "--save-after 3", "--save-snapshot x --games 2", "--save-snapshot x --save-after 0"}) {
    const auto refused = RunMatch(arguments);
    EXPECT_EQ(refused.exitCode, 2) << arguments << "\n" << refused.output;
  }
}

}  // namespace
