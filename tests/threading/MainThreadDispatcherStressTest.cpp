/*
 * Floods one dispatcher from sixteen threads while the main thread runs all three phases and
 * resets it. Each post has its own id, and that id picks its phase, delay and keep flag, so a
 * miscount can be traced to one post. The closures count their runs in a shared array, and the
 * last checks balance those counts against the dispatcher's drop count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "threading/MainThreadDispatcher.h"

using namespace Zelmor::Threading;

// Many threads post while the main thread runs frames and scene unloads drop what is queued:
// every post either runs exactly once, on the main thread, or is counted as dropped.
TEST(MainThreadDispatcherStressTest, EveryPostRunsOnceOnTheMainThreadOrIsDropped) {
  constexpr int k_threads = 16;
  constexpr int k_postsPerThread = 10000;
  constexpr int k_total = k_threads * k_postsPerThread;
  MainThreadDispatcher dispatcher;
  const auto mainThread = std::this_thread::get_id();
  auto runs = std::make_unique<std::atomic<std::uint8_t>[]>(k_total);
  std::atomic<int> offMain{0};
  std::atomic<int> finished{0};

  std::vector<std::thread> posters;
  posters.reserve(k_threads);
  for (int t = 0; t < k_threads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < k_postsPerThread; ++i) {
        const int id = t * k_postsPerThread + i;
        const auto phase = static_cast<EngineSyncPoint>(id % 3);
        // Since 7 shares no factor with 3 or 5, kept posts fall in all three phases and carry both
        // delays.
        const bool keep = id % 7 == 0;
        dispatcher.ExecuteOnMainThread(
            [&, id] {
              if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
              runs[id].fetch_add(1, std::memory_order_relaxed);
            },
            phase, (id % 5 == 0) ? 0.05f : 0.0f, keep);
        if (i % 1000 == 0) std::this_thread::yield();
      }
      finished.fetch_add(1);
    });
  }

  int frame = 0;
  while (finished.load() < k_threads) {
    dispatcher.SignalThreadRunners();
    dispatcher.RunPhase(EngineSyncPoint::Frame, 0.016f);
    dispatcher.RunPhase(EngineSyncPoint::FixedStep, 0.02f);
    dispatcher.RunPhase(EngineSyncPoint::LateFrame, 0.016f);
    if (++frame % 5 == 0) dispatcher.Reset(true);  // a scene unload
  }
  // Joining comes before the drain, so no post can arrive after the queues are found empty.
  for (auto& poster : posters) poster.join();
  // Drain what is left.
  for (int i = 0; i < 200; ++i) {
    // The longest delay, 0.05, needs four passes of 0.016 or three of 0.02, so 200 rounds leave
    // ample room.
    dispatcher.RunPhase(EngineSyncPoint::Frame, 0.016f);
    dispatcher.RunPhase(EngineSyncPoint::FixedStep, 0.02f);
    dispatcher.RunPhase(EngineSyncPoint::LateFrame, 0.016f);
  }
  for (auto p : {EngineSyncPoint::Frame, EngineSyncPoint::LateFrame, EngineSyncPoint::FixedStep})
    ASSERT_EQ(dispatcher.PendingCount(p), 0u);

  std::uint64_t ran = 0;
  int twice = 0;
  for (int id = 0; id < k_total; ++id) {
    const int count = runs[id].load();
    ran += static_cast<std::uint64_t>(count);
    if (count > 1) ++twice;
  }
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(offMain.load(), 0);
  // A lost post makes this sum too small; one that ran and was also counted as dropped makes it
  // too large.
  EXPECT_EQ(ran + dispatcher.DroppedCount(), static_cast<std::uint64_t>(k_total));
  // Kept posts are never dropped by an unload.
  for (int id = 0; id < k_total; id += 7) ASSERT_EQ(runs[id].load(), 1) << id;
}
