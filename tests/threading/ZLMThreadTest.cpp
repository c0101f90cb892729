/*
 * Tests the static ZLMThread calls against a dispatcher that lives as a component in a running
 * engine. Each test steps frames by hand and compares a shared log with the expected order.
 * Background work goes to an executor that holds it until the test runs it, which splits the trip
 * to another thread and back into visible steps. The remaining cases follow the dispatcher through
 * scene unloads, its own destruction and the loss of a bound component.
 */
#include "threading/ZLMThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/threading/ManualExecutor.h"
#include "threading/DispatcherReset.h"

using namespace Zelmor::Threading;
using namespace Zelmor::Engine;

namespace {

// One log for the whole process, so that free closures and components can write to it without a
// pointer to the fixture. It outlives each test, which is why the fixture clears it.
std::vector<std::string>& Seen() {
  static std::vector<std::string> s_log;
  return s_log;
}

// A scene component with the default execution order: it runs after the dispatcher in each phase.
class Poster : public Component {
 public:
  int frames = 0;
  void Tick() {}

 protected:
  void Update() override {
    ++frames;
    Seen().push_back("update " + std::to_string(frames));
    // Captures the number by value. By the time the closure runs the component may have counted
    // on, or be gone.
    ZLMThread::ExecuteOnMainThread([n = frames] { Seen().push_back("posted in update " + std::to_string(n)); }, 0.0f);
  }
};

struct Counter {
  int calls = 0;
  void Tick() { ++calls; }
};

// The name is captured by value because the builder function is called later, when p_name may no
// longer exist.
SceneSource EmptyScene(const std::string& p_name) {
  return SceneSource::Code(p_name, [p_name](SceneBuilder& p_builder) { p_builder.CreateRoot(p_name + " root"); });
}

EngineConfig TwoScenes() {
  EngineConfig config;
  config.buildScenes = {EmptyScene("Menu"), EmptyScene("Game")};
  // The hook creates the dispatcher while the engine starts up, so no test has to make one itself.
  config.loadHooks.push_back(&ZLMThread::CreateOnMainThread);
  return config;
}

class ZLMThreadTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so anything logged while the harness started is
  // cleared too.
  ZLMThreadTest() { Seen().clear(); }

  ZlmTest::DispatcherReset reset;  // before the harness
  ManualExecutor pool;
  // Sends background work to the pool above, where it stays until a test calls RunAll. The scope
  // ends before the pool is destroyed.
  ScopedDefaultExecutor poolScope{pool};
  EngineHarness harness{TwoScenes()};

  static Action Note(std::string p_text) {
    return [p_text = std::move(p_text)] { Seen().push_back(p_text); };
  }
  // Loads "Game" additively (one frame of dt 0).
  void LoadGame() {
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    harness.Step(0.0f);
  }
  // Unloads it at the next frame's scene step: one scene-unloaded notification.
  static void UnloadGame() { ASSERT_NE(SceneManager::UnloadSceneAsync("Game"), nullptr); }
};

// Counts once per frame and never finishes by itself. The counter belongs to the caller and must
// live as long as the routine is resumed.
Routine CountFrames(int* o_frames) {
  for (;;) {
    ++*o_frames;
    co_await WaitForNextFrame{};
  }
}

}  // namespace

TEST_F(ZLMThreadTest, CreatedAtStartUpOnAPersistentObjectNamedForItAndRunsFirst) {
  auto found = SceneManager::FindObjectsOfType<ZLMThread>();
  ASSERT_EQ(found.size(), 1u);
  ZLMThread* dispatcher = found.front();
  EXPECT_EQ(dispatcher->GetSceneObject()->Name(), "ZLM-Thread");
  EXPECT_TRUE(dispatcher->IsPersistent());
  EXPECT_EQ(dispatcher->ExecutionOrder(), Component::k_firstExecutionOrder);
  EXPECT_TRUE(ZLMThread::IsMainThread());
  // Starts as true, so the check below only passes if the other thread really wrote false. The
  // join comes before the read.
  bool other = true;
  std::thread([&] { other = ZLMThread::IsMainThread(); }).join();
  EXPECT_FALSE(other);
}

TEST_F(ZLMThreadTest, DelaysRunInDueOrderAndInQueueOrderWhenDueTogether) {
  ZLMThread::ExecuteOnMainThread(Note("0.3"), 0.3f);
  ZLMThread::ExecuteOnMainThread(Note("0.1"), 0.1f);
  ZLMThread::ExecuteOnMainThread(Note("0.2"), 0.2f);
  harness.StepFrames(10, 0.05f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"0.1", "0.2", "0.3"}));

  Seen().clear();
  ZLMThread::ExecuteOnMainThread(Note("0.3"), EngineSyncPoint::LateFrame, 0.3f);
  ZLMThread::ExecuteOnMainThread(Note("0.1"), EngineSyncPoint::LateFrame, 0.1f);
  ZLMThread::ExecuteOnMainThread(Note("0.2"), EngineSyncPoint::LateFrame, 0.2f);
  // A delay equal to the step is already due, so all three run in this one frame, in queue order.
  harness.Step(0.3f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"0.3", "0.1", "0.2"}));
}

