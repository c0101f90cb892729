#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/events/SeqEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Zelmor {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> s_log;
  return s_log;
}

// A listener of sequenced channels: it registers on its channels when enabled (once per entry, so a
// channel listed twice is registered twice) and unregisters when disabled. It acknowledges each call at
// once, or from a routine after m_ackDelayFrames frames.
class AckListener : public Engine::Component {
 public:
  std::vector<SeqEvent*> m_channels;
  int m_ackDelayFrames = 0;
  // Calls left unacknowledged (the first ones).
  int m_skipAcks = 0;
  std::function<void(SeqEvent&)> m_onRaised;

  OnRaiseDelegate Delegate() { return OnRaiseDelegate(this, &AckListener::Handle); }

 protected:
  void OnEnable() override {
    for (SeqEvent* channel : m_channels) channel->Register(this, Delegate());
  }
  void OnDisable() override {
    for (SeqEvent* channel : m_channels) channel->Unregister(this, Delegate());
  }

 private:
  void Handle(Event& p_event, const Args&) {
    auto& channel = static_cast<SeqEvent&>(p_event);
    Log().push_back(Name() + ":" + channel.Name());
    if (m_onRaised) m_onRaised(channel);
    if (m_skipAcks > 0) {
      --m_skipAcks;
      return;
    }
    if (m_ackDelayFrames == 0)
      channel.Ack(this);
    else
      StartRoutine(AckLater(&channel, m_ackDelayFrames));
  }

  Engine::Routine AckLater(SeqEvent* p_channel, int p_frames) {
    for (int i = 0; i < p_frames; ++i) co_await Engine::WaitForNextFrame{};
    Log().push_back(Name() + " acks " + p_channel->Name());
    p_channel->Ack(this);
  }
};

// Two listeners: "fast" is registered twice on the first channel and acknowledges at once; "slow"
// acknowledges from a routine two frames later.
class SeqEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SeqEventManager::ResetForTests();
    Log().clear();
    m_first.SetName("first");
    m_second.SetName("second");
    Engine::SceneObject* object = Engine::SceneObject::Create("listeners");
    m_fast = AddListener(object, "fast", {&m_first, &m_first, &m_second}, 0);
    m_slow = AddListener(object, "slow", {&m_first, &m_second}, 2);
  }

  AckListener* AddListener(Engine::SceneObject* p_object, const char* p_name, std::vector<SeqEvent*> p_channels,
                           int p_delay) {
    // Added disabled so that the channels are set before the enable hook registers them.
    auto* listener = p_object->AddComponent<AckListener>();
    listener->SetEnabled(false);
    listener->SetName(p_name);
    listener->m_channels = std::move(p_channels);
    listener->m_ackDelayFrames = p_delay;
    listener->SetEnabled(true);
    return listener;
  }

  static SeqEventManager& Manager() { return *SeqEventManager::Instance(); }
  SeqEvent* Current() const { return SeqEventManager::Instance()->CurrentEvent().Event.Get(); }

  // The channels outlive the engine: the listeners unregister from them when the harness shuts down.
  SeqEvent m_first;
  SeqEvent m_second;
  Engine::EngineHarness m_harness;
  AckListener* m_fast = nullptr;
  AckListener* m_slow = nullptr;
};

TEST_F(SeqEventManagerTest, ARaiseMadeInsideAListenerWaitsForTheCurrentOne) {
  bool raised = false;
  m_fast->m_onRaised = [&](SeqEvent& p_channel) {
    if (&p_channel == &m_first && !raised) {
      raised = true;
      m_second.Raise();
    }
  };
  m_first.Raise();
  EXPECT_EQ(Log(), (std::vector<std::string>{"fast:first", "fast:first", "slow:first"}));
  EXPECT_EQ(Current(), &m_first);
  EXPECT_EQ(Manager().QueuedEvent().size(), 1u);
  EXPECT_EQ(m_first.AwaitingListeners(), std::vector<Engine::Object*>{m_slow});

  m_harness.Step();
  EXPECT_EQ(Current(), &m_first);
  m_harness.Step();
  // The slow acknowledgement completes the first raise; the queued one starts inside it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"fast:first", "fast:first", "slow:first", "slow acks first", "fast:second",
                                             "slow:second"}));
  EXPECT_EQ(Current(), &m_second);
  EXPECT_TRUE(Manager().QueuedEvent().empty());
  m_harness.StepFrames(2);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(SeqEventManagerTest, ARaiseCompletesOnlyAfterEveryOwedAcknowledgement) {
  m_fast->m_skipAcks = 1;  // one of its two registrations does not acknowledge yet
  m_first.Raise();
  m_second.Raise();
  m_harness.StepFrames(2);
  EXPECT_EQ(Log().back(), "slow acks first");
  EXPECT_EQ(Current(), &m_first);
  EXPECT_EQ(m_first.AwaitingListeners(), std::vector<Engine::Object*>{m_fast});

  m_first.Ack(m_slow);   // owes nothing any more: changes nothing
  m_second.Ack(m_fast);  // not the current event's listener list: changes nothing
  EXPECT_EQ(Current(), &m_first);

  m_first.Ack(m_fast);
  EXPECT_EQ(Current(), &m_second);
  EXPECT_EQ(Log().back(), "slow:second");
}

