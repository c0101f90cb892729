#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/mode/GameModeSO.h"
#include "game/model/PlayerSO.h"
#include "match/control/NetworkGameTimer.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "ui/events/UIEvent.h"
#include "ui/events/UIEventManager.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::Time;

std::vector<std::string>& Log() {
  static std::vector<std::string> s_log;
  return s_log;
}

std::string At(const std::string& p_what) { return p_what + "@" + std::to_string(Time::FrameCount()); }

// Writes the timer's raised events to the log with the frame they came in.
class Recorder : public Zelmor::Engine::Component {
 public:
  std::vector<Zelmor::Event*> m_channels;

 protected:
  void OnEnable() override {
    for (Zelmor::Event* channel : m_channels) channel->Register(this, Delegate());
  }
  void OnDisable() override {
    for (Zelmor::Event* channel : m_channels) channel->Unregister(this, Delegate());
  }

 private:
  Zelmor::OnRaiseDelegate Delegate() { return {this, &Recorder::Handle}; }
  void Handle(Zelmor::Event& p_event, const Zelmor::Args& p_params) {
    std::string entry = p_event.Name();
    PlayerSO* player = nullptr;
    float seconds = 0.0f;
    if (Zelmor::Event::TryParseArgs(player, seconds, p_params) && player != nullptr)
      entry += ":" + player->Name() + "," + std::to_string(static_cast<int>(seconds));
    Log().push_back(At(entry));
  }
};

// Raises an order in its own Update of a chosen frame, ahead of the timer's Update of that frame.
class Orderer : public Zelmor::Engine::Component {
 public:
  std::function<void()> m_order;
  std::int64_t m_frame = -1;
  int ExecutionOrder() const override { return -1; }

 protected:
  void Update() override {
    if (Time::FrameCount() == m_frame && m_order) m_order();
  }
};

// An order event (start), the accepted-move result (stop), the try of a move (neither) and the timer's
// three events, recorded; the fallback logs the player it is given.
class NetworkGameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Zelmor::UIEventManager::ResetForTests();
    Log().clear();
    Time::SetMaximumDeltaTime(1.0f);  // frames of half a second are not clamped
    m_order.SetName("order");
    m_uiOrder.SetName("uiOrder");
    m_moveDone.SetName("moveDone");
    m_tryMove.SetName("tryMove");
    m_started.SetName("started");
    m_elapsed.SetName("elapsed");
    m_stopped.SetName("stopped");
    m_alice.SetName("alice");
    m_bob.SetName("bob");
    m_timed.SetName("timed");
    m_untimed.SetName("untimed");
    m_mode.Value(&m_timed);

    m_object = Zelmor::Engine::SceneObject::Create("timer");
    auto* recorder = m_object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    recorder->m_channels = {&m_started, &m_elapsed, &m_stopped};
    recorder->SetEnabled(true);
    m_orderer = m_object->AddComponent<Orderer>();
  }

  // Added on an inactive object so that the fields are set when it wakes.
  NetworkGameTimer* AddTimer(bool p_decidesMoves = true) {
    Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("countdown");
    object->SetActive(false);
    auto* timer = object->AddComponent<NetworkGameTimer>();
    timer->m_currentGameMode = &m_mode;
    timer->m_disablerTimerGameMode = {&m_untimed};
    timer->m_startTimerEvents = {&m_order, &m_uiOrder};
    timer->m_stopTimerEvents = {&m_moveDone, &m_uiStop};
    timer->m_timerStartedEvent = &m_started;
    timer->m_timerElapsedEvent = &m_elapsed;
    timer->m_timerStoppedEvent = &m_stopped;
    timer->m_actionTime = 30.0f;
    timer->m_decidesMoves = p_decidesMoves;
    timer->SetFallbackAction([](PlayerSO* p_player) {
      Log().push_back(At(std::string("fallback:") + (p_player ? p_player->Name() : "none")));
    });
    object->SetActive(true);
    return timer;
  }

  // Orders p_player in the Update of frame p_frame (steps up to the end of that frame).
  void OrderInFrame(std::int64_t p_frame, PlayerSO* p_player, float p_dt = 0.5f) {
    m_orderer->m_frame = p_frame;
    m_orderer->m_order = [this, p_player] { m_order.Raise({p_player}); };
    while (Time::FrameCount() < p_frame) m_harness.Step(p_dt);
  }

  // The events outlive the engine: the components unregister from them when it shuts down.
  Zelmor::Event m_order;
  Zelmor::UIEvent m_uiOrder;
  Zelmor::UIEvent m_uiStop;
  Zelmor::Event m_moveDone;
  Zelmor::Event m_tryMove;
  Zelmor::Event m_started;
  Zelmor::Event m_elapsed;
  Zelmor::Event m_stopped;
  PlayerSO m_alice;
  PlayerSO m_bob;
  GameModeSO m_timed;
  GameModeSO m_untimed;
  SyncGameModeSO m_mode;
  Zelmor::Engine::EngineHarness m_harness;
  Zelmor::Engine::SceneObject* m_object = nullptr;
  Orderer* m_orderer = nullptr;
};

