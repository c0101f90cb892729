// The validator's statistics driven by scripted result events, and its game-over check.

#include "online/achievements/AchievementValidator.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/model/RulesFixture.h"
#include "online/NetworkStateSO.h"
#include "online/achievements/AchievementConditions.h"
#include "online/achievements/AchievementsSO.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

using Zelmor::Event;
using Zelmor::IntVariable;
using V = AchievementValidator;

// Built item by item: brace lists of items trip a false maybe-uninitialized warning of g++ 12.
template <class... T>
void Send(Event& p_event, T&&... p_items) {
  // Items go in from left to right, so the order at the call is the layout the listener reads:
  // Send(destroyed, Opponent(), Local(), grey) puts the acting player at index 0 and the card at
  // index 2. With no items, as in Send(gameOver), the fold does nothing and the event is raised
  // with an empty list.
  Zelmor::Args args;
  args.reserve(sizeof...(T));
  (args.emplace_back(std::forward<T>(p_items)), ...);
  p_event.Raise(args);
}

// Wires one validator to a rules world and to events that the tests raise by hand, so no match has
// to be played. Side a of the world is the local player and side b the opponent; Local() and
// Opponent() rely on that same split.
class AchievementValidatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.InitPlayers();
    object = Zelmor::Engine::SceneObject::Create("Validator");
    // Kept inactive while the pointers are filled in, so that the component is enabled by the
    // SetActive(true) at the end of SetUp(), when the events and variables it works with are in
    // place.
    object->SetActive(false);
    validator = object->AddComponent<AchievementValidator>();
    validator->m_achievementsData = &catalogue;
    validator->m_progressAchievementEvent = &progress;
    validator->m_elementManager = &world.elements;
    validator->m_player = &world.a.player;
    validator->m_playerShields = &world.a.shields;
    validator->m_playerGold = &world.a.gold;
    validator->m_oppGold = &world.b.gold;
    validator->m_playerSymbols = &world.a.symbols;
    validator->m_oppSymbols = &world.b.symbols;
    validator->m_militaryTrack = &world.track;
    validator->m_currentAge = &age;
    validator->m_playerScore = &world.a.points;
    validator->m_oppScore = &world.b.points;
    validator->m_playerObelons = &world.a.obelons;
    validator->m_cardBuilt = &built;
    validator->m_cardSold = &sold;
    validator->m_cardDestroyed = &destroyed;
    validator->m_obelonBuilt = &obelonBuilt;
    validator->m_cardBuiltFromDiscard = &fromDiscard;
    validator->m_gameOver = &gameOver;
    validator->m_chainEvent = &chain;
    validator->m_ageEnd = &ageEnd;
    validator->m_onNewTurn = &newTurn;
    validator->m_onPurchaseEvent = &purchase;
    validator->m_symbolEarned = &symbol;
    // Gives each listed member a variable of its own, so one statistic can't overwrite another.
    // The last earned symbol is wired separately because it holds a symbol and not an integer.
    for (IntVariable* V::*field : k_statistics) validator->*field = &statistics.emplace_back();
    validator->m_playerLastSymbolEarned = &lastSymbol;
    validator->m_networkState = &state;
    // The fixture listens to the event the validator raises at game over, which makes an upload
    // visible here without a network module.
    progress.Register(nullptr, {this, &AchievementValidatorTest::OnProgress});
    object->SetActive(true);
  }

  // The component unsubscribes before the events and variables it holds go.
  void TearDown() override { Zelmor::Engine::DestroyImmediate(object); }

  // Goes through the validator's own pointer, so a test names the member and needn't know which
  // element of the deque stands behind it.
  int Stat(IntVariable* V::*p_field) const { return (validator->*p_field)->Value(); }
  // A failed ASSERT leaves the handler at once, so uploads only grows by maps that could be read
  // from the first item. Its size is therefore the number of readable progress events.
  void OnProgress(Event&, const Zelmor::Args& p_args) {
    Zelmor::IO::IntIntMap map;
    ASSERT_TRUE(Zelmor::ArgReaders::TryFindArgsAt(map, 0, p_args));
    uploads.push_back(map);
  }
  PlayerSO* Local() { return &world.a.player; }
  PlayerSO* Opponent() { return &world.b.player; }

  // Pointers to members, so that SetUp() can wire the integer statistics in a loop. A statistic
  // read through Stat() has to be listed here, since a member left out gets no variable from the
  // loop.
  static constexpr IntVariable* V::*k_statistics[] = {&V::m_chainedCard,
                                                      &V::m_cardResourceBuiltAtAgeIII,
                                                      &V::m_blueCardMissed,
                                                      &V::m_brownCardMissed,
                                                      &V::m_greyCardMissed,
                                                      &V::m_yellowCardMissed,
                                                      &V::m_shieldsAgeI,
                                                      &V::m_militaryTrackPositionAgeI,
                                                      &V::m_militaryTrackPositionAgeII,
                                                      &V::m_militaryTrackPositionAgeIII,
                                                      &V::m_playerSymbolsAgeI,
                                                      &V::m_playerSymbolsAgeII,
                                                      &V::m_playerSymbolsAgeIII,
                                                      &V::m_oppSymbolsAgeI,
                                                      &V::m_oppSymbolsAgeII,
                                                      &V::m_oppSymbolsAgeIII,
                                                      &V::m_playerVictoryPointsAgeI,
                                                      &V::m_playerVictoryPointsAgeII,
                                                      &V::m_opponentVictoryPointsAgeI,
                                                      &V::m_opponentVictoryPointsAgeII,
                                                      &V::m_destroyedCards_Brown,
                                                      &V::m_destroyedCards_Grey,
                                                      &V::m_playerObelonsBuilt_AgeI,
                                                      &V::m_playerObelonsBuilt_AgeIII,
                                                      &V::m_playerTurnInARow,
                                                      &V::m_playerTotalObelonGoldCost,
                                                      &V::m_playerTotalResourceBought,
                                                      &V::m_playerEconomyMax,
                                                      &V::m_oppResourceCostMax,
                                                      &V::m_playerGold_AgeI,
                                                      &V::m_playerGold_AgeII,
                                                      &V::m_oppGold_AgeI,
                                                      &V::m_oppGold_AgeII,
                                                      &V::m_playerDiscardCount,
                                                      &V::m_playerDiscardCount_AgeI,
                                                      &V::m_playerDiscardCount_AgeII,
                                                      &V::m_playerDiscardCount_AgeIII};

  // Members are destroyed in reverse order, so the harness, declared first, outlives the world,
  // the events and the variables below it.
  Zelmor::Engine::EngineHarness harness;
  Testing::RulesWorld world;
  Event built, sold, destroyed, obelonBuilt, fromDiscard, gameOver, chain, ageEnd, newTurn, purchase, symbol, progress;
  // Stands at 0 until a test sets it. The game-over test builds its true and its false condition
  // on that value.
  IntVariable age;
  // A deque, because emplace_back() leaves the addresses of earlier elements valid. The validator
  // keeps pointers to these elements while the loop in SetUp() is still adding more.
  std::deque<IntVariable> statistics;
  SyncSymbolSO lastSymbol;
  NetworkStateSO state;
  AchievementsSO catalogue;
  Zelmor::Engine::SceneObject* object = nullptr;
  AchievementValidator* validator = nullptr;
  std::vector<Zelmor::IO::IntIntMap> uploads;
};

