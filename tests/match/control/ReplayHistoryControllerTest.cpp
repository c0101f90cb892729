/*
 * Drives the replay of a recorded match without the real game: the tests record moves in a
 * history, raise orders as the game would, and read which automatic moves come out. MoveSink
 * receives those moves, logs them as text and answers with a move result, or withholds it to play
 * a refusal. The order counter links the two sides, since each recorded move belongs to one order
 * number. The fixture leaves the replay disabled so that a test can fill the history first,
 * because the replay looks at it when it is enabled.
 */
#include "match/control/ReplayHistoryController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/variables/Variables.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressElement.h"
#include "game/record/GameHistorySO.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/events/UIEvent.h"
#include "ui/events/UIEventManager.h"

namespace Tarvo {
namespace {

using Codec = TarvoNetworkActionsManager;
using Zelmor::Engine::LogType;
using Zelmor::Engine::ScopedLogCapture;

// Tries the object first, then the integer. A null object therefore falls through to "none", which
// is how an unknown id shows up in the log.
std::string Describe(const Zelmor::Arg& p_arg) {
  if (const Zelmor::Engine::Object* object = p_arg.Object()) return object->Name();
  std::int32_t value = 0;
  if (p_arg.TryGet(value)) return std::to_string(value);
  return "none";
}

// Stands in for the funnel and the machine: logs each automatic move and, unless told to refuse it,
// answers with a move result as an accepted move does.
class MoveSink : public Zelmor::Engine::Component {
 public:
  // OnEnable registers on whatever this list holds at that moment, so it must be filled before the
  // sink is enabled, and left unchanged until it is disabled.
  std::vector<Zelmor::Event*> m_moves;
  // May be null: the sink then only listens and never answers.
  Zelmor::Event* m_result = nullptr;
  // Asked once for each move, after the move is logged, so a test can decide by the length of the
  // log.
  std::function<bool()> m_accept = [] { return true; };
  std::vector<std::string> m_log;

 protected:
  void OnEnable() override {
    for (Zelmor::Event* move : m_moves) move->Register(this, {this, &MoveSink::Handle});
  }
  void OnDisable() override {
    for (Zelmor::Event* move : m_moves) move->Unregister(this, {this, &MoveSink::Handle});
  }

 private:
  void Handle(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
    std::string entry = p_event.Name();
    for (const Zelmor::Arg& arg : p_args) entry += " " + Describe(arg);
    m_log.push_back(entry);
    // The result is raised inside the move's own raise, so the replay has its answer before its
    // call returns.
    if (m_accept() && m_result != nullptr) m_result->Raise({});
  }
};

class ReplayHistoryControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is shared by the whole process, so a UI event left waiting by one test would
    // hold up the next.
    Zelmor::UIEventManager::ResetForTests();
    m_player.SetName("player");
    m_opponent.SetName("opponent");
    m_players.m_player = &m_player;
    m_players.m_opponent = &m_opponent;
    m_cardA.SetName("cardA");
    m_cardB.SetName("cardB");
    m_obelon.SetName("obelon");
    m_token.SetName("token");
    // The ids the tests rely on: cards 4 and 9, obelon 2 and token 7. The codes below name
    // elements by these numbers.
    m_ids.NetworkCards().emplace_back(4, &m_cardA);
    m_ids.NetworkCards().emplace_back(9, &m_cardB);
    m_ids.NetworkObelons().emplace_back(2, &m_obelon);
    m_ids.NetworkProgress().emplace_back(7, &m_token);
    m_counter.NotifyAfterLoad();
    m_history.m_idManager = &m_ids;
    m_history.m_actionCounter = &m_counter;
    m_status.Value(&m_playing);
    for (auto [event, name] : {std::pair{&m_draft, "draft"},
                               {&m_playCard, "playCard"},
                               {&m_choose, "choose"},
                               {&m_fromDiscard, "fromDiscard"},
                               {&m_destroy, "destroy"},
                               {&m_pick, "pick"}})
      event->SetName(name);

