/*
 * Drives the dispatcher by hand, one phase pass at a time with a chosen step, so the pass in which
 * a delay runs out can be worked out on paper. Posted closures append their names to a shared list
 * whose order shows what ran and when, while runners bump a counter. The cases cover how delays
 * count down, what happens to work queued or runners changed during a pass, how a throw, the cap
 * or a reset ends a pass early, and what a scene unload keeps.
 */
#include "threading/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

using namespace Zelmor::Threading;
using Zelmor::Engine::LogType;
using Zelmor::Engine::ScopedLogCapture;

namespace {

// Target for actions bound to an object and a method. Two methods and several instances let the
// tests vary one half of that identity at a time.
struct Counter {
  int calls = 0;
  void Tick() { ++calls; }
  void Other() {}
};

class MainThreadDispatcherTest : public ::testing::Test {
 protected:
  MainThreadDispatcher dispatcher;
  std::vector<std::string> ran;

  // The closure writes through the fixture pointer, so it may only run while the fixture is alive.
  Action Note(std::string p_name) {
    return [this, p_name = std::move(p_name)] { ran.push_back(p_name); };
  }
  void Frame(float p_dt) { dispatcher.RunPhase(EngineSyncPoint::Frame, p_dt); }
};

}  // namespace

// The delays are queued out of order on purpose. With small steps they come due in different
// passes and run by delay; with one large step they come due together and run as queued.
TEST_F(MainThreadDispatcherTest, DelaysRunInDueOrderOrInQueueOrderWhenDueInOnePass) {
  dispatcher.ExecuteOnMainThread(Note("0.3"), EngineSyncPoint::Frame, 0.3f);
  dispatcher.ExecuteOnMainThread(Note("0.1"), EngineSyncPoint::Frame, 0.1f);
  dispatcher.ExecuteOnMainThread(Note("0.2"), EngineSyncPoint::Frame, 0.2f);
  std::vector<int> passOf;
  for (int pass = 1; pass <= 10; ++pass) {
    const std::size_t before = ran.size();
    Frame(0.05f);
    // Tags each name that this pass added with the pass number, so passOf lines up index for index
    // with ran.
    for (std::size_t i = before; i < ran.size(); ++i) passOf.push_back(pass);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"0.1", "0.2", "0.3"}));
  ASSERT_EQ(passOf.size(), 3u);
  // Each one runs at the pass where the counted steps reach its delay (give or take float rounding).
  EXPECT_EQ(passOf[0], 2);
  // As floats, 0.1 is exactly twice 0.05, so its pass is certain. Counting down from 0.2 or 0.3
  // can round on the way and cost one more pass, hence 4 or 5 and 6 or 7.
  EXPECT_GE(passOf[1], 4);
  EXPECT_LE(passOf[1], 5);
  EXPECT_GE(passOf[2], 6);
  EXPECT_LE(passOf[2], 7);

  ran.clear();
  dispatcher.ExecuteOnMainThread(Note("0.3"), EngineSyncPoint::Frame, 0.3f);
  dispatcher.ExecuteOnMainThread(Note("0.1"), EngineSyncPoint::Frame, 0.1f);
  dispatcher.ExecuteOnMainThread(Note("0.2"), EngineSyncPoint::Frame, 0.2f);
  // One step of 0.5 covers all three delays, so nothing but queue order is left to decide.
  Frame(0.5f);
  EXPECT_EQ(ran, (std::vector<std::string>{"0.3", "0.1", "0.2"}));
}

// A step of zero takes nothing off a delay, so 0.01 is still waiting after 100 passes, while
// delays at or below zero are due without any time passing.
TEST_F(MainThreadDispatcherTest, AtTimeScaleZeroOnlyZeroAndNegativeDelaysRun) {
  dispatcher.ExecuteOnMainThread(Note("positive"), EngineSyncPoint::Frame, 0.01f);
  dispatcher.ExecuteOnMainThread(Note("zero"), EngineSyncPoint::Frame, 0.0f);
  dispatcher.ExecuteOnMainThread(Note("negative"), EngineSyncPoint::Frame, -1.0f);
  for (int i = 0; i < 100; ++i) Frame(0.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"zero", "negative"}));
  EXPECT_EQ(dispatcher.PendingCount(EngineSyncPoint::Frame), 1u);
}

