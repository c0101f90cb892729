#include "threading/ThreadRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/engine/Log.h"
#include "threading/MainThreadDispatcher.h"

using namespace std::chrono_literals;
using namespace Zelmor::Threading;

namespace {
bool Eventually(const std::function<bool()>& p_condition, std::chrono::milliseconds p_limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + p_limit;
  while (!p_condition() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  return p_condition();
}
}  // namespace

TEST(ThreadRunnerTest, UnsynchronisedLoopsOnItsOwnThreadUntilEnded) {
  MainThreadDispatcher dispatcher;
  std::atomic<int> calls{0};
  std::atomic<bool> onCaller{false};
  const auto caller = std::this_thread::get_id();
  auto runner = dispatcher.BeginThread(
      [&] {
        if (std::this_thread::get_id() == caller) onCaller = true;
        ++calls;
      },
      "", false);
  EXPECT_EQ(runner->Name(), "No Name");
  EXPECT_EQ(runner->SyncEvent(), nullptr);
  EXPECT_EQ(dispatcher.ThreadRunnerCount(), 1u);
  EXPECT_TRUE(Eventually([&] { return calls.load() >= 5; }));

  dispatcher.EndThread(runner);
  EXPECT_FALSE(runner->IsRunning());
  EXPECT_EQ(dispatcher.ThreadRunnerCount(), 0u);
  runner->Join();
  const int atEnd = calls.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls.load(), atEnd);
  EXPECT_FALSE(onCaller.load());
  dispatcher.EndThread(nullptr);  // nothing
}

TEST(ThreadRunnerTest, SynchronisedRunsOnceAtOnceThenOncePerFrameSignal) {
  MainThreadDispatcher dispatcher;
  std::atomic<int> calls{0};
  std::atomic<bool> hold{false};
  std::atomic<bool> held{false};
  auto runner = dispatcher.BeginThread(
      [&] {
        ++calls;
        // Lets the test park the runner inside its action, so signals land at a known point.
        while (hold.load()) {
          held = true;
          std::this_thread::sleep_for(1ms);
        }
        held = false;
      },
      "paced", true);
  ASSERT_NE(runner->SyncEvent(), nullptr);
  // The event starts signalled: the call at once is followed by one more before the first wait.
  ASSERT_TRUE(Eventually([&] { return calls.load() >= 2; }));
  std::this_thread::sleep_for(50ms);
  const int settled = calls.load();
  EXPECT_LE(settled, 3);  // a third only if a 1 s time-out passed on a very loaded machine

  // One signal wakes it once; it is parked inside that call.
  hold = true;
  dispatcher.SignalThreadRunners();
  ASSERT_TRUE(Eventually([&] { return held.load(); }));
  EXPECT_EQ(calls.load(), settled + 1);

  // Several signals while it is busy count once.
  dispatcher.SignalThreadRunners();
  dispatcher.SignalThreadRunners();
  dispatcher.SignalThreadRunners();
  hold = false;
  ASSERT_TRUE(Eventually([&] { return calls.load() >= settled + 2; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(calls.load(), settled + 2);

  // Without frames it still comes round about once a second.
  EXPECT_TRUE(Eventually([&] { return calls.load() >= settled + 3; }, 3s));
  runner->Stop();
  EXPECT_EQ(dispatcher.ThreadRunnerCount(), 1u);  // Stop leaves it listed
  dispatcher.SignalThreadRunners();
  runner->Join();
  EXPECT_TRUE(runner->HasEnded());
}

TEST(ThreadRunnerTest, ThrowingActionIsLoggedAndEndsTheLoop) {
  Zelmor::Engine::ScopedLogCapture log;
  MainThreadDispatcher dispatcher;
  std::atomic<int> calls{0};
  auto runner = dispatcher.BeginThread(
      [&] {
        if (++calls == 3) throw std::runtime_error("mailer down");
      },
      "Mailer", false);
  ASSERT_TRUE(Eventually([&] { return runner->HasEnded(); }));
  EXPECT_EQ(calls.load(), 3);
  EXPECT_FALSE(runner->IsRunning());
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error, "Mailer"), 1);
}

TEST(ThreadRunnerTest, ResetOnDestroyStopsEveryRunnerButASceneUnloadDoesNot) {
  MainThreadDispatcher dispatcher;
  std::atomic<int> calls{0};
  auto a = dispatcher.BeginThread([&] { ++calls; }, "a", false);
  auto b = dispatcher.BeginThread([&] { ++calls; }, "b", true);
  dispatcher.Reset(true);
  EXPECT_TRUE(a->IsRunning());
  EXPECT_TRUE(b->IsRunning());
  EXPECT_EQ(dispatcher.ThreadRunnerCount(), 2u);

  dispatcher.Reset(false);
  EXPECT_FALSE(a->IsRunning());
  EXPECT_FALSE(b->IsRunning());
  EXPECT_EQ(dispatcher.ThreadRunnerCount(), 0u);
  b->SyncEvent()->Set();
  a->Join();
  b->Join();
}

TEST(ThreadRunnerTest, DroppingTheLastHandleDoesNotWaitAndTheLoopStillEnds) {
  std::atomic<int> calls{0};
  std::atomic<bool> ended{false};
  {
    ThreadRunner runner([&] { ++calls; }, "short", false);
    ASSERT_TRUE(Eventually([&] { return calls.load() > 0; }));
  }  // stopped and let go
  const int atEnd = calls.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_LE(calls.load(), atEnd + 1);  // at most the call in flight
  (void)ended;
}
