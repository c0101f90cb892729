/*
 * Plays whole matches headless and checks how a run ends and what the model looks like after each
 * accepted move. RunMatches drives the engine frame by frame through a callback and calls the move
 * check, in which Invariants compares containers, board and outcome with what it kept from earlier
 * moves. The engine is booted once for the suite with a manual clock; the fixture's frame callback
 * advances that clock, while the long sweep only runs frames. The other tests vary seats and
 * content and look at the exit code, the results and the texts written.
 */
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchRunner.h"
#include "apps/tarvo_match/ContentOptions.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/GameAccessors.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "match/ai/BrainBase.h"
#include "game/model/ProgressContainer.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

// Checks the match after every accepted move; failures are kept as text.
struct Invariants {
  // Fail stops adding at 20 texts; SweepSeeds empties the list after each move, so there the cap
  // holds per move.
  std::vector<std::string> failures;
  // Distinct elements found by the first check, 0 until then.
  std::size_t elements = 0;
  // The first victory type seen, null while the match is undecided.
  Zelmor::Engine::Object* outcome = nullptr;
  int outcomeWrites = 0;

  void Fail(int p_move, const std::string& p_what) {
    if (failures.size() < 20) failures.push_back("move " + std::to_string(p_move) + ": " + p_what);
  }

  // A failed ASSERT in here leaves Check and not the calling test, so the remaining rules are
  // skipped for that move.
  void Check(int p_move, Zelmor::Engine::AssetDatabase& p_db) {
    auto* accessors = p_db.Get<GameAccessors>("model/accessors");
    auto* gameOver = p_db.Get<GameOverSO>("match/gameOver");
    ASSERT_NE(accessors, nullptr);
    std::map<const Zelmor::Engine::Object*, int> seen;
    // Counts per element how many times the containers list it: a card both on the board and in
    // the discard reaches 2 and is reported below.
    auto count = [&](const auto& p_list) {
      for (const auto* element : p_list) ++seen[element];
    };
    for (CardsContainer* cards : {accessors->BoxCardsAgeI(), accessors->BoxCardsAgeII(), accessors->BoxCardsAgeIII(),
                                  static_cast<CardsContainer*>(accessors->BoardCards()), accessors->Discard()})
      if (cards != nullptr) count(cards->Objects());
    for (ObelonsContainer* obelons : {accessors->BoxObelons(), accessors->BoardObelons()})
      if (obelons != nullptr) count(obelons->Objects());
    for (ProgressContainer* progress : {accessors->BoxProgress(), accessors->BoardProgress()})
      if (progress != nullptr) count(progress->Objects());
    for (const char* id : {"players/player", "players/opponent"}) {
      auto* player = p_db.Get<PlayerSO>(id);
      ASSERT_NE(player, nullptr);
      count(player->Cards());
      count(player->Progress());
      count(player->Obelons());
      // Cards held by an obelon have left the other containers, so without this step a card moved
      // there would look lost and the total would drop.
      for (ObelonElement* obelon : player->Obelons())
        if (obelon != nullptr && obelon->Cards() != nullptr) count(obelon->Cards()->Objects());
      if (player->Gold() < 0) Fail(p_move, player->Pseudo() + " has negative coins");
    }
    for (const auto& [element, times] : seen)
      if (times != 1) Fail(p_move, element->Name() + " is in " + std::to_string(times) + " containers");
    // The first check sets the total, so no fixed number is needed. If it finds 100 elements and a
    // later check 99, one has dropped out of all the containers read above.
    if (elements == 0) elements = seen.size();
    if (seen.size() != elements)
      Fail(p_move, "the match holds " + std::to_string(seen.size()) + " elements, not " + std::to_string(elements));
    // Both ends of the track, 0 and 18, are legal positions.
    if (auto* track = accessors->MilitaryTrack())
      if (track->Frontline() < 0 || track->Frontline() > 18) Fail(p_move, "frontline out of range");
    if (BoardCardsContainer* board = accessors->BoardCards(); board != nullptr && board->CardsPyramid() != nullptr) {
      std::set<CardElement*> expected;
      for (CardSlot* slot : board->CardsPyramid()->Slots()) {
        if (slot == nullptr || slot->IsEmpty()) continue;
        // A slot is uncovered when each slot lying over it is null or empty; with nothing over it,
        // free simply stays true.
        bool free = true;
        for (CardSlot* above : slot->EstRecouvertePar()) free = free && (above == nullptr || above->IsEmpty());
        if (free) expected.insert(slot->Card());
      }
      const auto& playable = board->CardsPyramid()->PlayableCards();
      // The set comparison ignores order but also hides duplicates, so the sizes are compared too:
      // a playable list A, A gives the set {A}, yet 2 differs from 1.
      if (std::set<CardElement*>(playable.begin(), playable.end()) != expected || playable.size() != expected.size())
        Fail(p_move, "the playable list differs from the uncovered cards");
    }
    // The first victory type found is remembered. Seeing the same one again is fine; a different
    // one at a later move is a failure.
    if (gameOver != nullptr && gameOver->VictoryType != nullptr) {
      if (outcome == nullptr) {
        outcome = gameOver->VictoryType;
        ++outcomeWrites;
      } else if (outcome != gameOver->VictoryType) {
        Fail(p_move, "the outcome was rewritten");
      }
    }
  }
};

class MatchSeedsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("tarvo_match_test");
    // The engine gets a pointer, so the clock must outlive it; the pointer also has to be set
    // before config is moved into Boot.
    config.clock = &s_clock;
    Zelmor::Engine::Engine::Boot(std::move(config), std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }

  static MatchOptions Options() { return ContentMatchOptions(); }

  // Each frame first advances the clock by 1/60 s and then runs the engine, so 60 frames make one
  // simulated second however fast the test runs.
  static int Run(const MatchOptions& p_options, std::ostream& p_out, std::ostream& p_err,
                 std::vector<MatchResult>* o_results = nullptr, const MoveCheck& p_check = {}) {
    return RunMatches(
        p_options, p_out, p_err,
        [] {
          s_clock.AdvanceSeconds(1.0 / 60.0);
          Zelmor::Engine::Engine::RunFrame();
        },
        o_results, p_check);
  }

  // Static, so that the static suite set-up and the frame callback, which captures nothing, can
  // both reach it.
  static inline Zelmor::Engine::ManualClock s_clock{};
};

// Plays the seeds in one run (the content loads once) and checks the invariants after every move.
void SweepSeeds(int p_games, std::uint32_t p_firstSeed, std::map<std::string, int>& o_kinds) {
  MatchOptions options;
  options.roots = {ZLM_CONTENT_DIR};
  options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
  options.quiet = true;
  options.games = p_games;
  options.seed = p_firstSeed;
  std::ostringstream out, err;
  Invariants invariants;
  std::vector<MatchResult> results;
  std::vector<std::string> failures;
  auto check = [&](int p_move, Zelmor::Engine::AssetDatabase& p_db) {
    // Move 1 opens a new match, and the element total and outcome of the match before must not
    // carry over into it.
    if (p_move == 1) invariants = Invariants{};
    invariants.Check(p_move, p_db);
    // The label takes results to hold the matches already ended: with first seed 1 and four
    // results, the running match is named seed 5.
    for (const std::string& failure : invariants.failures)
      if (failures.size() < 10)
        failures.push_back("seed " + std::to_string(p_firstSeed + results.size()) + " " + failure);
    // Drops the texts just copied so that the next move does not report them again; the total and
    // the outcome stay for the rest of the match.
    invariants.failures.clear();
    if (invariants.outcomeWrites > 1 && failures.size() < 10) failures.push_back("outcome written twice");
  };
  const int code = RunMatches(
      options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &results, check);
  // The exit code comes first, because after a failed run the results may be too few to judge.
  ASSERT_EQ(code, k_exitOk) << err.str();
  ASSERT_EQ(results.size(), static_cast<std::size_t>(p_games));
  for (const MatchResult& result : results) {
    EXPECT_TRUE(result.finished);
    ++o_kinds[result.victoryType];
    // The running points are kept by difference; at a civil end they must meet the count by category.
    if (result.victoryType.find("ivil") != std::string::npos || result.victoryType.find("tie") != std::string::npos) {
      // The search for "ivil" leaves out the first letter and so finds both "civil" and "Civil".
      // Other endings, such as a military one, are not held to equal points.
      EXPECT_EQ(result.running[0], result.total[0]);
      EXPECT_EQ(result.running[1], result.total[1]);
    }
  }
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

// Quiet has to be off here, since the test looks for the age and game-over lines in the output.
TEST_F(MatchSeedsTest, RandomSeatsPlaySeedSevenToTheEnd) {
  MatchOptions options = Options();
  options.seed = 7;
  options.quiet = false;
  std::ostringstream out, err;
  std::vector<MatchResult> results;
  ASSERT_EQ(Run(options, out, err, &results), k_exitOk) << err.str();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].victoryType, "none");
  EXPECT_NE(out.str().find("game over after"), std::string::npos);
  EXPECT_NE(out.str().find("age 3 starts"), std::string::npos) << out.str().substr(0, 2000);
}

