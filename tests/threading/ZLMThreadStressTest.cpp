/*
 * Puts the static ZLMThread calls under load inside a running engine, where real scene unloads do
 * the dropping. Posting threads give each action an id that sets its phase, delay and keep flag,
 * while the main thread steps frames and changes scenes. Once the posters are done, frames go on
 * until the queues are empty, and runs plus drops must equal the number of posts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneManager.h"
#include "threading/ZLMThread.h"

using namespace Zelmor::Threading;
using namespace Zelmor::Engine;

// 16 threads post 10 000 actions each while the main thread runs frames and scenes load and
// unload: every action runs exactly once, on the main thread, unless an unload dropped it.
TEST(ZLMThreadStressTest, PostsFromSixteenThreadsWhileScenesLoadAndUnload) {
  constexpr int k_threads = 16;
  constexpr int k_postsPerThread = 10000;
  constexpr int k_total = k_threads * k_postsPerThread;
  // Clears the singleton before the harness is built, so the load hook below starts without a
  // dispatcher from an earlier test.
  Zelmor::Singleton<ZLMThread>::ResetForTests();
  EngineConfig config;
  config.buildScenes = {SceneSource::Code("Menu", [](SceneBuilder& b) { b.CreateRoot("menu"); }),
                        SceneSource::Code("Game", [](SceneBuilder& b) { b.CreateRoot("game"); })};
  config.loadHooks.push_back(&ZLMThread::CreateOnMainThread);
  EngineHarness harness(std::move(config));

  const auto mainThread = std::this_thread::get_id();
  auto runs = std::make_unique<std::atomic<std::uint8_t>[]>(k_total);
  std::atomic<int> offMain{0};
  std::atomic<int> finished{0};
  // The counter is static and may already hold drops from earlier, so only the difference is used
  // at the end.
  const std::uint64_t droppedBefore = ZLMThread::DroppedActionCount();

  std::vector<std::thread> posters;
  posters.reserve(k_threads);
  for (int t = 0; t < k_threads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < k_postsPerThread; ++i) {
        const int id = t * k_postsPerThread + i;
        // Kept posts are those whose id is a multiple of 9 and therefore of 3, so they all go to
        // phase value 0. Multiples of 4 wait 0.03, about two frames.
        ZLMThread::ExecuteOnMainThread(
            [&, id] {
              if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
              runs[id].fetch_add(1, std::memory_order_relaxed);
            },
            static_cast<EngineSyncPoint>(id % 3), (id % 4 == 0) ? 0.03f : 0.0f, id % 9 == 0);
      }
      finished.fetch_add(1);
    });
  }

  int frame = 0;
  bool gameLoaded = false;
  while (finished.load() < k_threads) {
    // Loads and unloads take turns: frame 3 loads, frame 6 unloads, frame 9 loads again.
    if (++frame % 3 == 0) {
      if (gameLoaded) {
        SceneManager::UnloadSceneAsync("Game");
      } else {
        SceneManager::LoadScene("Game", LoadSceneMode::Additive);
      }
      gameLoaded = !gameLoaded;
    }
    harness.Step(0.016f);
  }
  // Joined before the queues are polled, so an empty queue stays empty.
  for (auto& poster : posters) poster.join();
  auto dispatcher = ZLMThread::Dispatcher();
  ASSERT_NE(dispatcher, nullptr);
  ASSERT_TRUE(harness.StepUntil(
      [&] {
        return dispatcher->PendingCount(EngineSyncPoint::Frame) + dispatcher->PendingCount(EngineSyncPoint::LateFrame) +
                   dispatcher->PendingCount(EngineSyncPoint::FixedStep) ==
               0;
      },
      1000, 0.016f));

  std::uint64_t ran = 0;
  int moreThanOnce = 0;
  for (int id = 0; id < k_total; ++id) {
    const int count = runs[id].load();
    ran += static_cast<std::uint64_t>(count);
    moreThanOnce += count > 1 ? 1 : 0;
  }
  EXPECT_EQ(moreThanOnce, 0);
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(ran + (ZLMThread::DroppedActionCount() - droppedBefore), static_cast<std::uint64_t>(k_total));
  for (int id = 0; id < k_total; id += 9) ASSERT_EQ(runs[id].load(), 1) << "kept post " << id;
}