TEST_F(AchievementValidatorTest, TheLongestRunOfTheLocalPlayersTurns) {
  // The local run goes 1, 2, is broken by the opponent, then goes 1, 2, 3. The longest and the
  // current run are both 3 at this point, so the next turns are needed to tell them apart.
  for (PlayerSO* player : {Local(), Local(), Opponent(), Local(), Local(), Local()}) Send(newTurn, player, false);
  EXPECT_EQ(Stat(&V::m_playerTurnInARow), 3);
  EXPECT_EQ(validator->CurrentPlayerTurnInARow(), 3);
  // These raises carry the player alone, without the flag sent above, and are still counted. The
  // opponent's turn ends the run of 3 and the local turn starts a new one: the current run is 1
  // while the longest stays 3.
  Send(newTurn, Opponent());
  Send(newTurn, Local());
  EXPECT_EQ(Stat(&V::m_playerTurnInARow), 3);
  EXPECT_EQ(validator->CurrentPlayerTurnInARow(), 1);
  Send(newTurn, 3, Local());  // not the layout: nothing
  EXPECT_EQ(validator->CurrentPlayerTurnInARow(), 1);
}

// A card counts as missed when either player sells it, when the opponent builds it or tucks it
// under a monument, or when the local player destroys it on the opponent's side. Building it from
// the discard takes one back. The counters run on through the test, so the later totals depend on
// the earlier events.
TEST_F(AchievementValidatorTest, MissedCardsFollowTheFiveRules) {
  CardElement* blue = world.MakeCard("blue", &world.blue);
  CardElement* brown = world.MakeCard("brown", &world.brown);
  CardElement* grey = world.MakeCard("grey", &world.grey);
  CardElement* yellow = world.MakeCard("yellow", &world.yellow);
  CardElement* red = world.MakeCard("red", &world.red);
  ObelonElement* obelon = world.MakeObelon("obelon");
  // A blue card sold by the opponent, then built from the discard by the local player.
  Send(sold, Opponent(), blue);
  EXPECT_EQ(Stat(&V::m_blueCardMissed), 1);
  Send(fromDiscard, Local(), blue);
  // The sale raised the counter to 1 and the build from the discard lowers it again: 1 - 1 = 0.
  EXPECT_EQ(Stat(&V::m_blueCardMissed), 0);
  // The opponent destroys a grey card of the local player: destroyed, not missed.
  Send(destroyed, Opponent(), Local(), grey);
  EXPECT_EQ(Stat(&V::m_destroyedCards_Grey), 1);
  EXPECT_EQ(Stat(&V::m_greyCardMissed), 0);
  // The local player destroys an opponent's brown card: destroyed and missed.
  Send(destroyed, Local(), Opponent(), brown);
  // The destroyed counter doesn't depend on who destroys: grey was counted for the opponent's
  // action and brown is counted here for the local player's. What differs is the missed counter,
  // which moves for brown alone.
  EXPECT_EQ(Stat(&V::m_destroyedCards_Brown), 1);
  EXPECT_EQ(Stat(&V::m_brownCardMissed), 1);
  // Built by the opponent, tucked under the opponent's monument, sold by the local player.
  Send(built, Opponent(), yellow, Purchase{});
  Send(obelonBuilt, Opponent(), obelon, grey, Purchase(3));
  Send(sold, Local(), brown);
  // An ordinary build by the local player leaves the missed counter alone. Unlike the build from
  // the discard it takes nothing back, so blue stays at 0 and doesn't drop to -1.
  Send(built, Local(), blue, Purchase{});
  Send(built, Opponent(), red, Purchase{});  // no counter for red
  EXPECT_EQ(Stat(&V::m_yellowCardMissed), 1);
  EXPECT_EQ(Stat(&V::m_greyCardMissed), 1);
  // One from the destroyed card and one from the local player's own sale.
  EXPECT_EQ(Stat(&V::m_brownCardMissed), 2);
  EXPECT_EQ(Stat(&V::m_blueCardMissed), 0);
  EXPECT_EQ(Stat(&V::m_playerTotalObelonGoldCost), 0);  // the opponent's monument
}

