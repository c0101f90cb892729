/*
 * Runs the built program with unusable options and with --help, and checks its exit code and the
 * words it prints. Standard input is /dev/null, so no run can wait for typing.
 */
#include <string>

#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

using MatchCli::RunMatch;

// Options the program must refuse before it plays, with a word of the reason.
TEST(TarvoMatchCliTest, RefusesUnusableOptions) {
  struct Case {
    // Read by a shell, so inner quotes keep spaces: ' 7' arrives as one argument with its leading
    // space.
    const char* arguments;
    // Part of the message is enough. For the frame limit, 86400 seconds at 0.0001 are 864000000
    // frames, above the 100000000 allowed.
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
      {"--seed ' 7'", "--seed needs a number"},
      {"--seed 12abc", "--seed needs a number"},
      {"--seed 99999999999", "--seed needs a number"},
      {"--seed +7", "--seed needs a number"},
      {"--games '2 '", "--games needs a number"},
      {"--seat2 'delayed:random: 5'", "the delay must be a number"},
      {"--turn-time 86400 --dt 0.0001", "needs more than 100000000 frames per order"},
      {"--seat1 human --human-script /", "cannot read the script /: not a file"},
  };
  for (const Case& c : cases) {
    const auto result = RunMatch(c.arguments);
    // Code 2 alone could come from another refused option, so the reason is checked as well.
    EXPECT_EQ(result.exitCode, 2) << c.arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.arguments << "\n" << result.output;
  }
}

// Asking for help is no error, hence exit code 0, unlike the refusals above.
TEST(TarvoMatchCliTest, HelpListsTheOptionsAndTheMoveLines) {
  const auto result = RunMatch("--help");
  EXPECT_EQ(result.exitCode, 0);
  for (const char* text : {"--seat1 KIND", "--turn-time SECONDS", "--dt SECONDS", "--human-script FILE", "--hotseat",
                           "monument M with N", "wait [SECONDS]", "# starts a comment"})
    EXPECT_NE(result.output.find(text), std::string::npos) << text;
}

}  // namespace
