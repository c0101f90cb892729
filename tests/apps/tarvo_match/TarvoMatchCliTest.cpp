#include <string>

#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

using MatchCli::RunMatch;

// Options the program must refuse before it plays, with a word of the reason.
TEST(TarvoMatchCliTest, RefusesUnusableOptions) {
  struct Case {
    const char* arguments;
    const char* reason;
  };
  const Case cases[] = {
      {"--bogus", "bad option --bogus"},
      {"--seed", "--seed needs N"},
      {"--seed -1", "--seed needs a number"},
      {"--dt 0", "--dt needs a number"},
      {"--dt fast", "--dt needs a number"},
      {"--turn-time 0", "--turn-time needs a number"},
      {"--turn-time nan", "--turn-time needs a number"},
      {"--seat1 wizard", "unknown seat kind"},
      {"--seat2 delayed:wizard", "unknown inner brain"},
      {"--seat1 semirandom", "give --turn-time"},
      {"--seat2 delayed:semirandom:0.5", "give --turn-time"},
  };
  for (const Case& c : cases) {
    const auto result = RunMatch(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.arguments << "\n" << result.output;
  }
}

TEST(TarvoMatchCliTest, HelpListsTheOptionsAndTheMoveLines) {
  const auto result = RunMatch("--help");
  EXPECT_EQ(result.exitCode, 0);
  for (const char* text : {"--seat1 KIND", "--turn-time SECONDS", "--dt SECONDS", "--human-script FILE", "--hotseat",
                           "monument M with N", "wait [SECONDS]", "# starts a comment"})
    EXPECT_NE(result.output.find(text), std::string::npos) << text;
}

}  // namespace
