/*
 * Drives a connected pair of in-memory peers through sending, answering, timing out and failing,
 * and checks what reaches the callbacks, the byte counters, the events and the log. Frames wait
 * until a test pumps them, so the test decides whether an answer or the time-out comes first.
 * Answers and immediate failures complete on the calling thread, while time-outs complete on a
 * pool thread, which is why results are gathered under a lock and awaited. Request ids start at 1
 * for each peer, and the fixture builds a new pair per test, so the ids written into expectations
 * are stable.
 */
#include "networking/PeerBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "support/networking/Answerer.h"
#include "support/networking/InMemoryPeer.h"
#include "support/networking/PeerRecorder.h"
#include "support/networking/ReversibleSecurity.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace std::chrono_literals;
using Zelmor::Testing::Answerer;
using Zelmor::Testing::InMemoryPeer;
using Zelmor::Testing::InMemoryPeerPair;
using Zelmor::Testing::PeerRecorder;
using Zelmor::Testing::ReversibleSecurity;

namespace {

// What one response callback received, and on which thread.
struct Completion {
  // Guards the fields below, as a time-out writes them from a pool thread. It also makes the
  // struct impossible to copy or move, which keeps the pointer captured by Callback() valid.
  std::mutex mutex;
  int calls = 0;
  ResponseStatus status = ResponseStatus::Default;
  IncommingMessagePtr answer;
  // Starts as Undefined so that a callback that never ran cannot pass for one that reported
  // NoError.
  NetworkError error = NetworkError::Undefined;
  std::thread::id thread;

  // The returned callback captures this, so the Completion must outlive every request it was given
  // to, including one that is still waiting for its time-out.
  ResponseCallback Callback() {
    return [this](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError p_error) {
      std::lock_guard lock(mutex);
      ++calls;
      status = p_status;
      answer = p_answer;
      error = p_error;
      thread = std::this_thread::get_id();
    };
  }
  // The count is raised under the same lock as the other fields are written. Once a test has seen
  // a non-zero count here, it can read those fields directly, as long as no second call arrives.
  int Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }
};

// Reads the id back from the raw frame, with no peer attached. A frame without a request id gives
// -1, which no expected id equals.
std::int32_t RequestIdOf(const Bytes& p_frame) {
  return IncommingMessage::FromBytes(p_frame, 0, nullptr)->AckRequestId().value_or(-1);
}

class PeerBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProtocols();
    // The default time-out is static and shared by the whole process, so a test that shortens it
    // would affect later tests if TearDown did not put it back.
    m_savedTimeout = PeerBase::DefaultTimeoutSecs.load();
  }
  void TearDown() override { PeerBase::DefaultTimeoutSecs = m_savedTimeout; }

  InMemoryPeerPair m_pair;
  std::int32_t m_savedTimeout = 3;
};

}  // namespace

TEST_F(PeerBaseTest, RequestIdsCountPerPeerAndAnAnswerCompletesItsCallbackOnceOnThePumpingThread) {
  // A status other than Success is still a proper answer: the callbacks get DataInvalid together
  // with NoError.
  Answerer answerer(*m_pair.Server(), ResponseStatus::DataInvalid);
  Completion first;
  Completion second;
  m_pair.Client()->SendMessage(Message::Create(49, std::int32_t{7}), first.Callback());
  m_pair.Client()->SendMessage(Message::Create(49, std::int32_t{8}), second.Callback());
  const auto sent = m_pair.Client()->SentFrames();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(RequestIdOf(sent[0]), 1);
  EXPECT_EQ(RequestIdOf(sent[1]), 2);
  EXPECT_EQ(m_pair.Client()->SentDeliveries(),
            (std::vector<DeliveryType>{DeliveryType::Reliable, DeliveryType::Reliable}));

  // Another peer starts at 1 too.
  InMemoryPeerPair other;
  other.Client()->SendMessage(Message::Create(48), ResponseCallback(), 60);
  EXPECT_EQ(RequestIdOf(other.Client()->LastSentFrame()), 1);

  // Both directions are delivered on this thread, so the callbacks have run by the time the call
  // returns and no waiting is needed.
  m_pair.PumpAll();
  for (Completion* completion : {&first, &second}) {
    EXPECT_EQ(completion->Calls(), 1);
    EXPECT_EQ(completion->status, ResponseStatus::DataInvalid);
    EXPECT_EQ(completion->error, NetworkError::NoError);
    EXPECT_EQ(completion->thread, std::this_thread::get_id());
  }
  // The payloads come back as 7 and 8 in the order of the requests, which shows that each answer
  // found its own callback through the request id.
  EXPECT_EQ(first.answer->AsInt(), 7);
  EXPECT_EQ(second.answer->AsInt(), 8);
  EXPECT_EQ(m_pair.Client()->PendingAcknowledgementCount(), 0u);
}