// The frame of the order is not counted: the countdown runs out on the n-th frame after it, n the turn
// time over the scaled frame time.
TEST_F(NetworkGameTimerTest, ExpiresOnFrameTimeThenPlaysTheFallbackThenStops) {
  struct Case {
    float dt;
    float timeScale;
    int frames;
  };
  // Frames of 1/60 s are not exact floats: 1,800 of them still make the thirty seconds.
  for (const Case& c :
       {Case{0.5f, 1.0f, 60}, Case{0.25f, 1.0f, 120}, Case{0.5f, 0.5f, 120}, Case{1.0f / 60.0f, 1.0f, 1800}}) {
    SCOPED_TRACE(std::to_string(c.dt) + " x" + std::to_string(c.timeScale));
    Log().clear();
    m_harness.SetTimeScale(c.timeScale);
    NetworkGameTimer* timer = AddTimer();
    const std::int64_t start = Time::FrameCount() + 3;
    OrderInFrame(start, &m_alice, c.dt);
    EXPECT_EQ(Log(), std::vector<std::string>{At("started:alice,30")});
    m_harness.StepFrames(c.frames - 1, c.dt);
    EXPECT_TRUE(timer->TimerActive());
    m_harness.Step(c.dt);
    const std::string frame = "@" + std::to_string(start + c.frames);
    EXPECT_EQ(Log(), (std::vector<std::string>{"started:alice,30@" + std::to_string(start), "elapsed" + frame,
                                               "fallback:alice" + frame, "stopped" + frame}));
    EXPECT_FALSE(timer->TimerActive());
    m_harness.StepFrames(100, c.dt);
    EXPECT_EQ(Log().size(), 4u);
    timer->GetSceneObject()->SetActive(false);
  }
}

TEST_F(NetworkGameTimerTest, ASecondOrderRestartsTheCountdownAndOnlyItsFallbackPlays) {
  AddTimer();
  OrderInFrame(2, &m_alice);
  m_harness.StepFrames(20, 0.5f);
  m_order.Raise({std::string("text first"), &m_bob});  // the player may sit anywhere in the arguments
  const std::int64_t restart = Time::FrameCount();
  m_harness.StepFrames(59, 0.5f);
  EXPECT_EQ(Log().size(), 2u);
  m_harness.Step(0.5f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"started:alice,30@2", "started:bob,30@" + std::to_string(restart),
                                             "elapsed@" + std::to_string(restart + 60),
                                             "fallback:bob@" + std::to_string(restart + 60),
                                             "stopped@" + std::to_string(restart + 60)}));
}

TEST_F(NetworkGameTimerTest, AnAcceptedMoveStopsItButATryDoesNot) {
  NetworkGameTimer* timer = AddTimer();
  m_moveDone.Raise();  // a stop while idle still says so
  EXPECT_EQ(Log(), std::vector<std::string>{"stopped@0"});

  OrderInFrame(1, &m_alice);
  m_tryMove.Raise({&m_alice});
  m_harness.StepFrames(10, 0.5f);
  EXPECT_TRUE(timer->TimerActive());
  EXPECT_FLOAT_EQ(timer->TimeLeft(), 25.0f);
  m_moveDone.Raise({&m_alice});
  EXPECT_FALSE(timer->TimerActive());
  m_harness.StepFrames(100, 0.5f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"stopped@0", "started:alice,30@1", "stopped@11"}));
}

