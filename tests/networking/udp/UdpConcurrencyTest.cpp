/*
 * Checks the UDP sockets under use from several threads: eight pool threads send through one
 * client while the main thread pumps both ends, and a second thread reads a peer's address during
 * its disconnect. Each sent value packs thread and sequence number, so the receiving side can
 * detect loss, duplicates and changed order. Results filled by answer callbacks are guarded by a
 * mutex or are atomic, and the receiver's list is touched by the pumping thread alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>

#include "networking/Message.h"
#include "networking/udp/UdpTestSupport.h"
#include "platform/threading/ThreadPool.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

constexpr std::int16_t k_data = 300;
constexpr std::int16_t k_echo = 301;
constexpr int k_threads = 8;
constexpr int k_plainPerThread = 250;
// Has to divide k_plainPerThread evenly: 250 / 50 makes every fifth step send a request, which
// gives exactly 50.
constexpr int k_requestsPerThread = 50;

struct Receiver {
  std::vector<std::pair<int, int>> plain;  // (thread, sequence), main thread only
  void OnData(const IncommingMessagePtr& p_message) {
    // Thread 3 with sequence 7 arrives as 0x00030007. The sequence has to stay below 65536 to keep
    // out of the thread's half.
    const std::int32_t value = p_message->AsInt();
    plain.emplace_back(value >> 16, value & 0xFFFF);
  }
  void OnEcho(const IncommingMessagePtr& p_message) {
    p_message->Respond(p_message->AsInt(), ResultCallback{}, ResponseStatus::Success);
  }
};

class UdpConcurrencyTest : public UdpTest {};

}  // namespace

// Pool threads send plain frames and requests at once while the main thread pumps both ends.
TEST_F(UdpConcurrencyTest, EightPoolThreadsSendingAtOnceLoseAndDuplicateNothing) {
  UdpServerSocket server(16);
  Receiver receiver;
  server.SetHandler(k_data, MessageHandler(&receiver, &Receiver::OnData));
  server.SetHandler(k_echo, MessageHandler(&receiver, &Receiver::OnEcho));
  UdpClientSocket client;
  ASSERT_TRUE(ConnectTo(client, server, ListenOnLoopback(server)));

  std::mutex mutex;
  // Counting completions, and not just storing the status, makes a second answer to one request
  // visible.
  std::map<std::int32_t, std::pair<int, ResponseStatus>> answers;  // request value -> (completions, status)
  std::atomic<int> sendFailures{0};
  {
    // Declared after the objects its tasks use, so it is destroyed before them, even when the
    // ASSERT below returns early.
    Threading::ThreadPool pool(k_threads);
    for (int t = 0; t < k_threads; ++t) {
      // t is copied because the loop variable changes while the tasks run.
      pool.Post([&, t] {
        for (int i = 0; i < k_plainPerThread; ++i) {
          client.SendMessage(k_data, std::int32_t{(t << 16) | i}, [&](NetworkError p_error) {
            if (p_error != NetworkError::NoError) ++sendFailures;
          });
          if (i % (k_plainPerThread / k_requestsPerThread) != 0) continue;
          const std::int32_t value = (t << 16) | i;
          client.SendMessage(
              k_echo, value, [&, value](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError) {
                std::lock_guard lock(mutex);
                auto& entry = answers[value];
                ++entry.first;
                // A missing answer or one with another value is stored as Failed, so the status
                // check at the end covers the content too.
                entry.second = p_answer && p_answer->AsInt() == value ? p_status : ResponseStatus::Failed;
              });
        }
      });
    }
    ASSERT_TRUE(PumpUntil(
        [&] {
          std::lock_guard lock(mutex);
          return receiver.plain.size() == std::size_t{k_threads * k_plainPerThread} &&
                 answers.size() == std::size_t{k_threads * k_requestsPerThread};
        },
        20000ms));
  }
  // Pumps a little longer so that late duplicates can still arrive before the counts are checked.
  PumpFor(100ms);
  EXPECT_EQ(sendFailures.load(), 0);
  ASSERT_EQ(receiver.plain.size(), std::size_t{k_threads * k_plainPerThread});
  std::vector<int> next(k_threads, 0);
  for (const auto& [thread, sequence] : receiver.plain) {
    // Keeps the index into next in range.
    ASSERT_LT(thread, k_threads);
    EXPECT_EQ(sequence, next[thread]) << "thread " << thread;  // reliable frames of one sender keep their order
    // Continues from the number received, so one gap is reported once and not for each later
    // frame.
    next[thread] = sequence + 1;
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(answers.size(), std::size_t{k_threads * k_requestsPerThread});
  for (const auto& [value, entry] : answers) {
    EXPECT_EQ(entry.first, 1) << value;
    EXPECT_EQ(entry.second, ResponseStatus::Success) << value;
  }
}

// Log lines of other threads read a peer's address while the connection ends on this one.
TEST_F(UdpConcurrencyTest, APeersAddressIsReadFromOtherThreadsWhileItDisconnects) {
  UdpServerSocket server(16);
  UdpClientSocket client;
  const std::uint16_t port = ListenOnLoopback(server);
  ASSERT_TRUE(ConnectTo(client, server, port));
  const PeerPtr peer = client.Peer();
  ASSERT_TRUE(peer);
  std::atomic<bool> stop{false};
  std::atomic<int> unexpected{0};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    // The upper bound ends the thread even if stop is never set.
    for (int i = 0; i < 200000 && !stop.load(); ++i) {
      const std::string address = peer->IpAdress();
      // An empty address is accepted, as the connection may already have ended; a partial or
      // foreign one is not.
      if (!address.empty() && address.find("127.0.0.1") == std::string::npos) ++unexpected;
      if (peer->ToLogString().find("Address : ") == std::string::npos) ++unexpected;
      ++reads;
    }
  });
  while (reads.load() == 0) std::this_thread::yield();
  std::atomic<int> results{0};
  peer->Disconnect([&](NetworkError) { ++results; });
  // Not an ASSERT: returning here would destroy reader while it is still joinable, which ends the
  // program.
  EXPECT_TRUE(PumpUntil([&] { return results.load() == 1; }));
  stop = true;
  reader.join();
  EXPECT_EQ(unexpected.load(), 0);
  EXPECT_EQ(peer->IpAdress(), "");
  EXPECT_EQ(peer->Port(), 0);
}
