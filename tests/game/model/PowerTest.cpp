/*
 * Runs powers against a two-player rules world and checks what they leave on the players. A Power
 * resolves its target from the executing player, works out an amount from its count, condition and
 * divisor, applies its effect and can raise an event. Victory points that hang on a condition are
 * also kept as records on the player, to be refreshed when something is built. A PowerProc pays
 * nothing when executed: it registers with its targets, and a later build or chain fires the power
 * it wraps. Expected values build on the 7 coins and 2 points a player has after InitPlayers.
 */
#include "game/model/Power.h"

#include <gtest/gtest.h>

#include "game/model/PowerProc.h"
#include "game/model/RulesFixture.h"
#include "game/model/TriggerLoops.h"

namespace Tarvo {
namespace {

using Testing::ArgAs;
using Testing::Recorder;
using Testing::RulesWorld;

// The world must stay declared before a and b: members are initialised in declaration order, and
// both references point into it.
class PowerTest : public ::testing::Test {
 protected:
  void SetUp() override { w.InitPlayers(); }

  RulesWorld w;
  Recorder recorder;
  PlayerSO& a = w.a.player;
  PlayerSO& b = w.b.player;
};

// Both players go from 7 to 9 coins, but the event is raised once for the whole execution. It
// carries the executing player, the power and the list of targets, with the executing player
// first.
TEST_F(PowerTest, GainForBothGivesEachPlayerAndRaisesOnce) {
  Zelmor::Event executed;
  recorder.Listen(executed);
  Power* power = w.MakePower(&w.get, &w.both, &w.coin, 2);
  power->m_eventSendOnExecute = &executed;

  power->Execute(&a);

  EXPECT_EQ(a.Gold(), 9);
  EXPECT_EQ(b.Gold(), 9);
  const auto calls = recorder.Of(executed);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(ArgAs<PlayerSO*>(calls[0], 0), &a);
  EXPECT_EQ(ArgAs<Power*>(calls[0], 1), power);
  EXPECT_EQ(ArgAs<std::vector<PlayerSO*>>(calls[0], 2), (std::vector<PlayerSO*>{&a, &b}));
}

TEST_F(PowerTest, GainBranchesByElementKind) {
  w.MakePower(&w.get, &w.self, &w.wood, 2)->Execute(&a);
  w.MakePower(&w.get, &w.self, &w.wheel, 1)->Execute(&a);
  w.MakePower(&w.get, &w.self, &w.shield, 2)->Execute(&a);
  w.MakePower(&w.get, &w.self, &w.vp, 3)->Execute(&a);
  w.MakePower(&w.get, &w.self, &w.red, 5)->Execute(&a);  // a colour is no gain
  EXPECT_EQ(a.GetResourceCount(&w.wood), 2);
  EXPECT_EQ(a.ScientificSymbols().at(&w.wheel), 1);
  EXPECT_EQ(a.Shields(), 2);
  // Of the five powers only the victory point one adds points, and none pays coins, so gold is
  // still 7.
  EXPECT_EQ(a.VictoryPoints(), 2 + 3);
  EXPECT_EQ(a.Gold(), 7);
}

TEST_F(PowerTest, InverseTakesBackOnlyResources) {
  Zelmor::Event executed;
  recorder.Listen(executed);
  Power* wood = w.MakePower(&w.get, &w.self, &w.wood, 2);
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 3);
  Power* shields = w.MakePower(&w.get, &w.self, &w.shield, 1);
  Power* symbol = w.MakePower(&w.get, &w.self, &w.compass, 1);
  wood->m_eventSendOnExecute = &executed;
  // One wood that no power gave. Executing makes it 1 + 2 = 3 and undoing brings it back to 1, so
  // the undo takes exactly the power's own count.
  w.a.resources.Add(&w.wood, false);
  for (Power* power : {wood, coins, shields, symbol}) {
    power->Execute(&a);
  }
  EXPECT_EQ(a.GetResourceCount(&w.wood), 3);
  for (Power* power : {wood, coins, shields, symbol}) {
    power->ExecuteInverse(&a);
  }
  EXPECT_EQ(a.GetResourceCount(&w.wood), 1);
  // Coins, shields and symbols stay as gained: 7 + 3 = 10 coins are still there after the undo.
  EXPECT_EQ(a.Gold(), 10);
  EXPECT_EQ(a.Shields(), 1);
  EXPECT_EQ(a.ScientificSymbols().at(&w.compass), 1);
  // Once after the execution and once after the undoing.
  EXPECT_EQ(recorder.Of(executed).size(), 2u);
}

TEST_F(PowerTest, InverseUndoesNothingOfConditionalOrOtherPowers) {
  Zelmor::Event executed;
  recorder.Listen(executed);
  w.GiveCards(w.a, &w.brown, 2);
  // Two brown cards times a count of 1 give 2 wood. Because the amount hangs on a condition, the
  // undo leaves them with the player.
  Power* conditional = w.MakePower(&w.get, &w.self, &w.wood, 1, &w.countOf, &w.self, &w.brown);
  conditional->Execute(&a);
  EXPECT_EQ(a.GetResourceCount(&w.wood), 2);
  conditional->ExecuteInverse(&a);
  EXPECT_EQ(a.GetResourceCount(&w.wood), 2);

  Power* price = w.MakePower(&w.setCost, &w.self, &w.wood, 1);
  price->m_eventSendOnExecute = &executed;
  price->Execute(&a);
  // Undoing a price does nothing: it stays at 1, and the event has been raised only by Execute.
  price->ExecuteInverse(&a);
  EXPECT_EQ(a.GetResourceCost(&w.wood), 1);
  EXPECT_EQ(recorder.Of(executed).size(), 1u);
}

TEST_F(PowerTest, CountOfAndMostOfExamples) {
  struct Case {
    const char* name;
    Condition* condition;
    Target* conditionTarget;
    CardColor* color;
    int count;
    int divisor;
    int mine;
    int theirs;
    int expectedGain;
  };
  // The cards are counted, divided with rounding down, then multiplied by count. For yellow with 5
  // and 3 cards, most-of takes 5, then 5 / 2 = 2 and 2 * 2 = 4; multiplying first would give 5.
  // Count-of over both divides per player: 3 and 3 green give 1 + 1 = 2, not 6 / 2 = 3.
  const Case cases[] = {
      {"count of grey over both", &w.countOf, &w.both, &w.grey, 1, 1, 2, 3, 5},
      {"one coin per two brown", &w.countOf, &w.self, &w.brown, 1, 2, 5, 0, 2},
      {"divisor 0 divides by 1", &w.countOf, &w.self, &w.brown, 2, 0, 3, 4, 6},
      {"count of the opponent only", &w.countOf, &w.opponent, &w.blue, 1, 1, 4, 1, 1},
      {"count of divides per player", &w.countOf, &w.both, &w.green, 1, 2, 3, 3, 2},
      {"resource cards are brown and grey", &w.countOf, &w.self, &w.resourceCard, 1, 1, 0, 0, 3},
      {"most of red", &w.mostOf, &w.both, &w.red, 1, 1, 3, 5, 5},
      {"most of with a divisor", &w.mostOf, &w.both, &w.yellow, 2, 2, 5, 3, 4},
      {"most of over no targets", &w.mostOf, nullptr, &w.red, 1, 1, 3, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world, so both players start afresh here; cards and coins left from an
    // earlier case would spoil the sums.
    w.InitPlayers();
    w.GiveCards(w.a, c.color, c.mine);
    w.GiveCards(w.b, c.color, c.theirs);
    // This kind is a group, so the cards are dealt by their real colours: 2 brown and 1 grey make
    // 3, and the red one shows that other colours are left out.
    if (c.color == &w.resourceCard) {
      w.GiveCards(w.a, &w.brown, 2);
      w.GiveCards(w.a, &w.grey, 1);
      w.GiveCards(w.a, &w.red, 1);
    }
    Power* power = w.MakePower(&w.get, &w.self, &w.coin, c.count, c.condition, c.conditionTarget, c.color, c.divisor);
    // This call only works out the amount. The coins arrive with Execute, so gold rises by the
    // gain once, not twice.
    EXPECT_EQ(power->CalculGainGetEffect(&a), c.expectedGain);
    power->Execute(&a);
    EXPECT_EQ(a.Gold(), 7 + c.expectedGain);
    EXPECT_EQ(b.Gold(), 7);
  }
}

TEST_F(PowerTest, ConditionalGainIsCountedForTheExecutingPlayerAndGivenToEachTarget) {
  w.GiveCards(w.a, &w.grey, 2);
  w.GiveCards(w.b, &w.grey, 4);
  // The amount is worked out from a's 2 grey cards and given to both. Counting for each receiver
  // would bring b to 7 + 4 = 11.
  w.MakePower(&w.get, &w.both, &w.coin, 1, &w.countOf, &w.self, &w.grey)->Execute(&a);
  EXPECT_EQ(a.Gold(), 9);
  EXPECT_EQ(b.Gold(), 9);
}

TEST_F(PowerTest, DynamicVictoryPointsAreKeptByTheTargets) {
  w.GiveCards(w.a, &w.yellow, 2);
  Power* perYellow = w.MakePower(&w.get, &w.self, &w.vp, 1, &w.countOf, &w.self, &w.yellow);
  EXPECT_TRUE(perYellow->IsDynamicVictoryPointPower());
  // Two yellow cards add 2 points at once, and the record remembers that figure so that a later
  // refresh can add just the difference.
  perYellow->Execute(&a);

  ASSERT_EQ(a.DynamicVictoryPointPowers().size(), 1u);
  EXPECT_EQ(a.DynamicVictoryPointPowers()[0].Power, perYellow);
  EXPECT_EQ(a.DynamicVictoryPointPowers()[0].VictoryPoints, 2);
  EXPECT_EQ(a.DynamicVictoryPointPowers()[0].ToString(), perYellow->Name());
  EXPECT_EQ(a.VictoryPoints(), 2 + 2);
  EXPECT_TRUE(b.DynamicVictoryPointPowers().empty());

  // A new yellow card: the controller refreshes, and the change is added to the running points.
  CardElement* yellow = w.MakeCard("Market", &w.yellow);
  a.AddBuiltCard(yellow);
  // Passing true returns the difference, 3 - 2 = 1, and leaves the record at 2. The refresh below
  // is what moves it to 3.
  EXPECT_EQ(a.DynamicVictoryPointPowers()[0].ComputeVictoryPoints(true), 1);
  EXPECT_EQ(a.DynamicVictoryPointPowers()[0].VictoryPoints, 2);
  // The card has to be among a's built cards before this call, because the refresh counts them
  // again.
  Testing::ComputeDynamicVPPowers(a, &a, yellow);
  EXPECT_EQ(a.DynamicVictoryPointPowers()[0].VictoryPoints, 3);
  EXPECT_EQ(a.VictoryPoints(), 2 + 3);

  // A card of another colour refreshes nothing.
  CardElement* blue = w.MakeCard("Baths", &w.blue);
  a.AddBuiltCard(blue);
  Testing::ComputeDynamicVPPowers(a, &a, blue);
  EXPECT_EQ(a.VictoryPoints(), 2 + 3);

  // Undoing the card leaves the dynamic power registered.
  perYellow->ExecuteInverse(&a);
  EXPECT_EQ(a.DynamicVictoryPointPowers().size(), 1u);
}

TEST_F(PowerTest, DynamicMostOfGivesEachTargetItsOwnRecord) {
  w.GiveCards(w.a, &w.blue, 1);
  w.GiveCards(w.b, &w.blue, 3);
  Power* richest = w.MakePower(&w.get, &w.both, &w.vp, 1, &w.mostOf, &w.both, &w.blue);
  // The larger number of blue cards is b's 3, so both targets gain 3 points, a included although
  // it has only one.
  richest->Execute(&a);
  EXPECT_EQ(a.VictoryPoints(), 2 + 3);
  EXPECT_EQ(b.VictoryPoints(), 2 + 3);
  // Most-of refreshes on the opponent's builds too.
  CardElement* blue = w.MakeCard("Temple", &w.blue);
  b.AddBuiltCard(blue);
  // Refreshes a's records with b as the builder: the largest count rises from 3 to 4, so a gains
  // one more point.
  Testing::ComputeDynamicVPPowers(a, &b, blue);
  EXPECT_EQ(a.VictoryPoints(), 2 + 4);
}

TEST_F(PowerTest, VictoryPointsOfAPowerList) {
  w.GiveCards(w.a, &w.green, 3);
  Power* plain = w.MakePower(&w.get, &w.self, &w.vp, 4);
  Power* countOf = w.MakePower(&w.get, &w.self, &w.vp, 2, &w.countOf, &w.self, &w.green);
  Power* noneAsset = w.MakePower(&w.get, &w.self, &w.vp, 5, &w.none);
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 6);
  Power* onBuild = w.MakePower(&w.get, &w.self, &w.vp, 7, &w.onBuild);
  EXPECT_EQ(Power::GetVictoryPoints({plain}, &a), 4);
  EXPECT_EQ(Power::GetVictoryPoints({countOf}, &a), 6);
  // The none asset is a condition: it counts as neither plain nor count-of.
  EXPECT_EQ(Power::GetVictoryPoints({noneAsset}, &a), 0);
  // Plain gives 4 and count-of gives 2 * 3 = 6, which makes 10. The none and on-build conditions,
  // the coin gain and the null entry add nothing.
  EXPECT_EQ(Power::GetVictoryPoints({plain, countOf, noneAsset, coins, onBuild, nullptr}, &a), 10);
  // Yet the none asset executes as unconditional.
  noneAsset->Execute(&a);
  EXPECT_EQ(a.VictoryPoints(), 2 + 5);
}

TEST_F(PowerTest, NeedRefreshRules) {
  ObelonElement* monument = w.MakeObelon("Colossus");
  ObelonElement* otherMonument = w.MakeObelon("Lighthouse");
  ProgressElement* token = w.MakeProgress("Agriculture");
  CardElement* yellowCard = w.MakeCard("Tavern", &w.yellow);
  CardElement* redCard = w.MakeCard("Tower", &w.red);

  Power* yellowCount = w.MakePower(&w.get, &w.self, &w.vp, 1, &w.countOf, &w.self, &w.yellow);
  Power* yellowMost = w.MakePower(&w.get, &w.self, &w.vp, 1, &w.mostOf, &w.both, &w.yellow);
  Power* monumentCount = w.MakePower(&w.get, &w.self, &w.vp, 1, &w.countOf, &w.self, monument);
  Power* tokenCount = w.MakePower(&w.get, &w.self, &w.vp, 1, &w.countOf, &w.self, token);
  Power* coinMost = w.MakePower(&w.get, &w.self, &w.vp, 1, &w.mostOf, &w.both, &w.coin, 3);
  Power* plain = w.MakePower(&w.get, &w.self, &w.vp, 1);
  // It has the same condition as yellowCount, so only the effect can be what turns the refresh
  // down.
  Power* notAGain = w.MakePower(&w.reduce, &w.self, &w.vp, 1, &w.countOf, &w.self, &w.yellow);

  struct Case {
    const char* name;
    Power* power;
    PlayerSO* updated;
    Element* changed;
    bool expected;
  };
  // NeedRefresh gets the power's owner, the player who changed and the changed element. A monument
  // or token in the condition matches by kind, so a different one also triggers the refresh, while
  // a colour needs a card of that colour.
  const Case cases[] = {
      {"card of the counted colour", yellowCount, &a, yellowCard, true},
      {"card of another colour", yellowCount, &a, redCard, false},
      {"the colour asset itself is no card", yellowCount, &a, &w.yellow, false},
      {"count-of ignores the opponent", yellowCount, &b, yellowCard, false},
      {"most-of follows the opponent", yellowMost, &b, yellowCard, true},
      {"any monument for a monument", monumentCount, &a, otherMonument, true},
      {"a token is no monument", monumentCount, &a, token, false},
      {"any token for a token", tokenCount, &a, w.MakeProgress("Law"), true},
      {"the coin kind", coinMost, &b, &w.coin, true},
      {"a resource is not the coin", coinMost, &b, &w.wood, false},
      {"no condition", plain, &a, yellowCard, false},
      {"not a gain", notAGain, &a, yellowCard, false},
      {"nothing changed", yellowCount, &a, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.power->NeedRefresh(&a, c.updated, c.changed), c.expected);
  }
}

TEST_F(PowerTest, RemovePowers) {
  w.GiveCards(w.a, &w.brown, 1);
  Power* destroyBrown = w.MakePower(&w.remove, &w.opponent, &w.brown, 1);
  // The power is aimed at the opponent, but the pending action goes to the executing player.
  // Execute itself removes no card.
  destroyBrown->Execute(&a);
  EXPECT_EQ(a.NextAction(), &w.removeBrownEvent);
  EXPECT_EQ(b.NextAction(), nullptr);
  EXPECT_EQ(a.Cards().size(), 1u);
  EXPECT_EQ(a.Gold(), 7);

  // The next action is a single slot: the grey action replaces the brown one still waiting there.
  w.MakePower(&w.remove, &w.opponent, &w.grey, 1)->Execute(&a);
  EXPECT_EQ(a.NextAction(), &w.removeGreyEvent);

  w.MakePower(&w.remove, &w.opponent, &w.coin, 3)->Execute(&a);
  EXPECT_EQ(b.Gold(), 4);
  // Taking 9 from the 4 coins left stops at 0, and a does not receive what b loses.
  w.MakePower(&w.remove, &w.opponent, &w.coin, 9)->Execute(&a);
  EXPECT_EQ(b.Gold(), 0);
  // The 2 starting points follow the coins: with no gold left they are gone too.
  EXPECT_EQ(b.VictoryPoints(), 0);
  EXPECT_EQ(a.Gold(), 7);
}

TEST_F(PowerTest, ForcedMovesReplayEconomyPricesAndReductions) {
  w.MakePower(&w.buildFromDiscard, &w.self, nullptr, 0)->Execute(&a);
  EXPECT_EQ(a.NextAction(), &w.buildFromDiscardEvent);
  // Executed by b, so self means b and the action lands there.
  w.MakePower(&w.pickOut, &w.self, nullptr, 0)->Execute(&b);
  EXPECT_EQ(b.NextAction(), &w.pickOutEvent);

  recorder.Listen(w.replayEvent);
  w.MakePower(&w.replay, &w.self, nullptr, 0)->Execute(&a);
  ASSERT_EQ(recorder.Of(w.replayEvent).size(), 1u);
  EXPECT_EQ(ArgAs<PlayerSO*>(recorder.Of(w.replayEvent)[0], 0), &a);

  w.MakePower(&w.economy, &w.self, nullptr, 0)->Execute(&a);
  EXPECT_TRUE(a.HasEconomy());
  EXPECT_FALSE(b.HasEconomy());

  w.b.resources.Add(&w.clay, false);
  w.MakePower(&w.setCost, &w.self, &w.clay, 1)->Execute(&a);
  EXPECT_EQ(a.GetResourceCost(&w.clay), 1);
  w.MakePower(&w.setCost, &w.self, &w.coin, 1)->Execute(&a);  // not a resource: no price

  ObelonElement* monument = w.MakeObelon("Pyramid");
  // Reductions for the same kind add up, 2 + 1 = 3 for a blue card. The monument reduction works
  // by kind: it is given for one monument and read for another.
  w.MakePower(&w.reduce, &w.self, &w.blue, 2)->Execute(&a);
  w.MakePower(&w.reduce, &w.self, &w.blue, 1)->Execute(&a);
  w.MakePower(&w.reduce, &w.self, monument, 2)->Execute(&a);
  EXPECT_EQ(a.GetCostReduction(w.MakeCard("Forum", &w.blue)), 3);
  EXPECT_EQ(a.GetCostReduction(w.MakeObelon("Sphinx")), 2);
}

TEST_F(PowerTest, MarkerEffectsChangeNothingAndRaiseNothing) {
  Zelmor::Event executed;
  recorder.Listen(executed);
  // The list type is spelled out because nullptr and Effect pointers cannot be deduced to one
  // element type. A missing effect behaves like the markers: neither executing nor undoing pays or
  // raises anything.
  for (Effect* effect : std::initializer_list<Effect*>{&w.getOnBuild, &w.getOnChain, &w.replayOnBuild, nullptr}) {
    Power* power = w.MakePower(effect, &w.self, &w.coin, 3);
    power->m_eventSendOnExecute = &executed;
    power->Execute(&a);
    power->ExecuteInverse(&a);
  }
  EXPECT_EQ(a.Gold(), 7);
  EXPECT_FALSE(a.HasTheology());
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(PowerTest, InertPowers) {
  // Empty target, a target asset that is none of the three, an element of the wrong kind.
  Target stranger;
  // These powers are wrong in one part each, and that part must turn them into a no-op, null
  // target and null element included.
  w.MakePower(&w.get, nullptr, &w.coin, 3)->Execute(&a);
  w.MakePower(&w.get, &stranger, &w.coin, 3)->Execute(&a);
  w.MakePower(&w.get, &w.self, nullptr, 3)->Execute(&a);
  w.MakePower(&w.remove, &w.self, &w.wood, 3)->Execute(&a);
  EXPECT_EQ(a.Gold(), 7);
  EXPECT_EQ(a.NextAction(), nullptr);
  EXPECT_TRUE(a.ResourcesList().empty());
}

// Adds nothing to the fixture. The separate type gives the proc tests their own suite name with
// the same world, recorder and start values.
class PowerProcTest : public PowerTest {};

TEST_F(PowerProcTest, RegistersWithItsTargetsOnlyForBuildOrChain) {
  Zelmor::Event executed;
  recorder.Listen(executed);
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 2);
  PowerProc* onGreen = w.MakePowerProc(&w.onBuild, &w.self, &w.self, &w.green, coins);
  onGreen->m_eventSendOnExecute = &executed;
  // Executing only registers the proc: no coins are paid, and even the execute event stays silent,
  // unlike with a plain gain.
  onGreen->Execute(&a);
  EXPECT_EQ(a.PowerProcs(), (std::vector<PowerProc*>{onGreen}));
  EXPECT_TRUE(b.PowerProcs().empty());
  EXPECT_EQ(a.Gold(), 7);
  EXPECT_TRUE(recorder.calls.empty());

  // The first target decides who holds the proc: both adds one to a, making 2, and one to b,
  // making 1.
  w.MakePowerProc(&w.onChain, &w.both, &w.self, nullptr, coins)->Execute(&a);
  EXPECT_EQ(a.PowerProcs().size(), 2u);
  EXPECT_EQ(b.PowerProcs().size(), 1u);

  // Neither a count-of condition nor a missing one registers anything, so a stays at 2.
  w.MakePowerProc(&w.countOf, &w.self, &w.self, &w.green, coins)->Execute(&a);
  w.MakePowerProc(nullptr, &w.self, &w.self, &w.green, coins)->Execute(&a);
  EXPECT_EQ(a.PowerProcs().size(), 2u);
}

TEST_F(PowerProcTest, OnBuildFiresForTheColourAndTheConditionTargets) {
  Zelmor::Event fired;
  recorder.Listen(fired);
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 2);
  PowerProc* onGreen = w.MakePowerProc(&w.onBuild, &w.self, &w.self, &w.green, coins);
  onGreen->m_powerProcEvent = &fired;
  onGreen->Execute(&a);
  CardElement* green = w.MakeCard("Library", &w.green);
  CardElement* blue = w.MakeCard("Altar", &w.blue);