// Offline and on the host the model decides, so the fallback plays; a guest's countdown only stops.
TEST_F(NetworkGameTimerTest, OnlyTheDeviceWhoseModelDecidesPlaysTheFallback) {
  for (const bool decides : {true, false}) {
    SCOPED_TRACE(decides ? "offline or host" : "guest");
    Log().clear();
    NetworkGameTimer* timer = AddTimer(decides);
    m_order.Raise({&m_bob});
    const std::int64_t start = Time::FrameCount();
    m_harness.StepFrames(60, 0.5f);
    const std::string frame = "@" + std::to_string(start + 60);
    if (decides)
      EXPECT_EQ(Log(), (std::vector<std::string>{"started:bob,30@" + std::to_string(start), "elapsed" + frame,
                                                 "fallback:bob" + frame, "stopped" + frame}));
    else
      EXPECT_EQ(Log(), (std::vector<std::string>{"started:bob,30@" + std::to_string(start), "stopped" + frame}));
    timer->GetSceneObject()->SetActive(false);
  }
}

// The forced move is accepted at once and the next order comes inside the fallback: the next turn's
// countdown runs on, and the expired one stops only once.
TEST_F(NetworkGameTimerTest, AFallbackThatLeadsToTheNextOrderKeepsItsCountdown) {
  NetworkGameTimer* timer = AddTimer();
  timer->SetFallbackAction([this](PlayerSO*) {
    m_moveDone.Raise();
    m_order.Raise({&m_bob});
  });
  m_order.Raise({&m_alice});
  m_harness.StepFrames(60, 0.5f);
  EXPECT_TRUE(timer->TimerActive());
  EXPECT_EQ(timer->PlayerToMove(), &m_bob);
  EXPECT_FLOAT_EQ(timer->TimeLeft(), 30.0f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"started:alice,30@0", "elapsed@60", "stopped@60", "started:bob,30@60"}));
}

TEST_F(NetworkGameTimerTest, UIOrdersAreAcknowledgedAlsoWithoutAPlayer) {
  NetworkGameTimer* timer = AddTimer();
  m_uiOrder.Raise({3});
  EXPECT_FALSE(timer->TimerActive());
  EXPECT_EQ(Zelmor::UIEventManager::Instance()->CurrentEvent().Event.Get(), nullptr);
  m_uiOrder.Raise({&m_alice});
  EXPECT_TRUE(timer->TimerActive());
  EXPECT_EQ(Zelmor::UIEventManager::Instance()->CurrentEvent().Event.Get(), nullptr);
  EXPECT_TRUE(m_uiOrder.AwaitingListeners().empty());
  m_uiStop.Raise();
  EXPECT_FALSE(timer->TimerActive());
  EXPECT_EQ(Zelmor::UIEventManager::Instance()->CurrentEvent().Event.Get(), nullptr);
  EXPECT_TRUE(m_uiStop.AwaitingListeners().empty());
}

TEST_F(NetworkGameTimerTest, AnUntimedModeNeverStartsAndDisablingStopsARunningCountdown) {
  m_mode.Value(&m_untimed);
  NetworkGameTimer* untimed = AddTimer();
  EXPECT_FALSE(untimed->Enabled());
  m_order.Raise({&m_alice});
  m_harness.StepFrames(100, 0.5f);
  EXPECT_TRUE(Log().empty());

  m_mode.Value(&m_timed);
  NetworkGameTimer* timer = AddTimer();
  m_order.Raise({&m_alice});
  timer->SetEnabled(false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"started:alice,30@100", "stopped@100"}));
  m_harness.StepFrames(100, 0.5f);
  EXPECT_EQ(Log().size(), 2u);
}

}  // namespace
}  // namespace Tarvo
