/*
 * Checks how a socket passes its peers' messages to handlers and what goes back when nobody takes
 * them. The fixture uses a pair of in-memory peers: the client end sends, PumpAll() moves the
 * frames, and the server end, hooked to the socket, hands over what arrives. Handlers write to one
 * Calls log and the socket's log output goes to Lines, so a test can read both once a request has
 * returned. The peer and log hooks are made in the fixture's constructor and undone in its
 * destructor.
 */
#include "networking/SocketBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "support/networking/InMemoryPeer.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

// The using-declarations make the two hooks callable from the fixture, which attaches its
// in-memory peer by hand.
class ExposedSocket : public SocketBase {
 public:
  using SocketBase::RegisterPeerEvents;
  using SocketBase::UnregisterPeerEvents;
};

// The order of the entries is the order in which the handlers ran. First logs before it throws, so
// a test can tell a handler that failed from one that was never called.
struct Calls {
  std::vector<std::string> log;
  bool firstThrows = false;
  void First(const IncommingMessagePtr&) {
    log.push_back("first");
    if (firstThrows) throw std::runtime_error("broken handler");
  }
  void Second(const IncommingMessagePtr&) { log.push_back("second"); }
  void Unhandled(const IncommingMessagePtr& p_message) {
    log.push_back("unhandled:" + std::to_string(p_message->MsgCode()));
  }
};

struct Lines {
  std::vector<std::pair<LogLevel, std::string>> lines;
  // The text comes as a producer, which is run on the spot; the stored string then no longer
  // depends on anything the producer refers to.
  void On(LogLevel p_level, std::string_view, const LogTextProducer& p_text) { lines.emplace_back(p_level, p_text()); }
  // Looks for a part of the text, so that tests need not spell out whole lines. The comparison and
  // the search together add 1 or 0 for each line.
  int Count(LogLevel p_level, const std::string& p_part) const {
    int count = 0;
    for (const auto& [level, text] : lines) count += level == p_level && text.find(p_part) != std::string::npos;
    return count;
  }
};

class SocketBaseTest : public ::testing::Test {
 protected:
  SocketBaseTest() {
    RegisterProtocols();
    socket.RegisterPeerEvents(*pair.Server());
    socket.LogMessage() += ISocket::LogMessageEvent::DelegateType(&lines, &Lines::On);
  }
  // Each -= gets a newly built delegate, so removal works by comparing target and method, not by
  // identity.
  ~SocketBaseTest() override {
    socket.LogMessage() -= ISocket::LogMessageEvent::DelegateType(&lines, &Lines::On);
    socket.UnregisterPeerEvents(*pair.Server());
  }

  // A request from the client end, read and answered within the call; the answer, or nothing. A request
  // left unanswered times out after the test: its callback holds its own list.
  std::vector<std::pair<ResponseStatus, IncommingMessagePtr>> Request(std::int16_t p_code) {
    auto answers = std::make_shared<std::vector<std::pair<ResponseStatus, IncommingMessagePtr>>>();
    // The callback and the copy below take the same lock, so a late answer cannot change the list
    // while it is being copied.
    auto mutex = std::make_shared<std::mutex>();
    pair.Client()->SendMessage(
        Message::Create(p_code),
        [answers, mutex](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError) {
          std::lock_guard lock(*mutex);
          answers->emplace_back(p_status, p_answer);
        },
        30, DeliveryType::Reliable);
    pair.PumpAll();
    std::lock_guard lock(*mutex);
    return *answers;
  }
  // Every call builds a new delegate on the same Calls object. UnsetHandler() can still find a
  // registered one, because delegates with the same target and method match.
  MessageHandler Handler(void (Calls::*p_method)(const IncommingMessagePtr&)) {
    return MessageHandler(&calls, p_method);
  }

  // Members are destroyed in reverse order, lines first and pair last. A log listener still
  // attached at that point would leave the socket pointing at a Lines object that is gone, hence
  // the unhooking in the destructor.
  InMemoryPeerPair pair;
  ExposedSocket socket;
  Calls calls;
  Lines lines;
};

}  // namespace

