/*
 * Drives a ClientSocketBase over an in-memory peer pair and checks what its calls put on the wire
 * and pass to their callbacks. Forms() is a table of ways to call SendMessage, each with the frame
 * contents it must give. The tests that walk it send one entry at a time, with a fresh Outcomes to
 * collect the callbacks, and compare that with the frames the peer recorded. Status and peer are
 * set on the socket directly, so each can be present without the other.
 */
#include "networking/ClientSocketBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

#include "networking/Message.h"
#include "networking/PeerBase.h"
#include "networking/ProtocolFamilies.h"
#include "support/networking/InMemoryPeer.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

// Publishes the base's setters so that a test can pick any mix of status and peer. Connect needs
// its using declaration because the override below would otherwise hide the base's shorter
// overload.
class TestClientSocket final : public ClientSocketBase {
 public:
  using ClientSocketBase::Connect;
  using ClientSocketBase::SetPeer;
  using ClientSocketBase::SetStatus;

  // Notes the timeout it is handed before passing everything on, which shows what the shorter
  // overload fills in.
  IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, std::int32_t p_timeoutMs,
                         ResultCallback p_callback) override {
    lastTimeoutMs = p_timeoutMs;
    return ClientSocketBase::Connect(p_ip, p_port, p_timeoutMs, std::move(p_callback));
  }
  void Dispose() override {}

  // Starts at -1, which differs from the expected default, so a call that missed the override
  // would show.
  std::int32_t lastTimeoutMs = -1;
};

// A record with a fixed encoding.
struct Pair final : SerializableData {
  // All four bytes differ, so a swapped field or byte order changes the result: big-endian gives
  // 1, 2, 3, 4, as in k_record.
  std::int16_t a = 0x0102;
  std::int16_t b = 0x0304;
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override {
    p_writer.Write(a);
    p_writer.Write(b);
  }
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override {
    a = p_reader.ReadInt16();
    b = p_reader.ReadInt16();
  }
};

// What the callbacks got. Requests left unanswered time out later, after the test: the callbacks
// hold the state, not the Outcomes.
class Outcomes {
 public:
  ResultCallback Result() {
    return [state = m_state](NetworkError p_error) {
      // Timeouts arrive on another thread while the test polls, so both the writers and the
      // readers take this lock.
      std::lock_guard lock(state->mutex);
      state->results.push_back(p_error);
    };
  }
  ResponseCallback Response() {
    return [state = m_state](ResponseStatus p_status, const IncommingMessagePtr&, NetworkError p_error) {
      std::lock_guard lock(state->mutex);
      state->responses.emplace_back(p_status, p_error);
    };
  }
  std::vector<NetworkError> Results() const {
    // The return value is copied while the lock is held, so the caller can compare it afterwards
    // without locking.
    std::lock_guard lock(m_state->mutex);
    return m_state->results;
  }
  std::vector<std::pair<ResponseStatus, NetworkError>> Responses() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->responses;
  }

 private:
  struct State {
    std::mutex mutex;
    std::vector<NetworkError> results;
    std::vector<std::pair<ResponseStatus, NetworkError>> responses;
  };
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

// One way to call SendMessage, with the payload, the presence of a request id and the delivery
// that must result.
struct Form {
  // Labels failures, but is also a key: the not-connected test looks for "11 text", so that entry
  // and the test must be renamed together.
  const char* name;
  std::function<void(TestClientSocket&, Outcomes&)> send;
  Bytes payload;
  bool acknowledged;
  DeliveryType delivery;
};

const Bytes k_text{'h', 'i'};
// The value 258 as a big-endian 32-bit integer: 1 * 256 + 2.
const Bytes k_value{0, 0, 1, 2};
const Bytes k_record{1, 2, 3, 4};
const Bytes k_raw{9, 8, 7};