  // The arguments are the built element, the owner, the builder and a check-only flag. The element
  // has to be a card of the colour and the builder a condition target, or the call returns false
  // and pays nothing.
  EXPECT_FALSE(onGreen->OnBuildEvent(blue, &a, &a, false));
  EXPECT_FALSE(onGreen->OnBuildEvent(green, &a, &b, false));  // b is not a condition target
  EXPECT_FALSE(onGreen->OnBuildEvent(nullptr, &a, &a, false));
  EXPECT_FALSE(onGreen->OnBuildEvent(&w.green, &a, &a, false));  // the colour asset is no card
  EXPECT_EQ(a.Gold(), 7);

  // With the flag true the call answers that the proc would fire, but pays no coins and raises no
  // event.
  EXPECT_TRUE(onGreen->OnBuildEvent(green, &a, &a, true));
  EXPECT_EQ(a.Gold(), 7);
  EXPECT_TRUE(recorder.calls.empty());

  // Works through the procs registered with a, which is why Execute had to come first. The wrapped
  // power now pays, 7 + 2 = 9.
  Testing::CheckPowersOnElementBuilt(a, &a, green);
  EXPECT_EQ(a.Gold(), 9);
  ASSERT_EQ(recorder.Of(fired).size(), 1u);
  EXPECT_EQ(ArgAs<PowerProc*>(recorder.Of(fired)[0], 0), onGreen);
  EXPECT_EQ(ArgAs<PlayerSO*>(recorder.Of(fired)[0], 1), &a);
}

