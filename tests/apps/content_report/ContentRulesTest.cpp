#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ToolRun.h"

namespace {

using ContentTools::Quoted;
using ContentTools::RunTool;

const std::string k_content = std::string(ZLM_CONTENT_DIR);
const std::string k_fixtures = std::string(ZLM_TEST_DATA_DIR) + "/content";

std::vector<std::string> ErrorLines(const std::string& p_output) {
  std::vector<std::string> lines;
  std::istringstream in(p_output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("error: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST(ContentRulesTest, TheContentPassesEveryRule) {
  const auto run = RunTool("gamedata_check", Quoted(k_content));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(ErrorLines(run.output).empty()) << run.output;
  EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  Tarvo.ObelonElement 10\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  Tarvo.ProgressElement 10\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  Tarvo.CardElement 71\n"), std::string::npos) << run.output;
  // The challenge and the local-network modes start the host's and the guest's graph apart.
  EXPECT_NE(run.output.find("  Tarvo.GameModeSO 7\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  Tarvo.DefiModeSO 2\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  Tarvo.BrainBase 2\n"), std::string::npos) << run.output;  // the two seats
}

TEST(ContentRulesTest, TheSmallSoundFixturePasses) {
  const auto run = RunTool("gamedata_check", Quoted(k_fixtures + "/base"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Each broken fixture holds one fault; the refusal names the file, the asset and the rule.
struct Broken {
  const char* folder;
  const char* message;  // "<file>: object "<asset>" at /<field>: <rule> ..."
  bool onlyThisRule;    // every finding is of this rule (fixtures with a match content also miss deck counts)
};

class BrokenContentTest : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenContentTest, IsRefusedNamingFileAssetAndRule) {
  const Broken& broken = GetParam();
  const auto run = RunTool("gamedata_check", Quoted(k_fixtures + "/" + broken.folder));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(std::string("error: ") + broken.message), std::string::npos) << run.output;
  if (broken.onlyThisRule) {
    const std::string message(broken.message);
    const std::string rule = message.substr(message.find(": C", message.find(" at /")) + 2, 3);
    for (const std::string& line : ErrorLines(run.output)) {
      EXPECT_NE(line.find(": " + rule), std::string::npos) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenContentTest,
    ::testing::Values(
        Broken{"c01_gain_effect", "broken.json: object \"powers/stray\" at /m_effect: C1 ", true},
        Broken{"c01_replay_power", "broken.json: object \"monuments/echo\" at /m_powers/0: C1 ", true},
        Broken{"c02_none_condition", "broken.json: object \"powers/flatPoints\" at /m_condition: C2 ", true},
        Broken{"c03_points_on_red", "broken.json: object \"cards/barracks\" at /m_powers/1: C3 ", true},
        Broken{"c04_brown_gives_coins", "broken.json: object \"cards/pit\" at /m_powers/1: C4 ", true},
        Broken{"c05_dynamic_points", "broken.json: object \"powers/pointPerRedBoth\" at /m_conditionTarget: C5 ", true},
        Broken{"c05_dynamic_points", "broken.json: object \"powers/pointPerGrey\" at /m_conditionElement: C5 ", true},
        Broken{"c06_balance_elsewhere", "broken.json: object \"cards/court\" at /m_powers/0: C6 ", true},
        Broken{"c07_symbol_off_green", "broken.json: object \"cards/library\" at /m_powers/0: C7 ", true},
        Broken{"c08_two_forced_actions", "broken.json: object \"monuments/crypt\" at /m_powers: C8 at most one", true},
        Broken{"c09_triggered_symbol", "broken.json: object \"progress/drill\" at /m_powers/0/m_power: C9 ", false},
        Broken{"c10_shield_and_symbol", "broken.json: object \"cards/fort\" at /m_powers: C10 ", true},
        Broken{"c11_wildcard_cost", "broken.json: object \"cards/forum\" at /m_ressourcesCost/1: C11 ", true},
        Broken{"c11_short_age_list", "broken.json: object \"content/standard\" at /m_cardsAgeII: C11 ", false},
        Broken{"c12_tucked_container", "broken.json: object \"monuments/wideTuck\" at /m_conditions: C12 ", true},
        Broken{"c12_player_monuments", "broken.json: object \"a/monuments\" at /m_conditions: C12 ", true},
        Broken{"c13_pick_order_counts",
               "broken.json: object \"steps/nextDraft\" at /m_obelonsPickOrder: C13 each player "
               "picks 4 monuments, found 5 and 3",
               true},
        Broken{"c13_pick_order_current",
               "broken.json: object \"steps/nextDraft\" at /m_obelonsPickOrder: C13 the draft "
               "leaves the first player current",
               true},
        // The byte-id rule predates the rule codes: its findings name the table, the entry and the ids.
        Broken{"c17_byte_ids",
               "broken.json: object \"record/NetworkIDs\" at /m_networkCards/1: card id 0 is given to "
               "\"cards/quay\" and to \"cards/pier\"",
               false},
        Broken{"c14_few_tokens", "broken.json: object \"content/standard\" at /m_progress: C14 ", false},
        Broken{"c18_tutorial_deal", "broken.json: object \"content/lesson\" at /m_cardsAgeIII: C18 ", false},
        Broken{"c18_tutorial_deal", "broken.json: object \"content/lesson\" at /m_obelons/0: C18 ", false},
        Broken{"c20_counters", "broken.json: object \"a/gold\" at /m_initialValue: C20 ", true},
        Broken{"c20_counters", "broken.json: object \"b/shields\" at /m_eventOnChange: C20 ", true}),
    [](const ::testing::TestParamInfo<Broken>& p_info) {
      return std::string(p_info.param.folder) + "_" + std::to_string(p_info.index);
    });

std::string Line(const std::string& p_text, const std::string& p_prefix) {
  const size_t at = p_text.find("\n" + p_prefix);
  if (at == std::string::npos) return {};
  const size_t end = p_text.find('\n', at + 1);
  return p_text.substr(at + 1, end - at - 1);
}

// The set-up over the content deals the fixed counts.
TEST(ContentRulesTest, TheContentSetsUpAMatch) {
  const auto run = RunTool("match_setup", "--seed 11 " + Quoted(k_content));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Line(run.output, "age I:").rfind("age I: 20 cards, 20 distinct", 0), 0u) << run.output;
  EXPECT_EQ(Line(run.output, "age II:").rfind("age II: 20 cards, 20 distinct", 0), 0u) << run.output;
  EXPECT_EQ(Line(run.output, "age III:").rfind("age III: 17 cards and 3 guilds, 20 distinct", 0), 0u) << run.output;
  EXPECT_EQ(Line(run.output, "box monuments:").rfind("box monuments: 8:", 0), 0u) << run.output;
  EXPECT_EQ(Line(run.output, "board tokens:").rfind("board tokens: 5:", 0), 0u) << run.output;
  EXPECT_EQ(Line(run.output, "player Player:"), "player Player: 7 coins, 2 VP") << run.output;
  EXPECT_EQ(Line(run.output, "player Opponent:"), "player Opponent: 7 coins, 2 VP") << run.output;
  EXPECT_EQ(Line(run.output, "state:"), "state: DraftWait") << run.output;
}

TEST(ContentRulesTest, TheTutorialContentDealsEveryListInOrder) {
  const auto run = RunTool("match_setup", "--tutorial " + Quoted(k_content));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Line(run.output, "age I:").rfind("age I: 20 cards, 20 distinct: reedCutters sandFurnace wayshrine", 0), 0u)
      << run.output;
  EXPECT_EQ(Line(run.output, "age III:").rfind("age III: 20 cards and 0 guilds, 20 distinct: mirrorPalace", 0), 0u)
      << run.output;
  EXPECT_EQ(Line(run.output, "box monuments:").rfind("box monuments: 8: tidalLantern bronzeWarden", 0), 0u)
      << run.output;
}

}  // namespace
