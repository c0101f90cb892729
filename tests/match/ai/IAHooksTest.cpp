/*
 * Checks how IAHooks turns elements, powers and effects into scores. An element runs its own
 * powers and then the triggers of the side that builds it, and each effect is sent to the hook of
 * its class or of a base class. HooksWorld swaps the gain and replay hooks for recorders that
 * append to g_calls, so those tests read order, counts and simulated gold; tests on a plain
 * AiWorld keep the real hooks and read the IAScores record with its copy of the match. The hook
 * table and the look-ahead guard are static state, which is why fixtures and tests reset them.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AiFixture.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Log.h"

namespace Tarvo {
namespace {

using Testing::AiWorld;
using Pov = IAScores::SimulationPov;

// Every recorded effect: what it was called with, and the simulated coins of the side at that moment.
struct Call {
  std::string what;
  int count = 0;
  int gold = 0;
};
// The recorders are plain functions with no object to write to, so they share this list.
// HooksWorld empties it when built, and a test with several passes has to clear it in between.
std::vector<Call> g_calls;

// Notes the gain under the name of the element gained and returns the record unscored, so the
// simulated gold moves by payments and not by recorded gains.
IAScores& RecordGain(Effect&, Element* p_element, int p_count, IAScores& p_scores) {
  g_calls.push_back(
      {p_element != nullptr ? p_element->Name() : "none", p_count, p_scores.CurrentTargetPlayerParadigm().Gold()});
  return p_scores;
}

IAScores& RecordReplay(Effect&, Element*, int p_count, IAScores& p_scores) {
  g_calls.push_back({"replay", p_count, p_scores.CurrentTargetPlayerParadigm().Gold()});
  return p_scores;
}

// Writes a word of its own, so a test can tell a hook set for a derived class from the one
// inherited from its base.
IAScores& RecordOther(Effect&, Element*, int p_count, IAScores& p_scores) {
  g_calls.push_back({"other", p_count, p_scores.CurrentTargetPlayerParadigm().Gold()});
  return p_scores;
}

// Leaves a count of 0 out of the text: a gain of 2 coins reads "Coin 2", a replay with count 0
// just "replay".
std::vector<std::string> Names() {
  std::vector<std::string> names;
  names.reserve(g_calls.size());
  for (const Call& call : g_calls) {
    names.push_back(call.what + (call.count != 0 ? " " + std::to_string(call.count) : std::string()));
  }
  return names;
}

// Gains and the replay effect recorded instead of scored, so the order of the hooks shows.
class HooksWorld : public AiWorld {
 public:
  Power* replayPower = nullptr;

  HooksWorld() {
    IAHooks::SetEffectHook<GetEffect>(&RecordGain);
    IAHooks::SetEffectHook<Replay>(&RecordReplay);
    g_calls.clear();
    // The count of 0 is what makes this power read as plain "replay" in Names().
    replayPower = MakePower(&replay, &self, nullptr, 0);
    elements.m_replayPower = replayPower;
    SetAge(2);
  }
  // The hooks outlive this object. Without the reset, later tests that expect real scores would
  // still reach the recorders.
  ~HooksWorld() { IAHooks::ResetHooks(); }

  Power* Gain(Element* p_element, int p_count) { return MakePower(&get, &self, p_element, p_count); }

  IAScores& Evaluate(IAScores& p_scores, Element* p_element, bool p_skipPayement = false) {
    return IAHooks::GetIAScores(p_element, p_scores, p_skipPayement);
  }
};

TEST(IAHooksTest, MonumentScoresItsPointsAndTriggersFirstAndTheReplayLast) {
  HooksWorld world;
  // The replay power comes first in the list and is still scored last, after the triggered gain.
  ObelonElement* obelon = world.MakeObelon("Lighthouse", {&world.stone}, {world.replayPower, world.Gain(&world.vp, 3)});
  world.a.player.AddObelon(obelon);
  // The trigger is bound to this very monument and belongs to its builder, so the simulated build
  // has to fire it after the monument's own 3 points.
  world.a.player.AddPowerProc(
      world.MakePowerProc(&world.onBuild, &world.self, &world.self, obelon, world.Gain(&world.coin, 2)));
  world.a.player.AddGold(6 - world.a.player.Gold());
  const IAPAradigm live = world.Live();
  IAScores scores(live, obelon, &world.brain, Pov::Player);
  IAScores& result = world.Evaluate(scores, obelon);
  // The hook fills the record it was given and returns that same object, not a copy.
  EXPECT_EQ(&result, &scores);
  EXPECT_EQ(Names(), (std::vector<std::string>{"VictoryPoint 3", "Coin 2", "replay"}));
  // The extra turn is valued on the match after the payment (one stone at 2 coins).
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[1].gold, 6);
  // The recorded gain of 2 coins is not applied to the purse: 6 - 2 = 4, where an applied gain
  // would have brought it back to 6.
  EXPECT_EQ(g_calls[2].gold, 4);
  EXPECT_TRUE(scores.HasReplayPower);
  // The monument is no longer among the side's monuments to build.
  EXPECT_TRUE(scores.CurrentTargetPlayerParadigm().UnbuiltObelons().empty());
}

TEST(IAHooksTest, MonumentWithoutTheReplayPowerLeavesTheFlag) {
  HooksWorld world;
  ObelonElement* obelon = world.MakeObelon("Garden", {}, {world.Gain(&world.vp, 2)});
  // The monument lies with side B and is scored from the opponent's view, so the same path is run
  // for the other side.
  world.b.player.AddObelon(obelon);
  const IAPAradigm live = world.Live();
  IAScores scores(live, obelon, &world.brain, Pov::Opponent);
  world.Evaluate(scores, obelon);
  EXPECT_EQ(Names(), std::vector<std::string>{"VictoryPoint 2"});
  EXPECT_FALSE(scores.HasReplayPower);
}

TEST(IAHooksTest, CardScoresItsOwnPowersThenItsTriggers) {
  HooksWorld world;
  CardElement* card =
      world.MakeCard("Barracks", &world.red, {}, 0, {world.Gain(&world.shield, 1), world.Gain(&world.vp, 1)});
  // The trigger waits for red builds and Barracks is red, so its coin is expected after both
  // powers of the card.
  world.a.player.AddPowerProc(
      world.MakePowerProc(&world.onBuild, &world.self, &world.self, &world.red, world.Gain(&world.coin, 1)));
  // Only the builder's own triggers are asked.
  world.b.player.AddPowerProc(
      world.MakePowerProc(&world.onBuild, &world.self, &world.self, &world.red, world.Gain(&world.coin, 5)));
  const IAPAradigm live = world.Live();
  IAScores scores(live, card, &world.brain, Pov::Player);
  world.Evaluate(scores, card);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Shield 1", "VictoryPoint 1", "Coin 1"}));
}

TEST(IAHooksTest, ProgressTokensOfTheRegistryDoNotScoreTheirOwnPowers) {
  HooksWorld world;
  ProgressElement* law = world.MakeProgress("Law", {world.Gain(&world.vp, 4)});
  ProgressElement* economy = world.MakeProgress("Economy", {world.Gain(&world.vp, 4)});
  ProgressElement* other = world.MakeProgress("Philosophy", {world.Gain(&world.vp, 7)});
  world.elements.m_lawProgress = law;
  world.elements.m_economyProgress = economy;
  const IAPAradigm live = world.Live();
  for (ProgressElement* token : {law, economy, other}) {
    IAScores scores(live, token, &world.brain, Pov::Player);
    world.Evaluate(scores, token);
  }
  // The law token goes through its own feature; the economy token is not one of the five.
  EXPECT_EQ(Names(), (std::vector<std::string>{"VictoryPoint 4", "VictoryPoint 7"}));
}

// Each of the five tokens the registry names goes to its own feature, and only to it.
TEST(IAHooksTest, EachTokenOfTheRegistryScoresThroughItsOwnFeature) {
  HooksWorld world;
  // Uneven holdings give the five features different inputs. On a bare world two of them could
  // score alike, and a token sent to the wrong one would go unnoticed.
  world.GiveCards(world.a, &world.blue, 2);
  world.GiveCards(world.b, &world.red, 1);
  world.a.player.AddResource(&world.wood);
  world.a.player.AddObelon(world.MakeObelon("Tower", {&world.stone, &world.glass}));
  world.elements.m_balanceScientificSymbol = &world.wheel;
  using Feature = void (IAScores::*)();
  // Each initialiser also stores its token in the registry, so this table has to be complete
  // before a token is evaluated.
  const struct {
    ProgressElement* token;
    Feature feature;
  } rows[] = {
      {world.elements.m_lawProgress = world.MakeProgress("Law"), &IAScores::AddLawProgress},
      {world.elements.m_strategyProgress = world.MakeProgress("Strategy"), &IAScores::AddStrategyProgress},
      {world.elements.m_mathematicProgress = world.MakeProgress("Mathematics"), &IAScores::AddMathematicsProgress},
      {world.elements.m_architectureProgress = world.MakeProgress("Architecture"), &IAScores::AddArchitectureProgress},
      {world.elements.m_masonryProgress = world.MakeProgress("Masonry"), &IAScores::AddMasonryProgress},
  };
  const IAPAradigm live = world.Live();
  // Compares the six partial scores rather than the total, since two features could reach the same
  // sum through different parts.
  auto scoresOf = [](const IAScores& p_scores) {
    return std::vector<float>{p_scores.MilitaryScore, p_scores.ScientificScore, p_scores.VictoryPointScore,
                              p_scores.ResourceScore, p_scores.EconomyScore,    p_scores.TacticScore};
  };
  std::vector<std::vector<float>> byFeature;
  for (const auto& row : rows) {
    // Calling the feature directly gives the reference without passing through the hooks.
    IAScores direct(live, row.token, &world.brain, Pov::Player);
    (direct.*row.feature)();
    byFeature.push_back(scoresOf(direct));
  }
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // Each token is compared with those before it, ten pairs in all. ASSERT stops here when two
      // agree, since the check below would then prove nothing.
      ASSERT_NE(byFeature[i], byFeature[j]) << "the fixture must tell features " << i << " and " << j << " apart";
    }
    IAScores scores(live, rows[i].token, &world.brain, Pov::Player);
    world.Evaluate(scores, rows[i].token);
    // Exact equality is fair for these floats: both records run the same feature from the same
    // live position.
    EXPECT_EQ(scoresOf(scores), byFeature[i]) << rows[i].token->Name();
  }
}

TEST(IAHooksTest, ConditionalPowersCountTheLivePlayersHoldings) {
  HooksWorld world;
  // Side A holds 5 blue cards, side B 3 blue and 1 yellow. The divisor applies to each side before
  // the sum: 5/2 + 3/2 = 2 + 1 = 3, and 3 times 2 points gives 6, whereas dividing the 8 cards
  // together would give 4 times 2.
  world.GiveCards(world.a, &world.blue, 5);
  world.GiveCards(world.b, &world.blue, 3);
  world.GiveCards(world.b, &world.yellow, 1);
  struct Row {
    const char* name;
    Power* power;
    int multiplier;
    std::vector<std::string> expected;
  };
  // The last number of a conditional power is its divisor. With 0 each card still counts once, so
  // 5 blue cards at 1 point give 5, and the multiplier 4 has no part in it. Most-of takes the
  // larger of 2 and 1, not their sum. One yellow card over a divisor of 2 floors to 0, and a count
  // of 0 must not reach the effect at all.
  const Row rows[] = {
      {"no condition: count times the multiplier", world.Gain(&world.coin, 2), 3, {"Coin 6"}},
      {"count of, over both players: 5/2 + 3/2",
       world.MakePower(&world.get, &world.self, &world.vp, 2, &world.countOf, &world.both, &world.blue, 2),
       1,
       {"VictoryPoint 6"}},
      {"count of replaces the multiplier",
       world.MakePower(&world.get, &world.self, &world.vp, 1, &world.countOf, &world.self, &world.blue, 0),
       4,
       {"VictoryPoint 5"}},
      {"most of: the larger floor",
       world.MakePower(&world.get, &world.self, &world.coin, 1, &world.mostOf, &world.both, &world.blue, 2),
       1,
       {"Coin 2"}},
      {"count of below the divisor for every target scores nothing",
       world.MakePower(&world.get, &world.self, &world.vp, 3, &world.countOf, &world.both, &world.yellow, 2),
       1,
       {}},
      {"most of with nothing held scores nothing",
       world.MakePower(&world.get, &world.self, &world.vp, 3, &world.mostOf, &world.self, &world.yellow, 1),
       1,
       {}},
      {"no effect scores nothing", world.MakePower(nullptr, &world.self, &world.vp, 3), 1, {}},
  };
  const IAPAradigm live = world.Live();
  for (const Row& row : rows) {
    g_calls.clear();
    // A power can be scored without an element behind it, so the record is given none.
    IAScores scores(live, nullptr, &world.brain, Pov::Player);
    EXPECT_EQ(&IAHooks::GetIAScores(row.power, scores, row.multiplier), &scores) << row.name;
    EXPECT_EQ(Names(), row.expected) << row.name;
  }
}

// A side's count-of points powers are recounted for the element the candidate adds: a record left behind
// the live holdings (here 2 blue cards and a token given without a recount) brings the change it would see.
TEST(IAHooksTest, CardsAndTokensScoreTheChangeOfTheSidesCountedPoints) {
  HooksWorld world;
  ProgressElement* held = world.MakeProgress("Held");
  // Both powers are added while side A has no blue card and no token. What is given afterwards is
  // therefore missing from the points already recorded, and that gap is what the candidates bring
  // in.
  world.a.player.AddDynamicVPPower(
      world.MakePower(&world.get, &world.self, &world.vp, 2, &world.countOf, &world.self, &world.blue, 1));
  world.a.player.AddDynamicVPPower(
      world.MakePower(&world.get, &world.self, &world.vp, 3, &world.countOf, &world.self, held, 1));
  world.GiveCards(world.a, &world.blue, 2);
  world.a.player.AddProgress(held);
  const IAPAradigm live = world.Live();
  auto victoryPoints = [&](Element* p_element) {
    IAScores scores(live, p_element, &world.brain, Pov::Player);
    return world.Evaluate(scores, p_element).VictoryPointScore;
  };
  // Turns points into score through the record's own feature, so the expected values follow its
  // weighting instead of repeating it as numbers here.
  auto pointsOf = [&](int p_count) {
    IAScores scores(live, nullptr, &world.brain, Pov::Player);
    scores.AddVictoryPoints(p_count);
    return scores.VictoryPointScore;
  };
  CardElement* blueCard = world.MakeCard("Blue", &world.blue);
  CardElement* redCard = world.MakeCard("Red", &world.red);
  // The red card recounts nothing; the blue one the 2 blue cards at 2 points each.
  EXPECT_NEAR(victoryPoints(blueCard) - victoryPoints(redCard), pointsOf(4), 1e-5);
  // If points scored nothing in this position, the comparison above would hold with zero on both
  // sides.
  EXPECT_NE(pointsOf(4), 0.0f);
  // Any token recounts the token count: 1 token at 3 points.
  EXPECT_NEAR(victoryPoints(world.MakeProgress("Other")), pointsOf(3), 1e-5);
}

TEST(IAHooksTest, CardPaysUnlessThePaymentIsSkippedOrTheLivePlayerChains) {
  HooksWorld world;
  // The last argument is the link that makes this card free to build. The one before it, null
  // here, would be a link that the card gives.
  CardElement* card = world.MakeCard("Aqueduct", &world.blue, {}, 3, {}, nullptr, &world.moon);
  world.a.player.AddGold(6 - world.a.player.Gold());
  const IAPAradigm live = world.Live();
  // A link gained only in the simulation does not make the build a chain.
  IAPAradigm linked(live);
  // The link goes into a copy, so neither live nor the player behind it has it.
  linked.PlayerParadigm().AddChainLink(&world.moon);
  struct Row {
    const char* name;
    const IAPAradigm* paradigm;
    bool skip;
    bool liveLink;
    int gold;
  };
  // Each row starts with 6 coins and expects 3 left when the price of 3 is paid, or 6 when it is
  // waived.
  const Row rows[] = {
      {"paid", &live, false, false, 3},
      {"payment skipped", &live, true, false, 6},
      {"a simulated link still pays", &linked, false, false, 3},
      // Last: the link stays with the live player.
      {"chained on the live player's link", &live, false, true, 6},
  };
  for (const Row& row : rows) {
    // The link reaches the player after live was built, yet the build must now be free: the answer
    // has to come from the player's own links.
    if (row.liveLink) {
      world.a.player.AddChainLink(&world.moon);
    }
    IAScores scores(*row.paradigm, card, &world.brain, Pov::Player);
    world.Evaluate(scores, card, row.skip);
    EXPECT_EQ(scores.CurrentTargetPlayerParadigm().Gold(), row.gold) << row.name;
  }
}

TEST(IAHooksTest, ChainBuildScoresTheChainTriggersOfTheSeat) {
  HooksWorld world;
  // Side A gets a real controller here, so the paradigm is put together by hand below from the
  // world's board, discard, layout and track.
  PlayerController seat;
  seat.SetPlayer(&world.a.player);
  seat.SetOpponentCtrl(&world.ctrlB);
  CardElement* card = world.MakeCard("Forum", &world.blue, {}, 3, {world.Gain(&world.vp, 2)}, nullptr, &world.moon);
  world.a.player.AddChainLink(&world.moon);
  // This trigger names no element, so it does not depend on the card's colour: the chained build
  // alone has to fire it.
  world.a.player.AddPowerProc(
      world.MakePowerProc(&world.onChain, &world.self, &world.self, nullptr, world.Gain(&world.coin, 4)));
  world.a.player.AddGold(6 - world.a.player.Gold());
  const IAPAradigm live(IAParadigmSnapshot::FromParts(&seat, &world.ctrlB, world.board, world.discard,
                                                      world.layout.get(), &world.liveTrack));
  IAScores scores(live, card, &world.brain, Pov::Player);
  world.Evaluate(scores, card);
  EXPECT_EQ(Names(), (std::vector<std::string>{"VictoryPoint 2", "Coin 4"}));
  // The chain waives the price of 3 and the recorded gain of 4 is not applied, so the purse stays
  // at 6.
  EXPECT_EQ(scores.CurrentTargetPlayerParadigm().Gold(), 6);
}

TEST(IAHooksTest, CardGivingALinkAddsItToTheSimulatedSide) {
  HooksWorld world;
  CardElement* card = world.MakeCard("Lantern", &world.yellow, {}, 0, {}, &world.sun);
  const IAPAradigm live = world.Live();
  IAScores scores(live, card, &world.brain, Pov::Opponent);
  world.Evaluate(scores, card, true);
  EXPECT_TRUE(scores.CurrentTargetPlayerParadigm().HasChainLink(&world.sun));
  // The record writes into its own copy of the match, so the paradigm it was made from must not
  // have gained the link.
  EXPECT_FALSE(live.OpponentParadigm().HasChainLink(&world.sun));

  // The yellow colour is worth its economy once: against the same card in blue, the yellow feature alone.
  CardElement* blue = world.MakeCard("Lamp", &world.blue, {}, 0, {}, &world.sun);
  IAScores blueScores(live, blue, &world.brain, Pov::Opponent);
  world.Evaluate(blueScores, blue, true);
  IAScores yellowOnly(live, card, &world.brain, Pov::Opponent);
  yellowOnly.PlayYellowCard();
  // With a feature worth nothing, the difference below would match even if the colour were never
  // scored.
  ASSERT_NE(yellowOnly.TotalScore(), 0.0f);
  // A colour scored twice would make this difference twice the feature's total. The tolerance
  // covers the rounding of float sums.
  EXPECT_NEAR(scores.TotalScore() - blueScores.TotalScore(), yellowOnly.TotalScore(), 1e-4);
}

// Each effect reaches its feature: seen through what the feature changes on the record and its copy.
TEST(IAHooksTest, EffectsDispatchToTheirFeatures) {
  // A plain AiWorld, not HooksWorld, so the effects go through the real hooks and score.
  AiWorld world;
  world.SetAge(2);
  // Both purses start at 5, which the rows count from: a gain of 3 must show 8, and a loss of 2 on
  // the other side 3.
  world.a.player.AddGold(5 - world.a.player.Gold());
  world.b.player.AddGold(5 - world.b.player.Gold());
  struct Row {
    const char* name;
    Power* power;
    std::function<bool(const IAScores&)> changed;
    // The record's element, for the features that read it.
    Element* element = nullptr;
  };
  // The replay row scores this monument's record, and side A must hold it for a card to be chosen
  // for it.
  ObelonElement* monument = world.MakeObelon("Harbour");
  world.a.player.AddObelon(monument);
  auto side = [](const IAScores& p_scores) -> const IAPlayerParadigm& {
    return p_scores.CurrentTargetPlayerParadigm();
  };
  // Checks the copy as well as the total, since an effect could move coins or the frontline
  // without scoring. The frontline stands at 9 before any shield.
  auto nothing = [](const IAScores& p_scores) {
    return p_scores.TotalScore() == 0.0f && p_scores.CurrentTargetPlayerParadigm().Gold() == 5 &&
           p_scores.CurrentTargetOpponentParadigm().Gold() == 5 && p_scores.Paradigm().MilitaryTrack().Frontline() == 9;
  };
  // A destruction with no card to hit is expected below zero, not at zero, which keeps it apart
  // from the rows that must change nothing.
  const std::vector<Row> rows = {
      {"a coin gain", world.MakePower(&world.get, &world.self, &world.coin, 3),
       [&](const IAScores& p_scores) { return side(p_scores).Gold() == 8 && p_scores.EconomyScore > 0.0f; }},
      {"a shield gain", world.MakePower(&world.get, &world.self, &world.shield, 2),
       [](const IAScores& p_scores) { return p_scores.Paradigm().MilitaryTrack().Frontline() != 9; }},
      {"a points gain", world.MakePower(&world.get, &world.self, &world.vp, 2),
       [](const IAScores& p_scores) { return p_scores.VictoryPointScore > 0.0f; }},
      {"a production gain", world.MakePower(&world.get, &world.self, &world.wood, 1),
       [&](const IAScores& p_scores) { return side(p_scores).GetRessourceCount(&world.wood) == 1; }},
      {"a wildcard gain", world.MakePower(&world.get, &world.self, &world.anyRaw, 1),
       [&](const IAScores& p_scores) { return side(p_scores).GetRessourceCount(&world.anyRaw) == 1; }},
      {"a coin loss of the other side", world.MakePower(&world.remove, &world.opponent, &world.coin, 2),
       [](const IAScores& p_scores) { return p_scores.CurrentTargetOpponentParadigm().Gold() == 3; }},
      {"a fixed price", world.MakePower(&world.setCost, &world.self, &world.clay, 1),
       [](const IAScores& p_scores) { return p_scores.ResourceScore > 0.0f; }},
      {"a colour's cost reduction", world.MakePower(&world.reduce, &world.self, &world.blue, 2),
       [](const IAScores& p_scores) { return p_scores.EconomyScore > 0.0f; }},
      {"the economy effect", world.MakePower(&world.economy, &world.self, nullptr, 0),
       [](const IAScores& p_scores) { return p_scores.EconomyScore > 0.0f; }},
      {"destroying a grey card of the other side, who has none",
       world.MakePower(&world.remove, &world.opponent, &world.grey, 1),
       [](const IAScores& p_scores) { return p_scores.TacticScore < 0.0f; }},
      {"a build from the discard", world.MakePower(&world.buildFromDiscard, &world.self, nullptr, 0),
       [](const IAScores& p_scores) { return p_scores.TacticScore < 0.0f; }},
      {"the replay on a monument's record", world.MakePower(&world.replay, &world.self, nullptr, 0),
       [](const IAScores& p_scores) { return p_scores.CardToUse != nullptr; }, monument},
      {"a token from an absent box", world.MakePower(&world.pickOut, &world.self, nullptr, 0), nothing},
      {"a gain of nothing the rules know", world.MakePower(&world.get, &world.self, &world.red, 4), nothing},
      {"a loss of something other than coins or a colour",
       world.MakePower(&world.remove, &world.opponent, &world.wood, 1), nothing},
      {"the build trigger marker", world.MakePower(&world.getOnBuild, &world.self, &world.coin, 1), nothing},
      {"the chain trigger marker", world.MakePower(&world.getOnChain, &world.self, &world.coin, 1), nothing},
      {"the replay-on-build flag", world.MakePower(&world.replayOnBuild, &world.self, nullptr, 1), nothing},
  };
  const IAPAradigm live = world.Live();
  for (const Row& row : rows) {
    // A new record for each row starts from the untouched live position, so the effects do not add
    // up.
    IAScores scores(live, row.element, &world.brain, Pov::Player);
    IAHooks::GetIAScores(row.power, scores, 1);
    EXPECT_TRUE(row.changed(scores)) << row.name;
  }
}

// Content that lets a side hold the balance symbol while the law token, which grants it, lies on the board:
// a held symbol scores the board tokens, and the law token scores the symbol again.
TEST(IAHooksTest, BalanceSymbolHeldBesideTheLawTokenStopsAtTheNestingGuard) {
  for (bool bothSides : {false, true}) {
    AiWorld world;
    world.SetAge(2);
    ProgressElement* law = world.MakeProgress("Law");
    world.elements.m_lawProgress = law;
    world.elements.m_balanceScientificSymbol = &world.wheel;
    // The law token is also among the board tokens, which closes the circle: law scores the
    // symbol, the symbol scores the board, and the board holds law again.
    world.board = {law, world.MakeProgress("Philosophy")};
    world.a.player.AddScientificSymbol(&world.wheel);
    if (bothSides) {
      world.b.player.AddScientificSymbol(&world.wheel);
    }
    Zelmor::Engine::ScopedLogCapture log;
    // The hit count and its log message are static state, so each pass has to start from zero or
    // the second would inherit the hits of the first.
    IAScores::ResetLookAheadGuard();
    const IAPAradigm live = world.Live();
    IAScores scores(live, law, &world.brain, Pov::Player);
    IAHooks::GetIAScores(law, scores, false);
    EXPECT_GE(IAScores::LookAheadGuardHits(), 1) << bothSides;
    // The guard may be hit several times in one evaluation, yet the error is logged once after
    // each reset.
    EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error, "look-ahead"), 1) << bothSides;
    EXPECT_FALSE(std::isnan(scores.TotalScore())) << bothSides;
  }
}

// The monument is taken off the side's list before the test, and built monuments are counted on that list,
// so the last-monument bonus only comes once seven are built and none can be: it never scores a build.
TEST(IAHooksTest, TheSeventhMonumentGetsNoLastMonumentBonus) {
  AiWorld world;
  world.SetAge(3);
  // Even numbers go to side A and odd ones to side B, three built monuments each, so the count has
  // to span both sides.
  for (int i = 0; i < 6; ++i) {
    ObelonElement* built = world.MakeObelon("built" + std::to_string(i));
    (i % 2 == 0 ? world.a : world.b).player.AddObelon(built);
    built->Build(world.MakeCard("tucked" + std::to_string(i), &world.blue), true);
  }
  ObelonElement* last = world.MakeObelon("last");
  world.a.player.AddObelon(last);
  const IAPAradigm live = world.Live();
  // Seven monuments may be built in a match and six are, which leaves 7 - 6 = 1 for the candidate.
  ASSERT_EQ(live.BuildableObelonLeft(), 1);
  IAScores scores(live, last, &world.brain, Pov::Player);
  // The payment is skipped, so no cost can mix into the scores checked below.
  IAHooks::GetIAScores(last, scores, true);
  // The simulated build takes the candidate off the list without adding a built one, so the count
  // is still 7 - 6 = 1 and not 0.
  EXPECT_EQ(scores.Paradigm().BuildableObelonLeft(), 1);
  EXPECT_EQ(scores.TacticScore, 0.0f);
}

// None of these three classes has a hook of its own. BonusGain and Shout can take the one of their
// base, while Inert has just Effect above it and must score nothing.
class BonusGain : public GetEffect {};
class Inert : public Effect {};
class Shout : public Replay {};

TEST(IAHooksTest, ClassesWithoutAHookTakeTheirNearestBasesAndHooksCanBeReplaced) {
  HooksWorld world;
  BonusGain bonus;
  Inert inert;
  Shout shout;
  // A trigger listed among the card's own powers and not among the player's. Its effect is
  // replaced by the build marker, so were the 9 coins recorded, the trigger would have been
  // treated as a gain.
  PowerProc* marker =
      world.MakePowerProc(&world.onBuild, &world.self, &world.self, &world.red, world.Gain(&world.coin, 9));
  marker->m_effect = &world.getOnBuild;
  CardElement* card = world.MakeCard(
      "Mixed", &world.blue, {}, 0,
      {world.MakePower(&bonus, &world.self, &world.vp, 1), world.MakePower(&inert, &world.self, &world.vp, 1), marker,
       world.MakePower(&shout, &world.self, nullptr, 0)});
  const IAPAradigm live = world.Live();
  {
    IAScores scores(live, card, &world.brain, Pov::Player);
    world.Evaluate(scores, card, true);
  }
  // The triggered power listed on the card scores as a plain power: its marker effect adds nothing.
  EXPECT_EQ(Names(), (std::vector<std::string>{"VictoryPoint 1", "replay"}));

  g_calls.clear();
  // A hook set for the class itself goes before the one inherited from GetEffect. Shout still
  // finds the recorder of Replay, so only the first entry changes.
  IAHooks::SetEffectHook<BonusGain>(&RecordOther);
  {
    IAScores scores(live, card, &world.brain, Pov::Player);
    world.Evaluate(scores, card, true);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"other 1", "replay"}));

  g_calls.clear();
  // The reset also drops the recorders for GetEffect and BonusGain. The bonus then goes through
  // the default gain hook, which writes nothing to g_calls, and the replay shows up because its
  // recorder is set again.
  IAHooks::ResetHooks();
  IAHooks::SetEffectHook<Replay>(&RecordReplay);
  {
    IAScores scores(live, card, &world.brain, Pov::Player);
    world.Evaluate(scores, card, true);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"replay"});
}

TEST(IAHooksTest, ElementsOfNoScoredClassLeaveTheRecord) {
  HooksWorld world;
  const IAPAradigm live = world.Live();
  // A resource is an Element too, but neither a card, a monument nor a token, so the hook has no
  // way to score it.
  IAScores scores(live, &world.wood, &world.brain, Pov::Player);
  EXPECT_EQ(&world.Evaluate(scores, &world.wood), &scores);
  EXPECT_EQ(&world.Evaluate(scores, nullptr), &scores);
  // The cast selects the overload for powers, since a bare nullptr would fit the one for elements
  // just as well.
  EXPECT_EQ(&IAHooks::GetIAScores(static_cast<Power*>(nullptr), scores, 1), &scores);
  EXPECT_EQ(&IAHooks::GetIAScores(static_cast<Effect*>(nullptr), nullptr, 1, scores), &scores);
  // The same record went through the four calls above, so one check at the end shows that none of
  // them added to it.
  EXPECT_EQ(scores.TotalScore(), 0.0f);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace Tarvo