    auto* sinkObject = Zelmor::Engine::SceneObject::Create("Sink");
    m_sink = sinkObject->AddComponent<MoveSink>();
    m_sink->m_moves = {&m_draft, &m_playCard, &m_choose, &m_fromDiscard, &m_destroy, &m_pick};
    m_sink->m_result = &m_result;
    // Off and on again makes OnEnable run with the filled list.
    m_sink->SetEnabled(false);
    m_sink->SetEnabled(true);

    auto* object = Zelmor::Engine::SceneObject::Create("Replay");
    m_replay = object->AddComponent<ReplayHistoryController>();
    // Stays off until a test has recorded its moves and enables it itself.
    m_replay->SetEnabled(false);
    m_replay->m_orderDraftObelon = &m_orderDraft;
    m_replay->m_orderBuildOrSell = &m_orderPlay;
    m_replay->m_orderChooseNextPlayer = &m_orderChoose;
    m_replay->m_idManager = &m_ids;
    m_replay->m_playersController = &m_players;
    m_replay->m_gameHistory = &m_history;
    m_replay->m_gameStatus = &m_status;
    m_replay->m_playingStatus = &m_playing;
    m_replay->m_synchronizingStatus = &m_synchronizing;
    m_replay->m_actionsReplayed = &m_actionsReplayed;
    m_replay->m_gameSynchronized = &m_synchronized;
    m_replay->m_autoPlayEvent_draftObelon = &m_draft;
    m_replay->m_autoPlayEvent_playCard = &m_playCard;
    m_replay->m_autoPlayEvent_chooseNextPlayer = &m_choose;
    m_replay->m_autoPlayEvent_buildFromDiscard = &m_fromDiscard;
    m_replay->m_autoPlayEvent_destroyCard = &m_destroy;
    m_replay->m_autoPlayEvent_pickProgress = &m_pick;
    m_replay->m_moveResults = {&m_result};
    // Registered without a component as owner, so no component removes it; TearDown has to.
    m_actionsReplayed.Register(nullptr, {this, &ReplayHistoryControllerTest::OnActionsReplayed});
  }

  // The components must go while the events still exist, because they unregister from them. The
  // events are destroyed before m_harness, which is declared first, so leaving this to the
  // engine's shutdown would be too late.
  void TearDown() override {
    Zelmor::Engine::DestroyImmediate(m_replay->GetSceneObject());
    Zelmor::Engine::DestroyImmediate(m_sink->GetSceneObject());
    m_actionsReplayed.Unregister(nullptr, {this, &ReplayHistoryControllerTest::OnActionsReplayed});
  }

 public:
  // Public because a test body takes its address through the fixture's name, which C++ does not
  // allow for a protected member.
  void RaiseSynchronized(Zelmor::Event&, const Zelmor::Args&) { m_synchronized.Raise(); }

 protected:
  // Stores how many moves had been logged at each announcement: {5} means it came once, after the
  // fifth move.
  void OnActionsReplayed(Zelmor::Event&, const Zelmor::Args&) {
    m_replayedAfterMoves.push_back(static_cast<int>(m_sink->m_log.size()));
  }

  // Records sells of card A under orders 0 .. p_count - 1.
  void RecordSells(int p_count) {
    for (int order = 0; order < p_count; ++order) ASSERT_TRUE(m_history.AddSellCard(true, &m_cardA, order));
  }

  // One turn of the machine: the move's order advances, the next order is raised, a frame runs.
  void NextTurn() {
    // The counter advances before the raise, so that the frame looks up the new order's move: from
    // 0, the first call plays the move recorded under order 1.
    m_counter.Value(m_counter.Value() + 1);
    m_orderPlay.Raise({&m_player});
    m_harness.Step();
  }

  // Declared first, so it is created before the other members and destroyed after them.
  Zelmor::Engine::EngineHarness m_harness;
  PlayerSO m_player, m_opponent;
  PlayersControllerSO m_players;
  CardElement m_cardA, m_cardB, m_cardWithoutId;
  ObelonElement m_obelon;
  ProgressElement m_token;
  TarvoNetworkIDsManager m_ids;
  Zelmor::IntVariable m_counter;
  GameHistorySO m_history;
  CurrentGameStatusSO m_status;
  GameStatusSO m_playing, m_synchronizing, m_ended;
  Zelmor::Event m_orderDraft, m_orderPlay, m_orderChoose;
  Zelmor::Event m_actionsReplayed, m_result;
  Zelmor::Event m_draft, m_playCard, m_choose, m_fromDiscard, m_destroy, m_pick;
  Zelmor::UIEvent m_synchronized;
  MoveSink* m_sink = nullptr;
  ReplayHistoryController* m_replay = nullptr;
  std::vector<int> m_replayedAfterMoves;
};