TEST_F(AchievementValidatorTest, PurchasesOfTheOpponentRaiseTheMaximaAndTheLocalOnesCountResources) {
  // The second number of each entry acts as a price. The two entries 2 and 4 give three different
  // results below: the dearest is 4, the sum is 6 and the number of resources is 2.
  Purchase bought;
  bought.AddResourceBuyed(&world.wood, 2);
  bought.AddResourceBuyed(&world.glass, 4);
  Send(purchase, Opponent(), bought);
  EXPECT_EQ(Stat(&V::m_oppResourceCostMax), 4);
  EXPECT_EQ(Stat(&V::m_playerEconomyMax), 0);  // no economy yet
  // The same purchase by the opponent is sent before and after this flag is set. Before it, only
  // the opponent's cost maximum moves; after it, the local player's economy maximum rises too.
  world.a.player.SetHasEconomy(true);
  Send(purchase, Opponent(), bought);
  EXPECT_GE(Stat(&V::m_oppResourceCostMax), 4);
  EXPECT_GE(Stat(&V::m_playerEconomyMax), 4);
  Send(purchase, Local(), bought);
  // Counts the two resources of the local purchase and not their prices. The opponent's two
  // purchases before it added nothing, or the value would be higher.
  EXPECT_EQ(Stat(&V::m_playerTotalResourceBought), 2);
  ObelonElement* obelon = world.MakeObelon("obelon");
  // The tucked card is the third item and the purchase the fourth. The monument's cost is the sum
  // of the purchase, 2 + 4 = 6.
  Send(obelonBuilt, Local(), obelon, world.MakeCard("c", &world.red), bought);
  EXPECT_EQ(Stat(&V::m_playerTotalObelonGoldCost), 6);
  Send(purchase, bought, Opponent());  // not the layout: nothing
  EXPECT_EQ(Stat(&V::m_playerTotalResourceBought), 2);
}

