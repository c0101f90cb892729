/*
 * Checks the player object as a whole: starting a match, coins and points, building and paying,
 * price reductions, counting, final scores, and the effects of cards, tokens and monuments. Most
 * tests first call InitPlayers, because before it the player has no resources object and its
 * queries answer with empty values. Points are a running counter: coins and the military track
 * each hold a share in it, and a change adds only the difference. Events are recorded where their
 * order or their old and new values matter.
 */
#include "game/model/PlayerSO.h"

#include <gtest/gtest.h>

#include "game/model/ContainerConditions.h"
#include "game/model/PlayerCards.h"
#include "game/model/PlayerResources.h"
#include "game/model/RulesFixture.h"
#include "game/model/TriggerLoops.h"

namespace Tarvo {
namespace {

using Testing::ArgAs;
using Testing::Recorder;
using Testing::RulesWorld;

// The arguments of one counter event, compared field by field, with the owner compared by address.
struct CounterCall {
  int oldValue;
  int newValue;
  PlayerSO* owner;
  friend bool operator==(const CounterCall&, const CounterCall&) = default;
};

// Picks the calls of one event out of the recorder, in the order they were raised.
std::vector<CounterCall> CounterCalls(const Recorder& p_recorder, const Zelmor::Event& p_event) {
  std::vector<CounterCall> calls;
  for (const Zelmor::Args& args : p_recorder.Of(p_event)) {
    // An EXPECT because googletest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(args.size(), 3u);
    calls.push_back({ArgAs<int>(args, 0), ArgAs<int>(args, 1), ArgAs<PlayerSO*>(args, 2)});
  }
  return calls;
}

// Reads the player's holdings while an event is being raised.
class HoldingsAtRaise : public Zelmor::Engine::Object {
 public:
  PlayerSO* player = nullptr;
  ResourceElement* resource = nullptr;
  ChainLinkElement* link = nullptr;
  // Starts at a count no player can have, so a raise that never reached the listener shows up in
  // the check.
  int resourceCount = -1;
  bool hadLink = false;