TEST_F(PeerBaseTest, WithoutAnAnswerTheDefaultTimeOutEndsTheRequestOnAPoolThreadAndALateAnswerIsStale) {
  PeerBase::DefaultTimeoutSecs = 1;
  PeerRecorder log(*m_pair.Client());
  Completion completion;
  const auto start = std::chrono::steady_clock::now();
  // No time-out is passed, so the default set above applies. Nothing is pumped either, so the
  // request stays unanswered until it expires.
  m_pair.Client()->SendMessage(Message::Create(48), completion.Callback());
  ASSERT_TRUE(log.WaitFor([&] { return completion.Calls() > 0; }, 10s));
  // The bound sits 10 ms under the full second to tolerate small differences between clocks and
  // timer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 990ms);
  EXPECT_EQ(completion.status, ResponseStatus::Failed);
  EXPECT_EQ(completion.error, NetworkError::Timeout);
  EXPECT_EQ(completion.answer, nullptr);
  EXPECT_NE(completion.thread, std::this_thread::get_id());

  // The answer comes now: only the stale Debug line.
  Answerer answerer(*m_pair.Server());
  // The request frame was still queued at the server. Pumping now produces an answer to id 1,
  // whose pending entry the time-out has already removed.
  m_pair.PumpAll();
  EXPECT_EQ(completion.Calls(), 1);
  EXPECT_EQ(log.CountLogs(LogLevel::Debug, ">PER< Réception d'un message périmé. AckResponseId = #1"), 1);
  EXPECT_TRUE(log.Messages().empty()) << "an answer is never dispatched";
}

TEST_F(PeerBaseTest, AnAnswerBeforeTheSendReportWinsAndTheLaterTimeOutFindsNothing) {
  Answerer answerer(*m_pair.Server());
  Completion completion;
  // The time-out is armed when the send is reported. Holding the report back lets the answer
  // arrive first even with a time-out of 0, which would otherwise race with the pump.
  m_pair.Client()->HoldSendReports(true);
  m_pair.Client()->SendMessage(Message::Create(48), completion.Callback(), 0);
  m_pair.PumpAll();
  EXPECT_EQ(completion.Calls(), 1);
  EXPECT_EQ(completion.status, ResponseStatus::Success);
  // Arms a time-out that is already due.
  EXPECT_EQ(m_pair.Client()->ReleaseSendReports(), 1u);
  // Gives the pool thread time to make a wrong second call; without the pause the check below
  // could pass too early.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(completion.Calls(), 1);
  EXPECT_EQ(completion.status, ResponseStatus::Success);
}

TEST_F(PeerBaseTest, ASecondAnswerWithTheSameIdIsStale) {
  PeerRecorder log(*m_pair.Client());
  Completion completion;
  m_pair.Client()->SendMessage(Message::Create(48), completion.Callback(), 60);
  // Takes the request off the server's queue with no Answerer attached, so the two answers below
  // are the only ones.
  m_pair.Server()->Pump();
  // The server answers the same request twice.
  const auto request = IncommingMessage::FromBytes(m_pair.Client()->LastSentFrame(), 0, m_pair.Server().get());
  request->Respond(ResultCallback(), ResponseStatus::Success);
  request->Respond(ResultCallback(), ResponseStatus::Error);
  m_pair.Client()->Pump();
  EXPECT_EQ(completion.Calls(), 1);
  EXPECT_EQ(completion.status, ResponseStatus::Success);
  EXPECT_EQ(log.CountLogs(LogLevel::Debug, "AckResponseId = #1"), 1);
  EXPECT_EQ(log.CountLogs(LogLevel::Trace, ">ACK< "), 2);
}