TEST_F(PowerProcTest, OpponentBuildsFireTheOwnersPower) {
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 2);
  // The first target says who holds the proc and the second whose builds count, both seen from the
  // owner.
  PowerProc* onTheirRed = w.MakePowerProc(&w.onBuild, &w.self, &w.opponent, &w.red, coins);
  onTheirRed->Execute(&a);
  CardElement* red = w.MakeCard("Barracks", &w.red);
  Testing::CheckPowersOnElementBuilt(a, &a, red);
  EXPECT_EQ(a.Gold(), 7);
  // Here b builds, yet the wrapped power's self target is resolved from the owner, so a gets the
  // coins.
  Testing::CheckPowersOnElementBuilt(a, &b, red);
  EXPECT_EQ(a.Gold(), 9);
  EXPECT_EQ(b.Gold(), 7);
}

TEST_F(PowerProcTest, AnyMonumentStandsForEveryMonument) {
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 3);
  ObelonElement* marker = w.MakeObelon("AnyMonument");
  // A monument as condition element stands for its kind, so a different one fires the proc.
  // OnBuildEvent is called directly below, which needs no registration.
  PowerProc* onMonument = w.MakePowerProc(&w.onBuild, &w.self, &w.self, marker, coins);
  PowerProc* onGreen = w.MakePowerProc(&w.onBuild, &w.self, &w.self, &w.green, coins);
  ObelonElement* built = w.MakeObelon("Mausoleum");
  EXPECT_TRUE(onMonument->OnBuildEvent(built, &a, &a, false));
  EXPECT_EQ(a.Gold(), 10);
  EXPECT_FALSE(onGreen->OnBuildEvent(built, &a, &a, false));
  EXPECT_FALSE(onMonument->OnBuildEvent(w.MakeCard("Quarry", &w.brown), &a, &a, false));
  EXPECT_FALSE(onMonument->OnBuildEvent(w.MakeProgress("Theology"), &a, &a, false));
}

