/*
 * Drives a host and a guest against a running relay service, from allocation to disconnect, and
 * through its refusals and timeouts. The fixture supplies both controllers and the service, and
 * its helpers return a numeric reason, 15000 when the call succeeds. The order matters: the host
 * allocates and asks for a code, the guest joins with it, and from these allocations come the
 * relay data that the sockets bind with. Network events are awaited by pumping until a condition
 * holds, while a raw socket sends hand-built datagrams past the game's own sockets.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <stdexcept>

#include "networking/Message.h"
#include "networking/relay/RelayTestSupport.h"
#include "platform/transport/RelayDatagram.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

constexpr std::int16_t k_lobbyId = 900;
constexpr std::int16_t k_ping = 48;

// Collects what the host's handlers see. The three vectors grow together, so the same index in
// each belongs to the same message.
struct HostHandlers {
  std::vector<std::string> lobbyIds;
  std::vector<std::string> senders;
  std::vector<std::int32_t> senderPorts;
  void LobbyId(const IncommingMessagePtr& p_message) {
    lobbyIds.push_back(p_message->AsString());
    senders.push_back(p_message->Peer()->IpAdress());
    senderPorts.push_back(p_message->Peer()->Port());
  }
  // Answers without a body; the guest's test looks at the status alone.
  void Ping(const IncommingMessagePtr& p_message) { p_message->Respond(ResultCallback{}, ResponseStatus::Success); }
};

// A UDP socket of the test's own, to speak to the relay as a stranger would.
class RawSocket {
 public:
  // The port is left at 0, so the system picks a free one, and each RawSocket has an address of
  // its own from the relay's point of view.
  RawSocket() : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
      throw std::runtime_error("the raw socket cannot bind on 127.0.0.1");
    // Limits a receive to two seconds, so an answer that never comes fails the test instead of
    // hanging it.
    timeval wait{2, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawSocket() { ::close(m_fd); }
  void SendTo(std::uint16_t p_port, const std::vector<std::uint8_t>& p_bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(p_port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(m_fd, p_bytes.data(), p_bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // Gives back one datagram cut to its real length. A timeout or an error gives an empty vector,
  // which ParseRelayAnswer refuses, so callers need no separate check.
  std::vector<std::uint8_t> Receive() {
    std::vector<std::uint8_t> bytes(2048);
    const ssize_t got = ::recv(m_fd, bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }

 private:
  int m_fd;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RelayEndToEndTest : public RelayTest {};

}  // namespace

TEST_F(RelayEndToEndTest, AGuestReachesTheHostThroughTheRelayAndLeavesCleanly) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  const auto [code, codeReason] = JoinCode(*host);
  ASSERT_EQ(codeReason, 15000);
  ASSERT_EQ(code.size(), 6u);
  // The allowed characters leave out I, O, 0 and 1.
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos);
  EXPECT_EQ(JoinCode(*host).first, code);  // the same code on a repeat

  auto server = ListenThroughRelay();
  Journal journal;
  SocketWatch serverWatch(*server, journal);
  HostHandlers handlers;
  server->SetHandler(k_lobbyId, MessageHandler(&handlers, &HostHandlers::LobbyId));
  server->SetHandler(k_ping, MessageHandler(&handlers, &HostHandlers::Ping));

  ASSERT_EQ(Join(*guest, code), 15000);
  auto client = ConnectThroughRelay(*server);
  ASSERT_EQ(server->Peers().size(), 1u);
  // The guest's remote end is the relay's shared data port, not a port of the host.
  EXPECT_EQ(client->ConnectionPort(), services->RelayPort());

  client->SendMessage(k_lobbyId, std::string_view("guest-player-id"), ResultCallback{});
  // Pumps until the handler has run, because the message travels through the relay first. ASSERT
  // also protects the front() calls that follow.
  ASSERT_TRUE(PumpUntil([&] { return !handlers.lobbyIds.empty(); }));
  EXPECT_EQ(handlers.lobbyIds.front(), "guest-player-id");
  // The host sees the guest on a relay port of its own, not the shared data port.
  const nlohmann::json guestState = AllocationState(guest->JoinedAllocation()->allocationId);
  ASSERT_TRUE(guestState.is_object());
  EXPECT_EQ(handlers.senders.front(), "127.0.0.1:" + std::to_string(guestState["relayPort"].get<int>()));
  EXPECT_EQ(handlers.senderPorts.front(), guestState["relayPort"].get<int>());
  EXPECT_NE(handlers.senderPorts.front(), services->RelayPort());

  std::vector<Journal::Response> answers;
  client->SendMessage(k_ping, journal.ResponseTo(answers));
  ASSERT_TRUE(PumpUntil([&] { return journal.SizeOf(answers) == 1; }));
  EXPECT_EQ(std::get<0>(journal.Copy(answers).front()), ResponseStatus::Success);

  // Keeps the peer alive by its own pointer: the server drops it from Peers() on the disconnect,
  // and the handler still has to be removed from it afterwards.
  const PeerPtr hostPeer = server->Peers().front();
  struct PeerEnds {
    int count = 0;
    void On(IPeer&) { ++count; }
  } peerEnds;
  // Subscribed before the guest disconnects, or the event would be missed.
  hostPeer->Disconnected() += IPeer::DisconnectedEvent::DelegateType(&peerEnds, &PeerEnds::On);
  client->Disconnect(ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return server->Peers().empty(); }));
  EXPECT_EQ(peerEnds.count, 1);
  // A delegate built anew from the same object and method matches the one added. It must go before
  // peerEnds leaves scope, since the delegate points to that local.
  hostPeer->Disconnected() -= IPeer::DisconnectedEvent::DelegateType(&peerEnds, &PeerEnds::On);
  const auto entries = journal.Entries();
  // The server's watch must have noted an orderly end, without an error, for the guest that left.
  EXPECT_NE(std::find(entries.begin(), entries.end(), "Disconnected:NoError"), entries.end());
}

TEST_F(RelayEndToEndTest, UnknownCodesFullAllocationsAndAGoneServiceAreReasons) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  const std::string code = JoinCode(*host).first;
  ASSERT_EQ(Join(*guest, code), 15000);
  const auto joined = guest->JoinedAllocation();

  // Picks a code that cannot be the real one: should the service have issued ZZZZZZ, YYYYYY is
  // used instead.
  EXPECT_EQ(Join(*guest, "ZZZZZZ" == code ? "YYYYYY" : "ZZZZZZ"), 15404);
  // A failed join must leave the allocation joined before untouched.
  EXPECT_EQ(guest->JoinedAllocation(), joined);

  // Two connections: the host and one guest.
  Networking::EngineRelayCtrl* second = NewCtrl("Second");
  EXPECT_EQ(Join(*second, code), 15409);
  EXPECT_FALSE(second->JoinedAllocation());

  services->Kill();
  // With the service gone the request fails as 15999, and the code obtained earlier is dropped
  // too: host->JoinCode() is empty afterwards, so a stale code is not shown.
  const auto [goneCode, goneReason] = JoinCode(*host);
  EXPECT_EQ(goneReason, 15999);
  EXPECT_EQ(goneCode, "");
  EXPECT_EQ(host->JoinCode(), "");
}

TEST_F(RelayEndToEndTest, TooManyUnknownCodesAreRateLimited) {
  int refused = 0;
  // The comparison binds before +=, so each 15404 adds 1. The ten codes run from QQQQQ0 to QQQQQ9.
  for (int i = 0; i < 10; ++i) refused += Join(*guest, "QQQQQ" + std::to_string(i % 10)) == 15404;
  EXPECT_EQ(refused, 10);
  // The eleventh unknown code gets 15429 instead of 15404: the limit is reached after ten misses.
  EXPECT_EQ(Join(*guest, "QQQQQQ"), 15429);
}

// Sends one bind with a wrong key, one good bind, then two stale ones, and reads the relay's
// counters to see which rule refused each.
TEST_F(RelayEndToEndTest, BindsWithAWrongKeyOrAnOldNonceAreIgnoredAndCounted) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  const Transport::RelayServerData relay = RelayUtils::HostRelayData(*host->Allocation(), "udp");
  Transport::RelayControlMessage bind;
  bind.type = Transport::RelayMessageType::Bind;
  bind.allocationId = relay.allocationId;
  const auto own = relay.connectionData.Bytes();
  bind.ownConnectionData.assign(own.begin(), own.end());
  // For the host's own bind, both fields carry the same connection data.
  bind.hostConnectionData = bind.ownConnectionData;
  bind.nonce = 1000;

  RawSocket stranger;
  Transport::RelayHMACKey wrongKey = relay.hmacKey;
  wrongKey.value[10] ^= 0xFF;
  // Sent ahead of the good bind and with the same nonce. If the relay let it use up nonce 1000,
  // the owner's bind would count as stale and get no answer.
  stranger.SendTo(services->RelayPort(), Transport::EncodeRelayControl(bind, wrongKey));

  RawSocket owner;
  owner.SendTo(services->RelayPort(), Transport::EncodeRelayControl(bind, relay.hmacKey));
  const auto answer = Transport::ParseRelayAnswer(owner.Receive(), relay);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->type, Transport::RelayMessageType::BindOk);
  EXPECT_EQ(answer->nonce, 1000u);
  // Remembered now, so that the stale binds can be shown not to have moved it.
  const std::string boundAt = AllocationState(host->AllocationID())["bound"];

  // A replay, even from the owner's own socket, and an older nonce from elsewhere.
  owner.SendTo(services->RelayPort(), Transport::EncodeRelayControl(bind, relay.hmacKey));
  // Signed with the right key, so the age of the nonce is the reason for the refusal: 999 is below
  // the accepted 1000.
  bind.nonce = 999;
  stranger.SendTo(services->RelayPort(), Transport::EncodeRelayControl(bind, relay.hmacKey));
  nlohmann::json state;
  // The stale binds are followed up through the service's state, not through an answer. The count
  // reaches 2 from the repeated 1000, which is not newer, and the 999.
  ASSERT_TRUE(PumpUntil([&] {
    state = AllocationState(host->AllocationID());
    return state.is_object() && state["staleNonce"] == 2;
  }));
  EXPECT_EQ(state["badHmac"], 1);
  EXPECT_EQ(state["bound"], boundAt);  // neither moved the binding
}

// The data are valid apart from the secure flag, so that flag is what the sockets refuse. The
// errors are checked without pumping, which means the callbacks run inside the calls.
TEST_F(RelayEndToEndTest, SecureRelayDataIsRefused) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  Transport::RelayServerData secure = RelayUtils::HostRelayData(*host->Allocation(), "udp");
  secure.isSecure = true;
  UdpServerSocket server(secure, 2);
  NetworkError listened = NetworkError::Undefined;
  EXPECT_FALSE(server.Listen("127.0.0.1", 0, [&](NetworkError p_error) { listened = p_error; }));
  EXPECT_EQ(listened, NetworkError::NetworkArgumentMismatch);
  UdpClientSocket client(secure);
  NetworkError connected = NetworkError::Undefined;
  client.ConnectThroughRelay([&](NetworkError p_error) { connected = p_error; });
  EXPECT_EQ(connected, NetworkError::NetworkArgumentMismatch);
  UdpClientSocket plain;
  plain.ConnectThroughRelay([&](NetworkError p_error) { connected = p_error; });
  EXPECT_EQ(connected, NetworkError::NetworkArgumentMismatch);
}

TEST_F(RelayEndToEndTest, ABindNobodyAnswersEndsAfterItsBound) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  ASSERT_EQ(Join(*guest, JoinCode(*host).first), 15000);
  services->Kill();  // nobody answers the binds any more
  // The allocations were fetched before the service was killed, so their relay data can still be
  // used to build both sockets.
  UdpServerSocket server(RelayUtils::HostRelayData(*host->Allocation(), "udp"), 2);
  UdpClientSocket client(RelayUtils::PlayerRelayData(*guest->JoinedAllocation(), "udp"));
  NetworkError listened = NetworkError::Undefined;
  NetworkError connected = NetworkError::Undefined;
  // True means that binding has begun, not that the server listens. The failure arrives later,
  // through the callback.
  EXPECT_TRUE(server.Listen("127.0.0.1", 0, [&](NetworkError p_error) { listened = p_error; }));
  client.ConnectThroughRelay([&](NetworkError p_error) { connected = p_error; });
  const auto started = std::chrono::steady_clock::now();
  // Waits for both callbacks, so the time measured is that of the slower side. The 15 seconds are
  // a ceiling for the test, well above the expected end.
  ASSERT_TRUE(PumpUntil([&] { return listened != NetworkError::Undefined && connected != NetworkError::Undefined; },
                        std::chrono::milliseconds(15000)));
  // The lower limit shows that the sockets did not give up early: at least 9.5 seconds pass before
  // both have ended.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(9500));
  // The two sides report the same silence differently: HostUnavailable for the listening server,
  // BindImpossible for the connecting client.
  EXPECT_EQ(listened, NetworkError::HostUnavailable);
  EXPECT_EQ(server.Status(), ServerState::Stopped);
  EXPECT_EQ(connected, NetworkError::BindImpossible);
  EXPECT_EQ(client.Status(), ConnectionStatus::Disconnected);
}

TEST_F(RelayEndToEndTest, StoppingWhileBindingEndsTheListenAtOnce) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  services->Kill();
  UdpServerSocket server(RelayUtils::HostRelayData(*host->Allocation(), "udp"), 2);
  // A list instead of a single value, so that a second call of the callback would be noticed.
  std::vector<NetworkError> listened;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, [&](NetworkError p_error) { listened.push_back(p_error); }));
  Frame();
  server.Stop();
  // Checked right after Stop() with no pumping between: the pending listen has ended by the time
  // the call returns and does not wait for the bind to time out.
  EXPECT_EQ(listened, std::vector<NetworkError>{NetworkError::HostUnavailable});
  EXPECT_EQ(server.Status(), ServerState::Stopped);
  // Pumps a little longer to show that the abandoned bind does not report a second time.
  PumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(listened.size(), 1u);
}
