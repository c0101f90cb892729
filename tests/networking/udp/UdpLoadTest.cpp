#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <vector>

#include "networking/Message.h"
#include "networking/udp/UdpTestSupport.h"
#include "networking/udp/UdpServerProcess.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

constexpr int k_clients = 200;
constexpr int k_requestsPerClient = 1000;
// Requests each client keeps in flight; the next one leaves from the completion of the last.
constexpr int k_window = 16;
// Far above any answer time, so that a slow machine never turns a late answer into a lost one.
constexpr std::int32_t k_requestTimeoutSecs = 120;

class UdpLoadTest : public UdpTest {};

// The requests of one client and how often each completed.
struct Client {
  std::unique_ptr<UdpClientSocket> socket = std::make_unique<UdpClientSocket>();
  std::vector<std::atomic<int>> completions = std::vector<std::atomic<int>>(k_requestsPerClient);
  std::atomic<int> sent{0};
};

}  // namespace

TEST_F(UdpLoadTest, EveryAcknowledgedRequestOfManyClientsCompletesOnceAndNoByteIsInvalid) {
  UdpServerProcess process;
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < k_clients; ++i) {
    clients.push_back(std::make_unique<Client>());
    clients.back()->socket->Connect("127.0.0.1", process.Port(), ResultCallback{});
  }
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (const auto& client : clients)
          if (client->socket->Status() != ConnectionStatus::Connected) return false;
        return true;
      },
      30000ms));

  std::atomic<int> done{0}, failed{0};
  std::function<void(Client&)> sendNext = [&](Client& p_client) {
    const int index = p_client.sent.fetch_add(1);
    if (index >= k_requestsPerClient) return;
    p_client.socket->SendMessage(
        Message::Create(std::int16_t{48}),
        [&, index, client = &p_client](ResponseStatus p_status, const IncommingMessagePtr&, NetworkError) {
          if (p_status != ResponseStatus::Success) failed.fetch_add(1);
          client->completions[static_cast<std::size_t>(index)].fetch_add(1);
          done.fetch_add(1);
          sendNext(*client);
        },
        k_requestTimeoutSecs);
  };
  for (auto& client : clients)
    for (int i = 0; i < k_window; ++i) sendNext(*client);

  const int total = k_clients * k_requestsPerClient;
  ASSERT_TRUE(PumpUntil([&] { return done.load() >= total; }, 240000ms)) << done.load() << " of " << total;
  PumpFor(300ms);  // a completion coming twice would come now

  EXPECT_EQ(done.load(), total);
  EXPECT_EQ(failed.load(), 0);
  for (std::size_t c = 0; c < clients.size(); ++c) {
    for (std::size_t r = 0; r < clients[c]->completions.size(); ++r)
      ASSERT_EQ(clients[c]->completions[r].load(), 1) << "client " << c << ", request " << r;
    const auto peer = std::dynamic_pointer_cast<PeerBase>(clients[c]->socket->Peer());
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->PendingAcknowledgementCount(), 0u);
  }

  std::string totals;
  clients[0]->socket->SendMessage(std::int16_t{291},
                                  [&](ResponseStatus, const IncommingMessagePtr& p_answer, NetworkError) {
                                    if (p_answer) totals = p_answer->AsString(std::string_view("?"));
                                  });
  ASSERT_TRUE(PumpUntil([&] { return !totals.empty(); }));
  std::istringstream read(totals);
  long long invalid = -1, received = -1;
  read >> invalid >> received;
  EXPECT_EQ(invalid, 0) << totals;
  // Every request reached the server: each frame of code 48 with its id is 11 bytes.
  EXPECT_GE(received, static_cast<long long>(total) * 11) << totals;
}
