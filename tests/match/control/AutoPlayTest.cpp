#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FunnelFixture.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/RulesFixture.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "match/control/AutoPlay.h"
#include "match/control/NetworkGameTimer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Tarvo {
namespace {

using Lines = std::vector<std::string>;
using Zelmor::Engine::Time;

enum Order { Draft, Play, Discard, Pick, PickOut, DestroyGrey, DestroyBrown, ChooseNext };

// Constructed before the engine and destroyed after it, since the components unregister from the events
// when it shuts down.
struct AutoPlayAssets {
  Zelmor::Event m_orders[8];
  Zelmor::Event m_elapsed;
  Zelmor::Event m_stopped;
  Zelmor::Event m_disconnected;
  Zelmor::Event m_moveDone;
  GameAccessors m_accessors;
  ObelonsContainer m_boardObelons;
  CardsContainer m_discard;
  ProgressContainer m_boardProgress;
  ProgressContainer m_boxProgress;
  ObelonElement m_obelon;
  CardElement m_card;
  ProgressElement m_boardToken;
  ProgressElement m_tokens[5];
};

// The fallback wired as in a match: orders in, its automatic moves into the funnel, the funnel into the
// current controller's tries (logged). The containers are the board's monuments, the discard, the
// board's tokens and the box's tokens; there is no card layout.
class AutoPlayTest : public AutoPlayAssets, public FunnelFixture {
 protected:
  void SetUp() override {
    FunnelFixture::SetUp();
    const char* orderNames[] = {"draft", "play", "discard", "pick", "pickOut", "destroyGrey", "destroyBrown", "next"};
    for (int i = 0; i < 8; ++i) m_orders[i].SetName(orderNames[i]);
    m_elapsed.SetName("elapsed");
    m_stopped.SetName("stopped");
    m_disconnected.SetName("disconnected");
    m_accessors.m_boardObelons = &m_boardObelons;
    m_accessors.m_discard = &m_discard;
    m_accessors.m_boardProgress = &m_boardProgress;
    m_accessors.m_boxProgress = &m_boxProgress;
    for (int i = 0; i < 5; ++i) {
      m_tokens[i].SetName("token" + std::to_string(i));
      m_boxProgress.Add(&m_tokens[i], true);
    }
    m_obelon.SetName("lighthouse");
    m_boardObelons.Add(&m_obelon, true);
    m_card.SetName("quarry");
    m_discard.Add(&m_card, true);
    m_boardToken.SetName("masonry");
    m_boardProgress.Add(&m_boardToken, true);
    MakeControllers(&m_aliceBrain, &m_bobBrain);
    m_players.SetCurrentPlayer(&m_alice);
    m_autoPlay = AddAutoPlay();
  }

  AutoPlay* AddAutoPlay(NetworkGameTimer* p_timer = nullptr) {
    Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("autoPlay");
    object->SetActive(false);
    auto* autoPlay = object->AddComponent<AutoPlay>();
    autoPlay->m_orderDraftObelon = &m_orders[Draft];
    autoPlay->m_orderBuildOrSell = &m_orders[Play];
    autoPlay->m_orderBuildFromDiscard = &m_orders[Discard];
    autoPlay->m_orderPickProgress = &m_orders[Pick];
    autoPlay->m_orderPickProgressOut = &m_orders[PickOut];
    autoPlay->m_orderDestroyGreyCard = &m_orders[DestroyGrey];
    autoPlay->m_orderDestroyBrownCard = &m_orders[DestroyBrown];
    autoPlay->m_orderChooseNextPlayer = &m_orders[ChooseNext];
    autoPlay->m_timerElapsed = &m_elapsed;
    autoPlay->m_timerStop = &m_stopped;
    autoPlay->m_onGameDisconnected = &m_disconnected;
    autoPlay->m_turnTimer = p_timer;
    autoPlay->m_autoPlayEvent_chooseNextPlayer = &Auto(0);
    autoPlay->m_autoPlayEvent_draftObelon = &Auto(1);
    autoPlay->m_autoPlayEvent_playCard = &Auto(2);
    autoPlay->m_autoPlayEvent_buildFromDiscard = &Auto(3);
    autoPlay->m_autoPlayEvent_destroyCard = &Auto(4);
    autoPlay->m_autoPlayEvent_pickProgress = &Auto(5);
    autoPlay->m_gameAccessors = &m_accessors;
    object->SetActive(true);
    return autoPlay;
  }