TEST_F(MainThreadDispatcherTest, SamePassAndNextPassRules) {
  dispatcher.ExecuteOnMainThread(
      [this] {
        ran.push_back("first");
        // Queued by an action of this pass: visited in this pass.
        dispatcher.ExecuteOnMainThread(Note("same pass"), EngineSyncPoint::Frame, 0.0f);
        // Loses this pass's step at once: 0.15 - 0.1 leaves 0.05 for the next pass.
        dispatcher.ExecuteOnMainThread(Note("next pass"), EngineSyncPoint::Frame, 0.15f);
        // Another phase waits for its own pass.
        dispatcher.ExecuteOnMainThread(Note("late"), EngineSyncPoint::LateFrame, 0.0f);
      },
      EngineSyncPoint::Frame, 0.0f);
  Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "same pass"}));
  dispatcher.RunPhase(EngineSyncPoint::LateFrame, 0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "same pass", "late"}));
  // The 0.05 left over from the first pass is used up by this step of 0.1.
  Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "same pass", "late", "next pass"}));
}

TEST_F(MainThreadDispatcherTest, FixedStepAndLateFrameHaveTheirOwnQueues) {
  dispatcher.ExecuteOnMainThread(Note("fixed"), EngineSyncPoint::FixedStep, 0.03f);
  dispatcher.ExecuteOnMainThread(Note("late"), EngineSyncPoint::LateFrame, 0.0f);
  // The value 3 names no phase. The post is accepted without an error, and its name never shows up
  // in the list.
  dispatcher.ExecuteOnMainThread(Note("none"), static_cast<EngineSyncPoint>(3), 0.0f);
  // If this long step counted against the other queues, "fixed" would already run at the first
  // fixed step below. It needs two: 0.03 - 0.02 leaves 0.01, and the second step uses that up.
  Frame(1.0f);
  EXPECT_TRUE(ran.empty());
  dispatcher.RunPhase(EngineSyncPoint::FixedStep, 0.02f);
  EXPECT_TRUE(ran.empty());
  dispatcher.RunPhase(EngineSyncPoint::FixedStep, 0.02f);
  dispatcher.RunPhase(EngineSyncPoint::LateFrame, 0.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"fixed", "late"}));
}

TEST_F(MainThreadDispatcherTest, SelfRequeuingActionStopsAtTheCapAndGoesOnNextPass) {
  ScopedLogCapture log;
  int runs = 0;
  // A named std::function lets the closure queue itself again. It captures its own variable by
  // reference, so that variable must outlive each run.
  std::function<void()> again = [&] {
    ++runs;
    dispatcher.ExecuteOnMainThread(again, EngineSyncPoint::Frame, 0.0f);
  };
  dispatcher.ExecuteOnMainThread(again, EngineSyncPoint::Frame, 0.0f);
  Counter runner;
  dispatcher.StartMainThreadRunner(Action(&runner, &Counter::Tick), EngineSyncPoint::Frame, false);

  Frame(0.016f);  // returns: the frame ends
  EXPECT_EQ(runs, static_cast<int>(MainThreadDispatcher::k_defaultPassCap));
  EXPECT_EQ(runner.calls, 1);  // the capped pass is no failure: runners still run
  EXPECT_EQ(log.Count(LogType::Warning, "10000"), 1);
  // Every run takes one entry out and puts one in, so the cap leaves exactly one entry behind for
  // the next pass.
  EXPECT_EQ(dispatcher.PendingCount(EngineSyncPoint::Frame), 1u);

  Frame(0.016f);
  EXPECT_EQ(runs, 2 * static_cast<int>(MainThreadDispatcher::k_defaultPassCap));
  // Counting without a text covers warnings of any wording, so this also shows that nothing else
  // was warned about.
  EXPECT_EQ(log.Count(LogType::Warning), 2);  // one per capped pass
}

// A throw stops the visit to the queue on the spot. The entry that threw is used up, since the
// second frame gets past it, while those behind it are neither run nor counted down.
TEST_F(MainThreadDispatcherTest, ThrowingActionEndsThePhaseForTheFrameAndIsLogged) {
  ScopedLogCapture log;
  Counter runner;
  dispatcher.StartMainThreadRunner(Action(&runner, &Counter::Tick), EngineSyncPoint::Frame, false);
  dispatcher.ExecuteOnMainThread(Note("a"), EngineSyncPoint::Frame, 0.0f);
  dispatcher.ExecuteOnMainThread([] { throw std::runtime_error("broken step"); }, EngineSyncPoint::Frame, 0.0f);
  dispatcher.ExecuteOnMainThread(Note("c"), EngineSyncPoint::Frame, 0.0f);
  // The delay tells whether an unvisited entry loses time. Untouched in the first frame, 0.15
  // falls to 0.05 in the second and runs in the third; had the first frame counted, it would have
  // run in the second, beside "c".
  dispatcher.ExecuteOnMainThread(Note("d"), EngineSyncPoint::Frame, 0.15f);

  Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  EXPECT_EQ(runner.calls, 0);  // the runner pass is skipped for that frame
  EXPECT_EQ(log.Count(LogType::Error, "broken step"), 1);

  Frame(0.1f);  // the entries behind it kept their delays: d still needs 0.15 in all
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(runner.calls, 1);
  Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "d"}));
}