TEST_F(SocketBaseTest, HandlersOfACodeRunInOrderAndAThrowStopsTheRest) {
  socket.SetHandler(229, Handler(&Calls::First));
  socket.SetHandler(229, Handler(&Calls::Second));
  EXPECT_TRUE(Request(229).empty());  // taken, so never answered by the dispatch
  EXPECT_EQ(calls.log, (std::vector<std::string>{"first", "second"}));

  calls.log.clear();
  // With First throwing, Second must not run, and the client gets Failed without data instead of
  // waiting for the timeout.
  calls.firstThrows = true;
  const auto answers = Request(229);
  EXPECT_EQ(calls.log, std::vector<std::string>{"first"});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, ResponseStatus::Failed);
  EXPECT_FALSE(answers[0].second->HasData());
  // The exception ends up in a single error line. Its parts are searched one by one, so source,
  // method and stack trace need only be present, whatever they contain.
  ASSERT_EQ(lines.Count(LogLevel::Error, "Echec de traitement du message '"), 1);
  for (const char* part : {"' :\n", " Message : broken handler\n", " Source : ", "\n Method : ", "\n StackTrace : "})
    EXPECT_EQ(lines.Count(LogLevel::Error, part), 1) << part;
}

TEST_F(SocketBaseTest, NobodysRequestIsAnsweredNotHandledAndAPlainMessageOnlyWarns) {
  const auto answers = Request(230);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, ResponseStatus::NotHandled);
  EXPECT_EQ(answers[0].second->MsgCode(), 230);
  EXPECT_FALSE(answers[0].second->HasData());
  EXPECT_EQ(lines.Count(LogLevel::Warning, "Message non géré : "), 1);

  // This message has no response callback, so no answer is owed and the socket only logs. The
  // warnings go from 1 to 2 while the server's sent frames stay at 1.
  pair.Client()->SendMessage(Message::Create(230), DeliveryType::Reliable, ResultCallback{});
  pair.PumpAll();
  EXPECT_EQ(lines.Count(LogLevel::Warning, "Message non géré : "), 2);
  EXPECT_EQ(pair.Server()->SentFrames().size(), 1u);  // only the first answer
}

TEST_F(SocketBaseTest, NotHandledHandlersTakeWhatNoCodeHandlerTakes) {
  socket.SetNotHandledHandler(Handler(&Calls::Unhandled));
  // A code's own handler comes first: 48 goes to First alone, and 230 falls through to Unhandled.
  // Being taken there counts as handled, so neither a warning nor an automatic answer follows.
  socket.SetHandler(48, Handler(&Calls::First));
  EXPECT_TRUE(Request(230).empty());
  EXPECT_TRUE(Request(48).empty());
  EXPECT_EQ(calls.log, (std::vector<std::string>{"unhandled:230", "first"}));
  EXPECT_EQ(lines.Count(LogLevel::Warning, "Message non géré"), 0);

  // Adding the same delegate again warns and is dropped, whereas SetHandler() accepts duplicates.
  socket.SetNotHandledHandler(Handler(&Calls::Unhandled));
  EXPECT_EQ(lines.Count(LogLevel::Warning, "SetNotHandledHandler delegate déjà enregistré."), 1);
  calls.log.clear();
  Request(230);
  EXPECT_EQ(calls.log, std::vector<std::string>{"unhandled:230"});  // one entry kept

  socket.UnsetNotHandledHandler(Handler(&Calls::Unhandled));
  // The first call removes the entry and the second finds nothing and warns. With no taker left,
  // 230 gets the automatic answer again.
  socket.UnsetNotHandledHandler(Handler(&Calls::Unhandled));
  EXPECT_EQ(lines.Count(LogLevel::Warning, "UnsetNotHandledHandler delegate non enregistré."), 1);
  EXPECT_EQ(Request(230).size(), 1u);
}

