/*
 * Checks the scoring features against hand-worked numbers, then compares the compact match copy
 * with a literal reference over seeded random positions. In the tables a row sets up a fresh
 * world, takes the live match, makes a record on a copy of it and calls features on that record.
 * The scores add up and the copy changes with the calls, so their order is part of the result. The
 * random tests feed both implementations the same inputs and demand identical bits; the look-ahead
 * test also compares flags, the card to tuck and the number of random draws.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AiFixture.h"
#include "ReferenceParadigm.h"
#include "game/model/CardSlot.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressContainer.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "platform/engine/Random.h"

namespace Tarvo {
namespace {

using Testing::AiWorld;
using Pov = IAScores::SimulationPov;
// A supremacy is expected as exactly the largest float, not scaled by the 0.5 weight. Neighbouring
// floats of this size lie about 2e31 apart, so the tolerance below demands the very same value,
// and small terms vanish: 0.5 * -1.5 + 0.5 * -F is just -F / 2.
constexpr float F = std::numeric_limits<float>::max();
// An absolute bound: the ordinary scores stay within a few dozen, where float rounding, for
// instance of 5/3, is well below it.
constexpr float k_tolerance = 1e-5f;

// The six scores of a record, for tables.
struct Scores {
  // Rows name only the scores they expect; the rest stay 0 and are checked too, so a feature that
  // leaks into another score fails its row.
  float military = 0, scientific = 0, points = 0, resources = 0, economy = 0, tactic = 0;
};

void ExpectScores(const IAScores& p_scores, const Scores& p_expected, const std::string& p_row) {
  EXPECT_NEAR(p_scores.MilitaryScore, p_expected.military, k_tolerance) << p_row;
  EXPECT_NEAR(p_scores.ScientificScore, p_expected.scientific, k_tolerance) << p_row;
  EXPECT_NEAR(p_scores.VictoryPointScore, p_expected.points, k_tolerance) << p_row;
  EXPECT_NEAR(p_scores.ResourceScore, p_expected.resources, k_tolerance) << p_row;
  EXPECT_NEAR(p_scores.EconomyScore, p_expected.economy, k_tolerance) << p_row;
  EXPECT_NEAR(p_scores.TacticScore, p_expected.tactic, k_tolerance) << p_row;
}

void SetGold(Testing::Side& p_side, int p_gold) { p_side.player.AddGold(p_gold - p_side.player.Gold()); }

// Units given to one side raise what the other pays: the expected values count a price of 2 plus
// one per unit, so one wood of B makes wood cost A 3.
void Produce(Testing::Side& p_side, ResourceElement* p_resource, int p_count) {
  for (int i = 0; i < p_count; ++i) {
    p_side.player.AddResource(p_resource);
  }
}

// A row: the live position, then the feature calls on a record of A (or of B), then the expected scores
// (default weights 0.5 everywhere) and an optional check of the record's copy.
struct Row {
  std::string name;
  int age = 1;
  // Player scores for A and Opponent for B; the other one of the two then supplies the rival's
  // coins, production and points.
  Pov pov = Pov::Player;
  // Runs before the live match is taken, so what it changes belongs to the live position and not
  // to the record's copy.
  std::function<void(AiWorld&)> setup;
  // Calls on one record add up, and a later call finds the copy as the earlier ones left it.
  std::function<void(AiWorld&, IAScores&)> call;
  Scores expected;
  // Reads the record's copy, at times beside the live world, to show which of the two has changed.
  std::function<void(AiWorld&, IAScores&)> check;
};

// p_element: the element every record scores; none when unset.
void RunRows(const std::vector<Row>& p_rows, const std::function<Element*(AiWorld&)>& p_element = nullptr) {
  for (const Row& row : p_rows) {
    // A new world per row keeps coins, production and cards of one row out of the next. Age and
    // the 5 coins come first, so a setup may override the coins.
    AiWorld world;
    world.SetAge(row.age);
    SetGold(world.a, 5);
    SetGold(world.b, 5);
    if (row.setup) {
      row.setup(world);
    }
    // Taken after the setup. The scored element is also asked for only now, because the replay
    // rows create their monument in the setup.
    const IAPAradigm live = world.Live();
    IAScores scores(live, p_element ? p_element(world) : nullptr, &world.brain, row.pov);
    row.call(world, scores);
    ExpectScores(scores, row.expected, row.name);
    if (row.check) {
      row.check(world, scores);
    }
  }
}

// The military score adds a threat, the change in points and the coins the other side loses. The
// threat follows from the shields needed to reach the end: 9 at the start give margin 0 and (0 * 5
// + 1) * 2 = 2, 7 give 0.5 and 7, 6 give 0.75 and 9.5. The gold block row thus makes 0.5 * (2 + 5
// + 1.75) = 4.375.
TEST(IAScoresFeatureTest, MilitaryShieldsMoveTheCopiedTrack) {
  auto frontline = [](int p_expected) {
    return [p_expected](AiWorld&, IAScores& p_scores) {
      EXPECT_EQ(p_scores.Paradigm().MilitaryTrack().Frontline(), p_expected);
    };
  };
  RunRows({
      {"draft: 3 per shield, the track stays",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddShield(2); },
       {.military = 0.5f * 6.0f},
       frontline(9)},
      // Threat 2 (the frontline is at the start), +2 points at position 11.
      {"two shields from the start",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddShield(2); },
       {.military = 0.5f * (2.0f + 2.0f)},
       frontline(11)},
      {"the other side pushes the other way",
       1,
       Pov::Opponent,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddShield(2); },
       {.military = 0.5f * (2.0f + 2.0f)},
       frontline(7)},
      // Gold block at 14: 5 points and 2 coins lost, of which the other side holds 1 (coin value 1.75).
      {"a gold block costs the other side what it holds",
       1,
       Pov::Player,
       [](AiWorld& w) { SetGold(w.b, 1); },
       [](AiWorld&, IAScores& s) { s.AddShield(5); },
       {.military = 0.5f * (2.0f + 5.0f + 1.75f * 1.0f)},
       frontline(14)},
      // A leads by 3: 6 shields needed, margin (9 - 6) / 4 = 0.75, threat (0.75 * 5 + 1) * 2 = 9.5.
      // Stepping to 13 stays on the same block: no points change.
      {"the threat grows with the lead",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // The two fields describe one position and are set together: 12 lies on this block, and
         // so do the 13 reached here and the 10 of the next row.
         w.liveTrack.m_frontline = 12;
         w.liveTrack.m_currentBlock = &w.nearB;
       },
       [](AiWorld&, IAScores& s) { s.AddShield(1); },
       {.military = 0.5f * 9.5f},
       frontline(13)},
      // B loses its 2 points at 12 when pushed back to 10 (same block: A keeps its own 2).
      {"pushing the leader back takes its points",
       1,
       Pov::Opponent,
       [](AiWorld& w) {
         // The same lead of 3 for A, now pushed by B. The threat is 9.5 as in the row above, so it
         // follows where the line stands and not who pushes. The points add nothing, which leaves
         // 0.5 * 9.5 = 4.75.
         w.liveTrack.m_frontline = 12;
         w.liveTrack.m_currentBlock = &w.nearB;
       },
       [](AiWorld&, IAScores& s) { s.AddShield(2); },
       {.military = 0.5f * (9.5f + 0.0f + 0.0f)},
       frontline(10)},
      {"no threat when too few shields are left",
       3,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddShield(2); },
       {.military = 0.5f * 2.0f},
       frontline(11)},
      // From 11: 7 needed, margin 0.5, threat 7; 3 points more at the gold block, 2 of B's coins at 0.875.
      {"a second gain starts where the first left the track",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) {
         // The first call gives 0.5 * 4 = 2 and leaves the line at 11. The second works from there
         // and gives 0.5 * (7 + 3 + 1.75) = 5.875, together 7.875. Measured from 9, it would count
         // a threat of 2 instead of 7.
         s.AddShield(2);
         s.AddShield(3);
       },
       {.military = 0.5f * (2.0f + 2.0f) + 0.5f * (7.0f + 3.0f + 0.875f * 2.0f)},
       frontline(14)},
      {"an end of the track is a supremacy",
       2,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddShield(9); },
       {.military = F},
       [](AiWorld&, IAScores& s) {
         // The win is told by the flag and the score. The copy's line stays at 9 and is not moved
         // to 18, so code that reads the track afterwards cannot take the line as the sign of a
         // win.
         EXPECT_TRUE(s.LeadToMilitarySupremacy);
         EXPECT_EQ(s.Paradigm().MilitaryTrack().Frontline(), 9);
       }},
      {"a supremacy stays one whatever follows",
       2,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) {
         s.AddShield(9);
         // One more shield after the win leaves the score at F; it neither drops nor overflows to
         // infinity.
         s.AddShield(1);
       },
       {.military = F},
       nullptr},
  });
}

// The factor on points is 1 + 3 * t, where t is the gap divided by 5 and held between 0 and 1: 2
// behind gives 2.2, 3 behind 2.8, 15 behind is capped at 4, and a lead leaves 1. The draft and the
// first age skip it, even at 20 behind.
TEST(IAScoresFeatureTest, PointsAreWorthMoreToATrailingSide) {
  // A positive gap puts B ahead of A's 10 points; a negative one puts A ahead, which makes B the
  // trailing side in the row scored for B.
  auto trailBy = [](int p_gap) {
    return [p_gap](AiWorld& w) {
      w.a.player.SetVictoryPoints(10);
      w.b.player.SetVictoryPoints(10 + p_gap);
    };
  };
  auto three = [](AiWorld&, IAScores& s) { s.AddVictoryPoints(3); };
  RunRows({
      {"draft", 0, Pov::Player, trailBy(20), three, {.points = 1.5f}, nullptr},
      {"first age: no trail counts", 1, Pov::Player, trailBy(20), three, {.points = 1.5f}, nullptr},
      // (12 - 10) / 5 = 0.4: 3 * (1 + 1.2).
      {"second age, behind by 2", 2, Pov::Player, trailBy(2), three, {.points = 0.5f * 3.0f * 2.2f}, nullptr},
      {"third age, behind by 15: four times", 3, Pov::Player, trailBy(15), three, {.points = 0.5f * 12.0f}, nullptr},
      {"ahead", 3, Pov::Player, trailBy(-4), three, {.points = 1.5f}, nullptr},
      {"the other side's point of view",
       2,
       Pov::Opponent,
       trailBy(-3),
       three,
       {.points = 0.5f * 3.0f * (1.0f + 3.0f * 0.6f)},
       nullptr},
      {"mathematics in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddMathematicsProgress(); },
       {.points = 3.0f},
       nullptr},
      // One token held: 3 * 1 + 3 points, behind by 1 in the second age: 6 * (1 + 0.6).
      {"mathematics counts the tokens held",
       2,
       Pov::Player,
       [](AiWorld& w) {
         w.a.player.AddProgress(w.MakeProgress("Held"));
         // Set after the token is added, so the gap is exactly 1 in the second age: t = 0.2 and a
         // factor of 1.6, which gives 0.5 * 6 * 1.6 = 4.8.
         w.a.player.SetVictoryPoints(3);
         w.b.player.SetVictoryPoints(4);
       },
       [](AiWorld&, IAScores& s) { s.AddMathematicsProgress(); },
       {.points = 0.5f * 6.0f * 1.6f},
       nullptr},
  });
}

// A coin is worth less the more a side holds: 1.75 at 1 or 2 coins, 0.875 at 4 or 5, 0.35 at 12. A
// gain is valued at the coins held before it and a payment at those left after it, so paying 3 of
// 5 costs 0.5 * 1.75 * 3 = 2.625. The draft leaves the copy alone and values a payment out of 4
// coins at 0.875.
TEST(IAScoresFeatureTest, CoinsAndDebtChangeTheCopiedCoins) {
  auto gold = [](int p_a) { return [p_a](AiWorld& w) { SetGold(w.a, p_a); }; };
  auto coinsOf = [](int p_a, int p_b) {
    // Both sides of the copy are read, as a debt changes the other side's coins and not those of
    // the side it is scored for.
    return [p_a, p_b](AiWorld&, IAScores& s) {
      EXPECT_EQ(s.Paradigm().PlayerParadigm().Gold(), p_a);
      EXPECT_EQ(s.Paradigm().OpponentParadigm().Gold(), p_b);
    };
  };
  RunRows({
      // The coin value is read before the gain: 2 coins are worth 1.75 each.
      {"coins, value before the gain",
       1,
       Pov::Player,
       gold(2),
       [](AiWorld&, IAScores& s) { s.AddCoins(3); },
       {.economy = 0.5f * 1.75f * 3.0f},
       coinsOf(5, 5)},
      {"coins in the draft change nothing",
       0,
       Pov::Player,
       gold(2),
       [](AiWorld&, IAScores& s) { s.AddCoins(3); },
       {.economy = 0.5f * 1.75f * 3.0f},
       coinsOf(2, 5)},
      // The value is read after the payment: 4 - 2 leaves 2 coins, worth 1.75.
      {"payment, value after it",
       1,
       Pov::Player,
       gold(4),
       [](AiWorld&, IAScores& s) { s.SubstractActionCost(2); },
       {.economy = -0.5f * 1.75f * 2.0f},
       coinsOf(2, 5)},
      {"payment in the draft",
       0,
       Pov::Player,
       gold(4),
       [](AiWorld&, IAScores& s) { s.SubstractActionCost(2); },
       {.economy = -0.5f * 0.875f * 2.0f},
       coinsOf(4, 5)},
      {"rich sides value coins less",
       2,
       Pov::Player,
       gold(12),
       [](AiWorld&, IAScores& s) { s.AddCoins(2); },
       {.economy = 0.5f * 0.35f * 2.0f},
       coinsOf(14, 5)},
      {"the other side's payment",
       1,
       Pov::Opponent,
       nullptr,
       [](AiWorld&, IAScores& s) { s.SubstractActionCost(3); },
       {.economy = -0.5f * 1.75f * 3.0f},
       coinsOf(5, 2)},
      // Only the coins the other side really holds count, and its copy stops at 0.
      {"debt beyond the other side's coins",
       1,
       Pov::Player,
       [](AiWorld& w) { SetGold(w.b, 3); },
       [](AiWorld&, IAScores& s) { s.AddDebt(5); },
       {.economy = 0.5f * 0.35f * 3.0f},
       coinsOf(5, 0)},
      {"debt in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddDebt(2); },
       {.economy = 0.5f * 0.35f * 2.0f},
       coinsOf(5, 5)},
      // Paying 4 of 5 leaves 1: the coins gained next are valued at 1.75.
      {"a payment is seen by the coins that follow",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) {
         // The payment leaves 1 coin in the copy and is valued there: -1.75 * 4 = -7. The gain
         // starts from that 1 coin, so its 2 coins count 1.75 each and not the 0.875 of the 5
         // coins held at first. The sum is 0.5 * -3.5 = -1.75.
         s.SubstractActionCost(4);
         s.AddCoins(2);
       },
       {.economy = 0.5f * (-1.75f * 4.0f + 1.75f * 2.0f)},
       coinsOf(3, 5)},
  });
}

// A plain resource is worth factor * price * need for each unit, the need falling by one per unit:
// target 3 and factor 5/3 for wood, clay and stone, target 2 and factor 2.5 for glass and papyrus.
// Own units and matching wildcards lower the need; the second age doubles the result. A further
// part goes to the tactic score: positive while the other side is short of the target, negative
// once it is past it, and absent when that side has a fixed price.
TEST(IAScoresFeatureTest, ResourcesScoreTheNeedAndTheOtherSidesShortfall) {
  auto holds = [](auto p_pick, int p_expected) {
    return [p_pick, p_expected](AiWorld& w, IAScores& s) {
      EXPECT_EQ(s.Paradigm().PlayerParadigm().GetRessourceCount(p_pick(w)), p_expected);
    };
  };
  auto wood = [](AiWorld& w) -> ResourceElement* { return &w.wood; };
  auto anyRaw = [](AiWorld& w) -> ResourceElement* { return &w.anyRaw; };
  constexpr float third = 1.6666666f;
  RunRows({
      // The worked example: prices 3 / 2 / 4, needs 3 / 3 / 3 kept in list order:
      // 3 * 3 * 5/3 + 1.5 * 2 * 5/3 + 0.75 * 4 * 5/3 = 25.
      {"raw wildcard, no production",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // Only B produces, so A's needs stay at 3 while its prices rise: wood 2 + 1 = 3, stone 2
         // + 2 = 4, clay stays 2. The wildcard takes the kinds by falling need and halves the
         // factor at each step: 3, 1.5, 0.75. As the needs are equal, stone comes last although it
         // is the dearest.
         Produce(w.b, &w.wood, 1);
         Produce(w.b, &w.stone, 2);
       },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.anyRaw, 1); },
       {.resources = 0.5f * (3.0f * 3.0f * third + 1.5f * 2.0f * third + 0.75f * 4.0f * third)},
       holds(anyRaw, 1)},
      // Needs wood 0, clay 2, stone 2; clay (price 3) stays ahead of stone (price 2) on the tie.
      {"equal needs keep the order wood, clay, stone",
       2,
       Pov::Player,
       [](AiWorld& w) {
         // A's wildcard counts against each raw kind: wood 3 - 2 - 1 = 0, clay and stone 3 - 0 - 1
         // = 2. Wood drops out, clay gets the full need of 2 and stone half of it: 0.5 * (10 +
         // 3.33) = 6.67.
         Produce(w.a, &w.wood, 2);
         Produce(w.a, &w.anyRaw, 1);
         Produce(w.b, &w.clay, 1);
       },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.anyRaw, 1); },
       {.resources = 0.5f * (2.0f * (3.0f * third) + 1.0f * (2.0f * third))},
       holds(anyRaw, 2)},
      // Glass need 1 at 2, papyrus need 2 at 3: papyrus first, glass at a half.
      {"manufactured wildcard",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // The larger need goes first and takes the full factor: papyrus 2 * 3 * 2.5 = 15, then
         // glass 0.5 * 2 * 2.5 = 2.5. Weighted, that is 8.75.
         Produce(w.a, &w.glass, 1);
         Produce(w.b, &w.papyrus, 1);
       },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.anyManufactured, 1); },
       {.resources = 0.5f * (2.0f * 3.0f * 2.5f + 0.5f * 2.0f * 2.5f)},
       nullptr},
      // Need 3 at price 3: 5/3 * 3 * 3 + 5/3 * 3 * 2; the other side falls 2 short of the target.
      {"two wood",
       1,
       Pov::Player,
       [](AiWorld& w) { Produce(w.b, &w.wood, 1); },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.wood, 2); },
       {.resources = 0.5f * (15.0f + 10.0f), .tactic = 0.5f * 5.0f * 2.0f},
       holds(wood, 2)},
      {"doubled in the second age",
       2,
       Pov::Player,
       [](AiWorld& w) { Produce(w.b, &w.wood, 1); },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.wood, 2); },
       {.resources = 0.5f * 2.0f * (15.0f + 10.0f), .tactic = 0.5f * 10.0f},
       nullptr},
      // Need 2: the third unit needs nothing more.
      {"units past the need add nothing",
       3,
       Pov::Player,
       [](AiWorld& w) { Produce(w.a, &w.wood, 1); },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.wood, 3); },
       {.resources = 0.5f * (5.0f / 3.0f * 2.0f * 2.0f + 5.0f / 3.0f * 2.0f * 1.0f), .tactic = 0.5f * 15.0f},
       holds(wood, 4)},
      {"at the target: only the other side's surplus, negative",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // A already has its 3 wood, so a further one meets no need. B stands at 4, and its
         // shortfall of 3 - 4 = -1 turns the tactic part into 0.5 * -5 = -2.5.
         Produce(w.a, &w.wood, 3);
         Produce(w.b, &w.wood, 4);
       },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.wood, 1); },
       {.tactic = 0.5f * -5.0f},
       nullptr},
      {"no tactic when the other side has a fixed price",
       1,
       Pov::Player,
       [](AiWorld& w) { w.b.player.SetResourceCost(&w.wood, 1, true); },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.wood, 1); },
       {.resources = 0.5f * (5.0f / 3.0f * 2.0f * 3.0f)},
       nullptr},
      // Target 2 less the manufactured wildcard: need 1 at price 2, shortfall 2.
      {"one glass",
       1,
       Pov::Player,
       [](AiWorld& w) { Produce(w.a, &w.anyManufactured, 1); },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.glass, 1); },
       {.resources = 0.5f * (2.5f * 2.0f * 1.0f), .tactic = 0.5f * 5.0f},
       nullptr},
      {"the second unit sees the first",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) {
         // The first unit is worth 5/3 * 2 * 3 = 10. The second call finds that wood in the copy,
         // so the need is 2 and it is worth 5/3 * 2 * 2 = 6.67. If the copy did not change, both
         // would count 10.
         s.AddResource(&w.wood, 1);
         s.AddResource(&w.wood, 1);
       },
       {.resources = 0.5f * (5.0f / 3.0f * 2.0f * 3.0f + 5.0f / 3.0f * 2.0f * 2.0f), .tactic = 0.5f * 10.0f},
       holds(wood, 2)},
      {"draft: raw wildcard",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.anyRaw, 1); },
       {.resources = 2.5f},
       holds(anyRaw, 0)},
      {"draft: manufactured wildcard",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.anyManufactured, 2); },
       {.resources = 2.0f},
       nullptr},
      {"draft: one resource",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.wood, 2); },
       {},
       holds(wood, 0)},
      {"the other side's point of view",
       1,
       Pov::Opponent,
       [](AiWorld& w) { Produce(w.a, &w.clay, 2); },
       [](AiWorld& w, IAScores& s) { s.AddResource(&w.clay, 1); },
       {.resources = 0.5f * (5.0f / 3.0f * 4.0f * 3.0f), .tactic = 0.5f * 5.0f},
       [](AiWorld& w, IAScores& s) { EXPECT_EQ(s.Paradigm().OpponentParadigm().GetRessourceCount(&w.clay), 1); }},
      // Fixed prices: (3 - own - raw wildcards) * 2/3 * the current price, the raw wildcard for glass too.
      {"fixed wood price",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // 3 - 1 - 1 leaves a need of 1, and B's two wood make the price 4, so the fixed price is
         // worth 0.5 * 1 * 2/3 * 4 = 1.33.
         Produce(w.a, &w.wood, 1);
         Produce(w.a, &w.anyRaw, 1);
         Produce(w.b, &w.wood, 2);
       },
       [](AiWorld& w, IAScores& s) { s.AddFixResourceCost(&w.wood, 1); },
       {.resources = 0.5f * (1.0f * 0.6666667f * 4.0f)},
       nullptr},
      {"fixed glass price counts the raw wildcard",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // The target is 3 for glass as well here, whereas a gained glass is measured against 2.
         // The raw wildcard leaves 3 - 0 - 1 = 2 units at price 3: 0.5 * 4 = 2.
         Produce(w.a, &w.anyRaw, 1);
         Produce(w.b, &w.glass, 1);
       },
       [](AiWorld& w, IAScores& s) { s.AddFixResourceCost(&w.glass, 1); },
       {.resources = 0.5f * (2.0f * 0.6666667f * 3.0f)},
       nullptr},
      {"fixed price past the target is negative",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // 3 - 3 - 1 = -1: the need is not cut off at 0, so a fixed price past the target lowers
         // the score by 0.67.
         Produce(w.a, &w.wood, 3);
         Produce(w.a, &w.anyRaw, 1);
       },
       [](AiWorld& w, IAScores& s) { s.AddFixResourceCost(&w.wood, 1); },
       {.resources = 0.5f * (-1.0f * 0.6666667f * 2.0f)},
       nullptr},
  });
}

TEST(IAScoresFeatureTest, ResourcesOnADeeperCopyAddTheLookAheadTactic) {
  AiWorld world;
  world.SetAge(1);
  const IAPAradigm live = world.Live();
  // The live match has depth 0, this copy 1, and the record makes its own copy at depth 2. The
  // same wildcard one level up scores no tactic, as the table above shows; here 4 is added,
  // weighted to 2.
  const IAPAradigm threat(live);  // NOLINT(performance-unnecessary-copy-initialization): a copy is one level deeper
  IAScores scores(threat, nullptr, &world.brain, Pov::Player);
  ASSERT_EQ(scores.Deepness(), 2);
  scores.AddResource(&world.anyRaw, 1);
  // Prices 2 / 2 / 2, needs 3: 10 + 5 + 2.5.
  ExpectScores(scores, {.resources = 0.5f * 17.5f, .tactic = 0.5f * 4.0f}, "depth 2");
}

// Economy effect, cost reductions, yellow cards, chain links and the last monument.
TEST(IAScoresFeatureTest, EconomyAndTacticsFromTheLayoutAndTheMonuments) {
  // A's monuments: [wood, stone] and [glass, glass, papyrus]; B makes stone dearer.
  auto monuments = [](AiWorld& w) {
    // Hall's dearest unit is stone at 3, as B makes one, and its wood costs 2; Spire's three units
    // cost 2 each. A reduction of 1 saves 3 + 2 = 5, one of 2 saves (3 + 2) + (2 + 2) = 9.
    w.a.player.AddObelon(w.MakeObelon("Hall", {&w.wood, &w.stone}));
    w.a.player.AddObelon(w.MakeObelon("Spire", {&w.glass, &w.glass, &w.papyrus}));
    Produce(w.b, &w.stone, 1);
  };
  // Six of B's monuments built in the record's copy: one left to build.
  auto builtByB = [](int p_count) {
    return [p_count](AiWorld& w) {
      for (int i = 0; i < p_count; ++i) {
        w.b.player.AddObelon(w.MakeObelon("Built" + std::to_string(i)));
      }
    };
  };
  auto buildB = [](IAScores& s) {
    // Builds in the record's copy alone; the live monuments stay unbuilt. It has to run before
    // AddCostReduction, which looks at how many may still be built: six built leave one, seven
    // leave none.
    for (ObelonElement* obelon : s.Paradigm().OpponentParadigm().UnbuiltObelons()) {
      s.Paradigm().OpponentParadigm().SimulateBuildObelon(obelon);
    }
  };
  // In the economy rows three raw kinds of 3 and two manufactured kinds of 2 make 13 units that B
  // may lack. The score is weight * cards * 0.5 * lacking / 20, with 47 cards in the first age, 27
  // in the second and 7 in the third: 0.5 * 47 * 0.5 * 13 / 20 = 7.64 for the first.
  RunRows({
      {"economy in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddEconomy(); },
       {.economy = 3.0f},
       nullptr},
      // The other side lacks all 13 of the largest needs; 7 cards + 40 in the first age.
      {"economy, first age",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddEconomy(); },
       {.economy = 0.5f * (47.0f * 0.5f * 13.0f / 20.0f)},
       nullptr},
      {"economy, second age",
       2,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddEconomy(); },
       {.economy = 0.5f * (27.0f * 0.5f * 13.0f / 20.0f)},
       nullptr},
      {"economy, third age, against some production",
       3,
       Pov::Player,
       [](AiWorld& w) {
         // Wood and glass are complete; clay lacks 2, stone 3 and papyrus 2. That is 7 of the 13:
         // 0.5 * 7 * 0.5 * 7 / 20 = 0.61.
         Produce(w.b, &w.wood, 3);
         Produce(w.b, &w.clay, 1);
         Produce(w.b, &w.glass, 2);
       },
       [](AiWorld&, IAScores& s) { s.AddEconomy(); },
       {.economy = 0.5f * (7.0f * 0.5f * 7.0f / 20.0f)},
       nullptr},
      // Reduction 1 saves the dearest unit of each: stone at 3, then glass at 2.
      {"monument reduction of one",
       1,
       Pov::Player,
       monuments,
       [](AiWorld& w, IAScores& s) { s.AddCostReduction(w.a.player.Obelons()[0], 1); },
       {.economy = 0.5f * 0.875f * 5.0f},
       nullptr},
      {"monument reduction of two",
       1,
       Pov::Player,
       monuments,
       [](AiWorld& w, IAScores& s) { s.AddCostReduction(w.a.player.Obelons()[0], 2); },
       {.economy = 0.5f * 0.875f * 9.0f},
       nullptr},
      {"one monument left to build: the best saving only",
       1,
       Pov::Player,
       [&](AiWorld& w) {
         monuments(w);
         builtByB(6)(w);
       },
       [&](AiWorld& w, IAScores& s) {
         // With one monument left the savings are not added up, since only one of the two can
         // still be built: Hall's stone at 3 counts, Spire's 2 does not.
         buildB(s);
         s.AddCostReduction(w.a.player.Obelons()[0], 1);
       },
       {.economy = 0.5f * 0.875f * 3.0f},
       nullptr},
      {"no monument left to build",
       1,
       Pov::Player,
       [&](AiWorld& w) {
         monuments(w);
         builtByB(7)(w);
       },
       [&](AiWorld& w, IAScores& s) {
         buildB(s);
         s.AddCostReduction(w.a.player.Obelons()[0], 1);
       },
       {},
       nullptr},
      // Blue cards to come in the first age: none in the layout and 10 later.
      {"card colour reduction",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddCostReduction(&w.blue, 1); },
       {.economy = 0.5f * 0.875f * 2.0f * 10.0f},
       nullptr},
      {"reductions of nothing or of anything else",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) {
         // A reduction scores for a monument or a card colour. A null target and a resource must
         // both pass through without any score.
         s.AddCostReduction(nullptr, 1);
         s.AddCostReduction(&w.wood, 1);
       },
       {},
       nullptr},
      // (10 + 0.25 * 7) * 0.875, and again twice for the two yellow cards B has more.
      {"yellow card behind",
       1,
       Pov::Player,
       [](AiWorld& w) { w.GiveCards(w.b, &w.yellow, 2); },
       [](AiWorld&, IAScores& s) { s.PlayYellowCard(); },
       {.economy = 0.5f * 11.75f * 0.875f, .tactic = 0.5f * 11.75f * 0.875f * 2.0f},
       nullptr},
      {"yellow card level",
       2,
       Pov::Player,
       [](AiWorld& w) {
         // The tactic part counts how many yellow cards B has more than A, so one each gives 0.
         // The fixed part of the economy score is 10 in the first age, 5 here and 0 in the third:
         // 5 + 0.25 * 7 = 6.75.
         w.GiveCards(w.a, &w.yellow, 1);
         w.GiveCards(w.b, &w.yellow, 1);
       },
       [](AiWorld&, IAScores& s) { s.PlayYellowCard(); },
       {.economy = 0.5f * 6.75f * 0.875f},
       nullptr},
      {"yellow card in the third age",
       3,
       Pov::Player,
       [](AiWorld& w) { w.GiveCards(w.b, &w.yellow, 2); },
       [](AiWorld&, IAScores& s) { s.PlayYellowCard(); },
       {.economy = 0.5f * 1.75f * 0.875f},
       nullptr},
      // Taking card 0 frees card 2 face down; the yellow card then counts 6 cards left.
      {"a taken card is gone for the features that follow",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) {
         // The card leaves the copy first, so the yellow card counts 6 cards and gets 10 + 0.25 *
         // 6 = 11.5. In the other order it would still count 7 and get 11.75.
         s.SubstractCardDiscoveryCost(w.layoutCards[0]);
         s.PlayYellowCard();
       },
       {.economy = 0.5f * (10.0f + 0.25f * 6.0f) * 0.875f, .tactic = 0.5f * -1.5f},
       nullptr},
      {"chain link",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddChainLink(&w.moon); },
       {.tactic = 0.5f},
       [](AiWorld& w, IAScores& s) {
         // The link must appear in the copy, for later calls on this record, and not in the live
         // player.
         EXPECT_TRUE(s.Paradigm().PlayerParadigm().HasChainLink(&w.moon));
         EXPECT_FALSE(w.a.player.HasChainLink(&w.moon));
       }},
      {"last monument in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddPlayLastObelon(); },
       {},
       nullptr},
      {"last monument",
       2,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddPlayLastObelon(); },
       {.tactic = 0.5f * 4.5f},
       nullptr},
  });
}

// The tokens scored without look-ahead: strategy, architecture, masonry, and their draft values.
TEST(IAScoresFeatureTest, TacticTokens) {
  // Hall costs 2 + 3 and Spire 2 + 2 + 2. Architecture saves the two dearest units of each, 5 + 4
  // = 9, and gives 0.5 * 0.875 * 9 = 3.94, the same as a monument reduction of two.
  auto monuments = [](AiWorld& w) {
    w.a.player.AddObelon(w.MakeObelon("Hall", {&w.wood, &w.stone}));
    w.a.player.AddObelon(w.MakeObelon("Spire", {&w.glass, &w.glass, &w.papyrus}));
    Produce(w.b, &w.stone, 1);
  };
  // Strategy gives 2 for each of the 14 red cards, 0.5 * 2 * 14 = 14, but only while enough
  // shields are still to come; in the third age it scores 0. Masonry multiplies the needs, at most
  // 2, by the blue cards to come, at most 8: 0.5 * 0.875 * 2 * 8 = 7.
  RunRows({
      {"strategy in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddStrategyProgress(); },
       {.military = 3.5f},
       nullptr},
      // 20 shields to come against 9 needed; red cards: 4 in the layout and 10 later.
      {"strategy",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddStrategyProgress(); },
       {.military = 0.5f * 2.0f * 14.0f},
       nullptr},
      {"strategy with too few shields left",
       3,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddStrategyProgress(); },
       {},
       nullptr},
      {"architecture in the draft",
       0,
       Pov::Player,
       monuments,
       [](AiWorld&, IAScores& s) { s.AddArchitectureProgress(); },
       {.economy = 3.0f},
       nullptr},
      // The two dearest units of each monument: 3 + 2 and 2 + 2.
      {"architecture",
       1,
       Pov::Player,
       monuments,
       [](AiWorld&, IAScores& s) { s.AddArchitectureProgress(); },
       {.economy = 0.5f * 0.875f * 9.0f},
       nullptr},
      {"masonry in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddMasonryProgress(); },
       {.economy = 3.0f},
       nullptr},
      // Missing civil needs capped at 2, blue cards to come capped at 8.
      {"masonry",
       1,
       Pov::Player,
       [](AiWorld& w) { Produce(w.a, &w.wood, 2); },
       [](AiWorld&, IAScores& s) { s.AddMasonryProgress(); },
       {.economy = 0.5f * 0.875f * 16.0f},
       nullptr},
      {"masonry with no blue card to come",
       3,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddMasonryProgress(); },
       {},
       nullptr},
      {"masonry with every civil need met but one",
       2,
       Pov::Player,
       [](AiWorld& w) {
         // These units leave a single civil need open, so the cap of 2 is not reached and the
         // product falls from 16 to 6: 0.5 * 0.875 * 6 = 2.63.
         Produce(w.a, &w.wood, 2);
         Produce(w.a, &w.clay, 2);
         Produce(w.a, &w.stone, 3);
         Produce(w.a, &w.glass, 2);
         Produce(w.a, &w.papyrus, 1);
       },
       [](AiWorld&, IAScores& s) { s.AddMasonryProgress(); },
       {.economy = 0.5f * 0.875f * 6.0f},
       nullptr},
  });
}
// Hands out six shared symbols; the index must be 0 to 5. They are static, so the pointers outlive
// the worlds of the rows and an index gives the same symbol to both sides. A symbol gets its name
// on first use.
ScientificSymbol* Symbol(int p_index) {
  static ScientificSymbol s_symbols[6];
  if (s_symbols[p_index].Name().empty()) {
    s_symbols[p_index].SetName("Symbol" + std::to_string(p_index));
  }
  return &s_symbols[p_index];
}

// Symbols 0 to p_count - 1.
void Hold(Testing::Side& p_side, int p_from, int p_count) {
  // Starts at p_from and stops before p_from + p_count: Hold(w.b, 2, 3) gives symbols 2, 3 and 4,
  // and Hold(w.a, 0, 5) gives all but symbol 5, which would complete the set.
  for (int i = p_from; i < p_from + p_count; ++i) {
    p_side.player.AddScientificSymbol(Symbol(i));
  }
}

// Puts a token worth 2 points on the board for a pair to take; a side that does not trail values
// it at 0.5 * 2 = 1.
void PointsToken(AiWorld& p_world) {
  p_world.board.push_back(
      p_world.MakeProgress("Points", {p_world.MakePower(&p_world.get, &p_world.self, &p_world.vp, 2)}));
}

// The symbol estimate is 6 in the first age, 2 in the second and 0 in the third for this layout.
TEST(IAScoresFeatureTest, ScienceCountsSymbolsAndScoresPairsOverTheBoardTokens) {
  auto gain = [](int p_symbol) {
    return [p_symbol](AiWorld&, IAScores& s) { s.AddScientificSymbol(Symbol(p_symbol), 1); };
  };
  // While enough symbols are to come, a new one is worth 3 * (1 + symbols held): 3 with none, 6
  // with one, 9 with two. B's three symbols add 15 to that. Completing the own set and taking the
  // symbol B still needs both score F, so only the flags tell these two rows apart.
  RunRows({
      {"a sixth distinct symbol wins",
       2,
       Pov::Player,
       [](AiWorld& w) { Hold(w.a, 0, 5); },
       gain(5),
       {.scientific = F},
       [](AiWorld&, IAScores& s) { EXPECT_TRUE(s.LeadToScientificySupremacy); }},
      {"the other side one symbol short of winning",
       2,
       Pov::Player,
       [](AiWorld& w) { Hold(w.b, 0, 5); },
       gain(5),
       {.scientific = F},
       [](AiWorld&, IAScores& s) { EXPECT_TRUE(s.AvoidScientificySupremacy); }},
      // A pair: the token it lets A take, 2 points level in the second age.
      {"a held symbol scores the best board token",
       2,
       Pov::Player,
       [](AiWorld& w) {
         // A holds symbols 0 to 4 and gains 0 again, which makes a pair and not a sixth symbol.
         // The pair is worth the board token, so it shows up under points while the science score
         // stays 0.
         Hold(w.a, 0, 5);
         PointsToken(w);
       },
       gain(0),
       {.points = 0.5f * 2.0f},
       nullptr},
      {"a pair with no token on the board", 2, Pov::Player, [](AiWorld& w) { Hold(w.a, 0, 1); }, gain(0), {}, nullptr},
      // Two held, estimate 6: (2 + 2) / 4 reaches 1, 3 * (1 + 2).
      {"a new symbol in the first age",
       1,
       Pov::Player,
       [](AiWorld& w) { Hold(w.a, 0, 2); },
       gain(5),
       {.scientific = 0.5f * 9.0f},
       nullptr},
      {"one symbol held",
       1,
       Pov::Player,
       [](AiWorld& w) { Hold(w.a, 0, 1); },
       gain(5),
       {.scientific = 0.5f * 6.0f},
       nullptr},
      {"too few symbols to come", 3, Pov::Player, [](AiWorld& w) { Hold(w.a, 0, 2); }, gain(5), {}, nullptr},
      // A: estimate 6 - 6 = 0 chances, 3. B: 3 held, 3 chances, 15 * min(1.5, 1).
      {"the other side's three symbols",
       1,
       Pov::Player,
       [](AiWorld& w) { Hold(w.b, 0, 3); },
       gain(5),
       {.scientific = 0.5f * (3.0f + 15.0f)},
       nullptr},
      // B scores symbol 0, which A holds: the board token from the fixed Opponent view (B's), where B leads
      // and 2 points are worth 2; from A's view they would be worth 4.4.
      {"the other side's pair, always from the opponent's view",
       2,
       Pov::Opponent,
       [](AiWorld& w) {
         Hold(w.a, 0, 1);
         PointsToken(w);
         // The gap is what lets this row tell the two views apart: A, behind 10 to 12 in the
         // second age, would multiply the points by 2.2, while B leads and gets 0.5 * 2 = 1.
         w.a.player.SetVictoryPoints(10);
         w.b.player.SetVictoryPoints(12);
       },
       gain(0),
       {.points = 0.5f * 2.0f},
       nullptr},
      {"law in the draft",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddLawProgress(); },
       {.scientific = 3.5f},
       nullptr},
      {"law scores the balance symbol",
       1,
       Pov::Player,
       [](AiWorld& w) {
         // Law is scored as a gain of the balance symbol. With that symbol set to 5 and A holding
         // 0 to 4, the token completes the set.
         w.elements.m_balanceScientificSymbol = Symbol(5);
         Hold(w.a, 0, 5);
       },
       [](AiWorld&, IAScores& s) { s.AddLawProgress(); },
       {.scientific = F},
       nullptr},
  });
}

TEST(IAScoresFeatureTest, ScienceOnADeeperCopyAddsTheTactics) {
  AiWorld world;
  world.SetAge(1);
  Hold(world.a, 0, 2);
  // B holds the three symbols 2 to 4, which adds 15 to A's 3 * (1 + 2) = 9. The 4 + 6 of the
  // tactic score come with the second level: the rows above, one level deep, expect 0 there.
  Hold(world.b, 2, 3);
  const IAPAradigm live = world.Live();
  const IAPAradigm threat(live);  // NOLINT(performance-unnecessary-copy-initialization): a copy is one level deeper
  IAScores scores(threat, nullptr, &world.brain, Pov::Player);
  scores.AddScientificSymbol(Symbol(5), 1);
  ExpectScores(scores, {.scientific = 0.5f * (9.0f + 15.0f), .tactic = 0.5f * (4.0f + 6.0f)}, "depth 2");
}

// Destroying, building from the discard and taking a token from the box.
TEST(IAScoresFeatureTest, DiscardBoxAndDestroyLookAtWhatTheyWouldGive) {
  auto discardOf = [](AiWorld& w) {
    // The grey card is free and gives 0.5 * 0.875 * 2 = 0.875. The blue one costs two glass and 9
    // coins, more than A's 5, and still wins with 0.5 * 3 = 1.5, since a build from the discard
    // skips payment.
    w.discard.push_back(w.MakeCard("Coins", &w.grey, {}, 0, {w.MakePower(&w.get, &w.self, &w.coin, 2)}));
    w.discard.push_back(
        w.MakeCard("Points", &w.blue, {&w.glass, &w.glass}, 9, {w.MakePower(&w.get, &w.self, &w.vp, 3)}));
  };
  // One box is shared by the rows, unlike the world. The row that expects it empty must therefore
  // run before the row that fills it through boxOf, and a second use of boxOf would add its two
  // tokens again.
  auto box = std::make_shared<ProgressContainer>();
  auto boxOf = [box](AiWorld& w) {
    box->Add(w.MakeProgress("Points", {w.MakePower(&w.get, &w.self, &w.vp, 2)}), true);
    box->Add(w.MakeProgress("Coins", {w.MakePower(&w.get, &w.self, &w.coin, 3)}), true);
    w.accessors.m_boxProgress = box.get();
  };
  auto quarry = [](AiWorld& w) {
    // Given as a built card and not through Produce, because the feature looks for a card of the
    // colour and scores what its power yields: 2 * 4 * 0.5 = 4, weighted to 2.
    w.b.player.AddBuiltCard(w.MakeCard("Quarry", &w.brown, {}, 0, {w.MakePower(&w.get, &w.self, &w.wood, 2)}));
  };
  // The flat parts are weighted, but the total of an inner record is added as it is, having been
  // weighted already: 0.5 * -16 + 1.5 = -6.5. Finding nothing counts against the feature: an empty
  // discard gives 0.5 * -24 = -12, a colour without a card 0.5 * -4 = -2. A box without tokens
  // gives 0.
  RunRows({
      {"discard in the draft",
       0,
       Pov::Player,
       discardOf,
       [](AiWorld&, IAScores& s) { s.AddPlayFromDiscard(); },
       {.tactic = 0.5f * 9.5f},
       nullptr},
      {"an empty discard",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld&, IAScores& s) { s.AddPlayFromDiscard(); },
       {.tactic = 0.5f * (1.0f * 3.0f * -8.0f)},
       nullptr},
      // Free builds: 3 points (1.5) beat 2 coins (0.875); the total is added unweighted.
      {"the best free build of the discard",
       2,
       Pov::Player,
       discardOf,
       [](AiWorld&, IAScores& s) { s.AddPlayFromDiscard(); },
       {.tactic = 0.5f * -16.0f + 1.5f},
       nullptr},
      {"no box", 1, Pov::Player, nullptr, [](AiWorld&, IAScores& s) { s.AddPickOneBoxProgress(); }, {}, nullptr},
      {"an empty box adds nothing",
       1,
       Pov::Player,
       [box](AiWorld& w) { w.accessors.m_boxProgress = box.get(); },
       [](AiWorld&, IAScores& s) { s.AddPickOneBoxProgress(); },
       {},
       nullptr},
      // 3 coins at 0.875 (1.3125) beat 2 points (1.0).
      {"the best token of the box",
       1,
       Pov::Player,
       boxOf,
       [](AiWorld&, IAScores& s) { s.AddPickOneBoxProgress(); },
       {.tactic = 0.5f * 0.875f * 3.0f},
       nullptr},
      {"destroy in the draft, grey",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddDestroyCard(&w.grey, 1); },
       {.tactic = 0.5f * 4.0f},
       nullptr},
      {"destroy in the draft, brown",
       0,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddDestroyCard(&w.brown, 2); },
       {.tactic = 0.5f * 10.0f},
       nullptr},
      {"nothing of that colour to destroy",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.AddDestroyCard(&w.brown, 1); },
       {.tactic = 0.5f * -4.0f},
       nullptr},
      {"destroying a card that makes 2 wood",
       1,
       Pov::Player,
       quarry,
       [](AiWorld& w, IAScores& s) { s.AddDestroyCard(&w.brown, 1); },
       {.tactic = 0.5f * (2.0f * 4.0f * 0.5f)},
       nullptr},
  });
}

// Slot 0 already taken in the live layout: taking card 1 frees card 3 face up and card 4 face down.
void OpenLeft(AiWorld& p_world) {
  // The slot and the playable list are changed together, as the list is not worked out from the
  // slots here: with card 0 gone, cards 1 and 2 are the free ones.
  p_world.layout->Slots()[0]->SetCard(nullptr);
  p_world.layout->m_playableCards = {p_world.layoutCards[1], p_world.layoutCards[2]};
}

TEST(IAScoresFeatureTest, DiscoveryCostsWhatTheFreedCardsGiveTheOtherSide) {
  auto take = [](int p_card) {
    return [p_card](AiWorld& w, IAScores& s) {
      s.SubstractCardDiscoveryCost(w.layoutCards[static_cast<std::size_t>(p_card)]);
    };
  };
  auto withPower = [](int p_card, auto p_power) {
    // The power comes from a function because it has to be made in the row's own world, which does
    // not exist yet while the table is built.
    return [p_card, p_power](AiWorld& w) {
      OpenLeft(w);
      w.layoutCards[static_cast<std::size_t>(p_card)]->m_powers = {p_power(w)};
    };
  };
  // A card freed face down costs a flat 1.5. A face-up one costs B's best reply less this record's
  // total so far, which is -0.75 after the flat part: a worthless card costs 0 + 0.75, one with 4
  // points 0.5 * 4 + 0.75 = 2.75. Weighted again, the totals are -1.125 and -2.125.
  RunRows({
      {"a card off the layout",
       1,
       Pov::Player,
       nullptr,
       [](AiWorld& w, IAScores& s) { s.SubstractCardDiscoveryCost(w.MakeCard("Elsewhere", &w.red)); },
       {},
       nullptr},
      {"one card freed face down",
       1,
       Pov::Player,
       nullptr,
       take(0),
       {.tactic = 0.5f * -1.5f},
       [](AiWorld& w, IAScores& s) {
         // The card is gone from the copy's pyramid, while the live slot still holds it.
         EXPECT_EQ(s.Paradigm().CardsPyramid().GetCardSlot(w.layoutCards[0]), -1);
         EXPECT_EQ(w.layout->Slots()[0]->Card(), w.layoutCards[0]);
       }},
      // B's best reply (0) beats this record's -0.75 by 0.75.
      {"a face-up card worth nothing to the other side",
       1,
       Pov::Player,
       OpenLeft,
       take(1),
       {.tactic = 0.5f * -1.5f + 0.5f * -0.75f},
       nullptr},
      {"a face-up card worth 4 points to the other side",
       1,
       Pov::Player,
       withPower(3, [](AiWorld& w) { return w.MakePower(&w.get, &w.self, &w.vp, 4); }),
       take(1),
       {.tactic = 0.5f * -1.5f + 0.5f * -(2.0f + 0.75f)},
       nullptr},
      {"freeing the other side's winning card",
       1,
       Pov::Player,
       withPower(3, [](AiWorld& w) { return w.MakePower(&w.get, &w.self, &w.shield, 9); }),
       take(1),
       {.tactic = 0.5f * -1.5f + 0.5f * -F},
       [](AiWorld&, IAScores& s) {
         // B can take this win on its very next move, hence the full -F before the weight, and the
         // flag for a win opened to B. The other flag belongs to the next row.
         EXPECT_TRUE(s.OpenOpponentSupremacy);
         EXPECT_FALSE(s.CloseNextTurnSupremacy);
       }},
      // The card would win for A, but B moves first.
      {"freeing one's own winning card",
       1,
       Pov::Player,
       [&](AiWorld& w) {
         // Card 3 would complete A's set, but B can take it away first. The penalty is half of
         // that for opening a win to B, and the other flag is raised.
         withPower(3, [](AiWorld& x) { return x.MakePower(&x.get, &x.self, Symbol(5), 1); })(w);
         Hold(w.a, 0, 5);
       },
       take(1),
       {.tactic = 0.5f * -1.5f + 0.5f * (-F / 2.0f)},
       [](AiWorld&, IAScores& s) {
         EXPECT_FALSE(s.OpenOpponentSupremacy);
         EXPECT_TRUE(s.CloseNextTurnSupremacy);
       }},
  });
}

// The play-again power of a monument of A: one look-ahead per card that could be tucked.
TEST(IAScoresFeatureTest, ReplayScoresTheBestFollowUpAndTheCardToTuck) {
  // The power is registered in the elements, and the same pointer goes to the monument. This has
  // to run before replayMonument, which hands on the registered power.
  auto replayWorld = [](AiWorld& w) {
    w.elements.m_replayPower = w.MakePower(&w.replay, &w.self, nullptr, 0);
    w.a.player.AddObelon(w.MakeObelon("Lighthouse", {}, {w.elements.m_replayPower}));
  };
  auto monument = [](AiWorld& w) -> Element* { return w.a.player.Obelons()[0]; };
  auto replay = [](AiWorld&, IAScores& s) { s.AddPlayFreeTurn(); };
  // A second monument with the replay power, unbuilt, for A or for B.
  auto replayMonument = [](bool p_forB) {
    return [p_forB](AiWorld& w) {
      (p_forB ? w.b : w.a)
          .player.AddObelon(w.MakeObelon(p_forB ? "OtherTower" : "OwnTower", {}, {w.elements.m_replayPower}));
    };
  };
  auto tucks = [](int p_card) {
    return [p_card](AiWorld& w, IAScores& s) {
      // Beside the scores, the feature names the card to put under the monument and leaves the
      // monument built in the copy, where the follow-up turn is scored.
      EXPECT_EQ(s.CardToUse, w.layoutCards[static_cast<std::size_t>(p_card)]);
      EXPECT_TRUE(s.Paradigm().PlayerParadigm().IsObelonBuiltInParadigm(w.a.player.Obelons()[0]));
    };
  };
  auto both = [](auto p_first, auto p_second) {
    return [p_first, p_second](AiWorld& w) {
      p_first(w);
      p_second(w);
    };
  };
  // Tucking card 0 frees card 2 face down (-1.5); the follow-ups score 0; then one more turn than B
  // and the depth: -((0 - 0 + 1) * 6 + (4 - 1) * (0 + 1) * 6).
  const float followUp = 0.5f * -1.5f;
  // No element is passed here, so there is no monument to build and the scores stay at 0. The row
  // has a run of its own because the rows below share monument as their element.
  RunRows({{"not a monument", 1, Pov::Player, replayWorld, replay, {}, nullptr}});
  // The turn part is 6 * (1 + B's unbuilt replays - A's), the depth part 3 * (replays in a row +
  // 1) * 6. That gives -24 at first, -30 when B keeps a replay and -18 when A has another. With
  // the freed card the first of these totals -0.75 - 12 = -12.75.
  RunRows(
      {
          {"draft", 0, Pov::Player, replayWorld, replay, {.tactic = 0.5f * 4.0f}, nullptr},
          {"a layout of one card",
           2,
           Pov::Player,
           [&](AiWorld& w) {
             replayWorld(w);
             // Only slot 5 keeps its card. Once that card is tucked no follow-up turn is left, so
             // just the flat 0.5 * 2 * -6 = -6 is scored.
             for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 6u}) {
               w.layout->Slots()[i]->SetCard(nullptr);
             }
             w.layout->m_playableCards = {w.layoutCards[5]};
           },
           replay,
           {.tactic = 0.5f * (2.0f * -6.0f)},
           nullptr},
          {
              "deeper than the brain looks",
              1,
              Pov::Player,
              [&](AiWorld& w) {
                replayWorld(w);
                // The record is at depth 1, past the 0 allowed, so the feature does nothing: no
                // score, and the monument stays unbuilt in the copy.
                w.brain.m_iaSettings.maxDeepness = 0;
              },
              replay,
              {},
              [](AiWorld& w, IAScores& s) {
                EXPECT_FALSE(s.Paradigm().PlayerParadigm().IsObelonBuiltInParadigm(w.a.player.Obelons()[0]));
              },
          },
          {
              "the best follow-up",
              1,
              Pov::Player,
              replayWorld,
              replay,
              {.tactic = followUp + 0.5f * -24.0f},
              tucks(0),
          },
          {"the other side keeps a replay",
           1,
           Pov::Player,
           both(replayWorld, replayMonument(true)),
           replay,
           {.tactic = followUp + 0.5f * -30.0f},
           tucks(0)},
          {
              "a replay of its own still to come",
              1,
              Pov::Player,
              both(replayWorld, replayMonument(false)),
              replay,
              {.tactic = followUp + 0.5f * -18.0f},
              tucks(0),
          },
          {"replays in a row",
           1,
           Pov::Player,
           [&](AiWorld& w) {
             replayWorld(w);
             // Two replays in a row raise the depth part from 18 to 3 * (2 + 1) * 6 = 54. The
             // total becomes -0.75 - 0.5 * 60 = -30.75, so long chains of turns grow steadily less
             // attractive.
             w.brain.LastReplayActionsCount = 2;
           },
           replay,
           {.tactic = followUp + 0.5f * -(6.0f + 3.0f * 3.0f * 6.0f)},
           tucks(0)},
          // Tucking card 1 frees card 4, which reaches the end of the track.
          {
              "a winning follow-up names the card to tuck",
              1,
              Pov::Player,
              [&](AiWorld& w) {
                replayWorld(w);
                // From 9, nine shields reach 18. The expected scores hold neither the cost of the
                // freed card nor the cost of the extra turn, so a winning follow-up replaces them.
                w.layoutCards[4]->m_powers = {w.MakePower(&w.get, &w.self, &w.shield, 9)};
              },
              replay,
              {.military = F},
              [](AiWorld& w, IAScores& s) {
                EXPECT_EQ(s.CardToUse, w.layoutCards[1]);
                EXPECT_TRUE(s.LeadToMilitarySupremacy);
              },
          },
          // Tucking card 1 frees card 3 face up, with which B would complete its symbols.
          {
              "a tucked card that frees the other side's win",
              1,
              Pov::Player,
              [&](AiWorld& w) {
                replayWorld(w);
                // Without this, card 0 would still cover card 3 after card 1 is tucked. B holds
                // symbols 0 to 4 and card 3 carries the one it needs; A moves again and can take
                // it first.
                OpenLeft(w);
                w.layoutCards[3]->m_powers = {w.MakePower(&w.get, &w.self, Symbol(5), 1)};
                Hold(w.b, 0, 5);
              },
              replay,
              {.scientific = F},
              [](AiWorld& w, IAScores& s) {
                EXPECT_EQ(s.CardToUse, w.layoutCards[1]);
                // The score is F as for a win of A, but A completes nothing: it denies B the
                // science win, and only this one of the four flags for winning and denying is set.
                EXPECT_TRUE(s.AvoidScientificySupremacy);
                EXPECT_FALSE(s.AvoidMilitarySupremacy);
                EXPECT_FALSE(s.LeadToScientificySupremacy);
              },
          },
          // Three ages in: one replay monument of A's own still unbuilt is enough for the last two cards.
          {"the last cards of the third age",
           3,
           Pov::Player,
           [&](AiWorld& w) {
             replayWorld(w);
             replayMonument(false)(w);
             for (std::size_t i : {0u, 1u, 2u, 3u, 4u}) {
               w.layout->Slots()[i]->SetCard(nullptr);
             }
             // One card is tucked and one is left for the extra turn, after which the layout is
             // empty. All scores are expected at 0, so the turn and depth costs of the earlier
             // rows do not apply.
             w.layout->m_playableCards = {w.layoutCards[5], w.layoutCards[6]};
           },
           replay,
           {},
           nullptr},
      },
      monument);
}

// Random positions over the fixture: coins, production, fixed prices, points, yellow cards, tokens,
// monuments with costs, a moved track and an age.
void RandomFeaturePosition(AiWorld& p_world, std::mt19937& p_random) {
  // Both ends are included: pick(3) gives 0 to 3. The standard fixes the output of mt19937 but not
  // that of the distribution, so a seed may stand for another position with another standard
  // library.
  auto pick = [&](int p_max) { return std::uniform_int_distribution<int>(0, p_max)(p_random); };
  std::vector<ResourceElement*> kinds{&p_world.wood, &p_world.clay, &p_world.stone, &p_world.glass, &p_world.papyrus};
  std::vector<ResourceElement*> producible = kinds;
  producible.push_back(&p_world.anyRaw);
  producible.push_back(&p_world.anyManufactured);
  auto cost = [&] {
    std::vector<ResourceElement*> list;
    for (int i = pick(5); i > 0; --i) {
      list.push_back(kinds[static_cast<std::size_t>(pick(4))]);
    }
    return list;
  };
  // Counts over both sides, so the monument names stay distinct. At most three per side make six,
  // which keeps the total below seven.
  int monuments = 0;
  for (Testing::Side* side : {&p_world.a, &p_world.b}) {
    PlayerSO& player = side->player;
    for (int i = pick(7); i > 0; --i) {
      player.AddResource(producible[static_cast<std::size_t>(pick(6))]);
    }
    // About one side in four gets a fixed price for one kind, which also switches off the tactic
    // part when the other side gains that kind.
    if (pick(3) == 0) {
      player.SetResourceCost(kinds[static_cast<std::size_t>(pick(4))], 1, true);
    }
    p_world.GiveCards(*side, &p_world.yellow, pick(3));
    for (int i = pick(2); i > 0; --i) {
      player.AddProgress(p_world.MakeProgress("t" + std::to_string(monuments) + std::to_string(i)));
    }
    for (int i = pick(3); i > 0; --i) {
      player.AddObelon(p_world.MakeObelon("m" + std::to_string(monuments++), cost()));
    }
    SetGold(*side, pick(12));
    player.SetVictoryPoints(pick(30));
  }
  // 5 to 13 stays clear of the ends at 0 and 18, so no position starts out won. The block is
  // looked up with the same number, as both fields must describe one place.
  const int frontline = 5 + pick(8);
  p_world.liveTrack.m_frontline = frontline;
  p_world.liveTrack.m_currentBlock = p_world.liveTrack.m_blocks[static_cast<std::size_t>(frontline)];
  // 0 to 3: the draft counts as age 0, so the draft values of the features are compared as well.
  p_world.SetAge(pick(3));
}

// The compact copy and the literal copy give bit-identical scores under the same random feature calls,
// each call seeing the changes of the calls before it (coins, production, links, the track, the layout).
TEST(IAScoresFeatureTest, CompactAndLiteralCopiesScoreBitIdenticallyOver100Positions) {
  using Reference::ReferenceScores;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    AiWorld world;
    // Six different weights, so a score multiplied by the wrong one comes out different; equal
    // weights would hide such a mix-up.
    world.brain.m_iaSettings = IASettings{0.3f, 0.7f, 0.45f, 0.9f, 0.55f, 0.65f, 3, 3, 8};
    std::mt19937 random(seed);
    auto pick = [&](int p_max) { return std::uniform_int_distribution<int>(0, p_max)(random); };
    // Uses the same generator as the steps below, so one seed fixes both the position and the
    // calls. Adding or removing a draw in there shifts whatever follows.
    RandomFeaturePosition(world, random);
    const bool opponentPov = pick(1) == 1;
    const IAPAradigm live = world.Live();
    // Built on the same live objects as the compact match, once the position is complete. Both
    // sides must change only their own copies, or the results of one would depend on the other.
    const Reference::ReferenceParadigm literalLive(&world.ctrlA, &world.ctrlB, world.board, world.discard,
                                                   world.layout.get(), &world.liveTrack);
    IAScores compact(live, nullptr, &world.brain, opponentPov ? Pov::Opponent : Pov::Player);
    ReferenceScores literal(literalLive, &world.brain, opponentPov);
    ASSERT_EQ(compact.Deepness(), literal.Paradigm.SimulationDeepness);

    std::vector<ResourceElement*> resources{&world.wood,    &world.clay,   &world.stone,          &world.glass,
                                            &world.papyrus, &world.anyRaw, &world.anyManufactured};
    std::vector<Element*> reductionTargets{&world.blue, &world.red, &world.wood, nullptr};
    for (ObelonElement* obelon : world.a.player.Obelons()) {
      reductionTargets.push_back(obelon);
    }
    CardElement* outside = world.MakeCard("Outside", &world.blue);
    for (int step = 0; step < 16; ++step) {
      // The inputs are drawn before the feature is known, and a case uses those it needs. The
      // count runs from 0 to 5, so calls that add nothing are covered too.
      const int n = pick(5);
      ResourceElement* resource = resources[static_cast<std::size_t>(pick(6))];
      Element* target = reductionTargets[static_cast<std::size_t>(pick(static_cast<int>(reductionTargets.size()) - 1))];
      // pick(7) gives 0 to 7, so about one step in eight names a card off the layout. A card can
      // also be named again after the copies have already lost it.
      CardElement* card = pick(7) < 7 ? world.layoutCards[static_cast<std::size_t>(pick(6))] : outside;
      const int feature = pick(16);
      // Both records get the same call and are not reset between steps. A wrong change in a copy
      // may leave the score of its own step intact, but it can then surface in one of the later
      // steps of the 16.
      switch (feature) {
        case 0:
          compact.AddShield(n);
          literal.AddShield(n);
          break;
        case 1:
          compact.AddVictoryPoints(n);
          literal.AddVictoryPoints(n);
          break;
        case 2:
          compact.AddCoins(n);
          literal.AddCoins(n);
          break;
        case 3:
          compact.AddDebt(n);
          literal.AddDebt(n);
          break;
        case 4:
          compact.AddResource(resource, n);
          literal.AddResource(resource, n);
          break;
        case 5:
          compact.AddChainLink(&world.moon);
          literal.AddChainLink(&world.moon);
          break;
        case 6:
          compact.AddEconomy();
          literal.AddEconomy();
          break;
        case 7:
          compact.AddCostReduction(target, n);
          literal.AddCostReduction(target, n);
          break;
        case 8:
          compact.AddFixResourceCost(resource, 1);
          literal.AddFixResourceCost(resource);
          break;
        case 9:
          compact.AddPlayLastObelon();
          literal.AddPlayLastObelon();
          break;
        case 10:
          compact.PlayYellowCard();
          literal.PlayYellowCard();
          break;
        case 11:
          compact.SubstractActionCost(n);
          literal.SubstractActionCost(n);
          break;
        case 12:
          compact.AddStrategyProgress();
          literal.AddStrategyProgress();
          break;
        case 13:
          compact.AddMathematicsProgress();
          literal.AddMathematicsProgress();
          break;
        case 14:
          compact.AddArchitectureProgress();
          literal.AddArchitectureProgress();
          break;
        case 15:
          compact.AddMasonryProgress();
          literal.AddMasonryProgress();
          break;
        // The fixture's layout frees only face-down cards, so no look-ahead is involved.
        default:
          compact.SubstractCardDiscoveryCost(card);
          literal.SubstractCardDiscoveryCost(card);
          break;
      }
      const std::string where =
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " feature " + std::to_string(feature);
      const float compactScores[] = {compact.MilitaryScore,  compact.ScientificScore, compact.VictoryPointScore,
                                     compact.ResourceScore,  compact.EconomyScore,    compact.TacticScore,
                                     compact.GetTotalScore()};
      const float literalScores[] = {literal.MilitaryScore, literal.ScientificScore, literal.VictoryPointScore,
                                     literal.ResourceScore, literal.EconomyScore,    literal.TacticScore,
                                     literal.Total()};
      for (std::size_t i = 0; i < 7; ++i) {
        // Comparing bits is stricter than ==: +0 and -0 differ, and a NaN matches only the same
        // bit pattern. Both implementations must therefore add and multiply in the same order;
        // regrouping the terms in one of them can fail here although the result is as good.
        ASSERT_EQ(std::bit_cast<uint32_t>(compactScores[i]), std::bit_cast<uint32_t>(literalScores[i]))
            << where << " score " << i << ": " << compactScores[i] << " vs " << literalScores[i];
      }
      ASSERT_EQ(compact.LeadToMilitarySupremacy, literal.LeadToMilitarySupremacy) << where;
      // Holds the test to features without look-ahead: a card freed face up would bring in the
      // other side's reply, which is compared in the last test.
      ASSERT_FALSE(literal.FreedFaceUpCard) << where;
      ASSERT_EQ(compact.Paradigm().CardsPyramid().Count(), literal.Paradigm.CardsPyramid->Count()) << where;
    }
  }
}

// Whole cards and monuments through their evaluation hooks on the compact copy, against the literal copy
// scoring them in the same order, over random powers, costs and links.
TEST(IAScoresFeatureTest, WholeCardsAndMonumentsScoreBitIdenticallyOnBothCopiesOver100Positions) {
  using Reference::ReferenceScores;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    AiWorld world;
    // Each random test multiplies the seed by another number, so the same seed stands for
    // different positions in the three tests.
    std::mt19937 random(seed * 7919u);
    auto pick = [&](int p_max) { return std::uniform_int_distribution<int>(0, p_max)(random); };
    RandomFeaturePosition(world, random);
    std::vector<ResourceElement*> resources{&world.wood,    &world.clay,   &world.stone,          &world.glass,
                                            &world.papyrus, &world.anyRaw, &world.anyManufactured};
    std::vector<CardColor*> colors{&world.red, &world.blue, &world.green, &world.yellow, &world.grey};
    // Two of the four entries are empty, so about half of the cards give no link and about half
    // have no link to be paid with.
    std::vector<ChainLinkElement*> links{&world.moon, &world.sun, nullptr, nullptr};
    auto power = [&]() -> Power* {
      // pick(7) has eight outcomes, the last being the colour reduction in default. No power here
      // gives a symbol or looks ahead.
      switch (pick(7)) {
        case 0:
          return world.MakePower(&world.get, &world.self, &world.shield, 1 + pick(2));
        case 1:
          return world.MakePower(&world.get, &world.self, &world.vp, 1 + pick(3));
        case 2:
          return world.MakePower(&world.get, &world.self, &world.coin, 1 + pick(5));
        case 3:
          return world.MakePower(&world.get, &world.self, resources[static_cast<std::size_t>(pick(6))], 1 + pick(1));
        case 4:
          return world.MakePower(&world.setCost, &world.self, resources[static_cast<std::size_t>(pick(4))], 1);
        case 5:
          return world.MakePower(&world.remove, &world.opponent, &world.coin, 1 + pick(2));
        case 6:
          return world.MakePower(&world.economy, &world.self, nullptr, 1);
        default:
          return world.MakePower(&world.reduce, &world.self, colors[static_cast<std::size_t>(pick(4))], 1 + pick(1));
      }
    };
    // Works for cards and monuments alike, as both have these three fields. The lists are cleared
    // first because the elements may already carry powers or costs.
    auto dress = [&](auto* p_element) {
      p_element->m_powers.clear();
      for (int i = pick(3); i > 0; --i) {
        p_element->m_powers.push_back(power());
      }
      p_element->m_ressourcesCost.clear();
      for (int i = pick(4); i > 0; --i) {
        // Index 0 to 4 picks one of the five real kinds; the two wildcards at the end of the list
        // serve as gains and not as costs.
        p_element->m_ressourcesCost.push_back(resources[static_cast<std::size_t>(pick(4))]);
      }
      p_element->m_goldCost = pick(3);
    };
    std::vector<CardElement*> cards = world.layoutCards;
    for (int i = 0; i < 3; ++i) {
      cards.push_back(world.MakeCard("Extra" + std::to_string(i), &world.red));
    }
    for (CardElement* card : cards) {
      dress(card);
      card->m_color = colors[static_cast<std::size_t>(pick(4))];
      card->m_chainLink = links[static_cast<std::size_t>(pick(3))];
      card->m_linkCost = links[static_cast<std::size_t>(pick(3))];
    }
    std::vector<ObelonElement*> obelons;
    for (Testing::Side* side : {&world.a, &world.b}) {
      for (ObelonElement* obelon : side->player.Obelons()) {
        dress(obelon);
        obelons.push_back(obelon);
      }
    }
    const IAPAradigm live = world.Live();
    const Reference::ReferenceParadigm literalLive(&world.ctrlA, &world.ctrlB, world.board, world.discard,
                                                   world.layout.get(), &world.liveTrack);
    // An ASSERT in here leaves only the lambda, so the loops go on and another failing element is
    // reported as well, each with its first differing score. The science score is left out, as no
    // power in this test gives a symbol.
    auto compare = [&](Element* p_element, const IAScores& p_compact, const ReferenceScores& p_literal,
                       const std::string& p_where) {
      const float compact[] = {p_compact.MilitaryScore, p_compact.VictoryPointScore, p_compact.ResourceScore,
                               p_compact.EconomyScore,  p_compact.TacticScore,       p_compact.GetTotalScore()};
      const float literal[] = {p_literal.MilitaryScore, p_literal.VictoryPointScore, p_literal.ResourceScore,
                               p_literal.EconomyScore,  p_literal.TacticScore,       p_literal.Total()};
      for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(compact[i]), std::bit_cast<uint32_t>(literal[i]))
            << p_where << " " << p_element->Name() << " score " << i << ": " << compact[i] << " vs " << literal[i];
      }
      ASSERT_FALSE(p_literal.FreedFaceUpCard) << p_where;
    };
    // Each element is scored for A and for B, paid and free. That includes the monuments of the
    // side that is not scoring, so both implementations must agree on those too.
    for (bool opponentPov : {false, true}) {
      for (bool skip : {false, true}) {
        const std::string where =
            "seed " + std::to_string(seed) + (opponentPov ? " B" : " A") + (skip ? " free" : " paid");
        for (CardElement* card : cards) {
          // A record adds up what it scores, so each element gets a fresh pair on the unchanged
          // live match.
          IAScores compact(live, card, &world.brain, opponentPov ? Pov::Opponent : Pov::Player);
          IAHooks::GetIAScores(card, compact, skip);
          ReferenceScores literal(literalLive, &world.brain, opponentPov);
          literal.EvaluateCard(card, skip);
          compare(card, compact, literal, where);
        }
        for (ObelonElement* obelon : obelons) {
          IAScores compact(live, obelon, &world.brain, opponentPov ? Pov::Opponent : Pov::Player);
          IAHooks::GetIAScores(obelon, compact, skip);
          ReferenceScores literal(literalLive, &world.brain, opponentPov);
          literal.EvaluateObelon(obelon, skip);
          compare(obelon, compact, literal, where);
        }
      }
    }
  }
}

// The look-ahead features (science pairs over the board tokens, freed face-up cards, the discard, the box and
// the play-again power) on both copies: each whole card, monument and token, then the choice among the
// playable elements, from the same random seed. The scores, the flags, the card to tuck and the draws match.
TEST(IAScoresFeatureTest, LookAheadScoresBitIdenticallyOnBothCopiesOver100Positions) {
  using Reference::ReferenceScores;
  // Count how often the look-ahead was really reached. They are checked only after the last seed,
  // as a single position may free no face-up card or have no replay.
  int freedFaceUp = 0;
  int replays = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    AiWorld world;
    std::mt19937 random(seed * 104729u);
    auto pick = [&](int p_max) { return std::uniform_int_distribution<int>(0, p_max)(random); };
    RandomFeaturePosition(world, random);
    world.brain.m_iaSettings = IASettings{0.5f, 0.6f, 0.45f, 0.55f, 0.5f, 0.7f, pick(3), 3, 8};
    world.elements.m_balanceScientificSymbol = Symbol(5);
    world.elements.m_replayPower = world.MakePower(&world.replay, &world.self, nullptr, 0);
    ProgressElement* law = world.MakeProgress("Law");
    world.elements.m_lawProgress = law;
    // Nobody holds the balance symbol, so the law token ends the science look-ahead.
    for (Testing::Side* side : {&world.a, &world.b}) {
      for (int i = 0; i < 5; ++i) {
        // Each of the symbols 0 to 4 is given with a chance of one in three. Symbol 5 is not among
        // them, so no side starts with a full set.
        if (pick(2) == 0) {
          side->player.AddScientificSymbol(Symbol(i));
        }
      }
    }
    PointsToken(world);
    // Half of the boards offer the law token too, placed behind the points token, which stays at
    // the front.
    if (pick(1) == 0) {
      world.board.push_back(law);
    }
    // Owned by this pass of the loop and only pointed to by the world, so it has to live until the
    // last comparison of the seed.
    auto box = std::make_shared<ProgressContainer>();
    box->Add(world.MakeProgress("BoxPoints", {world.MakePower(&world.get, &world.self, &world.vp, 3)}), true);
    box->Add(world.MakeProgress("BoxCoins", {world.MakePower(&world.get, &world.self, &world.coin, 4)}), true);
    world.accessors.m_boxProgress = box.get();
    // The live layout with none, one or two of its top cards taken: taking card 1 with slot 0 empty frees
    // card 3 face up.
    const int taken = pick(2);
    if (taken >= 1) {
      OpenLeft(world);
    }
    if (taken == 2) {
      world.layout->Slots()[1]->SetCard(nullptr);
      world.layout->m_playableCards = {world.layoutCards[2], world.layoutCards[3], world.layoutCards[4]};
    }
    std::vector<ResourceElement*> resources{&world.wood,    &world.clay,   &world.stone,          &world.glass,
                                            &world.papyrus, &world.anyRaw, &world.anyManufactured};
    // Plain gains only, for the discard and the board: they look ahead no further.
    auto plain = [&]() -> Power* {
      // Symbols stop at index 4, so a plain gain does not hand out the balance symbol and a side
      // cannot complete its set through it.
      switch (pick(4)) {
        case 0:
          return world.MakePower(&world.get, &world.self, &world.shield, 1 + pick(2));
        case 1:
          return world.MakePower(&world.get, &world.self, &world.vp, 1 + pick(3));
        case 2:
          return world.MakePower(&world.get, &world.self, &world.coin, 1 + pick(5));
        case 3:
          return world.MakePower(&world.get, &world.self, Symbol(pick(4)), 1);
        default:
          return world.MakePower(&world.get, &world.self, resources[static_cast<std::size_t>(pick(6))], 1);
      }
    };
    auto power = [&](bool p_monument) -> Power* {
      // Cards draw from 0 to 5 and monuments from 0 to 6, so the play-again power of case 6 falls
      // to monuments alone. Cases 4 and 5 fall back to plain gains.
      switch (pick(p_monument ? 6 : 5)) {
        case 0:
          return world.MakePower(&world.buildFromDiscard, &world.self, nullptr, 1);
        case 1:
          return world.MakePower(&world.pickOut, &world.self, nullptr, 1);
        case 2:
          return world.MakePower(&world.get, &world.self, &world.shield, 9);
        case 3:
          return world.MakePower(&world.economy, &world.self, nullptr, 1);
        case 6:
          return world.elements.m_replayPower;
        default:
          return plain();
      }
    };
    for (int i = pick(3); i > 0; --i) {
      world.discard.push_back(world.MakeCard("Discarded" + std::to_string(i), pick(1) == 0 ? &world.green : &world.red,
                                             {resources[static_cast<std::size_t>(pick(4))]}, pick(2), {plain()}));
    }
    std::vector<Element*> elements;
    for (CardElement* card : world.layoutCards) {
      card->m_powers.clear();
      for (int i = 1 + pick(1); i > 0; --i) {
        card->m_powers.push_back(pick(2) == 0 ? power(false) : plain());
      }
      card->m_ressourcesCost.clear();
      for (int i = pick(2); i > 0; --i) {
        card->m_ressourcesCost.push_back(resources[static_cast<std::size_t>(pick(4))]);
      }
      card->m_goldCost = pick(2);
      elements.push_back(card);
    }
    for (Testing::Side* side : {&world.a, &world.b}) {
      for (ObelonElement* obelon : side->player.Obelons()) {
        obelon->m_powers = {power(true)};
        // Half of the monuments get the play-again power on top; where case 6 was drawn as well,
        // the monument carries it twice.
        if (pick(1) == 0) {
          obelon->m_powers.push_back(world.elements.m_replayPower);
        }
        elements.push_back(obelon);
      }
    }
    elements.push_back(law);
    // PointsToken has already filled the board, so front is valid. Law is scored for each seed,
    // whether or not it lies on the board.
    elements.push_back(world.board.front());
    // The monuments the estimates look for: the discard, the balance symbol and two more shields.
    std::vector<ObelonElement*> monuments(world.a.player.Obelons().begin(), world.a.player.Obelons().end());
    monuments.insert(monuments.end(), world.b.player.Obelons().begin(), world.b.player.Obelons().end());
    for (ObelonElement** named :
         {&world.elements.m_sepulchre, &world.elements.m_grandArchive, &world.elements.m_titan}) {
      // Without monuments there is nothing to choose from, and size - 1 would ask pick for the
      // range 0 to -1. Each role is drawn on its own, so one monument may fill several.
      if (!monuments.empty()) {
        *named = monuments[static_cast<std::size_t>(pick(static_cast<int>(monuments.size()) - 1))];
      }
    }

    // The guard's count runs on between calls. Reset here, the check at the end of the loop speaks
    // of this seed alone.
    IAScores::ResetLookAheadGuard();
    const IAPAradigm live = world.Live();
    const Reference::ReferenceParadigm literalLive(&world.ctrlA, &world.ctrlB, world.board, world.discard,
                                                   world.layout.get(), &world.liveTrack);
    auto compare = [&](const IAScores& p_compact, const ReferenceScores& p_literal, const std::string& p_where) {
      const float compact[] = {p_compact.MilitaryScore,  p_compact.ScientificScore, p_compact.VictoryPointScore,
                               p_compact.ResourceScore,  p_compact.EconomyScore,    p_compact.TacticScore,
                               p_compact.GetTotalScore()};
      const float literal[] = {p_literal.MilitaryScore, p_literal.ScientificScore, p_literal.VictoryPointScore,
                               p_literal.ResourceScore, p_literal.EconomyScore,    p_literal.TacticScore,
                               p_literal.Total()};
      for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(compact[i]), std::bit_cast<uint32_t>(literal[i]))
            << p_where << " score " << i << ": " << compact[i] << " vs " << literal[i];
      }
      // The flags are compared beside the scores because different causes share one score: an own
      // win and a win denied to the other side both give F.
      const bool compactFlags[] = {p_compact.LeadToMilitarySupremacy, p_compact.LeadToScientificySupremacy,
                                   p_compact.AvoidMilitarySupremacy,  p_compact.AvoidScientificySupremacy,
                                   p_compact.OpenOpponentSupremacy,   p_compact.CloseNextTurnSupremacy,
                                   p_compact.HasReplayPower};
      const bool literalFlags[] = {p_literal.LeadToMilitarySupremacy, p_literal.LeadToScientificySupremacy,
                                   p_literal.AvoidMilitarySupremacy,  p_literal.AvoidScientificySupremacy,
                                   p_literal.OpenOpponentSupremacy,   p_literal.CloseNextTurnSupremacy,
                                   p_literal.HasReplayPower};
      for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_EQ(compactFlags[i], literalFlags[i]) << p_where << " flag " << i;
      }
      ASSERT_EQ(p_compact.CardToUse, p_literal.CardToUse) << p_where;
    };
    for (bool opponentPov : {false, true}) {
      for (bool skip : {false, true}) {
        for (Element* element : elements) {
          const std::string where = "seed " + std::to_string(seed) + (opponentPov ? " B " : " A ") +
                                    (skip ? "free " : "paid ") + element->Name();
          // Both runs start from the same random state. Ties in the look-ahead are settled by
          // draws, and without the second call the literal run would go on where the compact one
          // stopped.
          Zelmor::Engine::Random::InitState(seed);
          IAScores compact(live, element, &world.brain, opponentPov ? Pov::Opponent : Pov::Player);
          IAHooks::GetIAScores(element, compact, skip);
          // Read before the generator is set again for the literal run. Equal counts catch a tie
          // that one side draws and the other does not, even when both end up with the same
          // candidate.
          const uint64_t compactDraws = Zelmor::Engine::Random::DrawCount();
          Zelmor::Engine::Random::InitState(seed);
          ReferenceScores literal(literalLive, &world.brain, opponentPov);
          // The counterpart of the element passed to the compact record: the play-again power
          // needs to know which monument is being built.
          literal.ScoreElement = element;
          literal.Evaluate(element, skip);
          compare(compact, literal, where);
          ASSERT_EQ(compactDraws, Zelmor::Engine::Random::DrawCount()) << where;
          freedFaceUp += literal.FreedFaceUpCard ? 1 : 0;
          replays += literal.HasReplayPower ? 1 : 0;
        }
      }
    }
    // The choice among A's playable elements, ties drawn alike.
    const IAPlayerParadigm::ElementList playable = live.PlayerParadigm().PlayableElements();
    const std::vector<Element*> candidates(playable.begin(), playable.end());
    Zelmor::Engine::Random::InitState(seed);
    const auto chosen = IAScores::GetBestPlayableForPlayer(live, Pov::Player, candidates, &world.brain, false);
    Zelmor::Engine::Random::InitState(seed);
    const auto literalChosen = ReferenceScores::Best(literalLive, candidates, &world.brain, false, false);
    // Either both sides choose or neither does; only after that may the two results be
    // dereferenced.
    ASSERT_EQ(chosen == nullptr, literalChosen == nullptr) << "seed " << seed;
    if (chosen) {
      ASSERT_EQ(chosen->ScoreElement(), literalChosen->ScoreElement) << "seed " << seed;
      compare(*chosen, *literalChosen, "seed " + std::to_string(seed) + " choice");
    }
    ASSERT_EQ(IAScores::LookAheadGuardHits(), 0) << "seed " << seed;
  }
  // The positions reach the look-ahead they are meant to check.
  EXPECT_GT(freedFaceUp, 0);
  EXPECT_GT(replays, 0);
}

}  // namespace
}  // namespace Tarvo