// With nothing recorded the replay disables itself during SetEnabled. It neither touches the
// status nor announces an end, and a later order finds no listener that would play a move.
TEST_F(ReplayHistoryControllerTest, EmptyHistorySwitchesTheReplayOffAtOnceAndLeavesTheStatus) {
  m_replay->SetEnabled(true);
  EXPECT_FALSE(m_replay->Enabled());
  EXPECT_FALSE(m_replay->m_initialized);
  EXPECT_EQ(m_status.Value(), &m_playing);
  m_orderPlay.Raise({&m_player});
  m_harness.StepFrames(2);
  EXPECT_TRUE(m_sink->m_log.empty());
  EXPECT_TRUE(m_replayedAfterMoves.empty());
}

// The counter stays at 0 throughout, so only the sale of order 0 can be played; the moves of
// orders 1 and 2 must stay unplayed.
TEST_F(ReplayHistoryControllerTest, OneRecordedMoveIsPlayedPerOrderAtTheNextFrame) {
  RecordSells(3);
  m_replay->SetEnabled(true);
  ASSERT_TRUE(m_replay->Enabled());
  EXPECT_EQ(m_status.Value(), &m_synchronizing);

  // Two orders before the frame give one move, played in the frame and not inside the raise.
  m_orderPlay.Raise({&m_player});
  m_orderDraft.Raise({&m_opponent});
  EXPECT_TRUE(m_sink->m_log.empty());
  m_harness.Step();
  EXPECT_EQ(m_sink->m_log, (std::vector<std::string>{"playCard 1 cardA"}));
  // No order, no move; an order without a player is not one.
  m_orderPlay.Raise({});
  m_harness.StepFrames(3);
  EXPECT_EQ(m_sink->m_log.size(), 1u);
}

TEST_F(ReplayHistoryControllerTest, EachRecordedActionBecomesItsAutomaticMove) {
  // Packs the parts into one value, each call adding its own. The element is narrowed to a byte,
  // which still holds 200, the unknown id used below. The order is fixed at 3, as the expected
  // moves do not depend on it.
  auto code = [](std::int32_t p_action, bool p_own, std::int32_t p_element, std::int32_t p_data) {
    std::int32_t value = 0;
    EXPECT_TRUE(Codec::AddAction(static_cast<Codec::TarvoGameAction>(p_action), value) &&
                Codec::AddPlayer(p_own, value) && Codec::AddElement(static_cast<std::uint8_t>(p_element), value) &&
                Codec::AddOrder(3, value) && Codec::AddData(p_data, value));
    return value;
  };
  struct Case {
    std::int32_t code;
    std::vector<std::string> expected;
  };
  // Actions 1, 2 and 3 all become playCard and differ in the number sent: 2, 1 and 3. Only action
  // 3 uses the data part, where 2 is looked up as the obelon. Actions 0, 5, 10 and 127 send
  // nothing.
  const Case cases[] = {
      {code(1, true, 9, 0), {"playCard 2 cardB"}},
      {code(2, false, 4, 0), {"playCard 1 cardA"}},
      {code(3, true, 9, 2), {"playCard 3 cardB obelon"}},
      {code(4, false, 7, 0), {"pick token"}},
      {code(6, true, 4, 0), {"fromDiscard cardA"}},
      {code(7, true, 9, 0), {"destroy cardB"}},
      // The element names the local own player, whatever the own-player flag says.
      {code(8, false, 1, 0), {"choose player"}},
      {code(8, true, 0, 0), {"choose opponent"}},
      {code(9, false, 2, 0), {"draft obelon"}},
      // An id the table does not know is an empty item, which the guards refuse.
      {code(1, true, 200, 0), {"playCard 2 none"}},
      {code(0, true, 4, 0), {}},
      {code(5, true, 4, 0), {}},
      {code(10, true, 4, 0), {}},
      {code(127, true, 4, 0), {}},
  };
  for (const Case& c : cases) {
    m_sink->m_log.clear();
    // Called directly with the replay still disabled, so a code is turned into its move without an
    // order or a frame.
    m_replay->SendEncodedEventAction(c.code);
    EXPECT_EQ(m_sink->m_log, c.expected) << "code " << c.code;
  }
}