  // A countdown started by the orders and stopped by the accepted-move event, added inactive so that its
  // fields are set when it wakes.
  NetworkGameTimer* AddTimer(float p_seconds, bool p_decidesMoves) {
    Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("timer");
    object->SetActive(false);
    auto* timer = object->AddComponent<NetworkGameTimer>();
    for (Zelmor::Event& order : m_orders) timer->m_startTimerEvents.push_back(&order);
    timer->m_stopTimerEvents = {&m_moveDone};
    timer->m_timerElapsedEvent = &m_elapsed;
    timer->m_timerStoppedEvent = &m_stopped;
    timer->m_actionTime = p_seconds;
    timer->m_decidesMoves = p_decidesMoves;
    object->SetActive(true);
    return timer;
  }

  AutoPlay* m_autoPlay = nullptr;
};

// Each order's forced move on a time-out, as an automatic move of the current player.
TEST_F(AutoPlayTest, EachOrderFallsBackOnItsForcedMove) {
  struct Case {
    Order order;
    PlayerSO* ordered;
    Lines expected;
  };
  const Case cases[] = {
      {Draft, &m_alice, {"tryDraft: alice, lighthouse"}},
      {Discard, &m_alice, {"tryFromDiscard: alice, quarry"}},
      {Pick, &m_alice, {"tryPick: alice, masonry"}},
      // The ordered player's opponent starts; the move is the current player's.
      {ChooseNext, &m_alice, {"tryChoose: alice, bob"}},
      {ChooseNext, &m_bob, {"tryChoose: alice, alice"}},
      // No card layout: no sale. No element manager: no colours to destroy.
      {Play, &m_alice, {}},
      {DestroyGrey, &m_alice, {}},
      {DestroyBrown, &m_alice, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(m_orders[c.order].Name());
    m_log->m_lines.clear();
    m_orders[c.order].Raise({c.ordered});
    EXPECT_TRUE(m_log->m_lines.empty());  // nothing is drawn before the time-out
    m_elapsed.Raise();
    EXPECT_EQ(m_log->m_lines, c.expected);
  }

  // Empty containers, or none: nothing.
  m_boardObelons.Clear();
  m_accessors.m_discard = nullptr;
  m_log->m_lines.clear();
  for (Order order : {Draft, Discard}) {
    m_orders[order].Raise({&m_alice});
    m_elapsed.Raise();
  }
  m_accessors.m_boardProgress = nullptr;
  m_autoPlay->m_gameAccessors = nullptr;
  m_orders[Pick].Raise({&m_alice});
  m_elapsed.Raise();
  m_orders[PickOut].Raise({&m_alice});
  m_elapsed.Raise();
  EXPECT_TRUE(m_log->m_lines.empty());
}

// Out of the game: a uniform draw among the first three tokens of the box, or among all when fewer.
TEST_F(AutoPlayTest, TheOutOfGamePickDrawsAmongTheFirstThreeTokensOfTheBox) {
  for (const int inBox : {5, 2, 1}) {
    SCOPED_TRACE(std::to_string(inBox) + " in the box");
    m_boxProgress.Clear();
    for (int i = 0; i < inBox; ++i) m_boxProgress.Add(&m_tokens[i], true);
    Zelmor::Engine::Random::InitState(7);
    m_orders[PickOut].Raise({&m_alice});
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
      m_log->m_lines.clear();
      m_elapsed.Raise();  // the pending move stays: each time-out draws afresh
      ASSERT_EQ(m_log->m_lines.size(), 1u);
      drawn.insert(m_log->m_lines[0]);
    }
    std::set<std::string> expected;
    for (int i = 0; i < std::min(inBox, 3); ++i) expected.insert("tryPick: alice, token" + std::to_string(i));
    EXPECT_EQ(drawn, expected);
  }
}

// Every time-out during a build-or-sell order sells one of the cards that nothing covers in the
// current age's layout: never a build, never a covered card.
TEST_F(AutoPlayTest, TheCardMoveIsASaleAmongThePlayableCardsOfTheCurrentLayout) {
  // Slot 0 lies under slots 1 and 2.
  std::unique_ptr<CardsPyramid> layout = TestSupport::MakeLayout({{}, {0}, {0}}, {true, false, false});
  TestSupport::CardSet cards(3);
  BoardCardsContainer board;
  board.m_cardsPyramidsPerAge = {layout.get()};
  board.InitPyramid(1);
  for (std::size_t i = 0; i < 3; ++i) board.Add(cards[i], true);
  ASSERT_EQ(board.CardsPyramid()->PlayableCards().size(), 2u);
  m_accessors.m_boardsCards = &board;
  Zelmor::Engine::Random::InitState(3);
  m_orders[Play].Raise({&m_alice});
  std::set<std::string> drawn;
  for (int i = 0; i < 100; ++i) {
    m_log->m_lines.clear();
    m_elapsed.Raise();
    ASSERT_EQ(m_log->m_lines.size(), 1u);
    drawn.insert(m_log->m_lines[0]);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"trySell: alice, c1", "trySell: alice, c2"}));
  m_accessors.m_boardsCards = nullptr;
}