TEST_F(PeerBaseTest, ANullCallbackOnlyLogsAWarningOnAnswerAndOnTimeOut) {
  PeerRecorder log(*m_pair.Client());
  Answerer answerer(*m_pair.Server());
  m_pair.Client()->SendMessage(Message::Create(48), ResponseCallback(), 60);
  m_pair.PumpAll();
  EXPECT_EQ(log.CountLogs(LogLevel::Warning, "Aucune callback pour l'accusé de reception #1"), 1);

  m_pair.Client()->SendMessage(Message::Create(48), ResponseCallback(), 0);
  // This request is not pumped, so its time-out ends it on a pool thread and the warning has to be
  // awaited. The pending count is read right afterwards, so the entry must be gone before the
  // warning is logged.
  EXPECT_TRUE(log.WaitFor([&] { return log.CountLogs(LogLevel::Warning, "#2") == 1; }, 10s));
  EXPECT_EQ(m_pair.Client()->PendingAcknowledgementCount(), 0u);
}

TEST_F(PeerBaseTest, SendsThatCannotGoFailAtOnceAndLeaveNothingPending) {
  // An encrypted code without the security extension.
  Completion unsecure;
  // The callback runs inside SendMessage, before any frame reaches the transport, so the result
  // can be checked without pumping or waiting.
  m_pair.Client()->SendMessage(Message::Create(168, Bytes{1}), unsecure.Callback());
  EXPECT_EQ(unsecure.Calls(), 1);
  EXPECT_EQ(unsecure.status, ResponseStatus::Failed);
  EXPECT_EQ(unsecure.error, NetworkError::Unsecure);
  EXPECT_EQ(unsecure.thread, std::this_thread::get_id());
  EXPECT_TRUE(m_pair.Client()->SentFrames().empty());

  // The extension is there but not the key.
  auto security = std::make_shared<ReversibleSecurity>();
  security->hasRsa = false;
  m_pair.Client()->AddExtension<PeerSecurityExtension>(security);
  Completion noKey;
  m_pair.Client()->SendMessage(Message::Create(168, Bytes{1}), noKey.Callback());
  EXPECT_EQ(noKey.error, NetworkError::Unsecure);

  // The transport refuses the frame.
  m_pair.Client()->FailSends(NetworkError::OperationImpossible);
  Completion refused;
  // Code 48 needs no encryption, so the missing key does not stop it and the send gets as far as
  // the transport, whose error is handed to the callback unchanged.
  m_pair.Client()->SendMessage(Message::Create(48), refused.Callback());
  EXPECT_EQ(refused.Calls(), 1);
  EXPECT_EQ(refused.status, ResponseStatus::Failed);
  EXPECT_EQ(refused.error, NetworkError::OperationImpossible);
  EXPECT_EQ(m_pair.Client()->PendingAcknowledgementCount(), 0u);

  // Not connected: nothing registered, the callback on the caller's thread.
  m_pair.Client()->FailSends(NetworkError::NoError);
  m_pair.Client()->Disconnect({});
  Completion offline;
  m_pair.Client()->SendMessage(Message::Create(48), offline.Callback());
  EXPECT_EQ(offline.Calls(), 1);
  EXPECT_EQ(offline.error, NetworkError::NotConnected);
  EXPECT_EQ(offline.thread, std::this_thread::get_id());
  EXPECT_EQ(m_pair.Client()->PendingAcknowledgementCount(), 0u);
  NetworkError plain = NetworkError::Undefined;
  m_pair.Client()->SendMessage(Message::Create(48), DeliveryType::Unreliable,
                               [&](NetworkError p_error) { plain = p_error; });
  EXPECT_EQ(plain, NetworkError::NotConnected);
}

TEST_F(PeerBaseTest, EncryptedRequestsAndAnswersTravelWithTheirOwnEncryption) {
  m_pair.Client()->AddExtension<PeerSecurityExtension>(std::make_shared<ReversibleSecurity>());
  m_pair.Server()->AddExtension<PeerSecurityExtension>(std::make_shared<ReversibleSecurity>());
  Answerer answerer(*m_pair.Server());
  Completion completion;
  m_pair.Client()->SendMessage(Message::Create(168, Bytes{4, 5}), completion.Callback());
  // The frame header takes 7 bytes, so index 7 is the first byte after it, where an encrypted
  // payload carries its encryption. The request uses Rsa and its answer Aes.
  EXPECT_EQ(m_pair.Client()->LastSentFrame()[7], static_cast<std::uint8_t>(Encryption::Rsa));
  m_pair.PumpAll();
  EXPECT_EQ(m_pair.Server()->LastSentFrame()[7], static_cast<std::uint8_t>(Encryption::Aes));
  ASSERT_EQ(completion.Calls(), 1);
  EXPECT_EQ(completion.answer->AsBytes(), (Bytes{4, 5}));
}