  void OnRaise(Zelmor::Event&, const Zelmor::Args&) {
    resourceCount = player->GetResourceCount(resource);
    hadLink = player->HasChainLink(link);
  }
};

class PlayerSOTest : public ::testing::Test {
 protected:
  RulesWorld w;
  Recorder recorder;
  // Bound to the players inside w, which must therefore be declared before these two references.
  PlayerSO& a = w.a.player;
  PlayerSO& b = w.b.player;
};

TEST_F(PlayerSOTest, InitStartsAMatchWithSevenCoinsAndTwoPoints) {
  // Leftovers of an earlier match.
  w.InitPlayers();
  a.AddGold(10);
  a.SetShields(3);
  a.AddResource(&w.wood);
  a.AddChainLink(&w.moon);
  a.AddCostReduction(&w.blue, 2);
  a.SetNextAction(&w.pickOutEvent);
  a.SetHasEconomy(true);
  a.SetHasTheology(true);
  w.GiveCards(w.a, &w.blue, 2);
  w.a.symbols.Add(&w.wheel, true);
  w.a.progress.Add(w.MakeProgress("Urbanism"), true);
  w.a.obelons.Add(w.MakeObelon("Tomb"), true);
  w.MakePower(&w.get, &w.self, &w.vp, 1, &w.countOf, &w.self, &w.blue)->Execute(&a);
  w.MakePowerProc(&w.onChain, &w.self, &w.self, nullptr, nullptr)->Execute(&a);

  // Listening starts after the leftovers are in place, so the recorder holds only what the second
  // Init raises.
  for (Zelmor::Event* event :
       {&w.a.goldChanged, &w.a.shieldsChanged, &w.a.pointsChanged, &w.a.cardsCleared, &w.a.resourcesCleared}) {
    recorder.Listen(*event);
  }
  // Has to undo each leftover above, including the price reduction, the queued action, the two
  // flags and the registered powers, and not only the containers.
  a.Init();

  EXPECT_EQ(a.Gold(), 7);
  EXPECT_EQ(a.VictoryPoints(), 2);
  EXPECT_EQ(a.Shields(), 0);
  EXPECT_EQ(a.VictoryPointsFromGold(), 2);
  EXPECT_EQ(a.VPfromMilitaryTrack(), 0);
  EXPECT_TRUE(a.Cards().empty());
  EXPECT_TRUE(a.Progress().empty());
  EXPECT_TRUE(a.Obelons().empty());
  EXPECT_TRUE(a.ScientificSymbols().empty());
  EXPECT_TRUE(a.ResourcesList().empty());
  EXPECT_TRUE(a.ChainLinks().empty());
  EXPECT_TRUE(a.CardCostReductions().empty());
  EXPECT_EQ(a.ObelonCostReduction(), 0);
  EXPECT_TRUE(a.DynamicVictoryPointPowers().empty());
  EXPECT_TRUE(a.PowerProcs().empty());
  EXPECT_EQ(a.NextAction(), nullptr);
  EXPECT_FALSE(a.HasEconomy());
  EXPECT_FALSE(a.HasTheology());
  ASSERT_NE(a.Resources(), nullptr);
  EXPECT_EQ(a.Resources()->DefaultCost(), 2);
  EXPECT_TRUE(a.Resources()->ResourcesCost().empty());
  EXPECT_EQ(w.a.cards.Owner(), &a);
  EXPECT_EQ(w.a.gold.Owner(), &a);
  EXPECT_EQ(w.a.resources.Owner(), &a);

  // The events, in the order Init raises them; the shields are reset silently.
  std::vector<Zelmor::Event*> order;
  for (const Recorder::Call& call : recorder.calls) {
    order.push_back(call.event);
  }
  // No points event comes between the two coin events: emptying the coins must not take their old
  // share off points that are already 0. The share of the 7 new coins then gives 7 / 3 = 2.
  EXPECT_EQ(order, (std::vector<Zelmor::Event*>{&w.a.pointsChanged, &w.a.resourcesCleared, &w.a.cardsCleared,
                                                &w.a.goldChanged, &w.a.goldChanged, &w.a.pointsChanged}));
  EXPECT_EQ(CounterCalls(recorder, w.a.goldChanged), (std::vector<CounterCall>{{17, 0, &a}, {0, 7, &a}}));
  // The old points are dropped at once (5 coins share and 2 blue), then the coin share of 7 coins.
  EXPECT_EQ(CounterCalls(recorder, w.a.pointsChanged), (std::vector<CounterCall>{{7, 0, &a}, {0, 2, &a}}));
  EXPECT_TRUE(recorder.Of(w.a.shieldsChanged).empty());
}

// InitPlayers is left out on purpose here. Each query must cope with the missing resources object
// and return an empty purchase, zero or false.
TEST_F(PlayerSOTest, BeforeInitQueriesAreEmpty) {
  CardElement* card = w.MakeCard("Well", &w.blue, {&w.wood}, 1);
  ObelonElement* monument = w.MakeObelon("Circus");
  EXPECT_TRUE(a.Cards().empty());
  EXPECT_EQ(a.Resources(), nullptr);
  EXPECT_EQ(a.ComputeCardCost(card), Purchase());
  EXPECT_EQ(a.ComputeObelonCost(monument), Purchase());
  // False although the computed purchase is empty: an empty cost before Init does not mean the
  // card is free.
  EXPECT_FALSE(a.CanPay(card));
  EXPECT_FALSE(a.CanPay(monument));
  EXPECT_EQ(a.Pay(card), Purchase());
  EXPECT_EQ(a.GetResourceCost(&w.wood), 0);
  EXPECT_EQ(a.YellowCardsCount(), 0);
  EXPECT_TRUE(a.GetCardsByColor(&w.blue).empty());
  // Dropped, not kept for later: the count stays 0.
  a.AddResource(&w.wood);
  EXPECT_EQ(a.GetResourceCount(&w.wood), 0);
  EXPECT_TRUE(a.ResourcesList().empty());
}

TEST_F(PlayerSOTest, GoldPointsAreAThirdOfTheCoins) {
  w.InitPlayers();
  // Coins and the points they must give, as a whole-number division by three: 8 gives 2, 31 gives
  // 10. The steps go down as well as up, so the share must also be taken back.
  const std::pair<int, int> steps[] = {{2, 0}, {3, 1}, {8, 2}, {9, 3}, {0, 0}, {31, 10}};
  for (const auto& [coins, points] : steps) {
    SCOPED_TRACE(coins);
    // AddGold takes a difference, so the step is the target minus the present coins.
    a.AddGold(coins - a.Gold());
    EXPECT_EQ(a.Gold(), coins);
    EXPECT_EQ(a.VictoryPointsFromGold(), points);
    EXPECT_EQ(a.VictoryPoints(), points);
  }
}

TEST_F(PlayerSOTest, RemovingMoreCoinsThanHeldLeavesZero) {
  w.InitPlayers();
  a.AddGold(-4);
  EXPECT_EQ(a.Gold(), 3);
  EXPECT_EQ(a.VictoryPoints(), 1);
  // 3 - 5 stops at 0, and the one point that the 3 coins were worth is taken off.
  a.AddGold(-5);
  EXPECT_EQ(a.Gold(), 0);
  EXPECT_EQ(a.VictoryPointsFromGold(), 0);
  EXPECT_EQ(a.VictoryPoints(), 0);
}

TEST_F(PlayerSOTest, SellingGivesTwoPlusTheYellowCards) {
  w.InitPlayers();
  EXPECT_EQ(a.GoldSellAmount(), 2);
  w.GiveCards(w.a, &w.yellow, 3);
  w.GiveCards(w.a, &w.blue, 2);
  EXPECT_EQ(a.YellowCardsCount(), 3);
  // 2 + 3 yellow cards; the two blue ones do not count.
  EXPECT_EQ(a.GoldSellAmount(), 5);
}

TEST_F(PlayerSOTest, RunningPointsAreKeptByDifference) {
  w.InitPlayers();
  // A direct gain goes straight onto the counter.
  w.MakePower(&w.get, &w.self, &w.vp, 3)->Execute(&a);
  EXPECT_EQ(a.VictoryPoints(), 5);
  // Coins only add the change of their share.
  a.AddGold(2);
  EXPECT_EQ(a.VictoryPoints(), 6);

  // The military share follows the track, and only its change is added or taken off.
  w.track.m_frontline = 12;
  w.track.m_currentBlock = &w.leadBlock;
  a.ComputeMilitaryVP();
  b.ComputeMilitaryVP();
  EXPECT_EQ(a.VictoryPoints(), 9);
  EXPECT_EQ(a.VPfromMilitaryTrack(), 3);
  EXPECT_EQ(b.VictoryPoints(), 2);
  // A second call at the same position adds nothing, since the share is compared with the one
  // already counted.
  a.ComputeMilitaryVP();
  EXPECT_EQ(a.VictoryPoints(), 9);
  // The lead changes sides: a loses its 3 points, 9 to 6, and b gains them, 2 to 5.
  w.track.m_frontline = 6;
  a.ComputeMilitaryVP();
  b.ComputeMilitaryVP();
  EXPECT_EQ(a.VictoryPoints(), 6);
  EXPECT_EQ(b.VictoryPoints(), 5);

  // A points counter set from outside is not recomputed: the shares only move by their changes.
  a.SetVictoryPoints(20);
  // 12 coins move the share from 3 to 4, so the counter goes from 20 to 21 and is not rebuilt from
  // its parts.
  a.AddGold(3);
  EXPECT_EQ(a.VictoryPoints(), 21);
}

TEST_F(PlayerSOTest, BuildRules) {
  w.InitPlayers();
  CardElement* cheap = w.MakeCard("Lumberyard", &w.brown, {}, 1);
  // The last argument is the link that lets this card be built free, and the null before it is the
  // link the card itself would give.
  CardElement* dear = w.MakeCard("Senate", &w.blue, {&w.stone, &w.stone, &w.glass}, 2, {}, nullptr, &w.moon);
  auto rule = std::make_unique<NoCardsDuplicate>();
  // The container keeps a bare pointer while the rule belongs to this test, so the list is emptied
  // at the end, before the rule is destroyed and while the world still exists.
  w.a.cards.m_conditions.push_back(rule.get());

  EXPECT_TRUE(a.CanBuildCard(cheap, false));
  // Leaves no coins, so even the price of 1 is out of reach.
  a.AddGold(-7);
  EXPECT_FALSE(a.CanBuildCard(cheap, false));
  // Free builds only need the container to accept the card.
  EXPECT_TRUE(a.CanBuildCard(cheap, true));
  a.AddBuiltCard(cheap);
  // The duplicate rule refuses a second copy, and a free build does not get round it.
  EXPECT_FALSE(a.CanBuildCard(cheap, true));
  EXPECT_FALSE(a.CanBuildCard(nullptr, true));

  // An owned chain link makes the build possible with no coin, while the cost stays reported.
  EXPECT_FALSE(a.CanBuildCard(dear, false));
  EXPECT_FALSE(a.CanPay(dear));
  a.AddChainLink(&w.moon);
  EXPECT_TRUE(a.HasChainLink(&w.moon));
  // A null link is never owned. Otherwise cards that name no link would all count as free.
  EXPECT_FALSE(a.HasChainLink(nullptr));
  EXPECT_TRUE(a.CanBuildCard(dear, false));
  EXPECT_TRUE(a.CanPay(dear));
  EXPECT_EQ(a.ComputeCardCost(dear).GetTotalGoldCost(), 2 + 2 + 2 + 2);

  // Duplicates of a link are kept; one removal takes one.
  a.AddChainLink(&w.moon);
  // Ignored, which is why the size below is 2 and not 3.
  a.AddChainLink(nullptr);
  EXPECT_EQ(a.ChainLinks().size(), 2u);
  a.RemoveChainLink(&w.moon);
  EXPECT_TRUE(a.HasChainLink(&w.moon));
  a.RemoveChainLink(&w.moon);
  EXPECT_FALSE(a.HasChainLink(&w.moon));
  w.a.cards.m_conditions.clear();
}

TEST_F(PlayerSOTest, MonumentRules) {
  w.InitPlayers();
  ObelonElement* held = w.MakeObelon("Gardens", {&w.clay, &w.clay});
  // This one costs nothing, so only the fact that the player does not hold it can refuse the
  // build.
  ObelonElement* notHeld = w.MakeObelon("Statue");
  a.AddObelon(held);
  EXPECT_TRUE(a.CanBuildObelon(held));
  EXPECT_FALSE(a.CanBuildObelon(notHeld));
  EXPECT_FALSE(a.CanBuildObelon(nullptr));
  EXPECT_TRUE(a.CanPay(held));
  EXPECT_EQ(a.ComputeObelonCost(held).GetTotalGoldCost(), 4);

  a.BuildObelon(held, w.MakeCard("Tucked", &w.red));
  EXPECT_TRUE(held->IsBuild());
  EXPECT_EQ(a.GetObelonsBuiltCount(), 1);
  a.AddGold(50);
  // With 57 or fewer coins in hand the price of 4 is no obstacle; the monument is refused because
  // it is already built.
  EXPECT_FALSE(a.CanBuildObelon(held));
  a.UnbuildObelon(held);
  EXPECT_EQ(a.GetObelonsBuiltCount(), 0);

  // Building a monument the player does not hold does nothing.
  a.BuildObelon(notHeld, w.MakeCard("Other", &w.red));
  EXPECT_FALSE(notHeld->IsBuild());

  // Leaves exactly 3 coins against a price of 4. The monument is held and no longer built, so the
  // coins alone decide.
  a.AddGold(-a.Gold() + 3);
  EXPECT_FALSE(a.CanBuildObelon(held));
  EXPECT_FALSE(a.CanPay(held));
}

TEST_F(PlayerSOTest, PaymentTakesTheTotalAndReportsIt) {
  w.InitPlayers();
  for (Zelmor::Event* event : {&w.a.goldChanged}) {
    recorder.Listen(*event);
  }
  CardElement* free = w.MakeCard("Stable", &w.red);
  EXPECT_EQ(a.Pay(free).GetTotalGoldCost(), 0);
  EXPECT_EQ(a.Gold(), 7);
  // Paying 0 must not set the counter at all, because the counter raises its event even when the
  // value stays the same.
  EXPECT_TRUE(recorder.calls.empty());

  // The opponent's glass raises the price of glass to 3. With wood at 2 and 1 coin on top, the
  // total is 6.
  w.b.resources.Add(&w.glass, false);
  CardElement* card = w.MakeCard("Laboratory", &w.green, {&w.glass, &w.wood}, 1);
  const Purchase paid = a.Pay(card);
  EXPECT_EQ(paid.GoldCost(), 1);
  EXPECT_EQ(paid.GetResourceCost(), 3 + 2);
  EXPECT_EQ(a.Gold(), 1);
  // One event for the whole payment, from 7 straight to 1, not one per resource.
  EXPECT_EQ(CounterCalls(recorder, w.a.goldChanged), (std::vector<CounterCall>{{7, 1, &a}}));
  // The one coin left is worth no point, so the share of 2 from the starting coins is gone.
  EXPECT_EQ(a.VictoryPoints(), 0);

  // Paying is not checked against the coins: the counter stops at 0.
  a.Pay(card);
  EXPECT_EQ(a.Gold(), 0);
}

TEST_F(PlayerSOTest, CostReductionsByColourAndForMonuments) {
  w.InitPlayers();
  ObelonElement* monument = w.MakeObelon("Arch", {&w.stone, &w.stone, &w.papyrus});
  CardElement* blue = w.MakeCard("Courthouse", &w.blue, {&w.clay, &w.clay, &w.glass});
  CardElement* green = w.MakeCard("School", &w.green, {&w.clay, &w.clay, &w.glass});
  a.AddCostReduction(&w.blue, 2);
  a.AddCostReduction(monument, 1);
  // A resource is neither a card colour nor a monument, so this adds no reduction.
  a.AddCostReduction(&w.wood, 5);
  // Reductions for monuments go into one sum whichever monument is passed, so the query below
  // gives 1 + 1 = 2.
  a.AddCostReduction(w.MakeObelon("Other"), 1);
  EXPECT_EQ(a.GetCostReduction(blue), 2);
  EXPECT_EQ(a.GetCostReduction(green), 0);
  EXPECT_EQ(a.GetCostReduction(monument), 2);
  // The query expects the card and not its colour, so asking with the colour itself gives 0.
  EXPECT_EQ(a.GetCostReduction(&w.blue), 0);
  EXPECT_EQ(a.CardCostReductions().size(), 1u);
  // Three units at 2 coins less the two waived leave 2. The green card gets nothing waived and
  // costs 6.
  EXPECT_EQ(a.ComputeCardCost(blue).GetTotalGoldCost(), 2);
  EXPECT_EQ(a.ComputeCardCost(green).GetTotalGoldCost(), 6);
  EXPECT_EQ(a.ComputeObelonCost(monument).GetTotalGoldCost(), 2);
}

TEST_F(PlayerSOTest, ResourceCardColourCountsBrownAndGreyInBuildOrder) {
  w.InitPlayers();
  CardElement* brown = w.MakeCard("Mine", &w.brown);
  CardElement* blue = w.MakeCard("Palace", &w.blue);
  CardElement* grey = w.MakeCard("Glassworks", &w.grey);
  CardElement* brown2 = w.MakeCard("Quarry", &w.brown);
  for (CardElement* card : {brown, blue, grey, brown2}) {
    a.AddBuiltCard(card);
  }
  // One pass in build order, not all brown cards followed by all grey ones: the grey card stays
  // between the two brown ones.
  EXPECT_EQ(a.GetCardsByColor(&w.resourceCard), (std::vector<CardElement*>{brown, grey, brown2}));
  EXPECT_EQ(a.GetCardsByColor(&w.brown), (std::vector<CardElement*>{brown, brown2}));
  EXPECT_TRUE(a.GetCardsByColor(nullptr).empty());
  EXPECT_EQ(a.GetCountElements(&w.resourceCard), 3);
}

TEST_F(PlayerSOTest, CountingForConditionalPowers) {
  w.InitPlayers();
  w.GiveCards(w.a, &w.red, 2);
  ObelonElement* built = w.MakeObelon("Walls");
  a.AddObelon(built);
  a.AddObelon(w.MakeObelon("Docks"));
  // The tucked card is blue but is not a built card, so the count of blue cards below stays 0.
  a.BuildObelon(built, w.MakeCard("Under", &w.blue));
  a.AddProgress(w.MakeProgress("Philosophy"));
  a.AddResource(&w.wood);
  a.SetShields(4);

  EXPECT_EQ(a.GetCountElements(&w.coin), 7);
  EXPECT_EQ(a.GetCountElements(&w.red), 2);
  EXPECT_EQ(a.GetCountElements(&w.blue), 0);
  // Any monument serves as the key: the answer is the number of built monuments, here one of the
  // two held.
  EXPECT_EQ(a.GetCountElements(w.MakeObelon("AnyMonument")), 1);
  EXPECT_EQ(a.GetCountElements(w.MakeProgress("AnyToken")), 1);
  // Shields, points and resources are not counted for such powers, even though the player holds 4
  // shields and a wood.
  EXPECT_EQ(a.GetCountElements(&w.shield), 0);
  EXPECT_EQ(a.GetCountElements(&w.vp), 0);
  EXPECT_EQ(a.GetCountElements(&w.wood), 0);
  EXPECT_EQ(a.GetCountElements(nullptr), 0);
}

TEST_F(PlayerSOTest, ScoresByCategory) {
  w.InitPlayers();
  auto vp = [&](int p_points) { return w.MakePower(&w.get, &w.self, &w.vp, p_points); };
  a.AddBuiltCard(w.MakeCard("Pantheon", &w.blue, {}, 0, {vp(5)}));
  a.AddBuiltCard(w.MakeCard("Obelisk", &w.blue, {}, 0, {vp(2), vp(1)}));
  a.AddBuiltCard(w.MakeCard("Academy", &w.green, {}, 0, {vp(3)}));
  // One point per yellow card the player has. The card counts itself, which gives 1.
  a.AddBuiltCard(
      w.MakeCard("Arena", &w.yellow, {}, 0, {w.MakePower(&w.get, &w.self, &w.vp, 1, &w.countOf, &w.self, &w.yellow)}));
  // One point for each blue card of whichever player has most of them: a has 2 and b none, so 2.
  a.AddBuiltCard(
      w.MakeCard("Guild", &w.purple, {}, 0, {w.MakePower(&w.get, &w.self, &w.vp, 1, &w.mostOf, &w.both, &w.blue)}));
  // Red, brown and grey cards score in no category, though their points count while playing.
  a.AddBuiltCard(w.MakeCard("Fort", &w.red, {}, 0, {vp(4)}));
  a.AddBuiltCard(w.MakeCard("Pit", &w.brown, {}, 0, {vp(4)}));
  ObelonElement* built = w.MakeObelon("Zeus", {}, {vp(6)});
  ObelonElement* unbuilt = w.MakeObelon("Artemis", {}, {vp(9)});
  a.AddObelon(built);
  a.AddObelon(unbuilt);
  // Only a built monument scores, so the 6 points count and the 9 of the other do not. The tucked
  // card is grey and adds to no colour.
  a.BuildObelon(built, w.MakeCard("Under", &w.grey));
  a.AddProgress(w.MakeProgress("Mathematics", {vp(3)}));
  // Brings the coins to 10 whatever the cards above did to them, which is worth 3 points.
  a.AddGold(7 - a.Gold() + 3);
  w.track.m_frontline = 11;
  w.track.m_currentBlock = &w.leadBlock;

  // Left unset because CalculScores has to fill in all nine.
  int blue, green, yellow, guild, obelons, progress, gold, military, total;
  a.CalculScores(blue, green, yellow, guild, obelons, progress, gold, military, total);
  EXPECT_EQ(blue, 8);
  EXPECT_EQ(green, 3);
  EXPECT_EQ(yellow, 1);
  EXPECT_EQ(guild, 2);
  EXPECT_EQ(obelons, 6);
  EXPECT_EQ(progress, 3);
  EXPECT_EQ(gold, 3);
  EXPECT_EQ(military, 3);
  EXPECT_EQ(total, 8 + 3 + 1 + 2 + 6 + 3 + 3 + 3);

  // The same variables are reused, so they must be overwritten and not added to. b has only its 7
  // starting coins, worth 2 points.
  b.CalculScores(blue, green, yellow, guild, obelons, progress, gold, military, total);
  EXPECT_EQ(military, 0);
  EXPECT_EQ(total, 2);
}

TEST_F(PlayerSOTest, BuiltCardsGiveChainLinksAndRunTheirPowers) {
  w.InitPlayers();
  recorder.Listen(w.a.cardsRemoved);
  recorder.Listen(w.a.pointsChanged);
  Power* wood = w.MakePower(&w.get, &w.self, &w.wood, 2);
  Power* coins = w.MakePower(&w.get, &w.self, &w.coin, 3);
  CardElement* card = w.MakeCard("Sawmill", &w.brown, {}, 0, {wood, coins}, &w.sun);
  a.AddBuiltCard(card);
  EXPECT_TRUE(a.HasChainLink(&w.sun));
  EXPECT_EQ(a.GetResourceCount(&w.wood), 2);
  EXPECT_EQ(a.Gold(), 10);

  // Drops the points events from building, so the calls checked below belong to the removal.
  recorder.Clear();
  HoldingsAtRaise atRaise;
  atRaise.player = &a;
  atRaise.resource = &w.wood;
  atRaise.link = &w.sun;
  w.a.cardsRemoved.Register(&atRaise, Zelmor::OnRaiseDelegate(&atRaise, &HoldingsAtRaise::OnRaise));
  ASSERT_TRUE(a.CanRemoveCard(card));
  a.DestroyBuiltCard(card);
  // The remove event comes first, then the chain link and the production are taken back.
  EXPECT_EQ(atRaise.resourceCount, 2);
  EXPECT_TRUE(atRaise.hadLink);
  // The listener is a local and the event lives in the world, which outlasts it, so it is taken
  // off before it goes out of scope.
  w.a.cardsRemoved.Unregister(&atRaise, Zelmor::OnRaiseDelegate(&atRaise, &HoldingsAtRaise::OnRaise));
  EXPECT_FALSE(a.HasChainLink(&w.sun));
  EXPECT_EQ(a.GetResourceCount(&w.wood), 0);
  // Production is taken back with the card, but coins once received stay: 7 + 3 = 10.
  EXPECT_EQ(a.Gold(), 10);
  ASSERT_EQ(recorder.Of(w.a.cardsRemoved).size(), 1u);
  // Entry 0 is the container, entry 1 the card.
  EXPECT_EQ(ArgAs<CardElement*>(recorder.Of(w.a.cardsRemoved)[0], 1), card);
  EXPECT_FALSE(a.CanRemoveCard(card));
}

TEST_F(PlayerSOTest, TokensAndMonumentsRunTheirPowersForTheirOwner) {
  w.InitPlayers();
  ProgressElement* token = w.MakeProgress("Strategy", {w.MakePower(&w.get, &w.self, &w.coin, 6)});
  EXPECT_TRUE(a.CanAddProgress(token));
  a.AddProgress(token);
  EXPECT_EQ(a.Gold(), 13);
  w.a.progress.Remove(token, false);
  // Coins given by a token are not returned when it leaves: 7 + 6 = 13 stays.
  EXPECT_EQ(a.Gold(), 13);

  ObelonElement* monument = w.MakeObelon("Great Library", {}, {w.MakePower(&w.remove, &w.opponent, &w.coin, 3)});
  EXPECT_TRUE(a.CanAddObelon(monument));
  a.AddObelon(monument);
  a.BuildObelon(monument, w.MakeCard("Tucked", &w.yellow));
  // Adding and building together take the 3 coins once, 7 - 3 = 4. The power acts on the opponent
  // of the monument's owner, so a keeps its 13.
  EXPECT_EQ(b.Gold(), 4);
  EXPECT_EQ(a.Gold(), 13);
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

TEST_F(PlayerSOTest, ForceOperationsSkipTheMonumentAndSymbolRules) {
  w.InitPlayers();
  // With its default limit this rule refuses even the first monument.
  MaxObelonsCount noMonument;
  w.a.obelons.m_conditions.push_back(&noMonument);
  w.a.symbols.m_conditions.push_back(nullptr);  // an empty rule refuses everything
  ObelonElement* monument = w.MakeObelon("Mausoleum");
  EXPECT_FALSE(a.CanAddObelon(monument));
  a.AddObelon(monument);
  a.AddScientificSymbol(&w.wheel);
  EXPECT_TRUE(a.Obelons().empty());
  EXPECT_TRUE(a.ScientificSymbols().empty());

  // From here the same calls go past the container rules. The earlier refused calls left nothing
  // behind, so one monument and exactly two wheels are expected.
  a.m_forceOperations = true;
  a.AddObelon(monument);
  a.AddScientificSymbol(&w.wheel);
  a.AddScientificSymbol(&w.wheel);
  EXPECT_EQ(a.Obelons(), (std::vector<ObelonElement*>{monument}));
  EXPECT_EQ(a.ScientificSymbols().at(&w.wheel), 2);
  a.RemoveObelon(monument);
  EXPECT_TRUE(a.Obelons().empty());
  // The monument rule is a local of this test, so its pointer must leave the container before the
  // test ends.
  w.a.obelons.m_conditions.clear();
  w.a.symbols.m_conditions.clear();
}

}  // namespace
}  // namespace Tarvo
