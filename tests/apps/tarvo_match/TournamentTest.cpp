/*
 * Checks the tournament runner and the match runner under it: the interval arithmetic, how matches
 * are tallied over seeds and swapped seats, and how stalls and refused moves are counted. Run
 * plays a tournament on the suite's shared engine and returns its exit code, text and result.
 * Where a test needs a brain of its own, it swaps it in through the prepare hook of the options.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Tournament.h"
#include "game/model/PlayersControllerSO.h"
#include "match/ai/BrainBase.h"
#include "match/ai/BrainRandom.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

class TournamentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless("tarvo_match_tournament"),
                                 std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }
  static MatchOptions Options() {
    MatchOptions options;
    options.roots = {ZLM_CONTENT_DIR};
    options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
    return options;
  }
  static int Run(const MatchOptions& p_options, bool p_swap, std::string& o_out, TournamentResult& o_result) {
    std::ostringstream out, err;
    const int code = RunTournament(
        p_options, p_swap, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &o_result);
    // Both streams end up in one text, so a failed check can show the errors along with the tally.
    o_out = out.str() + err.str();
    return code;
  }
};

TEST_F(TournamentTest, WilsonIntervalsOfKnownShares) {
  // Successes are a double, so half a success can be given, as in 200.5 of 400. At 0 of 10 the
  // interval starts at 0 but still reaches up to 0.278, since ten trials can't rule out a small
  // share.
  const struct {
    double successes;
    int trials;
    double low, high;
  } rows[] = {{0, 10, 0.0, 0.2775402},
              {5, 10, 0.2365896, 0.7634104},
              {10, 10, 0.7224598, 1.0},
              {360, 400, 0.8666887, 0.9257011},
              {200.5, 400, 0.4524719, 0.5500043}};
  for (const auto& row : rows) {
    const WilsonInterval interval = Wilson(row.successes, row.trials);
    EXPECT_NEAR(interval.low, row.low, 1e-6) << row.successes << " of " << row.trials;
    EXPECT_NEAR(interval.high, row.high, 1e-6) << row.successes << " of " << row.trials;
  }
  // No trials say nothing about the share, so the interval is the whole range from 0 to 1 instead
  // of a division by zero.
  const WilsonInterval none = Wilson(0, 0);
  EXPECT_EQ(none.low, 0.0);
  EXPECT_EQ(none.high, 1.0);
}

TEST_F(TournamentTest, SwappedSeatsPlayEverySeedTwiceAndTallyEachMatchOnce) {
  MatchOptions options = Options();
  options.games = 6;
  options.seed = 40;
  std::string text;
  TournamentResult result;
  ASSERT_EQ(Run(options, true, text, result), k_exitOk) << text;
  // Six seeds in two seat orders make twelve matches.
  EXPECT_EQ(result.matches, 12);
  EXPECT_EQ(result.Finished(), 12);
  EXPECT_EQ(result.stalls, 0);
  EXPECT_EQ(result.refused, 0);
  int byKind = 0;
  // Adds the three counters of each kind; a match tallied twice or left out would move the sum
  // away from 12.
  for (const auto& [kind, counts] : result.kinds) byKind += counts[0] + counts[1] + counts[2];
  EXPECT_EQ(byKind, 12);
  EXPECT_NE(text.find("tournament: random vs random, 12 matches"), std::string::npos) << text;
  EXPECT_NE(text.find("95% interval"), std::string::npos) << text;
  EXPECT_NE(text.find("stalls: 0, refused moves: 0"), std::string::npos) << text;

  // The same seeds give the same tally.
  TournamentResult again;
  ASSERT_EQ(Run(options, true, text, again), k_exitOk);
  EXPECT_EQ(again.firstWins, result.firstWins);
  EXPECT_EQ(again.ties, result.ties);
}

// Equal kinds on swapped seats would replay each deal with the labels swapped; the swapped pass
// deals the next seeds instead, so the tally is that of twice as many seeds played once.
TEST_F(TournamentTest, EqualKindsOnSwappedSeatsPlayFreshDeals) {
  MatchOptions options = Options();
  options.games = 6;
  options.seed = 40;
  std::string text;
  TournamentResult swapped;
  ASSERT_EQ(Run(options, true, text, swapped), k_exitOk) << text;
  // The swapped run above covers seeds 40 to 45 and then 46 to 51; twelve games without a swap
  // cover the same 40 to 51.
  options.games = 12;
  TournamentResult plain;
  ASSERT_EQ(Run(options, false, text, plain), k_exitOk) << text;
  EXPECT_EQ(swapped.matches, 12);
  // Compared by seat and not by contestant, because the contestants change seats in the swapped
  // pass while the seat that wins a given deal stays the same.
  EXPECT_EQ(swapped.firstSeatWins, plain.firstSeatWins);
  EXPECT_EQ(swapped.ties, plain.ties);
}

TEST_F(TournamentTest, AStalledMatchIsCountedAndTheOthersStillPlay) {
  MatchOptions options = Options();
  options.games = 3;
  // A low limit, so the silent seat is given up on after 30 frames.
  options.stallFrames = 30;
  BrainBase silent;
  int matches = 0;
  // The second seat never answers in the second match only.
  options.prepare = [&silent, &matches](PlayersControllerSO& p_players) {
    // The first player's brain is passed back unchanged and the opponent's is replaced. silent and
    // matches are captured by reference and must live until Run returns.
    if (++matches == 2) p_players.FixBrain(p_players.PlayerBrain(), &silent);
  };
  std::string text;
  TournamentResult result;
  // One stall sets the exit code for the whole run, even though the other two matches finish.
  EXPECT_EQ(Run(options, false, text, result), k_exitStall);
  EXPECT_EQ(result.matches, 3);
  EXPECT_EQ(result.stalls, 1);
  EXPECT_EQ(result.Finished(), 2);
}

// Scoring seats start every match with fresh brains: a match plays the same after others as alone.
TEST_F(TournamentTest, AScoringMatchDoesNotDependOnTheMatchesBeforeIt) {
  MatchOptions options = Options();
  options.seat1 = "scoring";
  options.seat2 = "scoring:military";
  options.quiet = true;
  // Seeds 30 to 33, so the last of the four matches has the seed that is played alone below.
  options.games = 4;
  options.seed = 30;
  std::ostringstream out, err;
  std::vector<MatchResult> inARow, alone;
  ASSERT_EQ(RunMatches(
                options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &inARow),
            k_exitOk)
      << err.str();
  options.games = 1;
  options.seed = 33;
  ASSERT_EQ(RunMatches(
                options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &alone),
            k_exitOk)
      << err.str();
  // Sizes first, since the comparisons index into both lists.
  ASSERT_EQ(inARow.size(), 4u);
  ASSERT_EQ(alone.size(), 1u);
  // Index 3 is the match of seed 33, here played after three others and there as the first.
  EXPECT_EQ(inARow[3].moves, alone[0].moves);
  EXPECT_EQ(inARow[3].winnerSeat, alone[0].winnerSeat);
  EXPECT_EQ(inARow[3].victoryType, alone[0].victoryType);
  EXPECT_EQ(inARow[3].total[0], alone[0].total[0]);
  EXPECT_EQ(inARow[3].total[1], alone[0].total[1]);
}

// Announced through the input funnel's UI events, the scoring seats' moves reach the rules unchanged: the
// same matches, move for move, as when they try them on their controllers.
TEST_F(TournamentTest, MovesAnnouncedThroughTheFunnelPlayTheSameMatches) {
  MatchOptions options = Options();
  options.seat1 = "scoring";
  options.seat2 = "random";
  options.quiet = true;
  options.games = 6;
  options.seed = 50;
  std::vector<MatchResult> direct, announced;
  std::ostringstream out, err;
  ASSERT_EQ(RunMatches(
                options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &direct),
            k_exitOk)
      << err.str();
  // The one option that differs between the two runs; seeds and seats stay the same.
  options.announce = true;
  ASSERT_EQ(RunMatches(
                options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, &announced),
            k_exitOk)
      << err.str();
  ASSERT_EQ(direct.size(), announced.size());
  for (std::size_t i = 0; i < direct.size(); ++i) {
    SCOPED_TRACE("match " + std::to_string(i));
    // A move lost or changed on its way through the events could surface as a refusal, so none may
    // be counted.
    EXPECT_EQ(announced[i].refused, 0);
    EXPECT_EQ(announced[i].moves, direct[i].moves);
    EXPECT_EQ(announced[i].winnerSeat, direct[i].winnerSeat);
    EXPECT_EQ(announced[i].total[0], direct[i].total[0]);
    EXPECT_EQ(announced[i].total[1], direct[i].total[1]);
  }
}

// Tries a sale of no card, which the guards refuse, before each play it leaves to the random brain.
class ClumsyBrain : public BrainRandom {
 public:
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override {
    ++m_plays;
    // One refused try per play, and the real move follows in the same call, so the match doesn't
    // wait on the refusal.
    p_player->TryToSell(nullptr);
    BrainRandom::PlayCard(p_player, p_cards);
  }
  int m_plays = 0;
};

TEST_F(TournamentTest, RefusedTriesAreCountedWithoutStallingTheMatch) {
  MatchOptions options = Options();
  options.games = 2;
  ClumsyBrain clumsy;
  clumsy.BrainType = ControllerType::IA;
  options.prepare = [&clumsy](PlayersControllerSO& p_players) {
    // Takes the first seat; the opponent keeps the brain it already has.
    p_players.FixBrain(&clumsy, p_players.OpponantBrain());
  };
  std::string text;
  TournamentResult result;
  ASSERT_EQ(Run(options, false, text, result), k_exitOk) << text;
  EXPECT_EQ(result.stalls, 0);
  // With no plays at all, the equality below would hold as 0 against 0.
  EXPECT_GT(clumsy.m_plays, 0);
  // m_plays runs on over both matches, as the same brain object sits in each, and so matches the
  // tournament's total.
  EXPECT_EQ(result.refused, clumsy.m_plays);
}

}  // namespace
}  // namespace Tarvo