TEST_F(SeqEventManagerTest, UnregisteringTheLastOwingListenerStartsTheNextEvent) {
  m_first.Raise();
  m_second.Raise();
  EXPECT_EQ(Current(), &m_first);
  m_slow->SetEnabled(false);  // unregisters from both channels instead of acknowledging
  // Leaving the first channel completes its raise, which starts the second at once, still inside the
  // disable hook: slow is called for it, then leaves it too, which completes it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"fast:first", "fast:first", "slow:first", "fast:second", "slow:second"}));
  EXPECT_EQ(Current(), nullptr);
  // The routine's late acknowledgement is for an event that is no longer current.
  m_harness.StepFrames(3);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(SeqEventManagerTest, APausedQueueHoldsRaises) {
  Manager().SetState(SeqEventManager::ManagerState::Paused);
  m_second.Raise();
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Manager().QueuedEvent().size(), 1u);
  Manager().SetState(SeqEventManager::ManagerState::Paused);  // the same state changes nothing
  EXPECT_TRUE(Log().empty());

  Manager().SetState(SeqEventManager::ManagerState::Running);
  EXPECT_EQ(Current(), &m_second);

  // A current event still completes while paused, and its completion raises the next one.
  Manager().SetState(SeqEventManager::ManagerState::Paused);
  m_first.Raise();
  m_harness.StepFrames(2);
  EXPECT_EQ(Current(), &m_first);
}

// Setting Running while an event is current waits for its completion before raising the front of the
// queue, so that two events are never current together.
TEST_F(SeqEventManagerTest, RunningWhileAnEventIsCurrentWaitsForItsCompletion) {
  m_first.Raise();
  Manager().SetState(SeqEventManager::ManagerState::Paused);
  m_second.Raise();
  Manager().SetState(SeqEventManager::ManagerState::Running);
  EXPECT_EQ(Current(), &m_first);
  EXPECT_EQ(Manager().QueuedEvent().size(), 1u);
  m_harness.StepFrames(2);
  EXPECT_EQ(Current(), &m_second);
}

TEST_F(SeqEventManagerTest, PreQueuedEntriesFollowTheNextRaise) {
  Manager().PreQueue(std::vector<SeqEvent*>{&m_second});
  EXPECT_EQ(Current(), nullptr);
  EXPECT_TRUE(Log().empty());

  m_first.Raise({7});
  EXPECT_EQ(Current(), &m_first);
  EXPECT_EQ(Manager().CurrentEvent().Params.size(), 1u);
  EXPECT_EQ(Manager().CurrentEvent().Listeners, (std::vector<Engine::Object*>{m_fast, m_fast, m_slow}));
  m_harness.StepFrames(2);
  EXPECT_EQ(Current(), &m_second);
  // The pre-queued entry carries no arguments; the snapshot keeps the last raise's.
  EXPECT_TRUE(Manager().CurrentEvent().Params.empty());

  // Entries given whole go in front, in their order.
  m_harness.StepFrames(2);
  Manager().SetState(SeqEventManager::ManagerState::Paused);
  m_first.Raise();
  Manager().PreQueue(std::vector<SeqEventManager::EventData>{{&m_second, Args{1}}, {&m_first, Args{2}}});
  ASSERT_EQ(Manager().QueuedEvent().size(), 3u);
  EXPECT_EQ(Manager().QueuedEvent()[0].uiEvent.Get(), &m_second);
  EXPECT_EQ(Manager().QueuedEvent()[1].eventParams.size(), 1u);
  EXPECT_EQ(Manager().QueuedEvent()[2].uiEvent.Get(), &m_first);
}

TEST_F(SeqEventManagerTest, AnEventWithoutListenersIsSkipped) {
  SeqEvent lonely;
  m_first.Raise();
  lonely.Raise();
  m_second.Raise();
  m_harness.StepFrames(2);
  EXPECT_EQ(Current(), &m_second);
  EXPECT_EQ(m_first.OnListenersAck.Count(), 0u);  // the queue let go of the completed event
}

TEST_F(SeqEventManagerTest, AListenerErrorLeavesTheEventCurrent) {
  Engine::ScopedLogCapture log;
  m_fast->m_onRaised = [](SeqEvent&) { throw std::runtime_error("view failed"); };
  EXPECT_THROW(m_first.Raise(), std::runtime_error);
  EXPECT_EQ(Current(), &m_first);
  EXPECT_EQ(log.Count(Engine::LogType::Error, "\"first\""), 1);
  m_second.Raise();
  EXPECT_EQ(Manager().QueuedEvent().size(), 1u);
  // The owing listeners unregister: the queue goes on.
  m_fast->m_onRaised = nullptr;
  m_fast->SetEnabled(false);
  m_slow->SetEnabled(false);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(SeqEventManagerTest, ALongChainOfImmediateAcknowledgementsNests) {
  constexpr int k_count = 2000;
  std::vector<std::unique_ptr<SeqEvent>> channels;
  std::vector<SeqEvent*> raw;
  for (int i = 0; i < k_count; ++i) {
    channels.push_back(std::make_unique<SeqEvent>());
    channels.back()->SetName("chain");
    raw.push_back(channels.back().get());
  }
  Engine::SceneObject* object = Engine::SceneObject::Create("chain");
  AckListener* listener = AddListener(object, "chain", raw, 0);
  listener->m_skipAcks = 1;  // holds the first raise, so that the others queue up
  for (SeqEvent* channel : raw) channel->Raise();
  EXPECT_EQ(Manager().QueuedEvent().size(), static_cast<std::size_t>(k_count - 1));
  raw[0]->Ack(listener);
  EXPECT_TRUE(Manager().QueuedEvent().empty());
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "chain:chain"), k_count);
  listener->SetEnabled(false);  // before its channels go
}

}  // namespace
}  // namespace Zelmor