std::vector<Form> Forms() {
  using D = DeliveryType;
  // Being constexpr, it can be used in the lambdas below that capture nothing.
  constexpr std::int16_t c = 229;
  // The lambdas outlive this function, so those that send the record capture it by copy; a
  // reference would dangle.
  const Pair record;
  const MessagePtr message = Message::Create(c, k_raw);
  return {
      {"1 code", [](auto& s, auto& o) { s.SendMessage(c, o.Result()); }, {}, false, D::Reliable},
      {"2 record", [=](auto& s, auto& o) { s.SendMessage(c, record, o.Result()); }, k_record, false, D::Reliable},
      {"3 record+delivery", [=](auto& s, auto& o) { s.SendMessage(c, record, D::Unreliable, o.Result()); }, k_record,
       false, D::Unreliable},
      {"4 record ack", [=](auto& s, auto& o) { s.SendMessage(c, record, o.Response()); }, k_record, true, D::Reliable},
      {"5 record ack+timeout", [=](auto& s, auto& o) { s.SendMessage(c, record, o.Response(), 9); }, k_record, true,
       D::Reliable},
      {"6 code ack", [](auto& s, auto& o) { s.SendMessage(c, o.Response()); }, {}, true, D::Reliable},
      {"7 bytes", [](auto& s, auto& o) { s.SendMessage(c, k_raw, o.Result()); }, k_raw, false, D::Reliable},
      {"8 bytes+delivery", [](auto& s, auto& o) { s.SendMessage(c, k_raw, D::UnreliableSequenced, o.Result()); }, k_raw,
       false, D::UnreliableSequenced},
      {"9 bytes ack", [](auto& s, auto& o) { s.SendMessage(c, k_raw, o.Response()); }, k_raw, true, D::Reliable},
      {"10 bytes ack+timeout", [](auto& s, auto& o) { s.SendMessage(c, k_raw, o.Response(), 9); }, k_raw, true,
       D::Reliable},
      {"11 text", [](auto& s, auto& o) { s.SendMessage(c, "hi", o.Result()); }, k_text, false, D::Reliable},
      {"12 text+delivery", [](auto& s, auto& o) { s.SendMessage(c, "hi", D::ReliableSequenced, o.Result()); }, k_text,
       false, D::ReliableSequenced},
      {"13 text ack", [](auto& s, auto& o) { s.SendMessage(c, "hi", o.Response()); }, k_text, true, D::Reliable},
      {"14 text ack+timeout", [](auto& s, auto& o) { s.SendMessage(c, "hi", o.Response(), 9); }, k_text, true,
       D::Reliable},
      {"15 value", [](auto& s, auto& o) { s.SendMessage(c, std::int32_t{258}, o.Result()); }, k_value, false,
       D::Reliable},
      {"16 value+delivery", [](auto& s, auto& o) { s.SendMessage(c, std::int32_t{258}, D::Unreliable, o.Result()); },
       k_value, false, D::Unreliable},
      {"17 value ack", [](auto& s, auto& o) { s.SendMessage(c, std::int32_t{258}, o.Response()); }, k_value, true,
       D::Reliable},
      {"18 value ack+timeout", [](auto& s, auto& o) { s.SendMessage(c, std::int32_t{258}, o.Response(), 9); }, k_value,
       true, D::Reliable},
      {"19 message", [=](auto& s, auto& o) { s.SendMessage(Message::Create(c, k_raw), o.Result()); }, k_raw, false,
       D::Reliable},
      {"20 message+delivery",
       [=](auto& s, auto& o) {
         // The message is built inside the lambda, so each call sends one of its own.
         s.SendMessage(Message::Create(c, k_raw), D::UnreliableFragmentedSequenced, o.Result());
       },
       k_raw, false, D::UnreliableFragmentedSequenced},
      {"21 message ack", [=](auto& s, auto& o) { s.SendMessage(Message::Create(c, k_raw), o.Response()); }, k_raw, true,
       D::Reliable},
      {"22 message ack+timeout", [=](auto& s, auto& o) { s.SendMessage(Message::Create(c, k_raw), o.Response(), 9); },
       k_raw, true, D::Reliable},
  };
}

class ClientSocketBaseTest : public ::testing::Test {
 protected:
  // Runs before each test body, because the encryption of a message depends on the protocol
  // registered for its code.
  ClientSocketBaseTest() { RegisterProtocols(); }
  InMemoryPeerPair pair;
  TestClientSocket socket;
};

}  // namespace

TEST_F(ClientSocketBaseTest, EveryFormBuildsItsMessageAndSendsItOnThePeer) {
  socket.SetPeer(pair.Client());
  socket.SetStatus(ConnectionStatus::Connected);
  for (const Form& form : Forms()) {
    Outcomes outcomes;
    // The pair lives for the whole test and its frame list keeps growing, so each form is judged
    // by the difference.
    const std::size_t before = pair.Client()->SentFrames().size();
    form.send(socket, outcomes);
    // Stops the test on a mismatch, since LastSentFrame would otherwise be some earlier form's
    // frame.
    ASSERT_EQ(pair.Client()->SentFrames().size(), before + 1) << form.name;
    const auto sent = IncommingMessage::FromBytes(pair.Client()->LastSentFrame(), 0, pair.Client().get());
    EXPECT_EQ(sent->MsgCode(), 229) << form.name;
    // A zero-length payload reads back as absent, so the forms that send only a code are compared
    // through an empty Bytes.
    EXPECT_EQ(sent->Data().value_or(Bytes{}), form.payload) << form.name;
    // A form with a response callback is recognised by the request id in its frame; the id's value
    // is left open.
    EXPECT_EQ(sent->AckRequestId().has_value(), form.acknowledged) << form.name;
    EXPECT_EQ(pair.Client()->SentDeliveries().back(), form.delivery) << form.name;
    // The result of a plain send is known when SendMessage returns. An acknowledged form waits for
    // an answer that nobody gives here.
    if (!form.acknowledged) {
      EXPECT_EQ(outcomes.Results(), std::vector<NetworkError>{NetworkError::NoError}) << form.name;
    }
  }
}

