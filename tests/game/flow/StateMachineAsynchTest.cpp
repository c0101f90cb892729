#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "game/flow/StateMachineTestSupport.h"
#include "platform/engine/EngineHarness.h"
#include "threading/ZLMThread.h"

namespace {

// An asynchronous send runs the transition on a pool thread; the state-change callback comes back on
// the main thread through the dispatcher, with the state current at that time.
TEST(StateMachineAsynchTest, TheStateChangeOfABackgroundSendArrivesOnTheMainThread) {
  Zelmor::Engine::EngineHarness harness;
  FlowTest::World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B"}]}, {"name": "B"}]})");
  std::string seen;
  bool onMain = false;
  int key = 0;
  w.machine->AddStateChangeHandler(&key, [&](Zelmor::StateBase* p_state) {
    onMain = Zelmor::Threading::ZLMThread::IsMainThread();
    seen = p_state->StateName();
  });
  // Called after the machine's transition, once the background raise is done with the machine.
  struct After {
    std::atomic<bool> done{false};
    void OnRaised(Zelmor::Event&, const Zelmor::Args&) { done.store(true, std::memory_order_release); }
  } after;
  w.Event("ev.go")->Register(nullptr, Zelmor::OnRaiseDelegate(&after, &After::OnRaised));
  w.machine->SendAsynch(w.Event("ev.go"), {});
  // Frames are instant on the manual clock; give the pool thread real time between them.
  EXPECT_TRUE(harness.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !seen.empty();
      },
      10000));
  EXPECT_EQ(seen, "B");
  EXPECT_TRUE(onMain);
  while (!after.done.load(std::memory_order_acquire)) std::this_thread::yield();
}

TEST(StateMachineAsynchTest, ADisposedMachineSendsNothing) {
  Zelmor::Engine::EngineHarness harness;
  FlowTest::World w;
  w.Build(R"({"machine": "M", "states": [{"name": "A"}]})");
  w.machine->Dispose();
  EXPECT_THROW(w.machine->SendAsynch(w.Event("ev.go"), {}), Zelmor::ObjectDisposedException);
}

}  // namespace