// Unlike a posted action, a runner that throws stays registered. It throws again in the second
// frame, so the runner behind it never gets a turn and the error is logged twice.
TEST_F(MainThreadDispatcherTest, ThrowingRunnerEndsThatRunnerPass) {
  ScopedLogCapture log;
  Counter before, after;
  dispatcher.StartMainThreadRunner(Action(&before, &Counter::Tick), EngineSyncPoint::Frame, false);
  dispatcher.StartMainThreadRunner(Action([] { throw std::runtime_error("pump"); }), EngineSyncPoint::Frame, false);
  dispatcher.StartMainThreadRunner(Action(&after, &Counter::Tick), EngineSyncPoint::Frame, false);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(before.calls, 2);
  EXPECT_EQ(after.calls, 0);
  EXPECT_EQ(log.Count(LogType::Error, "pump"), 2);
}

// A runner is known by its object and method alone. Phase and keep flag are not part of the
// identity, so the first registration wins and later ones for the same pair are ignored, whatever
// phase they name.
TEST_F(MainThreadDispatcherTest, RunnerIdentity) {
  Counter counter;
  dispatcher.StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::Frame, false);
  // Again, made anew, for the same and for another phase: nothing changes.
  dispatcher.StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::Frame, true);
  // Had this been accepted, the LateFrame pass below would bring the count to 2.
  dispatcher.StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::LateFrame, false);
  EXPECT_EQ(dispatcher.RunnerCount(EngineSyncPoint::Frame), 1u);
  EXPECT_EQ(dispatcher.RunnerCount(EngineSyncPoint::LateFrame), 0u);
  Frame(0.1f);
  dispatcher.RunPhase(EngineSyncPoint::LateFrame, 0.1f);
  EXPECT_EQ(counter.calls, 1);

  EXPECT_TRUE(dispatcher.IsMainThreadRunner(Action(&counter, &Counter::Tick)));
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action(&counter, &Counter::Other)));
  Counter another;
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action(&another, &Counter::Tick)));

  EXPECT_TRUE(dispatcher.StopMainThreadRunner(Action(&counter, &Counter::Tick)));
  // The second stop finds nothing and says so with false, so stopping twice is harmless.
  EXPECT_FALSE(dispatcher.StopMainThreadRunner(Action(&counter, &Counter::Tick)));
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action(&counter, &Counter::Tick)));
  Frame(0.1f);
  EXPECT_EQ(counter.calls, 1);

  // A closure is equal only to its own copies.
  Action closure([] {});
  dispatcher.StartMainThreadRunner(closure, EngineSyncPoint::Frame, false);
  // Two lambdas with the same text are still different closures. To stop a closure runner later,
  // its owner has to keep the Action it was started with.
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action([] {})));
  EXPECT_TRUE(dispatcher.StopMainThreadRunner(closure));
  // A phase outside 0 to 2 registers nothing.
  dispatcher.StartMainThreadRunner(Action(&counter, &Counter::Tick), static_cast<EngineSyncPoint>(-1), false);
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action(&counter, &Counter::Tick)));
}

