// Answers that meet their time-out: real threads, so this also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "networking/Message.h"
#include "networking/PeerBase.h"
#include "networking/ProtocolFamilies.h"
#include "platform/threading/ThreadPool.h"
#include "support/networking/Answerer.h"
#include "support/networking/InMemoryPeer.h"
#include "support/networking/PeerRecorder.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace std::chrono_literals;

TEST(PeerBaseTest, AnAnswerAtTheDeadlineCompletesEveryCallbackExactlyOnce) {
  RegisterProtocols();
  constexpr int k_rounds = 10000;
  std::vector<std::atomic<int>> calls(k_rounds);
  std::atomic<int> answered{0};
  std::atomic<int> timedOut{0};
  std::atomic<int> other{0};

  Testing::InMemoryPeerPair pair;
  Testing::Answerer answerer(*pair.Server());
  for (int round = 0; round < k_rounds; ++round) {
    // A time-out of 0 is due at once: the timer's pool thread takes it while this thread reads the answer.
    pair.Client()->SendMessage(
        Message::Create(48),
        [&, round](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError p_error) {
          calls[static_cast<std::size_t>(round)].fetch_add(1);
          if (p_error == NetworkError::Timeout && p_status == ResponseStatus::Failed && !p_answer)
            timedOut.fetch_add(1);
          else if (p_error == NetworkError::NoError && p_status == ResponseStatus::Success && p_answer)
            answered.fetch_add(1);
          else
            other.fetch_add(1);
        },
        0);
    // Jitter around the moment the timer's action starts, so both orders and the overlap occur.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round % 60);
    while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
    pair.PumpAll();
  }

  Testing::PeerRecorder wait(*pair.Client());
  ASSERT_TRUE(wait.WaitFor([&] { return answered.load() + timedOut.load() + other.load() >= k_rounds; }, 60s));
  // Time for a second completion to show up, were there one.
  ASSERT_TRUE(wait.WaitFor([&] { return PeerBase::SharedTimer().PendingCount() == 0; }, 60s));
  std::this_thread::sleep_for(200ms);

  int wrong = 0;
  for (const auto& count : calls) wrong += count.load() == 1 ? 0 : 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(answered.load() + timedOut.load(), k_rounds);
  EXPECT_EQ(pair.Client()->PendingAcknowledgementCount(), 0u);
  std::printf("answered %d, timed out %d\n", answered.load(), timedOut.load());
}

// Send outcomes arm their time-outs from pool threads, and some are still at it when the process
// ends: the shared timer must not be torn down under them (a thread it starts then is destroyed
// unjoined, and the process aborts after all its work is done).
TEST(PeerBaseTest, TheProcessEndsCleanlyWhilePoolThreadsArmTimeOuts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Threading::ThreadPool& pool = Threading::ThreadPool::Shared();
        PeerBase::SharedTimer().AddTimer(60000, [](const std::any&) {});
        const auto until = std::chrono::steady_clock::now() + 300ms;
        for (std::size_t worker = 0; worker < pool.WorkerCount(); ++worker)
          pool.Post([until] {
            for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < until; ++i)
              PeerBase::SharedTimer().AddTimer(60000, [](const std::any&) {});
          });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
