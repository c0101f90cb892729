/*
 * Runs the actions that make up a match (card moves, draft picks, turns, ages and the civil
 * victory) against a small rules world and checks both the model and the events raised. A test
 * wires an action's fields to fixture objects, listens to the events through the recorder, calls
 * Execute and inspects the result. Some actions raise their events at once, while others queue
 * them on the dispatcher, where they wait until Pass steps the harness by one frame. Tests of
 * queued work therefore check before and after Pass. Player A is the current player unless a test
 * changes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "RulesFixture.h"
#include "common/variables/Variables.h"
#include "game/flow/mode/ActionValidatorSO.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/neighbours/StatGameUtils.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/steps/DraftActions.h"
#include "game/flow/steps/EndActions.h"
#include "game/flow/steps/MoveActions.h"
#include "game/flow/steps/TurnActions.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/PlayersControllerSO.h"
#include "platform/engine/EngineHarness.h"
#include "threading/ZLMThread.h"

namespace {

using namespace Tarvo;
using Tarvo::Testing::ArgAs;
using Tarvo::Testing::Recorder;

// The rules world of the model tests, with a board of one open layout, a discard, the draft
// containers, the players asset and a dispatcher pumped by the engine harness.
class StepActionsTest : public ::testing::Test {
 protected:
  // The dispatcher state is reset before the harness is created, so nothing queued by an earlier
  // test can run in this one. The accessors must point at the fixture's containers before an
  // action runs, since many tests give the action no container of its own.
  void SetUp() override {
    Zelmor::Threading::ZLMThread::ResetForTests();
    m_harness = std::make_unique<Zelmor::Engine::EngineHarness>();
    m_world = std::make_unique<Testing::RulesWorld>();
    m_layout = TestSupport::MakeLayout({{}, {}, {}, {}}, {false, false, false, false});
    m_board.m_cardsPyramidsPerAge = {m_layout.get()};
    m_board.InitPyramid(1);
    m_world->accessors.m_boardsCards = &m_board;
    m_world->accessors.m_discard = &m_discard;
    m_world->accessors.m_boardProgress = &m_boardTokens;
    m_world->accessors.m_boxProgress = &m_boxTokens;
    m_players.m_player = &A();
    m_players.m_opponent = &B();
    m_players.FixFirstPlayer(&A());
    m_world->InitPlayers();
  }
  void TearDown() override {
    // The current player is kept in a class-wide slot that outlives the fixture. It is cleared
    // while the players still exist, otherwise the next test would start with a pointer into a
    // destroyed world.
    m_players.SetCurrentPlayer(nullptr);
    m_world.reset();
    m_harness.reset();
  }

  PlayerSO& A() { return m_world->a.player; }
  PlayerSO& B() { return m_world->b.player; }
  // One frame of a sixtieth of a second, which is enough to run the work queued by an action.
  void Pass() { m_harness->Step(1.0f / 60.0f); }

  // Returns the card it was given, so that making a card and placing it fit in one expression.
  CardElement* OnBoard(CardElement* p_card) {
    m_board.Add(p_card, false);
    return p_card;
  }

  std::unique_ptr<Zelmor::Engine::EngineHarness> m_harness;
  std::unique_ptr<Testing::RulesWorld> m_world;
  std::unique_ptr<CardsPyramid> m_layout;
  BoardCardsContainer m_board;
  CardsContainer m_discard;
  ProgressContainer m_boardTokens;
  ProgressContainer m_boxTokens;
  PlayersControllerSO m_players;
  Recorder m_recorder;
};

// ---- moves -------------------------------------------------------------------------------------

TEST_F(StepActionsTest, ChainedBuildPaysNothingAndCarriesTheChainPurchase) {
  Testing::RulesWorld& w = *m_world;
  // The card would cost two stone and 3 coins, but A already owns its chain link. The purchase
  // event must stay silent, the gold must not move, and the built event must carry a Purchase made
  // from the link as its third argument, so listeners can tell a chained build from a paid one.
  CardElement* card = OnBoard(w.MakeCard("temple", &w.blue, {&w.stone, &w.stone}, 3, {}, nullptr, &w.moon));
  A().AddChainLink(&w.moon);
  Zelmor::Event chained, purchase, built;
  for (auto* e : {&chained, &purchase, &built}) m_recorder.Listen(*e);
  BuildCardAction action;
  action.m_cardChainedEvent = &chained;
  action.m_purchaseEvent = &purchase;
  action.m_playCardBuiltEvent = &built;
  const int gold = A().Gold();

  action.Execute({&A(), card});

  ASSERT_EQ(m_recorder.Of(chained).size(), 1u);
  EXPECT_EQ(ArgAs<ChainLinkElement*>(m_recorder.Of(chained)[0], 2), &w.moon);
  EXPECT_TRUE(m_recorder.Of(purchase).empty());
  ASSERT_EQ(m_recorder.Of(built).size(), 1u);
  EXPECT_EQ(ArgAs<Purchase>(m_recorder.Of(built)[0], 2), Purchase(&w.moon));
  EXPECT_EQ(A().Gold(), gold);
  EXPECT_TRUE(A().m_cardsContainer->Contains(card));
  EXPECT_FALSE(m_board.Contains(card));
}

// Both builds raise the built event, the free one with a purchase of 0 coins. The purchase event
// comes only with the second card, which costs 2 and leaves A with 5 coins.
TEST_F(StepActionsTest, PaidBuildRaisesThePurchaseOnlyWhenSomethingIsPaid) {
  Testing::RulesWorld& w = *m_world;
  CardElement* free = OnBoard(w.MakeCard("well", &w.blue));
  CardElement* paid = OnBoard(w.MakeCard("bazaar", &w.yellow, {}, 2));
  Zelmor::Event purchase, built;
  m_recorder.Listen(purchase);
  m_recorder.Listen(built);
  BuildCardAction action;
  action.m_purchaseEvent = &purchase;
  action.m_playCardBuiltEvent = &built;

  action.Execute({&A(), free});
  EXPECT_TRUE(m_recorder.Of(purchase).empty());
  ASSERT_EQ(m_recorder.Of(built).size(), 1u);
  EXPECT_EQ(ArgAs<Purchase>(m_recorder.Of(built)[0], 2).GetTotalGoldCost(), 0);

  action.Execute({&A(), paid});
  ASSERT_EQ(m_recorder.Of(purchase).size(), 1u);
  EXPECT_EQ(ArgAs<Purchase>(m_recorder.Of(purchase)[0], 1).GetTotalGoldCost(), 2);
  EXPECT_EQ(A().Gold(), 5);
  // A wrong layout does nothing.
  action.Execute({&A()});
  // Neither a missing card nor swapped arguments may build anything, so the built count stays at
  // the 2 of the valid calls.
  action.Execute({paid, &A()});
  EXPECT_EQ(m_recorder.Of(built).size(), 2u);
}

// The seller gets 2 coins plus 1 for each of the three yellow cards, 5 in all, and the event
// reports the same amount as its third argument. The card moves from the board to the discard,
// which is what makes the second sale of the same card fail.
TEST_F(StepActionsTest, SaleGivesTwoCoinsPlusOnePerYellowCard) {
  Testing::RulesWorld& w = *m_world;
  w.GiveCards(m_world->a, &w.yellow, 3);
  CardElement* card = OnBoard(w.MakeCard("quarry", &w.brown));
  Zelmor::Event sold;
  m_recorder.Listen(sold);
  SellCardAction action;
  action.m_cardSold = &sold;
  const int gold = A().Gold();

  action.Execute({&A(), card});

  ASSERT_EQ(m_recorder.Of(sold).size(), 1u);
  EXPECT_EQ(ArgAs<int>(m_recorder.Of(sold)[0], 2), 5);
  EXPECT_EQ(A().Gold(), gold + 5);
  EXPECT_TRUE(m_discard.Contains(card));
  EXPECT_FALSE(m_board.Contains(card));

  // A card the layout does not hold is not sold.
  action.Execute({&A(), card});
  EXPECT_EQ(m_recorder.Of(sold).size(), 1u);
  EXPECT_EQ(A().Gold(), gold + 5);
}

// A's pending action is the brown one. Destroying the grey card still moves it from B to the
// discard, but must leave that pending action in place; destroying the brown card then clears it.
// The second argument of the event is the player who lost the card.
TEST_F(StepActionsTest, DestructionClearsOnlyThePendingActionOfItsColour) {
  Testing::RulesWorld& w = *m_world;
  CardElement* grey = w.MakeCard("glassworks", &w.grey);
  CardElement* brown = w.MakeCard("sawmill", &w.brown);
  B().AddBuiltCard(grey);
  B().AddBuiltCard(brown);
  Zelmor::Event destroyed;
  m_recorder.Listen(destroyed);
  DestroyCardAction action;
  action.m_waitForDestroyGreyCard = &w.removeGreyEvent;
  action.m_waitForDestroyBrownCard = &w.removeBrownEvent;
  action.m_cardDestroy = &destroyed;
  action.m_discard = &m_discard;

  A().SetNextAction(&w.removeBrownEvent);
  action.Execute({&A(), &B(), grey});
  EXPECT_EQ(A().NextAction(), &w.removeBrownEvent);
  EXPECT_FALSE(B().m_cardsContainer->Contains(grey));
  EXPECT_TRUE(m_discard.Contains(grey));

  action.Execute({&A(), &B(), brown});
  EXPECT_EQ(A().NextAction(), nullptr);
  ASSERT_EQ(m_recorder.Of(destroyed).size(), 2u);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.Of(destroyed)[1], 1), &B());
}

// The two picks differ in their source container and in the pending action they fulfil. A pick
// from the board must not use up a pending pick from the box, so A's pending action survives the
// first call and is cleared by the second.
TEST_F(StepActionsTest, TokenPicksTakeFromTheirOwnContainerAndClearTheirOwnPendingAction) {
  Testing::RulesWorld& w = *m_world;
  ProgressElement* onBoard = w.MakeProgress("law");
  ProgressElement* inBox = w.MakeProgress("masonry");
  m_boardTokens.Add(onBoard, false);
  m_boxTokens.Add(inBox, false);
  Zelmor::Event waitBoard;
  PickProgressAction pick;
  pick.m_waitForPickProgress = &waitBoard;
  PickOutProgressAction pickOut;
  pickOut.m_waitForPickOutProgress = &w.pickOutEvent;

  A().SetNextAction(&w.pickOutEvent);
  pick.Execute({&A(), onBoard});
  EXPECT_EQ(A().NextAction(), &w.pickOutEvent);
  EXPECT_FALSE(m_boardTokens.Contains(onBoard));
  EXPECT_TRUE(A().m_progress->Contains(onBoard));

  pickOut.Execute({&A(), inBox});
  EXPECT_EQ(A().NextAction(), nullptr);
  EXPECT_FALSE(m_boxTokens.Contains(inBox));
  EXPECT_TRUE(A().m_progress->Contains(inBox));
}

// The card costs wood and 4 coins, so an unchanged gold count proves that the price was ignored.
// The build also has to take the card out of the discard and clear the pending action that allowed
// it.
TEST_F(StepActionsTest, BuildFromDiscardIsFreeAndFulfilsItsPendingAction) {
  Testing::RulesWorld& w = *m_world;
  CardElement* card = w.MakeCard("arsenal", &w.red, {&w.wood}, 4);
  m_discard.Add(card, false);
  Zelmor::Event built;
  m_recorder.Listen(built);
  BuildCardFromDiscardAction action;
  action.m_waitBuildFromDiscard = &w.buildFromDiscardEvent;
  action.m_builtFromDiscardEvent = &built;
  A().SetNextAction(&w.buildFromDiscardEvent);
  const int gold = A().Gold();

  action.Execute({&A(), card});

  EXPECT_EQ(A().NextAction(), nullptr);
  EXPECT_EQ(A().Gold(), gold);
  EXPECT_FALSE(m_discard.Contains(card));
  EXPECT_TRUE(A().m_cardsContainer->Contains(card));
  EXPECT_EQ(m_recorder.Of(built).size(), 1u);
}

TEST_F(StepActionsTest, MonumentBuildAnnouncesBeforeTheModelChangesAndTucksTheCard) {
  Testing::RulesWorld& w = *m_world;
  ObelonElement* obelon = w.MakeObelon("colossus", {&w.clay});
  A().AddObelon(obelon);
  CardElement* card = OnBoard(w.MakeCard("garrison", &w.red));
  Zelmor::Event purchase, announced;
  m_recorder.Listen(purchase);
  // Starts as true so that the test also fails when the event is not raised at all: the probe has
  // to run and store false, the state of the monument before the model changes.
  bool tuckedWhenAnnounced = true;
  struct Probe : Zelmor::Engine::Object {
    bool* tucked;
    ObelonElement* obelon;
    void On(Zelmor::Event&, const Zelmor::Args&) { *tucked = obelon->IsBuild(); }
  } probe;
  probe.tucked = &tuckedWhenAnnounced;
  probe.obelon = obelon;
  announced.Register(nullptr, Zelmor::OnRaiseDelegate(&probe, &Probe::On));
  BuildObelonAction action;
  action.m_purchaseEvent = &purchase;
  action.m_playCardBuildObelonAction = &announced;

  action.Execute({&A(), obelon, card});

  EXPECT_FALSE(tuckedWhenAnnounced);
  EXPECT_EQ(A().GetObelonsBuiltCount(), 1);
  EXPECT_FALSE(m_board.Contains(card));
  ASSERT_EQ(m_recorder.Of(purchase).size(), 1u);
  // The cost is a single clay and no coins, so a price above zero means the missing clay was
  // bought with gold.
  EXPECT_GT(ArgAs<Purchase>(m_recorder.Of(purchase)[0], 1).GetTotalGoldCost(), 0);
}

// ---- civil victory -----------------------------------------------------------------------------

struct CivilCase {
  int pointsA, pointsB, blueA, blueB;
  const char* winner;  // "A", "B" or "" for a tie
};

// Inherits the whole step fixture, so SetUp builds a new world for each case below.
class CivilVictoryTest : public StepActionsTest, public ::testing::WithParamInterface<CivilCase> {};

TEST_P(CivilVictoryTest, RunningPointsThenBlueCardsThenATie) {
  const CivilCase& c = GetParam();
  Testing::RulesWorld& w = *m_world;
  // Makes one blue card whose power is worth the given number of victory points; a case with 0
  // blue points adds no card for that player.
  auto blueCard = [&](int p_points) {
    return w.MakeCard("blue" + std::to_string(p_points), &w.blue, {}, 0,
                      {w.MakePower(&w.get, &w.self, &w.vp, p_points)});
  };
  if (c.blueA > 0) A().m_cardsContainer->Add(blueCard(c.blueA), true);
  if (c.blueB > 0) B().m_cardsContainer->Add(blueCard(c.blueB), true);
  // Set after the cards are added, so the running points are exactly the numbers of the case
  // whatever the cards did.
  A().SetVictoryPoints(c.pointsA);
  B().SetVictoryPoints(c.pointsB);
  GameOverSO outcome;
  VictoryType civil, tie;
  Zelmor::Event civilian;
  m_recorder.Listen(civilian);
  CivilVictoryAction action;
  action.m_playersCtrl = &m_players;
  action.m_gameOverSO = &outcome;
  action.m_civilVictory = &civil;
  action.m_tie = &tie;
  action.m_civilianVictoryEvent = &civilian;
  // The current player is B, so a winner found as "the opponent" is checked too.
  m_players.SetCurrentPlayer(&B());

  action.Execute({});

  // A null winner stands for a tie, which must store the tie victory type and leave the civilian
  // event unraised.
  PlayerSO* expected = std::string(c.winner) == "A" ? &A() : std::string(c.winner) == "B" ? &B() : nullptr;
  EXPECT_EQ(outcome.Winner, expected);
  EXPECT_EQ(outcome.VictoryType, expected != nullptr ? &civil : &tie);
  ASSERT_EQ(m_recorder.Of(civilian).size(), expected != nullptr ? 1u : 0u);
  if (expected != nullptr) {
    EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.Of(civilian)[0], 0), expected);
  }
}

// In the second case A has 20 blue points but loses 58 to 60, so blue points are not added to the
// running total. The next two are level at 60 and go to the side with 15 blue points against 12.
// The last two are level on both counts, once with cards and once without, and end in a tie.
INSTANTIATE_TEST_SUITE_P(Ends, CivilVictoryTest,
                         ::testing::Values(CivilCase{60, 58, 0, 0, "A"}, CivilCase{58, 60, 20, 0, "B"},
                                           CivilCase{60, 60, 12, 15, "B"}, CivilCase{60, 60, 15, 12, "A"},
                                           CivilCase{60, 60, 12, 12, ""}, CivilCase{60, 60, 0, 0, ""}));

// ---- draft -------------------------------------------------------------------------------------

TEST_F(StepActionsTest, PickOrderDecidesTheSwapAfterEachPickAndMissingEntriesSwap) {
  Zelmor::IntVariable count;
  NextDraftAction action;
  action.m_playersCtrl = &m_players;
  action.m_draftCount = &count;
  action.m_obelonsToDraft = 8;
  action.m_obelonsPickOrder = {true, false, true};
  std::vector<PlayerSO*> currents;
  for (int picks = 1; picks <= 4; ++picks) {
    count.Value(picks);
    action.Execute({});
    currents.push_back(m_players.CurrentPlayer());
  }
  EXPECT_EQ(currents, (std::vector<PlayerSO*>{&B(), &B(), &A(), &B()}));
  action.m_obelonsPickOrder.clear();
  EXPECT_TRUE(action.NeedsSwap(1));
}

// Counts the orders it is run for and the board at that moment.
class OrderProbe : public GameStepActionSO {
 public:
  std::vector<int> boardAtOrder;
  ObelonsContainer* board = nullptr;
  void Execute(const Zelmor::Args&) override { boardAtOrder.push_back(board->Count()); }
};

// Eight monuments are dealt four at a time. The orders after picks 1 to 3 see 3, 2 and 1 on the
// board; the fourth pick empties it, so it is refilled before the order and the probe sees 4, then
// 3, 2 and 1 again. The eighth pick raises the end event and sends no order, which leaves seven
// entries. The swaps give picks 1, 4, 5 and 8 to A and 2, 3, 6 and 7 to B, four each.
TEST_F(StepActionsTest, DraftOfEightRefillsTheBoardBeforeTheNextOrderAndEndsAfterTheEighthPick) {
  Testing::RulesWorld& w = *m_world;
  ObelonsContainer box, board;
  for (int i = 0; i < 8; ++i) box.Add(w.MakeObelon("m" + std::to_string(i)), false);
  Zelmor::IntVariable count;
  Zelmor::Event distributed, draftEnd;
  m_recorder.Listen(distributed);
  m_recorder.Listen(draftEnd);
  DistributeObelonsAction distribute;
  distribute.m_boxObelons = &box;
  distribute.m_boardObelons = &board;
  distribute.m_obelonsDistributed = &distributed;
  DraftObelonAction draft;
  draft.m_boardObelons = &board;
  draft.m_draftCount = &count;
  OrderProbe order;
  order.board = &board;
  NextDraftAction next;
  next.m_playersCtrl = &m_players;
  next.m_boardObelons = &board;
  next.m_draftCount = &count;
  next.m_obelonsToDraft = 8;
  next.m_obelonsPickOrder = {true, false, true, false, true, false, true, false};
  // The same action serves the first deal and the refill, hence the two distributed events
  // expected below.
  next.m_distributeObelonsAction = &distribute;
  next.m_needToDraftAction = &order;
  next.m_draftEndEvent = &draftEnd;

  distribute.Execute({});
  ASSERT_EQ(board.Count(), 4);
  for (int pick = 1; pick <= 8; ++pick) {
    PlayerSO* current = m_players.CurrentPlayer();
    draft.Execute({current, board.Objects().front()});
    next.Execute({});
    Pass();
  }
  EXPECT_EQ(count.Value(), 8);
  EXPECT_EQ(order.boardAtOrder, (std::vector<int>{3, 2, 1, 4, 3, 2, 1}));
  EXPECT_EQ(m_recorder.Of(distributed).size(), 2u);
  EXPECT_EQ(m_recorder.Of(draftEnd).size(), 1u);
  EXPECT_EQ(A().Obelons().size(), 4u);
  EXPECT_EQ(B().Obelons().size(), 4u);
  // The pick order brings the turn back to the first player.
  EXPECT_EQ(m_players.CurrentPlayer(), &A());
}

// ---- turns and ages ----------------------------------------------------------------------------

TEST_F(StepActionsTest, EmptyLayoutEndsTheAgeThenStartsTheNextOrEndsTheGame) {
  Zelmor::IntVariable age;
  Zelmor::Event newTurn, newAge, endAge, endGame;
  std::vector<std::string> journal;
  // Writes the event's name, followed by the first argument when it is a non-negative int, so the
  // order of several events and the age they carry can be compared as one list.
  struct Journal : Zelmor::Engine::Object {
    std::vector<std::string>* lines;
    void On(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
      int value = -1;
      if (!p_args.empty()) p_args[0].TryGet(value);
      lines->push_back(p_event.Name() + (value >= 0 ? ":" + std::to_string(value) : ""));
    }
  } listener;
  listener.lines = &journal;
  // The names set here are the words that appear in the journal, and the first pair spells out its
  // type so that the rest of the list can be deduced from it.
  for (auto [event, name] : {std::pair{&newTurn, "turn"}, {&newAge, "age"}, {&endAge, "endAge"}, {&endGame, "end"}}) {
    event->SetName(name);
    event->Register(nullptr, Zelmor::OnRaiseDelegate(&listener, &Journal::On));
  }
  NextGameStepAction action;
  action.m_maxAge = 3;
  action.m_boardCards = &m_board;
  action.m_age = &age;
  action.m_startNewTurn = &newTurn;
  action.m_startNewAge = &newAge;
  action.m_endAgeEvent = &endAge;
  action.m_endGame = &endGame;

  // One card left on the board means the age goes on, so the first step queues a new turn. With
  // the board cleared, age 2 is below the maximum of 3 and gives "endAge:2" then "age", while age
  // 3 has reached it and gives "endAge:3" then "end".
  OnBoard(m_world->MakeCard("left", &m_world->blue));
  age.Value(1);
  action.Execute({});
  EXPECT_TRUE(journal.empty()) << "queued, not raised at once";
  Pass();
  m_board.Clear();
  age.Value(2);
  action.Execute({});
  Pass();
  age.Value(3);
  action.Execute({});
  Pass();
  EXPECT_EQ(journal, (std::vector<std::string>{"turn", "endAge:2", "age", "endAge:3", "end"}));
}

// The turn counter moves at once, but both events wait for the next frame. The replay announcement
// must come before the new turn; both name A, and the flag that asked for the replay is cleared so
// that the following turn is an ordinary one.
TEST_F(StepActionsTest, NewTurnAfterAReplayAnnouncesItThenStartsTheTurnWithFalse) {
  Zelmor::IntVariable turns;
  Zelmor::Event newTurn, replay;
  // Both events go to one recorder, whose shared call list keeps their order relative to each
  // other.
  m_recorder.Listen(replay);
  m_recorder.Listen(newTurn);
  NewTurnAction action;
  action.m_event = &newTurn;
  action.m_replayEvent = &replay;
  action.m_playersCtrl = &m_players;
  action.m_turnCounter = &turns;
  m_players.SetReplayNextTurn(true);

  action.Execute({});
  EXPECT_EQ(turns.Value(), 1);
  EXPECT_TRUE(m_recorder.calls.empty());
  Pass();

  ASSERT_EQ(m_recorder.calls.size(), 2u);
  EXPECT_EQ(m_recorder.calls[0].event, &replay);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.calls[0].args, 0), &A());
  EXPECT_EQ(m_recorder.calls[1].event, &newTurn);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.calls[1].args, 0), &A());
  EXPECT_FALSE(ArgAs<bool>(m_recorder.calls[1].args, 1));
  EXPECT_FALSE(m_players.ReplayNextTurn());

  // An ordinary turn: no announcement.
  m_recorder.Clear();
  action.Execute({});
  Pass();
  ASSERT_EQ(m_recorder.calls.size(), 1u);
  EXPECT_EQ(m_recorder.calls[0].event, &newTurn);
}

// With the frontline on its start nobody is behind, so B, the current player, keeps the choice.
// The order is queued: the probe has no entry until Pass. Its container stays empty because only
// the number of calls matters here.
TEST_F(StepActionsTest, StarterChoiceWithTheFrontlineOnItsStartKeepsTheCurrentPlayer) {
  m_world->track.m_frontline = m_world->track.StartFrontline();
  m_players.SetCurrentPlayer(&B());
  OrderProbe order;
  ObelonsContainer unused;
  order.board = &unused;
  WhoSetNextPlayerAction action;
  action.m_playersCtrl = &m_players;
  action.m_militaryTrack = &m_world->track;
  action.m_sendOrderChooseNextPlayer = &order;

  action.Execute({});
  EXPECT_TRUE(order.boardAtOrder.empty());
  Pass();
  EXPECT_EQ(order.boardAtOrder.size(), 1u);
  EXPECT_EQ(m_players.CurrentPlayer(), &B());

  // The frontline pushed towards A's end: A lost the military and chooses.
  m_world->track.m_frontline = m_world->track.StartFrontline() - 2;
  action.Execute({});
  Pass();
  EXPECT_EQ(order.boardAtOrder.size(), 2u);
  EXPECT_EQ(m_players.CurrentPlayer(), &A());

  Zelmor::Event chosen;
  m_recorder.Listen(chosen);
  SetNextPlayerAction set;
  set.m_playersCtrl = &m_players;
  set.m_nextPlayerSet = &chosen;
  // The first argument is the player who chooses and the second the one who starts. A picks B, so
  // B becomes current and A next. The later call with a single argument must change nothing and
  // raise no event.
  set.Execute({&A(), &B()});
  EXPECT_EQ(m_players.CurrentPlayer(), &B());
  EXPECT_EQ(m_players.NextPlayer(), &A());
  ASSERT_EQ(m_recorder.Of(chosen).size(), 1u);
  set.Execute({&B()});
  EXPECT_EQ(m_recorder.Of(chosen).size(), 1u);
}

// Three calls cover the three outcomes: a pending action raises its own event with the player, no
// pending action raises the end of turn, and a decided game raises nothing. The final count of 2
// is one call from each of the first two.
TEST_F(StepActionsTest, AfterAMoveThePendingActionOrTheEndOfTurnAndNothingOnceDecided) {
  Zelmor::Event endTurn, pending;
  m_recorder.Listen(endTurn);
  m_recorder.Listen(pending);
  GameOverSO outcome;
  NextPlayerActionAction action;
  action.m_endTurnEvent = &endTurn;
  action.m_playersController = &m_players;
  action.m_gameOver = &outcome;

  A().SetNextAction(&pending);
  action.Execute({});
  // The choice is made now: clearing the pending action before the step runs changes nothing.
  A().SetNextAction(nullptr);
  Pass();
  ASSERT_EQ(m_recorder.Of(pending).size(), 1u);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.Of(pending)[0], 0), &A());

  action.Execute({});
  Pass();
  EXPECT_EQ(m_recorder.Of(endTurn).size(), 1u);

  VictoryType military;
  outcome.VictoryType = &military;
  action.Execute({});
  Pass();
  EXPECT_EQ(m_recorder.calls.size(), 2u);
}

// The current player is the class-wide slot: the turn actions find it with their players field unset.
TEST_F(StepActionsTest, TurnActionsReadTheClassWideCurrentPlayer) {
  Zelmor::Event order, endTurn;
  m_recorder.Listen(order);
  m_recorder.Listen(endTurn);
  IsDoableAction doable;
  doable.m_playerOrderEvent = &order;
  doable.Execute({});
  ASSERT_EQ(m_recorder.Of(order).size(), 1u);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.Of(order)[0], 0), &A());

  NextPlayerActionAction next;
  next.m_endTurnEvent = &endTurn;
  next.Execute({});
  EXPECT_EQ(next.m_currentPlayer, &A());
  Pass();
  ASSERT_EQ(m_recorder.Of(endTurn).size(), 1u);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.Of(endTurn)[0], 0), &A());
}

TEST_F(StepActionsTest, ImpossibleForcedActionIsSkippedInsteadOfOrdered) {
  Testing::RulesWorld& w = *m_world;
  Zelmor::Event order;
  m_recorder.Listen(order);
  ActionValidatorSO validator;
  // The validator and the action share one event, which is how the validator recognises that the
  // order about to be sent is a build from the discard.
  validator.m_buildFromDiscard = &order;
  OrderProbe next;
  ObelonsContainer unused;
  next.board = &unused;
  IsDoableAction action;
  action.m_playerOrderEvent = &order;
  action.m_nextPlayerAction = &next;
  action.m_playersController = &m_players;
  action.m_actionValidator = &validator;
  A().SetNextAction(&w.buildFromDiscardEvent);

  // With nothing to build, the action must clear A's pending action and run the next step
  // directly, without a frame in between; otherwise the game would wait for a move that cannot be
  // made.
  action.Execute({});  // the discard is empty
  EXPECT_TRUE(m_recorder.Of(order).empty());
  EXPECT_EQ(A().NextAction(), nullptr);
  EXPECT_EQ(next.boardAtOrder.size(), 1u);

  // With a card in the discard the same order becomes possible and is raised for A.
  m_discard.Add(w.MakeCard("arsenal", &w.red), false);
  action.Execute({});
  ASSERT_EQ(m_recorder.Of(order).size(), 1u);
  EXPECT_EQ(ArgAs<PlayerSO*>(m_recorder.Of(order)[0], 0), &A());
}

TEST_F(StepActionsTest, NewAgeDealsItsDeckOntoItsLayout) {
  Testing::RulesWorld& w = *m_world;
  // The second layout has 20 places to match the 20 cards of the second deck. The age is raised
  // from 1 to 2 before the layout and deck are chosen, so the board ends with 20 cards and the
  // deck with none. The first deck is empty, so dealing from it would leave the board without
  // cards.
  auto big = TestSupport::MakeLayout(std::vector<std::vector<int32_t>>(20), std::vector<bool>(20, false));
  m_board.m_cardsPyramidsPerAge = {m_layout.get(), big.get()};
  CardsContainer ageI, ageII;
  for (int i = 0; i < 20; ++i) ageII.Add(w.MakeCard("II" + std::to_string(i), &w.blue), false);
  Zelmor::IntVariable age;
  age.Value(1);
  Zelmor::Event started;
  m_recorder.Listen(started);
  NextAgeAction action;
  action.m_age = &age;
  action.m_playersCtrl = &m_players;
  action.m_boardCards = &m_board;
  action.m_boxCardsAgeI = &ageI;
  action.m_boxCardsAgeII = &ageII;
  action.m_eventAgeStarted = &started;
  // Set beforehand to show that a replay earned in the old age does not carry over into the new
  // one.
  m_players.SetReplayNextTurn(true);

  action.Execute({});

  EXPECT_EQ(age.Value(), 2);
  EXPECT_FALSE(m_players.ReplayNextTurn());
  EXPECT_EQ(m_board.Count(), 20);
  EXPECT_EQ(ageII.Count(), 0);
  ASSERT_EQ(m_recorder.Of(started).size(), 1u);
  EXPECT_EQ(ArgAs<int>(m_recorder.Of(started)[0], 0), 2);

  // No layout for age 3: the counter moves, nothing else.
  action.Execute({});
  EXPECT_EQ(age.Value(), 3);
  EXPECT_EQ(m_recorder.Of(started).size(), 1u);
}

}  // namespace
