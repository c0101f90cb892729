/*
 * Checks that the timer posts callbacks to its executor in deadline order, and that its processing
 * thread starts, stops and restarts as promised. Most cases use a clock moved by hand and an
 * executor that holds work until told to run, so a test can tell a callback that was posted from
 * one that has run. The state tests build their own timers, some on a real pool, to cover races,
 * failing callbacks and many threads adding at once.
 */
#include "threading/Timer.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/Guard.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/threading/AutoResetEvent.h"
#include "platform/threading/ManualExecutor.h"
#include "platform/threading/ThreadPool.h"

using namespace std::chrono_literals;
using namespace Zelmor::Threading;
using Zelmor::Engine::ManualClock;

namespace {

// Polls about once a millisecond for some five seconds, then asks one last time, so a condition
// met during the final sleep still counts.
bool Eventually(const std::function<bool()>& p_condition) {
  for (int i = 0; i < 5000 && !p_condition(); ++i) std::this_thread::sleep_for(1ms);
  return p_condition();
}

// Deterministic timer: time moves only when the test says, callbacks wait in a manual executor.
class TimerTest : public ::testing::Test {
 protected:
  ManualClock clock;
  ManualExecutor executor;
  // Declared after the executor and clock it is built on, so it is destroyed before them.
  Timer timer{executor, clock};

  Timer::Callback Record(std::string p_name) {
    // Writes the bare name when there is no data, or name=value when there is, so 7 under "a"
    // reads "a=7". The data must hold an int, or the cast throws.
    return [this, p_name = std::move(p_name)](const std::any& p_data) {
      std::lock_guard lock(m_mutex);
      m_fired.push_back(p_name + (p_data.has_value() ? "=" + std::to_string(std::any_cast<int>(p_data)) : ""));
    };
  }
  std::vector<std::string> Fired() {
    std::lock_guard lock(m_mutex);
    return m_fired;
  }
  void AdvanceMs(int p_ms) { clock.Advance(std::chrono::milliseconds(p_ms)); }
  // The processing thread posts on its own schedule: wait for it, then run on this thread.
  bool Posted(std::size_t p_count) { return executor.WaitForPending(p_count, 5s); }
  // Waits in real time for one item beyond p_count and succeeds if it never comes. Items not yet
  // run still count, so p_count has to include them.
  bool NothingMoreFor(std::size_t p_count, std::chrono::milliseconds p_span) {
    return !executor.WaitForPending(p_count + 1, p_span);
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_fired;
};

// Holds the processing thread inside Post until opened, so the stopping state can be observed.
class GateExecutor final : public IExecutor {
 public:
  void Post(Work p_work) override {
    std::unique_lock lock(m_mutex);
    // Entry is recorded before the wait, and the wait releases the mutex, so WaitEntered can
    // return while the posting thread is still held here. Once opened, the gate stays open and
    // later posts pass straight through.
    ++m_entered;
    m_cv.notify_all();
    m_cv.wait(lock, [this] { return m_open; });
    m_inner.Post(std::move(p_work));
  }
  void WaitEntered() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_entered > 0; });
  }
  void Open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_cv.notify_all();
  }
  ManualExecutor& Inner() { return m_inner; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  int m_entered = 0;
  bool m_open = false;
  ManualExecutor m_inner;
};

// The text must match exactly. An exception of another type is not caught here, so it fails the
// calling test.
void ExpectInvalidOperation(const std::function<void()>& p_call, const std::string& p_text) {
  try {
    p_call();
    ADD_FAILURE() << "no error, expected " << p_text;
  } catch (const InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), p_text);
  }
}

}  // namespace

TEST_F(TimerTest, ZeroDurationFiresAtTheNextCheckWithItsData) {
  EXPECT_FALSE(timer.HasProcessingThread());
  timer.AddTimer(0, Record("a"), 7);
  EXPECT_TRUE(timer.HasProcessingThread());
  ASSERT_TRUE(Posted(1));
  // The item is already pending, so an empty list shows that posting alone runs nothing.
  EXPECT_TRUE(Fired().empty());  // started on the executor, not on the timer's thread
  executor.RunAll();
  EXPECT_EQ(Fired(), (std::vector<std::string>{"a=7"}));
  EXPECT_EQ(timer.PendingCount(), 0u);
}

// Three entries share the 5 ms deadline and are told apart by insertion order alone, while the one
// due at 3 ms was added between them and must still come first.
TEST_F(TimerTest, DeadlinesFireInOrderAndOneMillisecondInInsertionOrder) {
  timer.AddTimer(5, Record("b1"));
  timer.AddTimer(3, Record("a"));
  timer.AddTimer(5, Record("b2"));
  timer.AddTimer(5, Record("b3"));
  EXPECT_TRUE(NothingMoreFor(0, 30ms));
  AdvanceMs(3);
  ASSERT_TRUE(Posted(1));
  EXPECT_TRUE(NothingMoreFor(1, 30ms));
  AdvanceMs(10);  // the remaining deadline is due
  // Four and not three, because "a" was posted earlier but has not been run yet.
  ASSERT_TRUE(Posted(4));
  executor.RunAll();
  EXPECT_EQ(Fired(), (std::vector<std::string>{"a", "b1", "b2", "b3"}));
}