// Runners added or stopped inside a pass take effect from the following one: the added runner has
// no call after the first frame and one after the second, while the stopped one stays at one call.
TEST_F(MainThreadDispatcherTest, RunnersChangedDuringAPassCountFromTheNextPass) {
  Counter added;
  int calls = 0;
  // Declared before it is assigned, so the closure can capture it by reference and stop the very
  // Action it was started as. An Action made afresh from another lambda would not compare equal,
  // and the stop would find nothing.
  Action self;
  self = Action([&] {
    ++calls;
    dispatcher.StartMainThreadRunner(Action(&added, &Counter::Tick), EngineSyncPoint::Frame, false);
    dispatcher.StopMainThreadRunner(self);
  });
  dispatcher.StartMainThreadRunner(self, EngineSyncPoint::Frame, false);
  Frame(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(added.calls, 0);
  Frame(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(added.calls, 1);
}

// Posts and runners each have a keep flag, and Reset(true) goes by it in every phase. Reset(false)
// ignores the flag and clears both.
TEST_F(MainThreadDispatcherTest, SceneUnloadDropsWhatItShouldAndKeepsTheRest) {
  Counter kept, dropped;
  dispatcher.StartMainThreadRunner(Action(&kept, &Counter::Tick), EngineSyncPoint::Frame, true);
  dispatcher.StartMainThreadRunner(Action(&dropped, &Counter::Tick), EngineSyncPoint::LateFrame, false);
  dispatcher.ExecuteOnMainThread(Note("frame"), EngineSyncPoint::Frame, 0.0f);
  dispatcher.ExecuteOnMainThread(Note("late"), EngineSyncPoint::LateFrame, 0.0f);
  dispatcher.ExecuteOnMainThread(Note("fixed"), EngineSyncPoint::FixedStep, 1.0f);
  dispatcher.ExecuteOnMainThread(Note("kept post"), EngineSyncPoint::LateFrame, 0.0f, true);

  // The result counts posts only: "frame", "late" and "fixed" make 3, although a runner was
  // removed as well.
  EXPECT_EQ(dispatcher.Reset(true), 3u);
  EXPECT_EQ(dispatcher.DroppedCount(), 3u);
  EXPECT_TRUE(dispatcher.IsMainThreadRunner(Action(&kept, &Counter::Tick)));
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action(&dropped, &Counter::Tick)));

  Frame(0.1f);
  dispatcher.RunPhase(EngineSyncPoint::LateFrame, 0.1f);
  // A step of 2 exceeds the delay of 1 given to "fixed", so its absence means it was dropped and
  // not that it is still waiting.
  dispatcher.RunPhase(EngineSyncPoint::FixedStep, 2.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"kept post"}));
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(dropped.calls, 0);

  // Destruction or quit empties everything, kept entries too.
  dispatcher.ExecuteOnMainThread(Note("kept again"), EngineSyncPoint::Frame, 0.0f, true);
  EXPECT_EQ(dispatcher.Reset(false), 1u);
  // The drop count adds up over resets: 3 from the unload and 1 from this one.
  EXPECT_EQ(dispatcher.DroppedCount(), 4u);
  EXPECT_FALSE(dispatcher.IsMainThreadRunner(Action(&kept, &Counter::Tick)));
  Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"kept post"}));
}

TEST(ActionTest, IdentityFollowsMethodAndObjectAndSkipsNothingElse) {
  Counter a, b;
  EXPECT_EQ(Action(&a, &Counter::Tick), Action(&a, &Counter::Tick));
  EXPECT_NE(Action(&a, &Counter::Tick), Action(&b, &Counter::Tick));
  EXPECT_NE(Action(&a, &Counter::Tick), Action(&a, &Counter::Other));
  Action closure([&] { a.Tick(); });
  // A copy stays equal to its source and still calls the same closure, which the single tick on
  // the original counter confirms.
  Action copy = closure;  // NOLINT(performance-unnecessary-copy-initialization): the copy is under test
  EXPECT_EQ(closure, copy);
  copy();
  EXPECT_EQ(a.calls, 1);
  EXPECT_TRUE(Action().IsEmpty());
  Action().operator()();  // an empty action does nothing
}

TEST_F(MainThreadDispatcherTest, ResetFromInsideAPassEndsThatPass) {
  // Queued first, so the pass visits it before the reset and takes 0.1 off its delay. Being kept,
  // it then survives the reset with 0.9 to go.
  dispatcher.ExecuteOnMainThread(Note("waits"), EngineSyncPoint::Frame, 1.0f, true);
  dispatcher.ExecuteOnMainThread(
      [this] {
        ran.push_back("resets");
        dispatcher.Reset(true);
      },
      EngineSyncPoint::Frame, 0.0f);
  dispatcher.ExecuteOnMainThread(Note("dropped"), EngineSyncPoint::Frame, 0.0f);
  Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"resets"}));
  EXPECT_EQ(dispatcher.PendingCount(EngineSyncPoint::Frame), 1u);  // the kept entry, visited no further
  // A step of 1 covers the remaining 0.9, so the kept entry runs even though the pass that first
  // visited it was cut short.
  Frame(1.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"resets", "waits"}));
}