TEST_F(PowerProcTest, OnChainFiresForTheConditionTargets) {
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 4);
  PowerProc* onChain = w.MakePowerProc(&w.onChain, &w.self, &w.self, nullptr, coins);
  PowerProc* onBuild = w.MakePowerProc(&w.onBuild, &w.self, &w.self, &w.green, coins);
  onChain->Execute(&a);
  onBuild->Execute(&a);
  EXPECT_FALSE(onChain->OnChainEvent(&a, &b, false));
  EXPECT_TRUE(onChain->OnChainEvent(&a, &a, true));
  EXPECT_FALSE(onBuild->OnChainEvent(&a, &a, false));
  EXPECT_EQ(a.Gold(), 7);
  // Both registered procs are offered the chain, but only the on-chain one pays: 7 + 4 = 11. Had
  // the on-build one answered too, a would have 15.
  Testing::CheckPowersOnChain(a, &a);
  EXPECT_EQ(a.Gold(), 11);
}

TEST_F(PowerProcTest, TheWrappedPowerResolvesItsTargetsFromEachTarget) {
  Power* selfCoins = w.MakePower(&w.get, &w.self, &w.coin, 1);
  // FirePower runs the wrapped power straight away, with no chain and no registration needed.
  w.MakePowerProc(&w.onChain, &w.self, &w.self, nullptr, selfCoins)->FirePower(&a);
  EXPECT_EQ(a.Gold(), 8);
  EXPECT_EQ(b.Gold(), 7);

  // Aimed at both: fired for a and for b, and each of those gives to both again.
  Power* bothCoins = w.MakePower(&w.get, &w.both, &w.coin, 1);
  // The two firings pay both players twice: a goes from 8 to 10 and b from 7 to 9.
  w.MakePowerProc(&w.onChain, &w.self, &w.self, nullptr, bothCoins)->FirePower(&a);
  EXPECT_EQ(a.Gold(), 10);
  EXPECT_EQ(b.Gold(), 9);

  // A proc that wraps no power fires nothing and leaves gold as it was.
  w.MakePowerProc(&w.onChain, &w.self, &w.self, nullptr, nullptr)->FirePower(&a);
  EXPECT_EQ(a.Gold(), 10);
}

}  // namespace
}  // namespace Tarvo