// A destruction order falls back on a card of the ordered player's opponent, of the order's own colour.
TEST_F(AutoPlayTest, EachDestructionDrawsItsColourFromTheOrderedPlayersOpponent) {
  Testing::RulesWorld world;
  world.InitPlayers();
  world.GiveCards(world.a, &world.brown, 1);
  world.GiveCards(world.a, &world.grey, 1);
  world.GiveCards(world.b, &world.brown, 2);
  world.GiveCards(world.b, &world.blue, 2);
  Zelmor::Event destroyed;
  destroyed.SetName("destroy");
  auto* seen = Zelmor::Engine::SceneObject::Create("seen")->AddComponent<RaiseLog>();
  seen->Listen({&destroyed});
  m_autoPlay->m_autoPlayEvent_destroyCard = &destroyed;
  m_autoPlay->m_elementManager = &world.elements;
  struct Case {
    Order order;
    PlayerSO* ordered;
    std::set<std::string> expected;
  };
  const Case cases[] = {
      {DestroyBrown, &world.a.player, {"destroy: PlayerBBrown0", "destroy: PlayerBBrown1"}},
      {DestroyBrown, &world.b.player, {"destroy: PlayerABrown0"}},
      {DestroyGrey, &world.b.player, {"destroy: PlayerAGrey0"}},
      {DestroyGrey, &world.a.player, {}},  // the opponent has no grey card
  };
  Zelmor::Engine::Random::InitState(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(m_orders[c.order].Name() + " for " + c.ordered->Name());
    m_orders[c.order].Raise({c.ordered});
    std::set<std::string> drawn;
    for (int i = 0; i < 50; ++i) {
      seen->m_lines.clear();
      m_elapsed.Raise();
      drawn.insert(seen->m_lines.begin(), seen->m_lines.end());
    }
    EXPECT_EQ(drawn, c.expected);
  }
  // The listener goes before the event it listens to.
  Zelmor::Engine::DestroyImmediate(seen->GetSceneObject());
}

TEST_F(AutoPlayTest, TwoOrdersBeforeATimeOutPlayOnlyTheSecondOnesFallback) {
  m_orders[Draft].Raise({&m_alice});
  m_orders[ChooseNext].Raise({&m_bob});
  m_elapsed.Raise();
  EXPECT_EQ(m_log->m_lines, Lines{"tryChoose: alice, alice"});

  // Also when the second order has no move to offer.
  m_log->m_lines.clear();
  m_orders[Discard].Raise({&m_alice});
  m_orders[Play].Raise({&m_alice});
  m_elapsed.Raise();
  EXPECT_TRUE(m_log->m_lines.empty());
}