// The five sales lie under orders 0 to 4. The first order and four turns play them, and the
// announcement comes with the fifth move, not at the order after it.
TEST_F(ReplayHistoryControllerTest, TheEndIsAnnouncedOnceTheLastRecordedMoveIsSent) {
  RecordSells(5);
  m_replay->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_harness.Step();
  for (int turn = 1; turn < 5; ++turn) {
    EXPECT_TRUE(m_replayedAfterMoves.empty()) << "turn " << turn;
    NextTurn();
  }
  EXPECT_EQ(m_replayedAfterMoves, (std::vector<int>{5}));
  EXPECT_TRUE(m_replay->IsOver());
  EXPECT_EQ(m_replay->MovesReplayed(), 5);

  // A seat that plays on records its move under the next order: the replay never plays it again.
  m_counter.Value(5);
  // Order 5 now has a recorded move, so only the replay's being over keeps it from being played.
  ASSERT_TRUE(m_history.AddBuildCard(false, &m_cardB, 5));
  m_orderPlay.Raise({&m_opponent});
  m_harness.StepFrames(2);
  EXPECT_EQ(m_sink->m_log.size(), 5u);
  EXPECT_EQ(m_replayedAfterMoves.size(), 1u);
}

TEST_F(ReplayHistoryControllerTest, AnOrderWithoutARecordedMoveEndsTheReplay) {
  ASSERT_TRUE(m_history.AddSellCard(true, &m_cardA, 0));
  ASSERT_TRUE(m_history.AddSellCard(true, &m_cardB, 2));  // order 1 is missing
  m_replay->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_harness.Step();
  // The gap is not noticed in advance: after order 0 a later move is still recorded, so the replay
  // goes on.
  EXPECT_TRUE(m_replayedAfterMoves.empty());
  NextTurn();
  // Order 1 has no move, so the end is announced with one move logged. The next turn reaches order
  // 2, whose recorded move is no longer played.
  EXPECT_EQ(m_replayedAfterMoves, (std::vector<int>{1}));
  NextTurn();
  EXPECT_EQ(m_sink->m_log.size(), 1u);
}

TEST_F(ReplayHistoryControllerTest, SynchronisingEndsWithTheUIEventOnceAnOrderIsOpen) {
  RecordSells(2);
  m_replay->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_harness.Step();
  NextTurn();
  ASSERT_TRUE(m_replay->IsOver());
  // Having sent the last move is not enough to start playing; the UI event has to come as well.
  EXPECT_EQ(m_status.Value(), &m_synchronizing);

  // The UI event arrives while the last replayed move is still in flight: the seats would be handed
  // an order that is already answered, so playing waits for the next order.
  m_synchronized.Raise();
  // No awaiting listener is left, so the event was acknowledged at once although the status change
  // is put off.
  EXPECT_TRUE(m_synchronized.AwaitingListeners().empty());
  EXPECT_EQ(m_status.Value(), &m_synchronizing);
  m_harness.Step();
  EXPECT_EQ(m_status.Value(), &m_synchronizing);
  m_counter.Value(2);
  m_orderPlay.Raise({&m_player});
  // The new order opens the way, but the status changes in the following frame and not inside the
  // raise.
  EXPECT_EQ(m_status.Value(), &m_synchronizing);
  m_harness.Step();
  EXPECT_EQ(m_status.Value(), &m_playing);
}