// The frames are stepped with 0.05, but the time scale turns that into zero, so even 0.001 is
// never used up. "late zero" comes last because its phase follows the Frame phase.
TEST_F(ZLMThreadTest, AtTimeScaleZeroPositiveDelaysNeverRun) {
  harness.SetTimeScale(0.0f);
  ZLMThread::ExecuteOnMainThread(Note("positive"), 0.001f);
  ZLMThread::ExecuteOnMainThread(Note("zero"), 0.0f);
  ZLMThread::ExecuteOnMainThread(Note("negative"), -0.5f);
  ZLMThread::ExecuteOnMainThread(Note("late zero"), EngineSyncPoint::LateFrame, 0.0f);
  harness.StepFrames(50, 0.05f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"zero", "negative", "late zero"}));
}

TEST_F(ZLMThreadTest, FixedStepQueueCountsFixedSteps) {
  ZLMThread::ExecuteOnMainThread(Note("fixed"), EngineSyncPoint::FixedStep, 0.05f);
  harness.Step(0.05f);  // two fixed steps of 0.02
  // Two steps of 0.02 leave 0.01 of the delay. They also leave 0.01 of frame time over, which
  // together with the next 0.02 is enough for one more fixed step.
  EXPECT_TRUE(Seen().empty());
  harness.Step(0.02f);  // the third
  EXPECT_EQ(Seen(), (std::vector<std::string>{"fixed"}));
}

TEST_F(ZLMThreadTest, WorkPostedDuringAFrameRunsAtTheStartOfTheNextFramesPhase) {
  SceneObject::Create("poster")->AddComponent<Poster>();
  harness.StepFrames(3, 0.02f);
  // The dispatcher runs ahead of the poster in each frame, so a post made in update 1 runs just
  // before update 2. The post from update 3 is still queued when the test stops, hence five
  // entries and not six.
  EXPECT_EQ(Seen(),
            (std::vector<std::string>{"update 1", "posted in update 1", "update 2", "posted in update 2", "update 3"}));
}

TEST_F(ZLMThreadTest, SamePassAndNextPassRules) {
  ZLMThread::ExecuteOnMainThread(
      [] {
        Seen().push_back("first");
        ZLMThread::ExecuteOnMainThread(Note("same pass"), 0.0f);
        ZLMThread::ExecuteOnMainThread(Note("next pass"), 0.03f);  // loses this frame's 0.02 at once
      },
      0.0f);
  // Joined before the frame starts, so this post is certain to be queued behind "first" and ahead
  // of "same pass", which is added only once the pass is running.
  std::thread([] { ZLMThread::ExecuteOnMainThread(Note("from another thread"), 0.0f); }).join();
  harness.Step(0.02f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"first", "from another thread", "same pass"}));
  // The 0.03 lost 0.02 in the pass that queued it, and this frame uses up the remaining 0.01.
  harness.Step(0.02f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"first", "from another thread", "same pass", "next pass"}));
}

TEST_F(ZLMThreadTest, SelfRequeuingActionIsCappedPerPassAndTheFrameEnds) {
  ScopedLogCapture capture;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    ZLMThread::ExecuteOnMainThread(again, 0.0f);
  };
  ZLMThread::ExecuteOnMainThread(again, 0.0f);
  harness.Step(0.02f);
  EXPECT_EQ(runs, 10000);
  EXPECT_EQ(capture.Count(LogType::Warning, "10000"), 1);
  // The cap left one entry queued, so the next frame picks it up and runs another 10000.
  harness.Step(0.02f);
  EXPECT_EQ(runs, 20000);
  ZLMThread::Reset(true);  // stop the loop before the harness shuts down
}