TEST_F(AchievementValidatorTest, ChainsSymbolsDiscardsAndResourceCardsOfAgeThree) {
  CardElement* grey = world.MakeCard("grey", &world.grey);
  Send(chain, Local(), grey, &world.moon);
  Send(chain, Opponent(), grey, &world.moon);
  // Two chains were raised, but the opponent's isn't counted.
  EXPECT_EQ(Stat(&V::m_chainedCard), 1);
  Send(symbol, &world.a.symbols, &world.wheel, Local());
  Send(symbol, &world.b.symbols, &world.compass, Opponent());
  // The opponent's compass came last and still doesn't replace the local player's wheel.
  EXPECT_EQ(lastSymbol.Value(), &world.wheel);
  // The validator reads the age variable when the sale arrives, so it has to be set before Send().
  // Ages 1 to 3 each add one to their own counter; the sale at age 4 fits none of these and shows
  // up in the total alone, hence 4 against 1, 1 and 1.
  for (int a : {1, 2, 3, 4}) {
    age.Value(a);
    Send(sold, Local(), grey);
  }
  EXPECT_EQ(Stat(&V::m_playerDiscardCount), 4);
  EXPECT_EQ(Stat(&V::m_playerDiscardCount_AgeI), 1);
  EXPECT_EQ(Stat(&V::m_playerDiscardCount_AgeII), 1);
  EXPECT_EQ(Stat(&V::m_playerDiscardCount_AgeIII), 1);
  age.Value(3);
  Send(built, Local(), grey, Purchase{});
  Send(fromDiscard, Local(), grey);
  Send(built, Opponent(), grey, Purchase{});
  Send(built, Local(), world.MakeCard("blue", &world.blue), Purchase{});
  // The grey card counts twice, once built normally and once from the discard. The opponent's grey
  // card and the local player's blue one add nothing.
  EXPECT_EQ(Stat(&V::m_cardResourceBuiltAtAgeIII), 2);
}

