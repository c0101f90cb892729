/*
 * Runs the match set-up over a list of content folders and checks the text report it writes, along
 * with its return code. RunSetup gathers the options, steps a harness shared by the tests as the
 * frame callback and returns both output streams; Line then picks one line of the report by its
 * prefix. The last test does without the run and puts the same files through the static graph
 * check.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "MatchSetup.h"
#include "game/flow/GameStep.h"
#include "game/flow/tools/FlowContent.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "match/ai/BrainIA.h"

namespace {

// The graph and the layouts and track of the content; the fixture is the model they are wired to.
const std::string k_content = std::string(ZLM_CONTENT_DIR) + "/flow";
const std::string k_boardContent = std::string(ZLM_CONTENT_DIR) + "/model";
const std::string k_fixture = std::string(ZLM_TEST_DATA_DIR) + "/game/flow/content";

// The tests expect a code of 0 for a finished set-up and 2 for content that does not load.
struct SetupRun {
  int code;
  std::string out;
  std::string err;
};

Zelmor::Engine::EngineHarness& Harness() {
  // Built on the first call and kept until the program ends, so the runs of all tests step the
  // same harness.
  static Zelmor::Engine::EngineHarness s_harness;
  return s_harness;
}

SetupRun RunSetup(std::optional<std::uint32_t> p_seed, bool p_tutorial = false) {
  // Makes sure the harness exists before the set-up starts, not just when the first frame is
  // stepped.
  Harness();
  Tarvo::MatchSetupOptions options;
  options.seed = p_seed;
  options.tutorial = p_tutorial;
  options.roots = {k_content, k_boardContent, k_fixture};
  std::ostringstream out, err;
  int code = Tarvo::RunMatchSetup(options, out, err, [] { Harness().Step(); });
  return {code, out.str(), err.str()};
}

// Returns the first line that starts with the prefix, without its line break, or an empty string
// if there is none. The search includes the preceding break, so the very first line of the text is
// never found. In "x\nage I: 20\n" the break is at 1 and the next at 11, which gives the 9
// characters from 2 on. If no break follows, the rest of the text is returned.
std::string Line(const std::string& p_text, const std::string& p_prefix) {
  size_t at = p_text.find("\n" + p_prefix);
  if (at == std::string::npos) return {};
  size_t end = p_text.find('\n', at + 1);
  return p_text.substr(at + 1, end - at - 1);
}

TEST(MatchSetupTest, TheSetUpDealsAndReachesTheDraft) {
  // On a first use, the harness is built here, before the log capture opens.
  Harness();
  Zelmor::Engine::ScopedLogCapture log;
  SetupRun run = RunSetup(3);
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error), 0);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // rfind with position 0 tests whether the line starts with this text; the card ids that follow
  // depend on the seed and are left open.
  EXPECT_EQ(Line(run.out, "age I:").rfind("age I: 20 cards, 20 distinct", 0), 0u) << run.out;
  EXPECT_EQ(Line(run.out, "age II:").rfind("age II: 20 cards, 20 distinct", 0), 0u) << run.out;
  EXPECT_EQ(Line(run.out, "age III:").rfind("age III: 17 cards and 3 guilds, 20 distinct", 0), 0u) << run.out;
  EXPECT_EQ(Line(run.out, "guild deck:"), "guild deck: 0 cards");
  EXPECT_EQ(Line(run.out, "box monuments:").rfind("box monuments: 8:", 0), 0u);
  // Both token counts stand on one line, so the second is searched for within it.
  EXPECT_NE(Line(run.out, "board tokens:").find("board tokens: 5:"), std::string::npos);
  EXPECT_NE(Line(run.out, "board tokens:").find("box tokens: 5:"), std::string::npos);
  EXPECT_EQ(Line(run.out, "player Player:"), "player Player: 7 coins, 2 VP");
  EXPECT_EQ(Line(run.out, "player Opponent:"), "player Opponent: 7 coins, 2 VP");
  EXPECT_EQ(Line(run.out, "frontline:"), "frontline: 9");
  EXPECT_NE(Line(run.out, "first player:"), "first player: none");
  EXPECT_EQ(Line(run.out, "state:"), "state: DraftWait");
  EXPECT_EQ(Line(run.out, "status:"), "status: playing");
  EXPECT_EQ(run.err, "");
}

TEST(MatchSetupTest, TwoSeedsDealDifferentlyAndOneSeedDealsAlike) {
  // Seed 4 runs between the two runs of seed 3, so equal reports also show that nothing carries
  // over from one run to the next.
  SetupRun a = RunSetup(3), b = RunSetup(4), again = RunSetup(3);
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  EXPECT_NE(Line(a.out, "age I:"), Line(b.out, "age I:"));
  EXPECT_EQ(a.out, again.out);
}

TEST(MatchSetupTest, TheTutorialDealFollowsItsFixedOrder) {
  // No seed is given: the order comes from the tutorial flag alone, which is why whole lines can
  // be compared below.
  SetupRun run = RunSetup(std::nullopt, true);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(Line(run.out, "age I:"),
            "age I: 20 cards, 20 distinct: I-01 I-02 I-03 I-04 I-05 I-06 I-07 I-08 I-09 I-10 I-11 I-12 I-13 I-14 "
            "I-15 I-16 I-17 I-18 I-19 I-20");
  EXPECT_EQ(Line(run.out, "age III:").rfind("age III: 17 cards and 0 guilds", 0), 0u);
  EXPECT_EQ(Line(run.out, "box monuments:"), "box monuments: 8: M-01 M-02 M-03 M-04 M-05 M-06 M-07 M-08");
  // The tokens run down from T-10, five to the board and five to the box, whereas the cards and
  // monuments above run up from 01.
  EXPECT_EQ(Line(run.out, "board tokens:"),
            "board tokens: 5: T-10 T-09 T-08 T-07 T-06; box tokens: 5: T-05 T-04 T-03 T-02 T-01");
  EXPECT_EQ(Line(run.out, "first player:"), "first player: Player");
  EXPECT_EQ(Line(run.out, "frontline:"), "frontline: 9");
}

TEST(MatchSetupTest, MissingContentIsAContentFault) {
  Tarvo::MatchSetupOptions options;
  options.roots = {k_content};  // the graph without the model it is wired to
  std::ostringstream out, err;
  EXPECT_EQ(Tarvo::RunMatchSetup(options, out, err, [] { Harness().Step(); }), 2);
  EXPECT_NE(err.str().find("does not load"), std::string::npos);
}

TEST(MatchSetupTest, TheContentGraphPassesTheStaticChecks) {
  // This test loads the files itself and not through the set-up run, so it registers the types
  // first.
  Tarvo::RegisterContentTypes();
  Tarvo::RegisterScoringBrainTypes();
  std::vector<std::string> errors;
  auto files = Tarvo::FindAssetFiles({k_content, k_boardContent, k_fixture}, errors);
  ASSERT_TRUE(errors.empty());
  Zelmor::Engine::AssetDatabase db;
  auto result = db.LoadFiles(files);
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* machine = db.Get<Tarvo::GameStepMachineSO>("gamestep/machine");
  ASSERT_NE(machine, nullptr);
  using Check = Zelmor::StateMachineGraphCheck<Zelmor::Event, Tarvo::GameStepStateSO, Zelmor::ActionSO,
                                               Tarvo::GameStepTransitionSO, Tarvo::GameStepMachineSO>;
  // Comparing with an empty list, not just its size, makes a failure print the messages.
  EXPECT_EQ(Check::Check(*machine, machine->GraphAssets(), Tarvo::GameStepCheckRules()), std::vector<std::string>{});
}

}  // namespace
