/*
 * Checks how scores become a decision: build a card, build a monument, sell, or name the player to
 * start. Most cases script the totals and flags an element gets for each side, so that a case
 * isolates one rule of the choice; the last fixture lets the real evaluation score a small layout.
 * A decides and B is the other side. A case finishes its setup first, since Decide takes the live
 * match at the moment of the call and passes the candidates in list order, which settles ties in
 * the choice of the card to sell.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AiFixture.h"
#include "game/model/ObelonElement.h"
#include "ScriptedScores.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "platform/engine/Random.h"

namespace Tarvo {
namespace {

using Pov = IAScores::SimulationPov;
using Action = IADecision::ActionType;
using Testing::AiWorld;
using Testing::Script;

// The small layout of AiWorld with c0 and c1 playable and free; A holds 5 coins, so a sale is worth
// 2 coins at 0.875 = 1.75.
struct IAScoresDecisionsTest : ::testing::Test {
  AiWorld world;
  Testing::ScriptedScores scripts;
  // Members are initialised in declaration order: world has to stay above the cards taken from it,
  // and the cards above the order list.
  CardElement* c0 = world.layoutCards[0];
  CardElement* c1 = world.layoutCards[1];
  std::vector<CardElement*> order{c0, c1};

  IAScoresDecisionsTest() {
    SetGold(world.a, 5);
    SetGold(world.b, 5);
  }
  // Reaches an absolute amount through the relative AddGold; going from 5 coins to 0 adds -5.
  static void SetGold(Testing::Side& p_side, int p_gold) { p_side.player.AddGold(p_gold - p_side.player.Gold()); }
  void Mine(const Element* p_element, Script p_script) { scripts.Mine(p_element, p_script); }
  void Theirs(const Element* p_element, Script p_script) { scripts.Theirs(p_element, p_script); }
  std::optional<IADecision> Decide() { return IAScores::GetBestActionForPlayer(world.Live(), order, &world.brain); }
};

// The coin value is read before the sale pays: 1 coin still counts 1.75 although the sale would
// raise it to 3, and 8 coins with one yellow card give 0.875 * 3 = 2.625 although the sale leads
// to 11. A yellow card adds one coin to the base of 2.
TEST_F(IAScoresDecisionsTest, SellValueIsTheCoinValueTimesTheCoinsOfASale) {
  const struct {
    int gold, yellowCards;
    float expected;
  } rows[] = {{1, 0, 1.75f * 2}, {3, 0, 0.875f * 2}, {8, 1, 0.875f * 3}, {9, 2, 0.35f * 4}};
  int yellowCards = 0;
  for (const auto& row : rows) {
    SetGold(world.a, row.gold);
    // Cards pile up in the one world of this test, so a row is given only the difference from the
    // row before (0, 0, 1, 1), which needs the yellow cards listed in rising order.
    world.GiveCards(world.a, &world.yellow, row.yellowCards - yellowCards);
    yellowCards = row.yellowCards;
    const IAPAradigm live = world.Live();
    EXPECT_FLOAT_EQ(IAScores::GetSellValue(live.PlayerParadigm(), &world.brain), row.expected)
        << row.gold << " coins, " << row.yellowCards << " yellow cards";
  }
}

// c0 is bait: worth 50, it would win a plain choice, yet the threat on c1 comes first. What
// remains is how c1 leaves the layout, by its worth to A against the 1.75 of a sale: 1.75 still
// builds, 1.7 sells.
TEST_F(IAScoresDecisionsTest, TheOtherSidesWinningCardIsBuiltWhenWorthASaleAndSoldOtherwise) {
  const struct {
    float myWorthOfIt;
    Action expected;
  } rows[] = {{2.0f, Action::BuildCard}, {1.75f, Action::BuildCard}, {1.7f, Action::Sell}, {-3.0f, Action::Sell}};
  for (const auto& row : rows) {
    scripts.Clear();
    Theirs(c1, {.total = 1.0f, .lead = true});
    Mine(c0, {.total = 50.0f});
    Mine(c1, {.total = row.myWorthOfIt});
    const std::optional<IADecision> decision = Decide();
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->action, row.expected) << "worth " << row.myWorthOfIt;
    EXPECT_EQ(decision->cardToPlay, c1) << "the threat is taken off the layout, never the better card";
    EXPECT_EQ(decision->obelonToPlay, nullptr);
    EXPECT_EQ(decision->nextDecision, nullptr);
  }
}

TEST_F(IAScoresDecisionsTest, AWinningCardOfTheOtherSideThatTheDecidingSideCannotPayIsSold) {
  c1->m_goldCost = 6;
  // B's 10 coins cover the cost of 6, so its win is a real threat, while A's 5 do not. c1 is
  // scripted at 50 for A to show that worth alone does not get it built.
  SetGold(world.b, 10);
  Theirs(c1, {.total = 1.0f, .lead = true});
  Mine(c0, {.total = 50.0f});
  Mine(c1, {.total = 50.0f});
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  // A build the guards would refuse leaves the order open: only a card of its playable list is built.
  EXPECT_EQ(decision->action, Action::Sell);
  EXPECT_EQ(decision->cardToPlay, c1);
}

// A's winning flag on c0 outranks both totals and threats: c0 totals 0, while c1 offers 40 and is
// also the card with which B would win.
TEST_F(IAScoresDecisionsTest, AMoveThatWinsIsTakenWhateverTheThreat) {
  Theirs(c1, {.total = 1.0f, .lead = true});
  Mine(c0, {.total = 0.0f, .lead = true});
  Mine(c1, {.total = 40.0f});
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->action, Action::BuildCard);
  EXPECT_EQ(decision->cardToPlay, c0);
}

// No script carries a winning flag, so the totals alone decide. In the last row 1.0 and 0.5 both
// fall short of 1.75, and c1 is sold because B values it at 3 against 1 for c0, not because A
// likes it less.
TEST_F(IAScoresDecisionsTest, WithoutThreatTheBestMoveIsBuiltUnlessASaleIsWorthMore) {
  const struct {
    float c0Worth, c1Worth;
    Action expected;
    int card;
  } rows[] = {{5.0f, 1.0f, Action::BuildCard, 0},
              {1.0f, 3.0f, Action::BuildCard, 1},
              // A best move worth exactly the sale is built: only a sale worth more wins.
              {1.75f, 0.5f, Action::BuildCard, 0},
              // Both below the sale's 1.75: sell what the other side wants most.
              {1.0f, 0.5f, Action::Sell, 1}};
  for (const auto& row : rows) {
    scripts.Clear();
    Mine(c0, {.total = row.c0Worth});
    Mine(c1, {.total = row.c1Worth});
    Theirs(c0, {.total = 1.0f});
    Theirs(c1, {.total = 3.0f});
    const std::optional<IADecision> decision = Decide();
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->action, row.expected) << row.c0Worth << " / " << row.c1Worth;
    EXPECT_EQ(decision->cardToPlay, order[static_cast<std::size_t>(row.card)]);
  }
}

// The monument's 9 beats c0's 2 and the sale's 1.75. A monument also uses up a card, and without a
// choice from the evaluation that card is found as for a sale: c0, worth 4 to B against 2 for c1.
TEST_F(IAScoresDecisionsTest, AMonumentIsBuiltWithTheCardTheOtherSideWantsMostAndItsReplay) {
  ObelonElement* monument = world.MakeObelon("Harbour");
  world.a.player.AddObelon(monument);
  Mine(monument, {.total = 9.0f, .replay = true});
  Mine(c0, {.total = 2.0f});
  Theirs(c0, {.total = 4.0f});
  Theirs(c1, {.total = 2.0f});
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->action, Action::BuildObelon);
  EXPECT_EQ(decision->obelonToPlay, monument);
  EXPECT_EQ(decision->cardToPlay, c0);
  EXPECT_TRUE(decision->hasReplayPower);

  // The card the evaluation chose to tuck goes first, whatever the other side wants.
  Mine(monument, {.total = 9.0f, .replay = true, .cardToUse = c1});
  const std::optional<IADecision> tucking = Decide();
  ASSERT_TRUE(tucking.has_value());
  EXPECT_EQ(tucking->action, Action::BuildObelon);
  EXPECT_EQ(tucking->cardToPlay, c1);
}

// The off-layout card stands first in the order and is worth 100 to B, so it would be picked if
// only the order list or B's totals counted. A's 5 coins miss the cost of 6 for both layout cards,
// which leaves the sale.
TEST_F(IAScoresDecisionsTest, ASideThatCanPayNothingSellsWhatTheOtherSideValuesMostOnTheLayout) {
  c0->m_goldCost = 6;
  c1->m_goldCost = 6;
  SetGold(world.b, 10);
  CardElement* offLayout = world.MakeCard("elsewhere", &world.red);
  order = {offLayout, c0, c1};
  Theirs(offLayout, {.total = 100.0f});
  Theirs(c0, {.total = 2.0f});
  Theirs(c1, {.total = 3.0f});
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->action, Action::Sell);
  EXPECT_EQ(decision->cardToPlay, c1) << "a card off the layout is never sold";

  // A card with which the other side would win is sold at once, before any better one.
  Theirs(c0, {.total = 0.0f, .lead = true});
  EXPECT_EQ(IAScores::GetBestCardToSellForPlayer(world.Live(), order, &world.brain), c0);

  // Worth the same to the other side: the first of the order stays held.
  Theirs(c0, {.total = 3.0f});
  EXPECT_EQ(IAScores::GetBestCardToSellForPlayer(world.Live(), order, &world.brain), c0);
}

// Six monuments built, one left to build: the other side would win with its last one.
struct IAScoresLastMonumentTest : IAScoresDecisionsTest {
  // The glass cost is the switch between the two tests: A is either given the glass or left
  // without coins to buy it.
  ObelonElement* mine = world.MakeObelon("Mine", {&world.glass});
  ObelonElement* theirs = world.MakeObelon("Theirs");

  IAScoresLastMonumentTest() {
    world.a.player.m_forceOperations = true;
    world.b.player.m_forceOperations = true;
    for (int i = 0; i < 6; ++i) {
      Testing::Side& side = i % 2 == 0 ? world.a : world.b;
      ObelonElement* built = world.MakeObelon("built" + std::to_string(i));
      side.player.AddObelon(built);
      side.player.BuildObelon(built, world.MakeCard("tucked" + std::to_string(i), &world.blue));
    }
    world.a.player.AddObelon(mine);
    world.b.player.AddObelon(theirs);
    // Worth only 0.1 to A, its own monument ranks below both cards and below a sale, so building
    // it can only come from denying B the winning one. B's 3 on c0 names the card to tuck or to
    // sell.
    Theirs(theirs, {.total = 1.0f, .lead = true});
    Mine(c0, {.total = 1.0f});
    Mine(c1, {.total = 0.5f});
    Mine(mine, {.total = 0.1f});
    Theirs(c0, {.total = 3.0f});
  }
};

TEST_F(IAScoresLastMonumentTest, TheLastMonumentIsBuiltToDenyIt) {
  world.a.player.AddResource(&world.glass);
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->action, Action::BuildObelon);
  EXPECT_EQ(decision->obelonToPlay, mine);
  EXPECT_EQ(decision->cardToPlay, c0);
}

TEST_F(IAScoresLastMonumentTest, AnUnpayableLastMonumentLeavesThePlainChoice) {
  // Without coins the glass cannot be bought, so the denial is off and c0 at 1 and c1 at 0.5 are
  // weighed against the sale as usual.
  SetGold(world.a, 0);
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->action, Action::Sell) << "both cards are worth less than a sale";
  EXPECT_EQ(decision->cardToPlay, c0);
}

TEST_F(IAScoresDecisionsTest, PickersScoreForTheDecidingSideAndOnlyTheDiscardSkipsPayment) {
  ObelonElement* low = world.MakeObelon("low");
  ObelonElement* high = world.MakeObelon("high");
  Mine(low, {.total = 1.0f});
  Mine(high, {.total = 2.0f});
  EXPECT_EQ(IAScores::GetBestObelonToPick(world.Live(), {low, high}, &world.brain), high);
  for (const auto& [element, skipped] : Testing::ScriptedScores::Evaluated()) EXPECT_FALSE(skipped);

  // Evaluated is one shared list, emptied before the next picker so that the loop sees only that
  // picker's entries.
  Testing::ScriptedScores::Evaluated().clear();
  CardElement* a = world.MakeCard("a", &world.blue);
  CardElement* b = world.MakeCard("b", &world.blue);
  Mine(b, {.total = 1.0f});
  EXPECT_EQ(IAScores::GetBestDiscardedCardToPlay(world.Live(), {a, b}, &world.brain), b);
  ASSERT_FALSE(Testing::ScriptedScores::Evaluated().empty());
  for (const auto& [element, skipped] : Testing::ScriptedScores::Evaluated()) EXPECT_TRUE(skipped);

  Testing::ScriptedScores::Evaluated().clear();
  ProgressElement* first = world.MakeProgress("first");
  ProgressElement* second = world.MakeProgress("second");
  Mine(first, {.total = 3.0f});
  EXPECT_EQ(IAScores::GetBestProgressForPlayer(world.Live(), {first, second}, &world.brain), first);
  for (const auto& [element, skipped] : Testing::ScriptedScores::Evaluated()) EXPECT_FALSE(skipped);
}

// A row puts each side's best on one card and -10 on the other, so the best moves are known in
// advance; payers decides through the coins whether a side has a move at all: with a cost of 1, 5
// coins can pay and 0 cannot. B starts in the one row where nobody can play; the other rows name
// A.
TEST_F(IAScoresDecisionsTest, PlayerToStart) {
  PlayerSO* me = &world.a.player;
  PlayerSO* other = &world.b.player;
  enum Payers { Both, OnlyMe, OnlyOther, Nobody };
  const struct {
    const char* name;
    Payers payers;
    Script theirBest, myBest;
    bool sameBest;
    PlayerSO* expected;
  } rows[] = {
      {"no threat and nothing to play", Nobody, {}, {}, false, other},
      {"no threat", OnlyMe, {}, {.total = 1.0f}, false, me},
      {"nothing to play", OnlyOther, {.total = 1.0f}, {}, false, me},
      {"the other side would win", Both, {.total = 1.0f, .lead = true}, {.total = 5.0f}, false, me},
      {"my best move defends", Both, {.total = 5.0f}, {.total = 1.0f, .avoid = true}, false, me},
      {"both sides want the same card", Both, {.total = 5.0f}, {.total = 5.0f}, true, me},
  };
  for (const auto& row : rows) {
    scripts.Clear();
    c0->m_goldCost = 1;
    c1->m_goldCost = 1;
    SetGold(world.a, row.payers == Both || row.payers == OnlyMe ? 5 : 0);
    SetGold(world.b, row.payers == Both || row.payers == OnlyOther ? 5 : 0);
    Theirs(c0, row.theirBest);
    Mine(row.sameBest ? c0 : c1, row.myBest);
    Theirs(c1, {.total = -10.0f});
    Mine(row.sameBest ? c1 : c0, {.total = -10.0f});
    // None of these reaches the draw between the two players: every seed names the same one.
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
      Zelmor::Engine::Random::InitState(seed);
      EXPECT_EQ(IAScores::GetBestPlayerToStart(world.Live(), &world.brain), row.expected)
          << row.name << ", seed " << seed;
    }
  }

  // Different best moves and no win in sight: either side, drawn.
  std::set<PlayerSO*> seen;
  // Builds on the state the last row left: both sides can pay and B still has -10 on c1. Moving
  // A's best from c0 to c1 makes the two best moves differ, which is what opens the draw.
  Theirs(c0, {.total = 5.0f});
  Mine(c1, {.total = 5.0f});
  Mine(c0, {.total = -10.0f});
  for (std::uint32_t seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
    Zelmor::Engine::Random::InitState(seed);
    seen.insert(IAScores::GetBestPlayerToStart(world.Live(), &world.brain));
  }
  EXPECT_EQ(seen, (std::set<PlayerSO*>{me, other}));
}

// Each evaluation as the hook sees it: the candidate, the side it is scored for and its copy depth.
using Seen = std::tuple<const Element*, Pov, int32_t>;
std::vector<Seen> g_seen;

// Returns the record unscored, so the candidates stay level at 0 and the order in which they are
// seen does not depend on their worth.
IAScores& RecordCopy(Element& p_element, IAScores& p_scores, bool) {
  g_seen.emplace_back(&p_element, p_scores.SimulationTarget(), p_scores.Deepness());
  return p_scores;
}

// The depth-dependent scores make the copy each step works on part of the result: the other side's
// reply of the build-or-sell move is scored on a copy of the live match (records two copies deep),
// the move, the sale and the choice of the player to start on the live match itself (one copy deep).
TEST_F(IAScoresDecisionsTest, TheReplyIsScoredOnACopyAndEveryOtherStepOnTheLiveMatch) {
  IAHooks::SetElementHook<CardElement>(&RecordCopy);
  g_seen.clear();
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  // Every total is 0, below the sale's 1.75.
  EXPECT_EQ(decision->action, Action::Sell);
  EXPECT_EQ(g_seen, (std::vector<Seen>{{c0, Pov::Opponent, 2},
                                       {c1, Pov::Opponent, 2},
                                       {c0, Pov::Player, 1},
                                       {c1, Pov::Player, 1},
                                       {c0, Pov::Opponent, 1},
                                       {c1, Pov::Opponent, 1}}));

  g_seen.clear();
  IAScores::GetBestPlayerToStart(world.Live(), &world.brain);
  EXPECT_EQ(g_seen, (std::vector<Seen>{
                        {c0, Pov::Opponent, 1}, {c1, Pov::Opponent, 1}, {c0, Pov::Player, 1}, {c1, Pov::Player, 1}}));
}

// The same layout scored by the real evaluation, in the first age.
struct IAScoresScenarioTest : ::testing::Test {
  AiWorld world;
  CardElement* plain = world.layoutCards[0];
  CardElement* ram = world.layoutCards[1];
  std::vector<CardElement*> order{plain, ram};

  IAScoresScenarioTest() {
    world.SetAge(1);
    world.a.player.AddGold(5 - world.a.player.Gold());
    world.b.player.AddGold(5 - world.b.player.Gold());
  }
  // The ram's shields, and the frontline (9 is the start; the player side pushes towards 18).
  void Shields(int p_shields, int p_frontline, MilitaryBlock* p_block) {
    // Replaces the ram's powers instead of adding to them, so a second call in one test starts
    // afresh. Frontline and block are set together and must fit each other, as nothing here
    // derives one from the other.
    ram->m_powers = {world.MakePower(&world.get, &world.self, &world.shield, p_shields)};
    world.liveTrack.m_frontline = p_frontline;
    world.liveTrack.m_currentBlock = p_block;
  }
  std::optional<IADecision> Decide() { return IAScores::GetBestActionForPlayer(world.Live(), order, &world.brain); }
};

TEST_F(IAScoresScenarioTest, AnImmediateMilitaryWinIsTaken) {
  Shields(9, 9, &world.start);
  plain->m_powers = {world.MakePower(&world.get, &world.self, &world.vp, 12)};
  const std::optional<IADecision> decision = Decide();
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->action, IADecision::ActionType::BuildCard);
  EXPECT_EQ(decision->cardToPlay, ram);
}

TEST_F(IAScoresScenarioTest, TheOtherSidesWinningCardIsBuiltWhenWorthASaleAndSoldOtherwise) {
  // From 5 the other side's five shields reach its end; this side's only push the line back to 10.
  Shields(5, 5, &world.nearA);
  const struct {
    float militaryWeight;
    IADecision::ActionType expected;
  } rows[] = {{0.5f, IADecision::ActionType::BuildCard}, {0.0f, IADecision::ActionType::Sell}};
  for (const auto& row : rows) {
    // Weight 0 takes the military worth out of A's view of the ram and drops it below a sale, yet
    // B's win is still recognised: both rows pick the ram.
    world.brain.m_iaSettings.militaryAgressivity = row.militaryWeight;
    const std::optional<IADecision> decision = Decide();
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->action, row.expected) << "military weight " << row.militaryWeight;
    EXPECT_EQ(decision->cardToPlay, ram);
  }
}

TEST_F(IAScoresScenarioTest, WithAllWeightsZeroTheBrainSellsUnlessAMoveWins) {
  // With the six weights at 0 a card that does not win scores nothing, while a sale keeps its
  // worth. The ram's 2 shields only reach 11 here; with 9 they reach 18, and that win does not
  // depend on a weight.
  world.brain.m_iaSettings = IASettings{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3, 3, 8};
  plain->m_powers = {world.MakePower(&world.get, &world.self, &world.vp, 12)};
  Shields(2, 9, &world.start);
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    Zelmor::Engine::Random::InitState(seed);
    const std::optional<IADecision> decision = Decide();
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->action, IADecision::ActionType::Sell) << "seed " << seed;
  }
  Shields(9, 9, &world.start);
  const std::optional<IADecision> winning = Decide();
  ASSERT_TRUE(winning.has_value());
  EXPECT_EQ(winning->action, IADecision::ActionType::BuildCard);
  EXPECT_EQ(winning->cardToPlay, ram);
}

}  // namespace
}  // namespace Tarvo
