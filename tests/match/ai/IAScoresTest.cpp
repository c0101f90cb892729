/*
 * Checks how IAScores weighs, sums and merges its category scores, and how it estimates the coins,
 * cards, shields and symbols still to come. The fixture builds a small world and one IAPAradigm
 * from its snapshot, and the tests score on that paradigm through Make. Age and settings are
 * changed on the world and picked up by the next IAScores made. Tests that change a player's
 * holdings, the board or the discard and then count on them build a new paradigm from a fresh
 * snapshot first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AiFixture.h"
#include "game/model/ObelonElement.h"
#include "game/model/PowerTypes.h"
#include "match/ai/IAScores.h"
#include "match/ai/IAValues.h"

namespace Tarvo {
namespace {

using Cat = IAScores::ScoreCategory;
using Testing::AiWorld;
// The largest finite float marks a decisive score, so the tests below look closely at sums and
// merges that touch it.
constexpr float F = std::numeric_limits<float>::max();

// Members are initialised in declaration order, so world has to stay above live, whose initialiser
// calls world.Snapshot().
struct ScoresTest : ::testing::Test {
  AiWorld world;
  IAPAradigm live{world.Snapshot()};
  IAScores Make(IAScores::SimulationPov p_pov = IAScores::SimulationPov::Player) {
    return IAScores(live, nullptr, &world.brain, p_pov);
  }
};

// Weighted entries are multiplied by the setting of their category, while pondered entries go in
// as they are. For MilitaryScore that is 0.1 * 3 = 0.3, then 0.3 + 2 = 2.3.
TEST_F(ScoresTest, AddScoreWeightsTheSixCategoriesOnly) {
  world.brain.m_iaSettings = IASettings{0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 3, 3, 8};
  IAScores scores = Make();
  const struct {
    Cat category;
    float IAScores::*field;
    float weight;
  } rows[] = {{Cat::MilitaryScore, &IAScores::MilitaryScore, 0.1f},
              {Cat::ScientificScore, &IAScores::ScientificScore, 0.2f},
              {Cat::VictoryPointScore, &IAScores::VictoryPointScore, 0.3f},
              {Cat::ResourceScore, &IAScores::ResourceScore, 0.4f},
              {Cat::EconomyScore, &IAScores::EconomyScore, 0.6f},
              {Cat::TacticScore, &IAScores::TacticScore, 0.7f}};
  for (const auto& row : rows) {
    scores.AddScoreVariationEntry(row.category, 3.0f);
    // Exact equality works here because the expected value repeats the same single multiplication
    // on a field that starts at zero.
    EXPECT_EQ(scores.*row.field, row.weight * 3.0f);
    scores.AddPonderedScoreVariationEntry(row.category, 2.0f);
    EXPECT_EQ(scores.*row.field, row.weight * 3.0f + 2.0f);
  }
  const float total = scores.GetTotalScore();
  // These categories have no score field behind them, so even 100 leaves the total as it was, with
  // either value of the last argument.
  for (Cat other : {Cat::StepEntry, Cat::ElementSelection, Cat::ElementAnalysis, Cat::SubScores}) {
    scores.AddScore(other, 100.0f, false);
    scores.AddScore(other, 100.0f, true);
  }
  EXPECT_EQ(scores.GetTotalScore(), total);
}

// F + 1e38 is about 4.4e38, beyond the float range, and must come back as F instead of infinity.
// F, -F and 5 must give 5, which fails if the sum is cut to the range at the wrong moment or the
// small term is lost.
TEST_F(ScoresTest, TotalIsADoubleSumClampedToTheLargestFloat) {
  const struct {
    float military, scientific, tactic, expected;
  } rows[] = {
      {F, 1.0e38f, 0.0f, F},
      {F, -1.0f, 0.0f, F},
      {-F, 0.0f, 0.0f, -F},
      {-F, -F, 0.0f, -F},
      {F, -F, 5.0f, 5.0f},
      // 1 + 1e-8 is not a float: the sum is rounded once, at the end.
      {1.0f, 0.5e-8f, 0.5e-8f, static_cast<float>(1.0 + static_cast<double>(0.5e-8f) * 2)},
      {0.1f, 0.2f, 0.3f, static_cast<float>(static_cast<double>(0.1f) + 0.2f + 0.3f)},
  };
  for (const auto& row : rows) {
    IAScores scores = Make();
    scores.MilitaryScore = row.military;
    scores.ScientificScore = row.scientific;
    scores.TacticScore = row.tactic;
    EXPECT_EQ(scores.GetTotalScore(), row.expected) << row.military << " " << row.scientific;
    EXPECT_EQ(scores.TotalScore(), row.expected);
  }
}

// A category that is maximal on either side stays or becomes F, and other categories are summed,
// as in 1.5 - 0.5 = 1. Without the pinning, -50 or a nearly maximal partner could blur a decisive
// score.
TEST_F(ScoresTest, AddKeepsAndSpreadsMaximalScores) {
  IAScores mine = Make();
  IAScores other = Make();
  mine.MilitaryScore = F;
  other.MilitaryScore = -50.0f;
  mine.ScientificScore = 2.0f;
  other.ScientificScore = F * (1.0f - 5e-7f);  // within the relative tolerance
  mine.TacticScore = 1.5f;
  other.TacticScore = -0.5f;
  other.EconomyScore = F * 0.99f;  // large but not maximal
  other.LeadToScientificySupremacy = true;
  other.AvoidMilitarySupremacy = true;
  other.OpenOpponentSupremacy = true;
  other.CloseNextTurnSupremacy = true;
  other.CardToUse = world.layoutCards[0];
  other.HasReplayPower = true;
  // Lead and avoid flags are merged into the receiver. The open and close flags, CardToUse and
  // HasReplayPower describe the other move alone and stay behind.
  mine.Add(other);
  EXPECT_EQ(mine.MilitaryScore, F);
  EXPECT_EQ(mine.ScientificScore, F);
  EXPECT_EQ(mine.TacticScore, 1.0f);
  EXPECT_EQ(mine.EconomyScore, F * 0.99f);
  EXPECT_TRUE(mine.LeadToScientificySupremacy);
  EXPECT_TRUE(mine.AvoidMilitarySupremacy);
  EXPECT_FALSE(mine.LeadToMilitarySupremacy);
  EXPECT_FALSE(mine.OpenOpponentSupremacy);
  EXPECT_FALSE(mine.CloseNextTurnSupremacy);
  EXPECT_EQ(mine.CardToUse, nullptr);
  EXPECT_FALSE(mine.HasReplayPower);
  EXPECT_TRUE(IAScores::IsMaximal(F));
  EXPECT_FALSE(IAScores::IsMaximal(F * 0.999f));
  EXPECT_FALSE(IAScores::IsMaximal(0.0f));
}

// Both limits belong to the middle band: with 3 and 8, gold of 2 is worth 1.75 a coin, 3 and 8 are
// worth 0.875, and 9 drops to 0.35.
TEST_F(ScoresTest, CoinValueBoundaries) {
  world.brain.m_iaSettings.coinMin = 3;
  world.brain.m_iaSettings.coinMax = 8;
  const struct {
    int gold;
    float value;
  } rows[] = {{0, 1.75f}, {2, 1.75f}, {3, 0.875f}, {5, 0.875f}, {8, 0.875f}, {9, 0.35f}, {40, 0.35f}};
  IAScores scores = Make();
  for (const auto& row : rows) {
    scores.CurrentTargetPlayerParadigm().SetGold(row.gold);
    EXPECT_EQ(scores.GetCoinValue(scores.CurrentTargetPlayerParadigm()), row.value) << row.gold;
    EXPECT_EQ(IAScores::GetCoinValue(scores.CurrentTargetPlayerParadigm(), &world.brain), row.value);
  }
  // Without a brain, the construction defaults hold.
  scores.CurrentTargetPlayerParadigm().SetGold(9);
  EXPECT_EQ(IAScores::GetCoinValue(scores.CurrentTargetPlayerParadigm(), nullptr), 0.35f);
}

// Addresses are compared, so the scores must hand out the very same side objects and not equal
// copies.
TEST_F(ScoresTest, PointOfViewSelectsTheSide) {
  IAScores theirs = Make(IAScores::SimulationPov::Opponent);
  EXPECT_EQ(&theirs.CurrentTargetPlayerParadigm(), &theirs.Paradigm().OpponentParadigm());
  EXPECT_EQ(&theirs.CurrentTargetOpponentParadigm(), &theirs.Paradigm().PlayerParadigm());
  EXPECT_EQ(theirs.PlayerSO(), &world.b.player);
  EXPECT_EQ(theirs.GameAccessors(), &world.accessors);
}

// The estimate is the number of cards of that colour on the layout plus a fixed amount for the
// age. Red at age 1 gives 4 + 10 = 14, and from age 3 on just the layout counts.
TEST_F(ScoresTest, CardsLeftEstimationByColourAndAge) {
  // The layout holds four red cards (c0, c2, c4, c6) and three green ones.
  const struct {
    CardColor* color;
    int perAge[5];  // ages 0, 1, 2, 3, 4
  } rows[] = {
      {&world.red, {4 + 14, 4 + 10, 4 + 5, 4, 4}},
      {&world.green, {3 + 12, 3 + 8, 3 + 4, 3, 3}},
      {&world.blue, {13, 10, 6, 0, 0}},
      {&world.grey, {4, 2, 0, 0, 0}},
      {&world.brown, {9, 3, 0, 0, 0}},
      {&world.purple, {3, 3, 3, 0, 0}},
      {&world.yellow, {13, 9, 5, 0, 0}},
      {&world.resourceCard, {13, 5, 0, 0, 0}},
      {nullptr, {0, 0, 0, 0, 0}},
  };
  for (int age = 0; age <= 4; ++age) {
    // The age is set before Make, and the paradigm stays the same for all ages, so the differences
    // between columns come from the age alone.
    world.SetAge(age);
    IAScores scores = Make();
    for (const auto& row : rows) {
      EXPECT_EQ(scores.GetPlayableCardElementLeftEstimation(row.color), row.perAge[age])
          << (row.color != nullptr ? row.color->Name() : "none") << " age " << age;
    }
  }
  // An age below zero is treated like age 0, hence 13 for blue, which has no card on the layout.
  world.SetAge(-1);
  EXPECT_EQ(Make().GetPlayableCardElementLeftEstimation(&world.blue), 13);
  // The plain count leaves out the amount for the age, so red stays at its 4 layout cards.
  EXPECT_EQ(Make().GetPlayableCardElementLeft(&world.red), 4);
}

// Two red cards with 2 shields give 4, or 6 with the strategy progress, which adds one shield per
// such card. The second term in each row is the amount for the age, which also depends on the
// strategy.
TEST_F(ScoresTest, ShieldEstimationByAgeStrategyAndMonuments) {
  Power* twoShields = world.MakePower(&world.get, &world.self, &world.shield, 2);
  world.layoutCards[0]->m_powers = {twoShields};
  world.layoutCards[2]->m_powers = {twoShields};
  const struct {
    int age;
    bool strategy;
    int expected;
  } rows[] = {{0, false, 4 + 24}, {1, false, 4 + 20}, {2, false, 4 + 12}, {3, false, 4},
              {0, true, 6 + 38},  {1, true, 6 + 30},  {2, true, 6 + 17},  {3, true, 6}};
  ProgressElement* strategy = world.MakeProgress("Strategy");
  world.elements.m_strategyProgress = strategy;
  for (const auto& row : rows) {
    world.SetAge(row.age);
    // The progress is added once and stays, so rows without strategy have to come before rows with
    // it.
    if (row.strategy && world.a.player.Progress().empty()) {
      world.a.progress.Add(strategy, true);
    }
    // The player's progress may just have changed, so this row needs its own paradigm.
    IAPAradigm paradigm(world.Snapshot());
    IAScores scores(paradigm, nullptr, &world.brain, IAScores::SimulationPov::Player);
    EXPECT_EQ(scores.GetShieldLeftInPyramid(row.strategy), row.strategy ? 6 : 4);
    EXPECT_EQ(scores.GetPlayableShieldLeftEstimation(scores.CurrentTargetPlayerParadigm()), row.expected)
        << "age " << row.age << " strategy " << row.strategy;
  }
  // Monuments still to build: the titan adds 2, the sepulchre the best red card of the discard (+1 with
  // strategy).
  ObelonElement* titan = world.MakeObelon("Titan");
  ObelonElement* sepulchre = world.MakeObelon("Sepulchre");
  world.elements.m_titan = titan;
  world.elements.m_sepulchre = sepulchre;
  world.a.player.AddObelon(titan);
  world.a.player.AddObelon(sepulchre);
  CardElement* redInDiscard =
      world.MakeCard("Barracks", &world.red, {}, 0, {world.MakePower(&world.get, &world.self, &world.shield, 3)});
  world.discard = {redInDiscard};
  world.SetAge(3);
  IAPAradigm paradigm(world.Snapshot());
  IAScores scores(paradigm, nullptr, &world.brain, IAScores::SimulationPov::Player);
  // The strategy progress is still held from the loop above, which explains 6 instead of 4 and the
  // last 1. Age 3 adds nothing, so the sum is 12.
  EXPECT_EQ(scores.GetPlayableShieldLeftEstimation(scores.CurrentTargetPlayerParadigm()), 6 + 2 + 3 + 1);
}

// No layout card gives shields in the untouched world and age 3 adds no amount, so this is the
// lower bound of the estimate.
TEST_F(ScoresTest, ShieldEstimationInTheLastAgeWithNothingLeftIsZero) {
  world.SetAge(3);
  IAScores scores = Make();
  EXPECT_EQ(scores.GetPlayableShieldLeftEstimation(scores.CurrentTargetPlayerParadigm()), 0);
}

TEST_F(ScoresTest, NewSymbolsEstimation) {
  ScientificSymbol balance;
  balance.SetName("Balance");
  world.elements.m_balanceScientificSymbol = &balance;
  ProgressElement* law = world.MakeProgress("Law");
  world.elements.m_lawProgress = law;
  Power* wheel = world.MakePower(&world.get, &world.self, &world.wheel, 1);
  Power* compass = world.MakePower(&world.get, &world.self, &world.compass, 1);
  world.layoutCards[1]->m_powers = {wheel};    // green
  world.layoutCards[3]->m_powers = {compass};  // green
  world.layoutCards[5]->m_powers = {wheel};    // green, a second wheel: a pair
  world.a.symbols.Add(&world.compass, true);

  world.SetAge(1);
  // Both temporaries live until the end of the full expression, so the side taken from the second
  // one is still valid during the call.
  EXPECT_EQ(Make().GetNewSymbolsAvailableEstimation(Make().CurrentTargetPlayerParadigm()), 6);
  // At age 1 the base is a flat 6, and the law token on the board brings one more symbol.
  world.board = {law};
  {
    IAPAradigm paradigm(world.Snapshot());
    IAScores scores(paradigm, nullptr, &world.brain, IAScores::SimulationPov::Player);
    EXPECT_EQ(scores.GetNewSymbolsAvailableEstimation(scores.CurrentTargetPlayerParadigm()), 7);
  }
  // Age 3: only the new symbols of the layout's green cards (wheel; compass is held), and the balance
  // symbol through the law token because a pair is in sight.
  world.SetAge(3);
  {
    IAPAradigm paradigm(world.Snapshot());
    IAScores scores(paradigm, nullptr, &world.brain, IAScores::SimulationPov::Player);
    EXPECT_EQ(scores.GetNewSymbolsAvailableEstimation(scores.CurrentTargetPlayerParadigm()), 1 + 1);
  }
  world.board.clear();
  world.SetAge(2);
  {
    IAPAradigm paradigm(world.Snapshot());
    IAScores scores(paradigm, nullptr, &world.brain, IAScores::SimulationPov::Player);
    // The wheel is the one new symbol on the layout, and age 2 adds 2 for the age to come. With
    // the law token gone, the pair brings nothing extra.
    EXPECT_EQ(scores.GetNewSymbolsAvailableEstimation(scores.CurrentTargetPlayerParadigm()), 1 + 2);
  }
}

}  // namespace
}  // namespace Tarvo
