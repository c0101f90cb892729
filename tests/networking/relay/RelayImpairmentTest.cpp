/*
 * Sends numbered messages both ways between a host and a guest through a relay that drops, delays
 * and duplicates traffic, then checks what each end recorded. Both streams share one message id,
 * and the receiver tells them apart by value: reliable numbers run from 0, sequenced ones from
 * 1,000,000. The reliable stream must arrive complete and in order, while the sequenced one may
 * have gaps but must keep rising.
 */
#include <gtest/gtest.h>

#include "networking/Message.h"
#include "networking/relay/RelayTestSupport.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

constexpr std::int16_t k_data = 300;
constexpr std::int32_t k_reliableFrames = 2000;
constexpr std::int32_t k_sequencedFrames = 500;
// Must not be lower than k_reliableFrames, or the upper reliable numbers would be filed as
// sequenced.
constexpr std::int32_t k_sequencedBase = 1'000'000;

// What one end received: reliable numbers in arrival order, and the unreliable-sequenced ones.
struct Received {
  std::vector<std::int32_t> reliable;
  std::vector<std::int32_t> sequenced;
  void Record(const IncommingMessagePtr& p_message) {
    const std::int32_t value = p_message->AsInt();
    (value >= k_sequencedBase ? sequenced : reliable).push_back(value);
  }
};

class RelayImpairmentTest : public RelayTest {
 protected:
  RelayImpairmentTest()
      : RelayTest(ZlmTest::HostedServicesProcess::Options{{"--drop", "0.1", "--delay-ms", "20", "--dup", "0.05"}}) {}
};

void ExpectOnceInOrder(const std::vector<std::int32_t>& p_values) {
  // A fatal assertion leaves only this helper, which keeps the loop from indexing past the end of
  // a short list; the calling test carries on.
  ASSERT_EQ(p_values.size(), static_cast<std::size_t>(k_reliableFrames));
  for (std::int32_t i = 0; i < k_reliableFrames; ++i) ASSERT_EQ(p_values[static_cast<std::size_t>(i)], i);
}

void ExpectNeverBackwards(const std::vector<std::int32_t>& p_values) {
  // Strictly greater, so a repeated value fails too. An empty list or a single value passes.
  for (std::size_t i = 1; i < p_values.size(); ++i) ASSERT_GT(p_values[i], p_values[i - 1]) << "at " << i;
}

}  // namespace

TEST_F(RelayImpairmentTest, ReliableFramesArriveOnceInOrderAndSequencedOnesNeverGoBack) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  const std::string code = JoinCode(*host).first;
  auto server = ListenThroughRelay();
  ASSERT_EQ(Join(*guest, code), 15000);
  auto client = ConnectThroughRelay(*server);
  ASSERT_EQ(server->Peers().size(), 1u);

  Received atHost;
  Received atGuest;
  server->SetHandler(k_data, MessageHandler(&atHost, &Received::Record));
  client->SetHandler(k_data, MessageHandler(&atGuest, &Received::Record));
  const PeerPtr hostPeer = server->Peers().front();
  for (std::int32_t i = 0; i < k_reliableFrames; ++i) {
    client->SendMessage(k_data, i, DeliveryType::ReliableSequenced, ResultCallback{});
    hostPeer->SendMessage(Message::Create(k_data, i), DeliveryType::ReliableSequenced, ResultCallback{});
    // Sequenced frames accompany only the first 500 of the 2000 rounds, mixed in with the reliable
    // ones.
    if (i < k_sequencedFrames) {
      client->SendMessage(k_data, k_sequencedBase + i, DeliveryType::UnreliableSequenced, ResultCallback{});
      hostPeer->SendMessage(Message::Create(k_data, k_sequencedBase + i), DeliveryType::UnreliableSequenced,
                            ResultCallback{});
    }
    if (i % 50 == 0) Frame();  // let the windows drain as a game would
  }
  // Waits on the reliable counts alone, because a lost sequenced frame would never come. A surplus
  // also ends the wait and is then caught by the exact size check.
  ASSERT_TRUE(PumpUntil(
      [&] {
        return atHost.reliable.size() >= static_cast<std::size_t>(k_reliableFrames) &&
               atGuest.reliable.size() >= static_cast<std::size_t>(k_reliableFrames);
      },
      std::chrono::milliseconds(90000)));
  PumpFor(std::chrono::milliseconds(300));  // late duplicates would show now
  ExpectOnceInOrder(atHost.reliable);
  ExpectOnceInOrder(atGuest.reliable);
  ExpectNeverBackwards(atHost.sequenced);
  ExpectNeverBackwards(atGuest.sequenced);
  // Needed because the order check accepts an empty list.
  EXPECT_FALSE(atHost.sequenced.empty());
  EXPECT_LT(atHost.sequenced.size(), static_cast<std::size_t>(k_sequencedFrames));  // the relay did drop some
}