TEST_F(AutoPlayTest, AStopDropsTheForcedMoveAndADisconnectionEndsTheFallbackForGood) {
  m_orders[Draft].Raise({&m_alice});
  m_stopped.Raise();
  EXPECT_FALSE(m_autoPlay->HasForcedMove());
  m_elapsed.Raise();
  m_elapsed.Raise();
  EXPECT_TRUE(m_log->m_lines.empty());

  m_orders[Draft].Raise({&m_alice});
  m_disconnected.Raise();
  EXPECT_FALSE(m_autoPlay->Enabled());
  m_elapsed.Raise();
  m_orders[Discard].Raise({&m_alice});
  m_elapsed.Raise();
  EXPECT_TRUE(m_log->m_lines.empty());
}

// Bound to the countdown: with a turn of one second at 1/60 s frames the forced move comes on the 60th
// frame after the frame of the order, once; a second order restarts the turn and only its move plays.
TEST_F(AutoPlayTest, TheTimersFallbackPlaysOnTheSixtiethFrameAfterTheOrder) {
  m_autoPlay->GetSceneObject()->SetActive(false);
  NetworkGameTimer* timer = AddTimer(1.0f, true);
  AddAutoPlay(timer);
  m_harness.StepFrames(3);
  m_orders[Draft].Raise({&m_alice});
  const std::int64_t orderFrame = Time::FrameCount();
  m_harness.StepFrames(59);
  EXPECT_TRUE(m_log->m_lines.empty());
  m_harness.Step();
  EXPECT_EQ(Time::FrameCount(), orderFrame + 60);
  EXPECT_EQ(m_log->m_lines, Lines{"tryDraft: alice, lighthouse"});
  EXPECT_FALSE(timer->TimerActive());
  m_harness.StepFrames(120);
  EXPECT_EQ(m_log->m_lines.size(), 1u);

  m_log->m_lines.clear();
  m_orders[Draft].Raise({&m_alice});
  m_harness.StepFrames(30);
  m_orders[Discard].Raise({&m_alice});
  const std::int64_t secondOrder = Time::FrameCount();
  m_harness.StepUntil([&] { return !m_log->m_lines.empty(); }, 200);
  EXPECT_EQ(Time::FrameCount(), secondOrder + 60);
  EXPECT_EQ(m_log->m_lines, Lines{"tryFromDiscard: alice, quarry"});

  // A move accepted in time stops the countdown and drops the forced move.
  m_log->m_lines.clear();
  m_orders[Pick].Raise({&m_alice});
  m_harness.StepFrames(59);
  m_moveDone.Raise();
  m_harness.StepFrames(120);
  EXPECT_TRUE(m_log->m_lines.empty());
  EXPECT_FALSE(m_autoPlay->HasForcedMove());
}

// On the guest of an online match a local time-out never plays: the host decides every move.
TEST_F(AutoPlayTest, AGuestsTimeOutNeverChangesItsModel) {
  m_autoPlay->GetSceneObject()->SetActive(false);
  NetworkGameTimer* timer = AddTimer(1.0f, false);
  AutoPlay* autoPlay = AddAutoPlay(timer);
  for (Order order : {Draft, Discard, Pick, PickOut, ChooseNext}) {
    m_orders[order].Raise({&m_alice});
    m_harness.StepFrames(90);
    EXPECT_FALSE(timer->TimerActive());
    EXPECT_FALSE(autoPlay->HasForcedMove());  // the stop dropped it
  }
  EXPECT_TRUE(m_log->m_lines.empty());
  EXPECT_EQ(m_boardObelons.Objects().size(), 1u);
  EXPECT_EQ(m_discard.Objects().size(), 1u);
}

}  // namespace
}  // namespace Tarvo