TEST_F(MatchSeedsTest, FiveHundredSeedsKeepTheInvariants) {
  std::map<std::string, int> kinds;
  SweepSeeds(500, 1, kinds);
  for (const auto& [kind, count] : kinds) std::cout << kind << ": " << count << "\n";
  // A kind that never occurred is inserted with 0 by the index operator and then fails the
  // comparison, so the sweep must reach all three endings.
  EXPECT_GT(kinds["civil"], 0);
  EXPECT_GT(kinds["military"], 0);
  EXPECT_GT(kinds["scientific"], 0);
}

TEST_F(MatchSeedsTest, ASemiRandomSeatIsRefusedWithAReason) {
  MatchOptions options = Options();
  options.seat2 = "semirandom";
  std::ostringstream out, err;
  EXPECT_EQ(Run(options, out, err), k_exitUsage);
  EXPECT_NE(err.str().find("turn timer"), std::string::npos);
  // CheckSeatKind returns the reason for a refusal and an empty text for an accepted seat, so
  // EXPECT_FALSE on the size means accepted. A delay must be a number, and a preset name may be
  // neither empty nor a path.
  EXPECT_FALSE(CheckSeatKind("delayed:random:0.5").size());
  EXPECT_TRUE(CheckSeatKind("delayed:random:x").size());
  EXPECT_FALSE(CheckSeatKind("scoring").size());
  EXPECT_FALSE(CheckSeatKind("scoring:military").size());
  EXPECT_TRUE(CheckSeatKind("scoring:").size());
  EXPECT_TRUE(CheckSeatKind("scoring:../x").size());
  EXPECT_TRUE(CheckSeatKind("clever").size());
  EXPECT_FALSE(CheckSeatKind("delayed:scoring:0.5").size());
}

TEST_F(MatchSeedsTest, AScoringSeatWhoseSettingsFailTheChecksStartsNoMatch) {
  MatchOptions options = Options();
  // The added root supplies the preset "unsound". It can be found, so the refusal comes from its
  // values, before a match leaves a result.
  options.roots.emplace_back(std::string(ZLM_TEST_DATA_DIR) + "/match/brains");
  options.seat2 = "scoring:unsound";
  std::ostringstream out, err;
  std::vector<MatchResult> results;
  EXPECT_EQ(Run(options, out, err, &results), k_exitContent);
  EXPECT_TRUE(results.empty());
  EXPECT_NE(err.str().find("maxDeepness 9"), std::string::npos) << err.str();
}

// The seat is spelled correctly, so this is a content error and not a usage error; the message
// must name the asset id that was looked up.
TEST_F(MatchSeedsTest, AScoringSeatNeedsItsPresetInTheContent) {
  MatchOptions options = Options();
  options.seat1 = "scoring:nosuchpreset";
  std::ostringstream out, err;
  EXPECT_EQ(Run(options, out, err), k_exitContent);
  EXPECT_NE(err.str().find("brains/ia.nosuchpreset"), std::string::npos) << err.str();
}

TEST_F(MatchSeedsTest, ASeatThatNeverAnswersIsAStallNamingTheOpenOrder) {
  MatchOptions options = Options();
  options.stallFrames = 30;
  // This brain never answers an order. It is captured by reference, so it has to live until Run
  // returns.
  BrainBase silent;
  options.prepare = [&silent](PlayersControllerSO& p_players) { p_players.FixBrain(p_players.PlayerBrain(), &silent); };
  std::ostringstream out, err;
  std::vector<MatchResult> results;
  EXPECT_EQ(Run(options, out, err, &results), k_exitStall);
  // A stalled match still leaves its result, marked as stalled, besides the exit code.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].stalled);
  EXPECT_NE(err.str().find("open order "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(" for Opponent"), std::string::npos) << err.str();
}

// Waiting ends only because Run advances the manual clock: half a second on it is 30 frames.
TEST_F(MatchSeedsTest, DelayedSeatsPlayOnSimulatedTime) {
  MatchOptions options = Options();
  options.seat1 = "delayed:random:0.5";
  options.seed = 3;
  std::ostringstream out, err;
  std::vector<MatchResult> results;
  ASSERT_EQ(Run(options, out, err, &results), k_exitOk) << err.str();
  EXPECT_TRUE(results.at(0).finished);
}

}  // namespace
}  // namespace Tarvo