TEST_F(ZLMThreadTest, SceneUnloadDropsQueuedWorkAndUnkeptRunnersOnly) {
  Counter kept, dropped;
  int routineFrames = 0;
  ZLMThread::StartMainThreadRunner(Action(&kept, &Counter::Tick), EngineSyncPoint::Frame, true);
  ZLMThread::StartMainThreadRunner(Action(&dropped, &Counter::Tick), EngineSyncPoint::LateFrame, false);
  ZLMThread::ExecuteOnMainThread(CountFrames(&routineFrames), 0.0f);
  harness.Step(0.02f);
  EXPECT_EQ(routineFrames, 1);
  std::atomic<int> threadCalls{0};
  auto runner = ZLMThread::BeginThread([&] { ++threadCalls; }, "worker", false);
  // Loads a scene so that there is one to unload; the frame this takes has a step of zero.
  LoadGame();

  const std::uint64_t droppedBefore = ZLMThread::DroppedActionCount();
  ZLMThread::ExecuteOnMainThread(Note("frame"), 0.0f);
  ZLMThread::ExecuteOnMainThread(Note("late"), EngineSyncPoint::LateFrame, 0.5f);
  ZLMThread::ExecuteOnMainThread(Note("fixed"), EngineSyncPoint::FixedStep, 0.0f);
  ZLMThread::ExecuteOnMainThread(Note("kept"), 0.0f, true);
  ZLMThread::ExecuteOnMainThread(Note("kept late"), EngineSyncPoint::LateFrame, 0.0f, true);
  // The unload is applied at the next frame's scene step, before its phases.
  UnloadGame();
  harness.Step(0.02f);

  EXPECT_EQ(Seen(), (std::vector<std::string>{"kept", "kept late"}));
  // "frame", "late" and "fixed" are the three drops. The removed runner is not counted.
  EXPECT_EQ(ZLMThread::DroppedActionCount() - droppedBefore, 3u);
  EXPECT_TRUE(ZLMThread::IsMainThreadRunner(Action(&kept, &Counter::Tick)));
  EXPECT_FALSE(ZLMThread::IsMainThreadRunner(Action(&dropped, &Counter::Tick)));
  // Both runners were already called in the frames before the unload, so only the change from here
  // on tells them apart.
  const int keptCalls = kept.calls;
  const int droppedCalls = dropped.calls;
  harness.StepFrames(2, 0.02f);
  EXPECT_EQ(kept.calls, keptCalls + 2);
  EXPECT_EQ(dropped.calls, droppedCalls);
  EXPECT_GE(routineFrames, 4);  // routines on the dispatcher's object go on
  EXPECT_TRUE(runner->IsRunning());
  // The worker thread may not have been scheduled yet, so it gets some five seconds to make its
  // first call before it is told to end.
  for (int i = 0; i < 5000 && threadCalls.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ZLMThread::EndThread(runner);
  // The worker writes to a local of this test, so it has to be finished before the test returns.
  runner->Join();
  EXPECT_GT(threadCalls.load(), 0);
}

TEST_F(ZLMThreadTest, RunnerIdentityThroughTheDispatcher) {
  Counter counter;
  ZLMThread::StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::Frame, false);
  ZLMThread::StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::LateFrame, true);
  harness.Step(0.02f);
  // The frame runs both phases, so a count of 1 shows that the second registration, for LateFrame,
  // was ignored.
  EXPECT_EQ(counter.calls, 1);  // once per pass of its first phase
  EXPECT_TRUE(ZLMThread::IsMainThreadRunner(Action(&counter, &Counter::Tick)));
  EXPECT_TRUE(ZLMThread::StopMainThreadRunner(Action(&counter, &Counter::Tick)));
  EXPECT_FALSE(ZLMThread::StopMainThreadRunner(Action(&counter, &Counter::Tick)));
  harness.Step(0.02f);
  EXPECT_EQ(counter.calls, 1);
}

// The trip has two halves: the function runs on whichever thread empties the pool, and its result
// waits in the dispatcher for the main thread's next Frame phase.
TEST_F(ZLMThreadTest, BackgroundResultComesBackOnTheMainThreadEvenAcrossAnUnload) {
  std::thread::id ranOn;
  int result = 0;
  ZLMThread::ExecuteInBackground([] { return 42; },
                                 [&](int p_value) {
                                   result = p_value;
                                   ranOn = std::this_thread::get_id();
                                 });
  // An empty callback is allowed: the function still runs and its result goes nowhere, as the
  // empty queue at the end shows.
  ZLMThread::ExecuteInBackground([] { return std::string("ignored"); }, std::function<void(std::string)>{});
  bool actionRan = false;
  ZLMThread::ExecuteInBackground(Action([&] { actionRan = true; }));
  ASSERT_EQ(pool.PendingCount(), 3u);
  LoadGame();
  harness.Step(0.02f);
  EXPECT_EQ(result, 0);  // the function has not run yet

  std::thread worker([&] { pool.RunAll(); });  // a "pool thread"
  worker.join();
  EXPECT_TRUE(actionRan);
  EXPECT_EQ(result, 0);  // the callback waits for the main thread
  UnloadGame();          // the result is kept across the unload
  // The unload is applied before this frame's phases. A callback posted without the keep flag
  // would be dropped here and the result would stay 0.
  harness.Step(0.02f);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(ZLMThread::Dispatcher()->PendingCount(EngineSyncPoint::Frame), 0u);
}