TEST_F(ClientSocketBaseTest, FormsRefuseASocketThatIsNotConnectedButTheTextForm) {
  socket.SetPeer(pair.Client());  // a live peer, but the socket is still connecting
  socket.SetStatus(ConnectionStatus::Connecting);
  for (const Form& form : Forms()) {
    Outcomes outcomes;
    const std::size_t before = pair.Client()->SentFrames().size();
    form.send(socket, outcomes);
    // This form does not look at the socket's status, so its frame goes out while still
    // Connecting. The other text forms, 12 to 14, are refused like the rest.
    if (std::string(form.name) == "11 text") {
      EXPECT_EQ(pair.Client()->SentFrames().size(), before + 1) << "left to the peer";
      continue;
    }
    EXPECT_EQ(pair.Client()->SentFrames().size(), before) << form.name;
    if (form.acknowledged) {
      // The refusal must have arrived by the time SendMessage returns, and exactly once.
      EXPECT_EQ(
          outcomes.Responses(),
          (std::vector<std::pair<ResponseStatus, NetworkError>>{{ResponseStatus::Failed, NetworkError::NotConnected}}))
          << form.name;
    } else {
      EXPECT_EQ(outcomes.Results(), std::vector<NetworkError>{NetworkError::NotConnected}) << form.name;
    }
  }

  // Connected without a peer: nothing is sent and nobody is called back.
  TestClientSocket lonely;
  // Gets past the status check, so the missing peer is what stops the send.
  lonely.SetStatus(ConnectionStatus::Connected);
  for (const Form& form : Forms()) {
    Outcomes outcomes;
    form.send(lonely, outcomes);
    EXPECT_TRUE(outcomes.Results().empty() && outcomes.Responses().empty()) << form.name;
  }
}

TEST_F(ClientSocketBaseTest, AcknowledgedFormsUseTheTimeOutOfTheMomentWhenNoneIsGiven) {
  socket.SetPeer(pair.Client());
  socket.SetStatus(ConnectionStatus::Connected);
  // The default is shared by all peers, so the old value is kept to be put back.
  const std::int32_t previous = PeerBase::DefaultTimeoutSecs.exchange(1);
  Outcomes outcomes;
  const auto started = std::chrono::steady_clock::now();
  socket.SendMessage(229, outcomes.Response());  // never answered
  // Restored before the wait starts: the request must have taken its 1 second at the moment of
  // sending, not when the time runs out.
  PeerBase::DefaultTimeoutSecs = previous;
  // Limits the polling, so a timeout that never comes fails the assertion below and does not hang
  // the test.
  const auto giveUp = started + std::chrono::seconds(5);
  while (outcomes.Responses().empty() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(outcomes.Responses().size(), 1u);
  EXPECT_EQ(outcomes.Responses()[0], (std::pair{ResponseStatus::Failed, NetworkError::Timeout}));
  // Allows for a late timer, yet is short enough to show that the 1 second was used.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(ClientSocketBaseTest, StatusConnectAndPeerlessCalls) {
  struct Changes {
    std::vector<ConnectionStatus> seen;
    void On(ConnectionStatus p_status) { seen.push_back(p_status); }
  } changes;
  socket.StatusChanged() += IClientSocket::StatusChangedEvent::DelegateType(&changes, &Changes::On);
  // Repeats the status the socket starts with, so no event is raised. The second Connecting is
  // dropped too: four calls give two events.
  socket.SetStatus(ConnectionStatus::Disconnected);
  socket.SetStatus(ConnectionStatus::Connecting);
  socket.SetStatus(ConnectionStatus::Connecting);
  socket.SetStatus(ConnectionStatus::Connected);
  EXPECT_EQ(changes.seen, (std::vector<ConnectionStatus>{ConnectionStatus::Connecting, ConnectionStatus::Connected}));
  // The delegate points at a local, while the socket belongs to the fixture and outlives it, so it
  // must be removed before the body ends.
  socket.StatusChanged() -= IClientSocket::StatusChangedEvent::DelegateType(&changes, &Changes::On);

  // The form without a timeout must reach the override with the default of 10000 ms and return the
  // socket itself, so that calls can be chained.
  IClientSocket& returned = socket.Connect("10.0.0.1", 4000, ResultCallback{});
  EXPECT_EQ(&returned, static_cast<IClientSocket*>(&socket));
  EXPECT_EQ(socket.lastTimeoutMs, ClientSocketBase::DefaultConnectionTimeoutMs);
  EXPECT_EQ(socket.lastTimeoutMs, 10000);
  EXPECT_EQ(socket.ConnectionIp(), "10.0.0.1");
  EXPECT_EQ(socket.ConnectionPort(), 4000);

  bool secured = false;
  // Without a peer this returns without calling back, whereas Disconnect below reports
  // NotConnected at once.
  socket.SecureConnection([&](SecurityError, ResponseStatus, NetworkError) { secured = true; });
  EXPECT_FALSE(secured);
  Outcomes outcomes;
  socket.Disconnect(outcomes.Result());
  EXPECT_EQ(outcomes.Results(), std::vector<NetworkError>{NetworkError::NotConnected});

  socket.SetPeer(pair.Client());
  socket.Disconnect(outcomes.Result());
  // The list still holds the NotConnected from the call without a peer, so only the last entry
  // belongs to this one.
  EXPECT_EQ(outcomes.Results().back(), NetworkError::NoError);
  EXPECT_FALSE(pair.Client()->IsConnected());
}