TEST_F(PeerBaseTest, UnreadableFramesAreCountedAsInvalidAndRaiseBadMessage) {
  PeerRecorder events(*m_pair.Server());
  // Three bytes cannot hold the 7-byte header. They count towards both the total and the invalid
  // bytes, and BytesReceived is not raised.
  m_pair.Server()->Deliver(Bytes{0, 0, 7});
  EXPECT_EQ(m_pair.Server()->TotalBytesReceived(), 3);
  EXPECT_EQ(m_pair.Server()->InvlidBytesReceived(), 3);
  EXPECT_EQ(events.InvalidBytesReceived(), std::vector<std::int32_t>{3});
  EXPECT_TRUE(events.BytesReceived().empty());
  EXPECT_EQ(events.Errors(), std::vector<NetworkError>{NetworkError::BadMessage});
  EXPECT_TRUE(events.Messages().empty());
  EXPECT_TRUE(m_pair.Server()->SentFrames().empty()) << "nothing is answered";

  // A payload that must be decrypted on a peer without the extension.
  m_pair.Server()->Deliver(Bytes{0, 0, 0xA8, 0, 0, 0, 1, 9});
  EXPECT_EQ(events.Errors().size(), 2u);
  // The 3 bytes of the first frame plus the 8 of this one: 7 of header, then a payload of 1.
  EXPECT_EQ(m_pair.Server()->InvlidBytesReceived(), 11);

  // An answer whose callback throws.
  PeerRecorder client(*m_pair.Client());
  m_pair.Client()->SendMessage(
      Message::Create(48),
      [](ResponseStatus, const IncommingMessagePtr&, NetworkError) { throw std::runtime_error("callback failed"); },
      60);
  // An empty answer to request 1: 7 bytes of header, 4 of id and 1 of status make 12. The
  // exception from the callback does not leave Deliver; it is reported as BadMessage and the whole
  // frame is counted as invalid.
  m_pair.Client()->Deliver(Bytes{2, 0, 0x30, 0, 0, 0, 0, 0, 0, 0, 1, 1});
  EXPECT_EQ(client.Errors(), std::vector<NetworkError>{NetworkError::BadMessage});
  EXPECT_EQ(m_pair.Client()->InvlidBytesReceived(), 12);
  EXPECT_EQ(m_pair.Client()->TotalBytesReceived(), 12);
}

