#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "common/events/SeqEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "ui/events/UIEvent.h"
#include "ui/events/UIEventManager.h"

namespace Zelmor {
namespace {

static_assert(!std::is_base_of_v<SeqEvent, UIEvent> && !std::is_base_of_v<UIEvent, SeqEvent>);
static_assert(!std::is_same_v<UIEventManager, SeqEventManager>);

// A view stand-in: registered on its channels while enabled; it records each call and acknowledges
// only when told to.
class View : public Engine::Component {
 public:
  std::vector<Event*> m_channels;
  std::vector<std::string> m_calls;

  OnRaiseDelegate Delegate() { return OnRaiseDelegate(this, &View::Handle); }

 protected:
  void OnEnable() override {
    for (Event* channel : m_channels) channel->Register(this, Delegate());
  }
  void OnDisable() override {
    for (Event* channel : m_channels) channel->Unregister(this, Delegate());
  }

 private:
  void Handle(Event& p_event, const Args& p_params) {
    m_calls.push_back(p_event.Name() + (p_params.empty() ? "" : "+args"));
  }
};

class UIEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIEventManager::ResetForTests();
    SeqEventManager::ResetForTests();
    m_card.SetName("card");
    m_coins.SetName("coins");
    m_sequenced.SetName("sequenced");
    Engine::SceneObject* object = Engine::SceneObject::Create("views");
    m_cardView = AddView(object, {&m_card, &m_sequenced});
    m_purse = AddView(object, {&m_card, &m_coins});
  }

  View* AddView(Engine::SceneObject* p_object, std::vector<Event*> p_channels) {
    auto* view = p_object->AddComponent<View>();
    view->SetEnabled(false);
    view->m_channels = std::move(p_channels);
    view->SetEnabled(true);
    return view;
  }

  static UIEvent* Current() { return UIEventManager::Instance()->CurrentEvent().Event.Get(); }

  UIEvent m_card;
  UIEvent m_coins;
  SeqEvent m_sequenced;
  Engine::EngineHarness m_harness;
  View* m_cardView = nullptr;
  View* m_purse = nullptr;
};

TEST_F(UIEventManagerTest, ARaiseWaitsUntilEveryListenerOfTheCurrentOneHasAcknowledged) {
  m_card.Raise({3});
  m_coins.Raise();
  m_card.Raise();
  EXPECT_EQ(Current(), &m_card);
  EXPECT_EQ(UIEventManager::Instance()->QueuedEvent().size(), 2u);
  EXPECT_EQ(m_purse->m_calls, std::vector<std::string>{"card+args"});

  // Frames pass: nothing times out.
  m_harness.StepFrames(5);
  EXPECT_EQ(Current(), &m_card);

  m_card.Ack(m_cardView);
  m_coins.Ack(m_purse);  // owed nothing: changes nothing
  EXPECT_EQ(Current(), &m_card);
  m_card.Ack(m_purse);
  EXPECT_EQ(Current(), &m_coins);
  EXPECT_EQ(m_purse->m_calls, (std::vector<std::string>{"card+args", "coins"}));

  // The same channel queued twice plays twice, in order.
  m_coins.Ack(m_purse);
  EXPECT_EQ(Current(), &m_card);
  EXPECT_EQ(m_cardView->m_calls, (std::vector<std::string>{"card+args", "card"}));
  m_card.Ack(m_cardView);
  m_card.Ack(m_purse);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_TRUE(UIEventManager::Instance()->QueuedEvent().empty());
}

TEST_F(UIEventManagerTest, ADisabledViewReleasesItsAcknowledgementAndAnImmediateRaiseBypassesTheQueue) {
  m_card.Raise();
  m_coins.Raise();
  m_cardView->SetEnabled(false);
  EXPECT_EQ(Current(), &m_card);
  m_purse->SetEnabled(false);     // the last owing listener leaves: the next event starts
  EXPECT_EQ(Current(), nullptr);  // coins started, then its only listener left too

  m_purse->SetEnabled(true);
  m_card.Raise();
  m_coins.RaiseImediate();  // runs now, outside the queue, and does not become current
  EXPECT_EQ(Current(), &m_card);
  EXPECT_EQ(m_purse->m_calls.back(), "coins");
  EXPECT_EQ(m_coins.AwaitingListeners(), std::vector<Engine::Object*>{m_purse});
}

// Paused, the UI queue holds every raise, and a current event that completes starts nothing (the
// sequenced queue would move on); Running starts the front, and does nothing more while one is current.
TEST_F(UIEventManagerTest, APausedQueueStartsNothingUntilRunningAgain) {
  auto* queue = UIEventManager::Instance();
  m_card.Raise();
  queue->SetState(UIEventManager::ManagerState::Paused);
  m_coins.Raise({1});
  UIEvent lonely;  // no listener: dropped when its turn comes
  lonely.Raise();
  m_coins.Raise();
  m_card.Ack(m_cardView);
  m_card.Ack(m_purse);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(queue->QueuedEvent().size(), 3u);
  EXPECT_EQ(m_purse->m_calls, std::vector<std::string>{"card"});
  m_harness.StepFrames(3);
  EXPECT_EQ(Current(), nullptr);

  queue->SetState(UIEventManager::ManagerState::Running);
  EXPECT_EQ(Current(), &m_coins);
  EXPECT_EQ(m_purse->m_calls, (std::vector<std::string>{"card", "coins+args"}));
  // Paused again while coins is current: its completion skips nothing and starts nothing.
  queue->SetState(UIEventManager::ManagerState::Paused);
  m_coins.Ack(m_purse);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(queue->QueuedEvent().size(), 2u);
  queue->SetState(UIEventManager::ManagerState::Running);
  EXPECT_EQ(Current(), &m_coins);  // the lonely one was dropped on the way
  EXPECT_TRUE(queue->QueuedEvent().empty());
  m_coins.Ack(m_purse);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(UIEventManagerTest, TheUIQueueAndTheSequencedQueueAreApart) {
  m_sequenced.Raise();
  ASSERT_EQ(SeqEventManager::Instance()->CurrentEvent().Event.Get(), &m_sequenced);
  // A sequenced event held by its listener does not hold the UI events back.
  m_card.Raise();
  EXPECT_EQ(Current(), &m_card);
  EXPECT_TRUE(SeqEventManager::Instance()->QueuedEvent().empty());

  // Pausing one queue leaves the other running.
  UIEventManager::Instance()->SetState(UIEventManager::ManagerState::Paused);
  m_sequenced.Ack(m_cardView);
  EXPECT_EQ(SeqEventManager::Instance()->CurrentEvent().Event.Get(), nullptr);
  m_sequenced.Raise();
  EXPECT_EQ(SeqEventManager::Instance()->CurrentEvent().Event.Get(), &m_sequenced);
  EXPECT_NE(static_cast<Engine::Object*>(UIEventManager::Instance()),
            static_cast<Engine::Object*>(SeqEventManager::Instance()));
  EXPECT_STREQ(UIEvent::k_tag, "ZLM-UIEvent");
}

}  // namespace
}  // namespace Zelmor
