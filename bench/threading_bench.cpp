// Cost of handing work to the main thread: actions posted from other threads, run by the frame
// passes that follow. Reported as time per action at 1 and 16 posting threads.
#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/threading/ManualExecutor.h"
#include "threading/MainThreadDispatcher.h"
#include "threading/Timer.h"
#include "threading/ZLMThread.h"

using namespace Zelmor::Threading;

namespace {

constexpr int k_actionsPerThread = 10000;

// The pass-cap warning fires by design when 160 000 actions arrive at once; keep it off the figures.
void QuietLog() {
  static const bool s_done = [] {
    Zelmor::Engine::Log::SetSink([](Zelmor::Engine::LogType, std::string_view) {});
    return true;
  }();
  (void)s_done;
}

void BM_PostFromThreadsRunNextFrame(benchmark::State& p_state) {
  QuietLog();
  const int posters = static_cast<int>(p_state.range(0));
  const std::int64_t total = static_cast<std::int64_t>(posters) * k_actionsPerThread;
  MainThreadDispatcher dispatcher;
  std::int64_t ran = 0;  // main thread only
  for (auto _ : p_state) {
    ran = 0;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(posters));
    for (int t = 0; t < posters; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
        for (int i = 0; i < k_actionsPerThread; ++i)
          dispatcher.ExecuteOnMainThread([&ran] { ++ran; }, EngineSyncPoint::Frame, 0.0f);
      });
    }
    while (ready.load() < posters) std::this_thread::yield();
    go.store(true, std::memory_order_release);
    // The main thread keeps framing while the posters post, as a running game would.
    while (ran < total) dispatcher.RunPhase(EngineSyncPoint::Frame, 0.016f);
    for (auto& thread : threads) thread.join();
  }
  p_state.SetItemsProcessed(p_state.iterations() * total);
  p_state.counters["per_action"] = benchmark::Counter(static_cast<double>(p_state.iterations() * total),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PostFromThreadsRunNextFrame)->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

// The main thread alone: the pass cost without contention.
void BM_PostThenRunOnMainThread(benchmark::State& p_state) {
  MainThreadDispatcher dispatcher;
  std::int64_t ran = 0;
  for (auto _ : p_state) {
    for (int i = 0; i < 1000; ++i) dispatcher.ExecuteOnMainThread([&ran] { ++ran; }, EngineSyncPoint::Frame, 0.0f);
    dispatcher.RunPhase(EngineSyncPoint::Frame, 0.016f);
  }
  benchmark::DoNotOptimize(ran);
  p_state.SetItemsProcessed(p_state.iterations() * 1000);
}
BENCHMARK(BM_PostThenRunOnMainThread);

// Timer: adding one entry, from one thread (the processing thread runs meanwhile).
void BM_TimerAdd(benchmark::State& p_state) {
  ManualExecutor executor;
  Timer timer(executor);
  for (auto _ : p_state)
    timer.AddTimer(
        60000, [](const std::any&) {}, 1);
  p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_TimerAdd);

}  // namespace

namespace {

// The same through ZLMThread on a running engine: posts from other threads, one engine frame per
// loop on the main thread.
void BM_ZLMThreadPostFromThreadsRunNextFrame(benchmark::State& p_state) {
  QuietLog();
  const int posters = static_cast<int>(p_state.range(0));
  const std::int64_t total = static_cast<std::int64_t>(posters) * k_actionsPerThread;
  Zelmor::Singleton<ZLMThread>::ResetForTests();
  Zelmor::Engine::EngineConfig config;
  config.buildScenes = {
      Zelmor::Engine::SceneSource::Code("Bench", [](Zelmor::Engine::SceneBuilder& b) { b.CreateRoot("root"); })};
  config.loadHooks.push_back(&ZLMThread::CreateOnMainThread);
  Zelmor::Engine::EngineHarness harness(std::move(config));
  std::int64_t ran = 0;
  for (auto _ : p_state) {
    ran = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(posters));
    for (int t = 0; t < posters; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < k_actionsPerThread; ++i) ZLMThread::ExecuteOnMainThread([&ran] { ++ran; }, 0.0f);
      });
    }
    while (ran < total) harness.Step(0.016f);
    for (auto& thread : threads) thread.join();
  }
  p_state.SetItemsProcessed(p_state.iterations() * total);
  p_state.counters["per_action"] = benchmark::Counter(static_cast<double>(p_state.iterations() * total),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ZLMThreadPostFromThreadsRunNextFrame)->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
