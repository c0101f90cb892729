#include "rating/EloSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Tarvo::EloSystem;
using Outcome = EloSystem::GameOutcome;

namespace {

struct RatedMatch {
  const char* name;
  int playerRating, opponentRating, playerGames, opponentGames;
  Outcome outcome;
  int playerAfter, opponentAfter, playerK, opponentK;
};

// The truncations toward zero decide most of these: a double-precision expected score or a fused
// K factor moves a change by one point.
const RatedMatch k_matches[] = {
    {"new players, win", 1300, 1300, 0, 0, Outcome::Win, 1320, 1280, 40, 40},
    {"new players, loss", 1300, 1300, 0, 0, Outcome::Loss, 1280, 1320, 40, 40},
    {"equal tie changes nothing", 1300, 1300, 0, 0, Outcome::Tie, 1300, 1300, 40, 40},
    // E = 0.7597 and 0.2403: +6.0 and -2.40, which truncates to -2.
    {"favourite beats veteran", 1500, 1300, 200, 400, Outcome::Win, 1506, 1298, 25, 10},
    // K 39.25 -> 39 each; -19.5 and +19.5 truncate to -19 and +19.
    {"ten games each, loss", 1300, 1300, 10, 10, Outcome::Loss, 1281, 1319, 39, 39},
    // Past the cap the K factor stays at its minimum; a negative count counts as none.
    {"beyond the cap", 1300, 1300, 5000, -3, Outcome::Win, 1305, 1280, 10, 40},
    // An upset: the underdog gains more than the favourite loses when their K factors differ.
    {"upset", 1200, 1600, 0, 400, Outcome::Win, 1236, 1591, 40, 10},
    {"tie against a stronger player", 1200, 1600, 0, 0, Outcome::Tie, 1216, 1584, 40, 40},
};

TEST(EloSystemTest, RatedMatchesGiveTheirNewRatingsAndKFactors) {
  const EloSystem elo;
  for (const RatedMatch& m : k_matches) {
    int player = m.playerRating;
    int opponent = m.opponentRating;
    int playerK = -1;
    int opponentK = -1;
    elo.CalculateELO(player, opponent, m.playerGames, m.opponentGames, m.outcome, playerK, opponentK);
    EXPECT_EQ(player, m.playerAfter) << m.name;
    EXPECT_EQ(opponent, m.opponentAfter) << m.name;
    EXPECT_EQ(playerK, m.playerK) << m.name;
    EXPECT_EQ(opponentK, m.opponentK) << m.name;

    int player2 = m.playerRating;
    int opponent2 = m.opponentRating;
    elo.CalculateELO(player2, opponent2, m.playerGames, m.opponentGames, m.outcome);
    EXPECT_EQ(player2, m.playerAfter) << m.name << " (short form)";
    EXPECT_EQ(opponent2, m.opponentAfter) << m.name << " (short form)";
  }
}

TEST(EloSystemTest, ExpectedScoreAndOutcomeValues) {
  const EloSystem elo;
  EXPECT_DOUBLE_EQ(elo.WinProbability(1300, 1300), 0.5);
  EXPECT_NEAR(elo.WinProbability(1500, 1300), 0.7597, 1e-4);
  EXPECT_NEAR(elo.WinProbability(1300, 1500), 0.2403, 1e-4);
  // Computed in single precision, then widened.
  const double e = elo.WinProbability(1500, 1300);
  EXPECT_EQ(e, static_cast<double>(static_cast<float>(e)));

  EXPECT_EQ(EloSystem::OutcomeValue(Outcome::Win), 1.0f);
  EXPECT_EQ(EloSystem::OutcomeValue(Outcome::Tie), 0.5f);
  EXPECT_EQ(EloSystem::OutcomeValue(Outcome::Loss), 0.0f);
  EXPECT_EQ(EloSystem::InvertedOutcomeValue(Outcome::Win), 0.0f);
  EXPECT_EQ(EloSystem::InvertedOutcomeValue(Outcome::Tie), 0.5f);
  EXPECT_EQ(EloSystem::InvertedOutcomeValue(Outcome::Loss), 1.0f);
}

TEST(EloSystemTest, KFactorSettingsShapeTheChange) {
  EloSystem elo;
  elo.SetMaxKFactor(32);
  int k = 0;
  // From 32 at no games down to 10 at 400.
  EXPECT_EQ(elo.DeltaELO(1300, 1300, 0, 1.0f, k), 16);
  EXPECT_EQ(k, 32);
  EXPECT_EQ(elo.DeltaELO(1300, 1300, 200, 1.0f, k), 10);
  EXPECT_EQ(k, 21);
  EXPECT_EQ(elo.DeltaELO(1300, 1300, 400, 0.0f, k), -5);
  EXPECT_EQ(k, 10);

  // A cap of 0 or less would divide 0 by 0 for a new player: refused, the old value kept.
  EXPECT_THROW(elo.SetMatchPlayedCapForMinKFactor(0), std::invalid_argument);
  EXPECT_THROW(elo.SetMatchPlayedCapForMinKFactor(-5), std::invalid_argument);
  EXPECT_EQ(elo.MatchPlayedCapForMinKFactor(), 400);
  elo.SetMatchPlayedCapForMinKFactor(1);
  EXPECT_EQ(elo.DeltaELO(1300, 1300, 1, 1.0f, k), 5);
  EXPECT_EQ(k, 10);
}

TEST(EloSystemTest, LegacyFormIsZeroSum) {
  int player = 1300;
  int opponent = 1300;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  EloSystem::CalculateELO_Legacy(player, opponent, Outcome::Win, 32);
  EXPECT_EQ(player, 1316);
  EXPECT_EQ(opponent, 1284);
  player = 1500;
  opponent = 1300;
  // (0 - 0.7597) x 20 = -15.19: -15 for one, +15 for the other.
  EloSystem::CalculateELO_Legacy(player, opponent, Outcome::Loss, 20);
#pragma GCC diagnostic pop
  EXPECT_EQ(player, 1485);
  EXPECT_EQ(opponent, 1315);
}

}  // namespace