TEST_F(PeerBaseTest, AnswersAreNotCountedAsReceivedAndPlainMessagesAre) {
  PeerRecorder events(*m_pair.Client());
  Completion completion;
  m_pair.Client()->SendMessage(Message::Create(48), completion.Callback(), 60);
  // A 20-byte answer: 12 bytes of frame around an 8-byte payload.
  m_pair.Client()->Deliver(Bytes{2, 0, 0x30, 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 1, 1});
  EXPECT_EQ(completion.Calls(), 1);
  EXPECT_EQ(m_pair.Client()->TotalBytesReceived(), 0);
  EXPECT_TRUE(events.BytesReceived().empty());

  // A 20-byte plain message.
  m_pair.Client()->Deliver(Bytes{0, 0, 0x30, 0, 0, 0, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  EXPECT_EQ(m_pair.Client()->TotalBytesReceived(), 20);
  EXPECT_EQ(events.BytesReceived(), std::vector<std::int32_t>{20});
  ASSERT_EQ(events.Messages().size(), 1u);
  EXPECT_EQ(events.Messages()[0]->Peer(), m_pair.Client());
  EXPECT_EQ(m_pair.Client()->InvlidBytesReceived(), 0);

  // Sent bytes: the request's 11-byte frame.
  EXPECT_EQ(m_pair.Client()->TotalBytesSent(), 11);
}

TEST_F(PeerBaseTest, PropertiesExtensionsIdsAndLogText) {
  InMemoryPeer& peer = *m_pair.Client();
  EXPECT_FALSE(peer.GetProperty(5).has_value());
  peer.SetProperty(5, std::string("a"));
  peer.SetProperty(5, std::string("b"));
  EXPECT_EQ(std::any_cast<std::string>(peer.GetProperty(5)), "b");

  struct Base {
    virtual ~Base() = default;
  };
  struct Derived : Base {};
  EXPECT_EQ(peer.GetExtension<Base>(), nullptr);
  EXPECT_FALSE(peer.RemoveExtension<Base>());
  // The template argument is the key, not the type of the object. A Derived stored as Base is
  // therefore found under Base alone, and a second AddExtension<Base> replaces it.
  const auto added = peer.AddExtension<Base>(std::make_shared<Derived>());
  EXPECT_TRUE(peer.HasExtension<Base>());
  EXPECT_FALSE(peer.HasExtension<Derived>()) << "keyed by the type named in the call";
  EXPECT_EQ(peer.GetExtension<Base>(), added);
  const auto replacement = peer.AddExtension<Base>(std::make_shared<Base>());
  EXPECT_EQ(peer.GetExtension<Base>(), replacement);
  EXPECT_TRUE(peer.RemoveExtension<Base>());
  EXPECT_FALSE(peer.HasExtension<Base>());

  // Ids: stable once given, different between peers; no order is promised.
  const std::int32_t id = peer.Id();
  EXPECT_GE(id, 0);
  EXPECT_EQ(peer.Id(), id);
  EXPECT_NE(m_pair.Server()->Id(), id);
  EXPECT_EQ(peer.ToLogString(), "PeerId : " + std::to_string(id) + " - Address : 127.0.0.1:40001");
  EXPECT_EQ(peer.Port(), 40001);

  Player player(m_pair.Client(), "Ada");
  player.SetName("Grace");
  EXPECT_EQ(player.Name(), "Grace");
  EXPECT_EQ(player.Peer(), m_pair.Client());
}

TEST_F(PeerBaseTest, ErrorsWithoutListenersAreLoggedAndDisconnectionIsRaised) {
  PeerRecorder log(*m_pair.Server());
  {
    // With nobody listening to Error, the error is logged.
    struct LogOnly {
      std::vector<std::string> lines;
      void OnLog(LogLevel p_level, std::string_view, const LogTextProducer& p_text) {
        if (p_level == LogLevel::Error) lines.push_back(p_text());
      }
    } logOnly;
    InMemoryPeerPair bare;
    bare.Server()->LogMessage() += {&logOnly, &LogOnly::OnLog};
    bare.Server()->Deliver(Bytes{1});
    EXPECT_EQ(logOnly.lines, std::vector<std::string>{"Erreur non gérée : BadMessage"});
    // The handler is registered by object address and member function, so the same pair must be
    // given to remove it.
    bare.Server()->LogMessage() -= {&logOnly, &LogOnly::OnLog};
  }
  PeerRecorder client(*m_pair.Client());
  NetworkError outcome = NetworkError::Undefined;
  m_pair.Client()->Disconnect([&](NetworkError p_error) { outcome = p_error; });
  EXPECT_EQ(outcome, NetworkError::NoError);
  EXPECT_EQ(client.DisconnectCount(), 1);
  EXPECT_EQ(log.DisconnectCount(), 1);
  // The callback has run when Disconnect returns, also for a peer that is already disconnected, so
  // outcome can be read at once.
  m_pair.Client()->Disconnect([&](NetworkError p_error) { outcome = p_error; });
  EXPECT_EQ(outcome, NetworkError::NotConnected);
}

TEST_F(PeerBaseTest, RequestsPendingWhenThePeerIsDestroyedAllEndByTimeOut) {
  constexpr int k_requests = 100;
  // Sized up front because a Completion cannot be moved; its address must also stay fixed while
  // callbacks point to it. It is declared outside the block so that it outlives the peers.
  std::vector<Completion> completions(k_requests);
  {
    InMemoryPeerPair pair;
    for (auto& completion : completions) pair.Client()->SendMessage(Message::Create(48), completion.Callback(), 1);
    EXPECT_EQ(pair.Client()->PendingAcknowledgementCount(), static_cast<std::size_t>(k_requests));
  }
  // This pair takes no part in the requests; it only provides a recorder to wait with, since the
  // original peers are gone.
  InMemoryPeerPair watcher;
  PeerRecorder wait(*watcher.Client());
  ASSERT_TRUE(wait.WaitFor(
      [&] {
        for (auto& completion : completions)
          if (completion.Calls() == 0) return false;
        return true;
      },
      20s));
  // Destroying the peer neither drops the callbacks nor completes them with another error: the
  // time-outs still fire, once per request.
  for (auto& completion : completions) {
    EXPECT_EQ(completion.Calls(), 1);
    EXPECT_EQ(completion.status, ResponseStatus::Failed);
    EXPECT_EQ(completion.error, NetworkError::Timeout);
  }
}