TEST_F(SocketBaseTest, HandlerAddedTwiceRunsTwiceAndUnsetRemovesItsFirstOccurrence) {
  socket.SetHandler(229, Handler(&Calls::First));
  socket.SetHandler(229, Handler(&Calls::Second));
  socket.SetHandler(229, Handler(&Calls::First));
  Request(229);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"first", "second", "first"}));

  calls.log.clear();
  // The list is first, second, first. Taking out the first occurrence leaves second, first; taking
  // out the last would leave first, second, so the log tells the two apart.
  socket.UnsetHandler(229, Handler(&Calls::First));
  socket.UnsetHandler(48, Handler(&Calls::First));  // unknown code: nothing
  Request(229);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"second", "first"}));

  socket.UnsetHandler(229, Handler(&Calls::Second));
  socket.UnsetHandler(229, Handler(&Calls::First));
  const auto answers = Request(229);  // the code left with its last handler
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, ResponseStatus::NotHandled);
}

TEST_F(SocketBaseTest, MisuseIsRefusedWithItsOwnText) {
  // Returns the text of the std::invalid_argument, or "no error" if the call went through. An
  // exception of another type is not caught here and fails the test.
  auto message = [](auto p_call) {
    try {
      p_call();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { socket.SetHandler(48, MessageHandler()); }), "Can't set null delegate");
  EXPECT_EQ(message([&] { socket.UnsetHandler(48, MessageHandler()); }), "[SOCKET] Can't unset null delegate");
  EXPECT_EQ(message([&] { socket.SetNotHandledHandler(MessageHandler()); }), "Can't set null delegate");
  EXPECT_EQ(message([&] { socket.UnsetNotHandledHandler(MessageHandler()); }), "Can't unset null delegate");

  EXPECT_EQ(socket.GetLegacyChannel(DeliveryType::Reliable), 0);
  EXPECT_EQ(socket.GetLegacyChannel(DeliveryType::Unreliable), 1);
  EXPECT_EQ(socket.GetLegacyChannel(DeliveryType::ReliableSequenced), 2);
  EXPECT_EQ(message([&] { socket.GetLegacyChannel(DeliveryType::StateUpdate); }),
            "[SOCKET] No legacy channel set for delivery type 'StateUpdate'.");
  // The cast makes a value that the lookup does not support, which gets a different text from
  // StateUpdate, a type with a name but no channel. rfind() from position 0 can match only at the
  // start, so the rest of the text is left open.
  EXPECT_EQ(message([&] {
              socket.GetLegacyChannel(static_cast<DeliveryType>(11));
            }).rfind("[SOCKET] Type de livraison de message non supporté.", 0),
            0u);

  // A null message is logged as an error and does not throw, unlike the null delegates above.
  socket.HandlePeerMessage(nullptr);
  EXPECT_EQ(lines.Count(LogLevel::Error, "HandleMessage ne peut pas gérer de message null."), 1);
}

TEST_F(SocketBaseTest, PeerEventsReachTheSocket) {
  struct Seen {
    std::vector<std::string> events;
    // Records whether a sender and a peer were given, not which ones.
    void Disconnected(const void* p_sender, const PeerPtr& p_peer, NetworkError p_error) {
      events.push_back(std::string(p_sender ? "socket" : "none") + (p_peer ? ":peer:" : ":nopeer:") +
                       NetworkErrorName(p_error));
    }
  } seen;
  // An error nobody listens to is logged.
  socket.HandlePeerError(pair.Server().get(), *pair.Server(), NetworkError::BadMessage);
  EXPECT_EQ(lines.Count(LogLevel::Error, "Erreur non gérée"), 1);

  socket.Disconnected() += ISocket::DisconnectedEvent::DelegateType(&seen, &Seen::Disconnected);
  // The peer's own event reaches the socket through the fixture's hook; the socket logs it and
  // raises Disconnected in turn.
  pair.Server()->Disconnect(ResultCallback{});
  EXPECT_EQ(seen.events, std::vector<std::string>{"socket:peer:NoError"});
  EXPECT_EQ(lines.Count(LogLevel::Info, "NotifyDisconnection : NoError"), 1);
  // seen is local and the socket outlives it, so the delegate has to go before the test returns.
  socket.Disconnected() -= ISocket::DisconnectedEvent::DelegateType(&seen, &Seen::Disconnected);

  // A peer's log lines come out through the socket's LogMessage event, where Lines picks them up.
  pair.Server()->Log(LogLevel::Debug, "InMemoryPeer", [] { return std::string("from the peer"); });
  EXPECT_EQ(lines.Count(LogLevel::Debug, "from the peer"), 1);
}
