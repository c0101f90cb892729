#include <string>

#include <gtest/gtest.h>

#include "ToolRun.h"

namespace {

using ContentTools::Quoted;
using ContentTools::RunTool;

const std::string k_content = std::string(ZLM_CONTENT_DIR);

TEST(ContentReportTest, TheContentCoversEveryPowerKind) {
  const auto run = RunTool("content_report", Quoted(k_content));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("coverage: 35 of 35 covered\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("MISSING"), std::string::npos) << run.output;
  // ReplayOnBuild takes part in no rule, so no power uses it.
  EXPECT_EQ(run.output.find("ReplayOnBuild"), std::string::npos) << run.output;
  for (const char* used : {"  GetOnChain ", "  Economy ", "countOf red cards of self per 2 -> victory point",
                           "mostOf coins of both per 3 -> victory point", "countOf resource cards of self -> coin",
                           "on build of a card colour by opponent: card spyLoft", "on chain by self: token canalLocks",
                           "coin (both)", "raw resource x2", "shield (fired)"}) {
    EXPECT_NE(run.output.find(used), std::string::npos) << used << "\n" << run.output;
  }
}

TEST(ContentReportTest, TheAgeListsHoldTheColoursTheBrainsCountOn) {
  const auto run = RunTool("content_report", Quoted(k_content));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t standard = run.output.find("match content content/standard\n");
  ASSERT_NE(standard, std::string::npos) << run.output;
  const std::string deck = run.output.substr(standard, run.output.find("match content content/tutorial") - standard);
  for (const char* line : {"  age I: 23 cards\n", "    brown    6  dealt  5.22  brains expect  6",
                           "    shields on red  4  dealt  3.48  brains expect  4", "  age II: 22 cards\n",
                           "    red      5  dealt  4.55  brains expect  5", "    shields on red  8 ",
                           "  age III: 20 cards + 6 guilds\n", "    blue     6  dealt  5.10  brains expect  6",
                           "    purple   6  dealt  3.00  brains expect  3  shortfall  0.00", "    shields on red 12 ",
                           "  monuments 10, tokens 10\n"}) {
    EXPECT_NE(deck.find(line), std::string::npos) << line << "\n" << deck;
  }
  EXPECT_NE(run.output.find("  age III    resources"), std::string::npos) << run.output;
}

TEST(ContentReportTest, AFolderThatDoesNotLoadIsRefused) {
  const auto run = RunTool("content_report", Quoted(std::string(ZLM_TEST_DATA_DIR) + "/game/broken/dangling"));
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("does not load"), std::string::npos) << run.output;
  EXPECT_EQ(RunTool("content_report", "").exitCode, 2);
}

TEST(ContentReportTest, AContentMissingPowerKindsSaysWhich) {
  const auto run = RunTool("content_report", Quoted(std::string(ZLM_TEST_DATA_DIR) + "/content/base"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("  MISSING effect Economy\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  MISSING trigger on chain\n"), std::string::npos) << run.output;
}

}  // namespace