TEST_F(AchievementValidatorTest, AgeEndsTakeSnapshotsAndASupremacyInAgeOneLeavesMinusOne) {
  // The start value -1 sets an age that never ended apart from an age that ended with no monument
  // built, which would give 0. The gold snapshots start at 0 instead.
  EXPECT_EQ(Stat(&V::m_playerObelonsBuilt_AgeI), -1);
  EXPECT_EQ(Stat(&V::m_playerObelonsBuilt_AgeIII), -1);
  Send(gameOver);  // a supremacy in age I: no age ended
  EXPECT_EQ(Stat(&V::m_playerObelonsBuilt_AgeI), -1);

  ObelonElement* builtObelon = world.MakeObelon("built");
  world.a.obelons.Add(builtObelon, true);
  world.a.obelons.Add(world.MakeObelon("unbuilt"), true);
  // A monument counts as built once it holds a card. The list has two monuments, but this one
  // alone gets a card, so the snapshot is 1.
  builtObelon->Cards()->Add(world.MakeCard("c", &world.red), true);
  world.a.shields.Value(2);
  world.a.gold.Value(9);
  world.b.gold.Value(4);
  world.a.points.Value(6);
  world.b.points.Value(5);
  // The wheel is added twice and counts once, because the snapshot is of different symbols. With
  // the compass added before the end of age III the value becomes 2.
  world.a.symbols.Add(&world.wheel, true);
  world.a.symbols.Add(&world.wheel, true);
  world.b.symbols.Add(&world.compass, true);
  // The number sent is the age that has ended. It alone picks the set of snapshots: the age
  // variable is never set in this test.
  Send(ageEnd, 1);
  EXPECT_EQ(Stat(&V::m_playerObelonsBuilt_AgeI), 1);
  EXPECT_EQ(Stat(&V::m_shieldsAgeI), 2);
  EXPECT_EQ(Stat(&V::m_militaryTrackPositionAgeI), world.track.Frontline());
  EXPECT_EQ(Stat(&V::m_playerSymbolsAgeI), 1);
  EXPECT_EQ(Stat(&V::m_oppSymbolsAgeI), 1);
  EXPECT_EQ(Stat(&V::m_playerGold_AgeI), 9);
  EXPECT_EQ(Stat(&V::m_oppGold_AgeI), 4);
  EXPECT_EQ(Stat(&V::m_playerVictoryPointsAgeI), 6);
  EXPECT_EQ(Stat(&V::m_opponentVictoryPointsAgeI), 5);
  world.a.gold.Value(1);
  Send(ageEnd, 2);
  EXPECT_EQ(Stat(&V::m_playerGold_AgeII), 1);
  EXPECT_EQ(Stat(&V::m_playerGold_AgeI), 9);
  world.a.symbols.Add(&world.compass, true);
  Send(ageEnd, 3);
  EXPECT_EQ(Stat(&V::m_playerSymbolsAgeIII), 2);
  EXPECT_EQ(Stat(&V::m_playerObelonsBuilt_AgeIII), 1);

  // Enabled again for the next match: every statistic back to its start value.
  object->SetActive(false);
  // Enabling does the reset, so values from one match last until the object is enabled for the
  // next. The monument counter returns to -1 and not to 0.
  object->SetActive(true);
  EXPECT_EQ(Stat(&V::m_playerObelonsBuilt_AgeI), -1);
  EXPECT_EQ(Stat(&V::m_playerGold_AgeI), 0);
  EXPECT_EQ(lastSymbol.Value(), nullptr);
}

TEST_F(AchievementValidatorTest, GameOverSendsEachNewlyValidatedIdOnceAndOnlyWhenLoggedIn) {
  AC_IntVariableCompareSO always;  // 0 >= 0
  always.m_intVariableToCheck = &age;
  always.m_condition = IfCondition::MoreThanOrEqualTo;
  AC_IntVariableCompareSO never;  // 0 > 0
  never.m_intVariableToCheck = &age;
  never.m_condition = IfCondition::MoreThan;
  Achievement first, done, failing, empty, twice;
  // The objective count is left at its default of 1 except for the last achievement, which needs
  // 3.
  first.m_id = 1;
  first.m_achievementConditions = {&always};
  done.m_id = 2;
  done.m_achievementConditions = {&always};
  // Reaches the objective of 1 in advance, so this id must stay out of the upload although its
  // condition holds.
  done.InitProgress(1);
  failing.m_id = 3;
  // One condition holds and the other fails, which shows that a single failure is enough to reject
  // the achievement.
  failing.m_achievementConditions = {&always, &never};
  empty.m_id = 4;
  twice.m_id = 5;
  // One validation doesn't complete this one, yet it is still sent: the map carries a step of 1
  // for the server to add, not a total.
  twice.m_objectiveCount = 3;
  twice.m_achievementConditions = {&always};
  catalogue.m_achievements = {&first, &done, &failing, &empty, &twice};

  // Won while logged out: nothing, even once logged in afterwards.
  Send(gameOver);
  state.IsLogged(true);
  EXPECT_TRUE(uploads.empty());

  Send(gameOver);
  ASSERT_EQ(uploads.size(), 1u);
  // Id 2 is missing because it was already completed, 3 because one of its conditions fails, and 4
  // because an achievement without conditions is never validated.
  EXPECT_EQ(uploads[0], (Zelmor::IO::IntIntMap{{1, 1}, {5, 1}}));

  // Nothing validated: no event.
  catalogue.m_achievements = {&done, &failing};
  Send(gameOver);
  EXPECT_EQ(uploads.size(), 1u);
}

}  // namespace
}  // namespace Tarvo
