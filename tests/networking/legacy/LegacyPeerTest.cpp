/*
 * Checks how LegacyPeer sends over the legacy UDP transport, with a layer that records calls in
 * place of the network. A connected peer turns each message into a Send() on that layer, made on
 * the main thread, and the outcome reaches a callback that the Journal supplies. Results of an
 * attempted send arrive on pool threads, so the tests pump until the expected number is there and
 * read the lists through the journal. A peer not marked as connected reports its error at once and
 * never reaches the layer.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "common/Guard.h"
#include "networking/Message.h"
#include "networking/legacy/LegacyPeer.h"
#include "networking/legacy/LegacyTestSupport.h"
#include "platform/legacy/LegacyUdpLayer.h"
#include "platform/threading/IExecutor.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;
using namespace std::chrono_literals;

namespace {

// A transport that keeps what is sent to it, and on which thread, instead of sending it.
class RecordingLayer final : public Legacy::LegacyUdpLayer {
 public:
  bool Send(std::int32_t, std::int32_t p_connectionId, std::int32_t p_channelId, const std::uint8_t*,
            std::int32_t p_size, std::uint8_t& o_error) override {
    std::lock_guard lock(m_mutex);
    sends.push_back({p_connectionId, p_channelId, p_size, Threading::ZLMThread::IsMainThread()});
    // exchange() reads and clears the flag in one step, so one send fails and the next goes
    // through. The attempt is recorded before the throw, which is why the test with a failing send
    // still counts two.
    if (throwNext.exchange(false)) throw std::runtime_error("transport failure");
    o_error = 0;
    return true;
  }
  void GetConnectionInfo(std::int32_t, std::int32_t, std::string& o_address, std::int32_t& o_port, std::uint64_t&,
                         std::uint16_t&, std::uint8_t& o_error) override {
    // Fixed values that a peer must report as its own, which shows that it takes its address and
    // port from the transport.
    o_address = "10.1.2.3";
    o_port = 4567;
    o_error = 0;
  }

  struct Sent {
    std::int32_t connection, channel, size;
    bool onMainThread;
  };
  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return sends.size();
  }
  Sent At(std::size_t p_index) const {
    std::lock_guard lock(m_mutex);
    return sends.at(p_index);
  }

  std::atomic<bool> throwNext{false};

 private:
  // Guards sends, since Send() may run on a different thread from the reader. It is mutable so
  // that the const readers can lock it.
  mutable std::mutex m_mutex;
  std::vector<Sent> sends;
};

// Takes the mapping from delivery type to channel from SocketBase, so the tests can compare
// recorded channels with GetLegacyChannel().
struct FakeSocket final : SocketBase, ILegacySocket {
  std::int32_t SocketId() const override { return 3; }
};

class LegacyPeerTest : public LegacyTest {
 protected:
  // Member initialisers run before the constructor body, so layer already exists here. It must be
  // installed before a peer is used, or the sends would not be recorded.
  LegacyPeerTest() { LegacyTransport::SetLayer(layer); }

  // Connection id 9 is what the recorded sends must carry. Without SetIsConnected(true) a send
  // ends in NotConnected.
  std::shared_ptr<LegacyPeer> ConnectedPeer() {
    auto peer = std::make_shared<LegacyPeer>(9, &socket);
    peer->SetIsConnected(true);
    return peer;
  }

  std::shared_ptr<RecordingLayer> layer = std::make_shared<RecordingLayer>();
  FakeSocket socket;
  Journal journal;
};

TEST_F(LegacyPeerTest, MadeWithoutASocketNamesTheParameter) {
  try {
    LegacyPeer peer(1, nullptr);
    FAIL() << "no exception";
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_socket");
  }
  const auto peer = ConnectedPeer();
  EXPECT_EQ(peer->IpAdress(), "10.1.2.3");
  EXPECT_EQ(peer->Port(), 4567);
}

TEST_F(LegacyPeerTest, OnlyAnErrorIsNotified) {
  const auto peer = ConnectedPeer();
  std::vector<NetworkError> raised;
  struct Listener {
    std::vector<NetworkError>* raised;
    const IPeer* expected;
    void On(const void* p_sender, IPeer& p_peer, NetworkError p_error) {
      // Keeps the error only if both the sender and the peer argument are the peer under test, so
      // a wrong one shows up as a missing entry.
      if (p_sender == expected && &p_peer == expected) raised->push_back(p_error);
    }
  } listener{&raised, peer.get()};
  peer->Error() += IPeer::ErrorEvent::DelegateType(&listener, &Listener::On);
  // The return value tells whether the event was raised. Undefined counts as an error like
  // Timeout; only NoError stays silent.
  EXPECT_FALSE(peer->NotifyLegacyErrorIfNeeded(NetworkError::NoError));
  EXPECT_TRUE(peer->NotifyLegacyErrorIfNeeded(NetworkError::Timeout));
  EXPECT_TRUE(peer->NotifyLegacyErrorIfNeeded(NetworkError::Undefined));
  peer->Error() -= IPeer::ErrorEvent::DelegateType(&listener, &Listener::On);
  EXPECT_EQ(raised, (std::vector<NetworkError>{NetworkError::Timeout, NetworkError::Undefined}));
}

TEST_F(LegacyPeerTest, SendOnAPeerNotConnectedReportsOnceAndSendsNothing) {
  auto peer = std::make_shared<LegacyPeer>(9, &socket);
  std::vector<NetworkError> plain;
  std::vector<Journal::Response> acknowledged;
  peer->SendMessage(Message::Create(std::int16_t{48}), DeliveryType::Reliable, journal.ResultTo(plain));
  peer->SendMessage(Message::Create(std::int16_t{48}), journal.ResponseTo(acknowledged));
  // Both at once, on this thread.
  EXPECT_EQ(plain, std::vector<NetworkError>{NetworkError::NotConnected});
  ASSERT_EQ(acknowledged.size(), 1u);
  EXPECT_EQ(std::get<0>(acknowledged[0]), ResponseStatus::Failed);
  EXPECT_EQ(std::get<2>(acknowledged[0]), NetworkError::NotConnected);
  // Keeps pumping for a while so that a second report or a delayed send would have time to show
  // up. Each list must still hold one entry and the layer none.
  PumpFor(50ms);
  EXPECT_EQ(journal.SizeOf(plain), 1u);
  EXPECT_EQ(journal.SizeOf(acknowledged), 1u);
  EXPECT_EQ(layer->Count(), 0u);
}

TEST_F(LegacyPeerTest, AThrowingTransportYieldsUndefinedAndTheNextSendGoesThrough) {
  const auto peer = ConnectedPeer();
  std::vector<NetworkError> results;
  layer->throwNext = true;
  peer->SendMessage(Message::Create(std::int16_t{48}), DeliveryType::Reliable, journal.ResultTo(results));
  peer->SendMessage(Message::Create(std::int16_t{48}), DeliveryType::Unreliable, journal.ResultTo(results));
  ASSERT_TRUE(PumpUntil([&] { return journal.SizeOf(results) == 2; }));
  // Results come back on the pool, in either order.
  auto got = journal.Copy(results);
  // Sorts by enum value, where Undefined comes before NoError, so the comparison does not depend
  // on which result arrived first.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<NetworkError>{NetworkError::Undefined, NetworkError::NoError}));
  EXPECT_EQ(peer->TotalBytesSent(), MessageBase::k_headerSize);  // only the send that went
  ASSERT_EQ(layer->Count(), 2u);
  // The layer records calls in the order they were made, unlike the results, so entry 0 is the
  // Reliable message that failed and entry 1 the Unreliable one that went.
  EXPECT_EQ(layer->At(0).channel, socket.GetLegacyChannel(DeliveryType::Reliable));
  EXPECT_EQ(layer->At(1).channel, socket.GetLegacyChannel(DeliveryType::Unreliable));
  EXPECT_EQ(layer->At(1).connection, 9);
}

TEST_F(LegacyPeerTest, ASendFromAPoolThreadIsCarriedOutOnTheMainThread) {
  const auto peer = ConnectedPeer();
  std::vector<NetworkError> results;
  std::atomic<bool> posted{false};
  // The engine's load hook makes the dispatcher once per process, and an earlier test of this program
  // may have dropped it since: make sure there is one, or the send rightly reports that nothing runs it.
  Threading::ZLMThread::CreateOnMainThread();
  ASSERT_TRUE(PumpUntil([] { return Threading::ZLMThread::Dispatcher() != nullptr; }));
  // The task refers to locals of this test, so the test has to wait for it. posted is set last,
  // once SendMessage() has returned on the pool thread.
  Threading::DefaultExecutor().Post([&] {
    peer->SendMessage(Message::Create(std::int16_t{48}, std::int32_t{5}), DeliveryType::Reliable,
                      journal.ResultTo(results));
    posted = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return posted.load(); }));
  // The send has been handed to this thread, so it takes place only while this thread pumps;
  // simply blocking here would hold up the very result being waited for.
  ASSERT_TRUE(PumpUntil([&] { return journal.SizeOf(results) == 1; }));
  EXPECT_EQ(journal.Copy(results), std::vector<NetworkError>{NetworkError::NoError});
  ASSERT_EQ(layer->Count(), 1u);
  EXPECT_TRUE(layer->At(0).onMainThread);
  // The std::int32_t payload adds 4 bytes to the header, so the size shows that the body went
  // along.
  EXPECT_EQ(layer->At(0).size, MessageBase::k_headerSize + 4);

  // From the main thread the send is made at once.
  peer->SendMessage(Message::Create(std::int16_t{48}), DeliveryType::Reliable, journal.ResultTo(results));
  // Checked with no pumping in between: a send that was merely queued would leave the count at 1.
  EXPECT_EQ(layer->Count(), 2u);
  EXPECT_TRUE(layer->At(1).onMainThread);
  // Waits for the second result before the test ends, because its callback still has to write into
  // the local results.
  ASSERT_TRUE(PumpUntil([&] { return journal.SizeOf(results) == 2; }));
}

}  // namespace