TEST_F(ZLMThreadTest, BackgroundFailuresAreLoggedAndNothingComesBack) {
  ScopedLogCapture capture;
  bool called = false;
  ZLMThread::ExecuteInBackground([]() -> int { throw std::runtime_error("no disk"); }, [&](int) { called = true; });
  ZLMThread::ExecuteInBackground(Action([] { throw std::runtime_error("no network"); }));
  // Runs the failing work on this thread, so an exception that escaped the wrapper would fail the
  // test right here.
  pool.RunAll();
  // Two frames give a wrongly posted callback the chance to run and set the flag.
  harness.StepFrames(2, 0.02f);
  EXPECT_FALSE(called);
  EXPECT_EQ(capture.Count(LogType::Error, "no disk"), 1);
  EXPECT_EQ(capture.Count(LogType::Error, "no network"), 1);
}

// Without a dispatcher the static calls neither throw nor create a new one: they return null,
// false or 0, or do nothing. Callers of BeginThread therefore have to expect a null handle.
TEST_F(ZLMThreadTest, AfterTheDispatcherIsDestroyedEveryOperationTakesItsPathWithoutOne) {
  Counter counter;
  ZLMThread::StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::Frame, true);
  auto runner = ZLMThread::BeginThread([] {}, "r", true);
  ZLMThread::ExecuteOnMainThread(Note("queued"), 0.0f, true);
  Destroy(SceneManager::FindObjectOfType<ZLMThread>()->GetSceneObject());
  harness.Step(0.02f);  // queued work ran in this frame's pass; the destroy comes at its end
  harness.Step(0.02f);
  EXPECT_FALSE(runner->IsRunning());  // stopped by the destruction
  EXPECT_EQ(ZLMThread::Dispatcher(), nullptr);

  Seen().clear();
  // The runner was called before the destruction, so the later check compares with this count and
  // not with zero.
  const int calls = counter.calls;
  EXPECT_EQ(ZLMThread::BeginThread([] {}, "late", false), nullptr);
  EXPECT_FALSE(ZLMThread::IsMainThreadRunner(Action(&counter, &Counter::Tick)));
  EXPECT_FALSE(ZLMThread::StopMainThreadRunner(Action(&counter, &Counter::Tick)));
  ZLMThread::StartMainThreadRunner(Action(&counter, &Counter::Tick), EngineSyncPoint::Frame, false);
  ZLMThread::ExecuteOnMainThread(Note("dropped"), 0.0f);
  // The keep flag protects against a scene unload only; with no dispatcher there is no queue to
  // keep the post in.
  ZLMThread::ExecuteOnMainThread(Note("dropped late"), EngineSyncPoint::LateFrame, 0.0f, true);
  ZLMThread::ExecuteInBackground(Action([] {}));
  // Background work is refused as well and never reaches the pool, whose pending count stays at 0.
  ZLMThread::ExecuteInBackground([] { return 1; }, [](int) {});
  EXPECT_EQ(ZLMThread::Reset(true), 0u);
  // Made directly, so no dispatcher has ever listed it. EndThread must still stop it, or the join
  // at the end would not return.
  auto other = std::make_shared<ThreadRunner>([] {}, "orphan", false);
  ZLMThread::EndThread(other);  // only clears the flag
  EXPECT_FALSE(other->IsRunning());
  harness.StepFrames(3, 0.02f);
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(counter.calls, calls);
  EXPECT_EQ(pool.PendingCount(), 0u);
  EXPECT_TRUE(SceneManager::FindObjectsOfType<ZLMThread>().empty());  // and none was made anew
  EXPECT_TRUE(ZLMThread::IsMainThread());
  other->Join();
  runner->Join();
}

TEST_F(ZLMThreadTest, WorkBoundToADestroyedComponentIsSkipped) {
  auto* poster = SceneObject::Create("poster")->AddComponent<Poster>();
  // Made while the target lives: the poster's memory is gone after the destroy.
  const auto tick = Action(poster, &Poster::Tick);
  ZLMThread::StartMainThreadRunner(tick, EngineSyncPoint::Frame, true);
  // The delay of 0.05 runs out in the third frame of 0.02, well after the destroy has taken effect
  // at the end of the first.
  ZLMThread::ExecuteOnMainThread(tick, 0.05f, true);
  Destroy(poster->GetSceneObject());
  harness.StepFrames(5, 0.02f);  // the runner and the delayed action find their target gone
  // The two cases differ in what stays behind: the runner remains registered and is only skipped,
  // while the delayed action is used up although its target is gone.
  EXPECT_TRUE(ZLMThread::IsMainThreadRunner(tick));
  EXPECT_EQ(ZLMThread::Dispatcher()->PendingCount(EngineSyncPoint::Frame), 0u);
}