TEST_F(TimerTest, EntryAddedWhileWaitingForALaterDeadlineFiresAtItsOwnDeadline) {
  timer.AddTimer(200, Record("late"));
  EXPECT_TRUE(NothingMoreFor(0, 20ms));  // the thread now waits for the later deadline
  // The thread is already waiting for 200 ms, so this entry has to shorten that wait; otherwise
  // nothing would be posted at 10 ms.
  timer.AddTimer(10, Record("early"));
  AdvanceMs(10);
  ASSERT_TRUE(Posted(1));
  EXPECT_TRUE(NothingMoreFor(1, 30ms));
  executor.RunAll();
  EXPECT_EQ(Fired(), (std::vector<std::string>{"early"}));
  // Brings the clock from 10 to 200 ms, the deadline of the first entry.
  AdvanceMs(190);
  ASSERT_TRUE(Posted(1));
  executor.RunAll();
  EXPECT_EQ(Fired(), (std::vector<std::string>{"early", "late"}));
}

// The check comes before any change of state, so the failed call leaves neither an entry nor a
// processing thread behind.
TEST_F(TimerTest, MissingCallbackIsAnArgumentNullErrorAndQueuesNothing) {
  try {
    timer.AddTimer(0, Timer::Callback{}, 1);
    FAIL() << "no error";
  } catch (const Zelmor::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_callback");
  }
  EXPECT_EQ(timer.PendingCount(), 0u);
  EXPECT_FALSE(timer.HasProcessingThread());
}

TEST_F(TimerTest, StartAndStopErrorsCarryTheirTexts) {
  ExpectInvalidOperation([&] { timer.StopProcessing(); }, "The process is not running.");
  timer.StartProcessing();
  EXPECT_TRUE(timer.HasProcessingThread());
  ExpectInvalidOperation([&] { timer.StartProcessing(); }, "Process already running.");
  timer.StopProcessing();
  // The thread may still be ending when StopProcessing returns. Until it has gone the timer counts
  // as stopping, and the error expected next would not be thrown.
  ASSERT_TRUE(Eventually([&] { return !timer.HasProcessingThread(); }));
  ExpectInvalidOperation([&] { timer.StopProcessing(); }, "The process is not running.");
  timer.StartProcessing();  // a new thread once the old one has ended
  EXPECT_TRUE(timer.HasProcessingThread());
}

// The gate holds the thread inside Post, which keeps the timer in its stopping state long enough
// to check each call against it.
TEST(TimerStateTest, StoppingRefusesStartAcceptsStopAndKeepsTheQueue) {
  ManualClock clock;
  GateExecutor gate;
  Timer timer{gate, [&] { return clock.Now(); }};
  std::atomic<int> fired{0};
  timer.AddTimer(0, [&](const std::any&) { ++fired; });
  gate.WaitEntered();  // the processing thread is busy starting the callback

  timer.StopProcessing();
  EXPECT_TRUE(timer.IsStopping());
  ExpectInvalidOperation([&] { timer.StartProcessing(); }, "Process already running.");
  EXPECT_NO_THROW(timer.StopProcessing());                   // still stopping: no error
  timer.AddTimer(0, [&](const std::any&) { fired += 10; });  // queued; no second thread
  gate.Open();
  ASSERT_TRUE(Eventually([&] { return !timer.HasProcessingThread(); }));
  EXPECT_EQ(timer.PendingCount(), 1u);  // the queue survives the stop

  timer.StartProcessing();
  // Two items: the first callback, passed on when the gate opened, and the one added while
  // stopping, posted after the restart.
  ASSERT_TRUE(gate.Inner().WaitForPending(2, 5s));
  gate.Inner().RunAll();
  // The callbacks add 1 and 10, so 11 can only mean that each ran once.
  EXPECT_EQ(fired.load(), 11);
}

// The stop may come before the new thread has reached its loop. A request forgotten at that point
// would leave the thread running and the wait below would time out; 200 rounds give the race many
// chances.
TEST(TimerStateTest, StopRightAfterStartIsNotLost) {
  ManualExecutor executor;
  for (int i = 0; i < 200; ++i) {
    Timer timer(executor);
    timer.StartProcessing();
    timer.StopProcessing();
    ASSERT_TRUE(Eventually([&] { return !timer.HasProcessingThread(); })) << "iteration " << i;
  }
}

TEST(TimerStateTest, ThrowingCallbackIsLoggedAndLaterCallbacksStillRun) {
  // Declared first so that it outlives the pool and the timer, whose threads may still be logging.
  Zelmor::Engine::ScopedLogCapture log;
  ThreadPool pool(2);
  Timer timer(pool);
  AutoResetEvent done(false);
  timer.AddTimer(0, [](const std::any&) { throw std::runtime_error("late ack"); });
  timer.AddTimer(1, [&](const std::any&) { done.Set(); });
  ASSERT_TRUE(done.WaitFor(5s));
  ASSERT_TRUE(Eventually([&] { return log.Contains("late ack"); }));
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error, "late ack"), 1);
}

TEST(TimerStateTest, ManyAddersShareOneProcessingThreadAndEveryEntryFires) {
  ThreadPool pool(4);
  std::atomic<int> fired{0};
  {
    Timer timer(pool);
    std::vector<std::thread> adders;
    adders.reserve(8);
    for (int t = 0; t < 8; ++t) {
      adders.emplace_back([&] {
        // Delays of 0, 1 and 2 ms mix entries that are due at once with others that are not, while
        // eight threads add them.
        for (int i = 0; i < 250; ++i) timer.AddTimer(i % 3, [&](const std::any&) { ++fired; });
      });
    }
    for (auto& adder : adders) adder.join();
    EXPECT_TRUE(Eventually([&] { return fired.load() == 2000; }));
  }
  pool.Shutdown();
  // Read again after the shutdown because a second firing could come late; 8 threads with 250
  // entries each make exactly 2000.
  EXPECT_EQ(fired.load(), 2000);
}
