#include <gtest/gtest.h>

#include "networking/Message.h"
#include "networking/udp/UdpServerProcess.h"
#include "networking/udp/UdpTestSupport.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

struct Received {
  std::vector<std::int32_t> values;
  void On(const IncommingMessagePtr& p_message) { values.push_back(p_message->AsInt()); }
};

class UdpProcessTest : public UdpTest {
 protected:
  Journal journal;
};

}  // namespace

TEST_F(UdpProcessTest, KilledServerEndsThePendingRequestAndTheConnectionWithTimeout) {
  UdpServerProcess process;
  UdpClientSocket client(QuickSettings(4));  // a silent peer is lost after 2 s
  SocketWatch watch(client, journal);
  client.Connect("127.0.0.1", process.Port(), ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Connected; }));
  std::vector<Journal::Response> ping, held;
  client.SendMessage(48, journal.ResponseTo(ping));
  ASSERT_TRUE(PumpUntil([&] { return journal.SizeOf(ping) == 1; }));
  EXPECT_EQ(std::get<0>(ping[0]), ResponseStatus::Success);

  client.SendMessage(Message::Create(std::int16_t{289}), journal.ResponseTo(held), 3);  // taken, never answered
  PumpFor(200ms);
  process.Kill();
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Disconnected && journal.SizeOf(held) == 1; },
                        10000ms));
  const auto entries = journal.Entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "Disconnected:Timeout"), entries.end());
  EXPECT_EQ(std::get<0>(held[0]), ResponseStatus::Failed);
  EXPECT_EQ(std::get<2>(held[0]), NetworkError::Timeout);
}

TEST_F(UdpProcessTest, ServerGoodbyeComesAfterItsLastFrames) {
  UdpServerProcess process;
  UdpClientSocket client;
  SocketWatch watch(client, journal);
  Received received;
  client.SetHandler(300, MessageHandler(&received, &Received::On));
  client.Connect("127.0.0.1", process.Port(), ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Connected; }));
  client.SendMessage(290, std::int32_t{50}, ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Disconnected; }));
  ASSERT_EQ(received.values.size(), 50u);
  for (std::int32_t i = 0; i < 50; ++i) EXPECT_EQ(received.values[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"Connected", "Disconnected:NoError"}));
}