TEST_F(ReplayHistoryControllerTest, AUIEventRaisedWhileAnOrderIsOpenEndsSynchronisingAtTheNextFrame) {
  RecordSells(1);
  m_replay->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_harness.Step();
  m_counter.Value(1);
  // Inside the raise of the next order, as when a view acknowledges there: later listeners of the
  // order have not seen it yet.
  std::vector<GameStatusSO*> statusSeen;
  // Registered after the replay's own listener, and before the late sink that follows.
  m_orderPlay.Register(nullptr, {this, &ReplayHistoryControllerTest::RaiseSynchronized});
  auto* object = Zelmor::Engine::SceneObject::Create("Late");
  auto* late = object->AddComponent<MoveSink>();
  late->m_moves = {&m_orderPlay};
  // Serves as a probe: it runs while the order is being raised and notes the status at that point.
  // It captures a local list, so the sink is destroyed before the test ends.
  late->m_accept = [&] {
    statusSeen.push_back(m_status.Value());
    return false;
  };
  late->SetEnabled(false);
  late->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_orderPlay.Unregister(nullptr, {this, &ReplayHistoryControllerTest::RaiseSynchronized});
  // The status must not change halfway through the raise, or listeners of the same order would see
  // different ones.
  EXPECT_EQ(statusSeen, (std::vector<GameStatusSO*>{&m_synchronizing}));
  EXPECT_EQ(m_status.Value(), &m_synchronizing);
  m_harness.Step();
  EXPECT_EQ(m_status.Value(), &m_playing);
  Zelmor::Engine::DestroyImmediate(object);
}

// Acknowledging and changing the status are separate: a match that has ended keeps its status, but
// the event must still be released or the queue would stay blocked behind it.
TEST_F(ReplayHistoryControllerTest, TheUIEventIsAcknowledgedWhateverTheStatus) {
  RecordSells(1);
  m_replay->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_harness.Step();
  m_status.Value(&m_ended);
  m_synchronized.Raise();
  EXPECT_TRUE(m_synchronized.AwaitingListeners().empty());
  EXPECT_EQ(m_status.Value(), &m_ended);
  // The queue moved on: a second raise is delivered at once as well.
  m_synchronized.Raise();
  EXPECT_TRUE(m_synchronized.AwaitingListeners().empty());
  EXPECT_FALSE(Zelmor::UIEventManager::Instance()->CurrentEvent().Event);
}

TEST_F(ReplayHistoryControllerTest, ARefusedMoveEndsTheReplayAndHandsTheOpenOrderBack) {
  RecordSells(4);
  // The entry is logged before this is asked, so a size of 2 is the second move, that of order 1.
  // The sink then raises no result, and the missing answer is what marks the refusal.
  m_sink->m_accept = [this] { return m_sink->m_log.size() != 2; };  // the move of order 1
  m_replay->SetEnabled(true);
  m_orderPlay.Raise({&m_player});
  m_harness.Step();
  // Capturing starts after order 0, so only messages from the refused turn are counted.
  ScopedLogCapture log;
  NextTurn();
  EXPECT_EQ(log.Count(LogType::Error, "order 1"), 1);
  EXPECT_TRUE(m_replay->IsOver());
  // Two, because the refused move was logged as well. The status goes back to playing without
  // waiting for the UI event.
  EXPECT_EQ(m_replayedAfterMoves, (std::vector<int>{2}));
  EXPECT_EQ(m_status.Value(), &m_playing);
  // The history keeps what was played, so the seats' moves are recorded from order 1 on.
  ASSERT_EQ(m_history.Actions()->size(), 1u);
  EXPECT_TRUE(m_history.ActionOrderExists(0));
  EXPECT_TRUE(m_history.AddBuildCard(true, &m_cardB, 1));
  // Later orders play nothing.
  NextTurn();
  EXPECT_EQ(m_sink->m_log.size(), 2u);
}

// The order raised after disabling must find no listener, though two recorded moves are still
// waiting.
TEST_F(ReplayHistoryControllerTest, DisablingRemovesTheOrderAndUIEventListeners) {
  RecordSells(2);
  m_replay->SetEnabled(true);
  m_replay->SetEnabled(false);
  EXPECT_FALSE(m_replay->m_initialized);
  m_orderPlay.Raise({&m_player});
  m_harness.StepFrames(2);
  EXPECT_TRUE(m_sink->m_log.empty());
  EXPECT_TRUE(m_synchronized.Listeners().empty());
}

}  // namespace
}  // namespace Tarvo
