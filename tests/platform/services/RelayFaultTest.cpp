#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <stdexcept>

#include "StandInClient.h"
#include "platform/crypto/Base64.h"
#include "platform/transport/RelayDatagram.h"
#include "support/HostedServicesProcess.h"

using json = nlohmann::json;
using ZlmTest::HostedServicesProcess;
using ZlmTest::StandInClient;
using namespace std::chrono_literals;
namespace Transport = Zelmor::Transport;

namespace {

std::vector<std::uint8_t> Decode(const json& p_text) {
  const auto bytes = Zelmor::Crypto::Base64Decode(p_text.get<std::string>());
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// One party of an allocation on a UDP socket of its own, speaking the relay's control datagrams.
class Party {
 public:
  Party(const json& p_allocation, std::uint16_t p_relayPort) : m_allocation(p_allocation) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
      throw std::runtime_error("the relayed test socket cannot bind on 127.0.0.1");
    m_relay.sin_family = AF_INET;
    m_relay.sin_port = htons(p_relayPort);
    m_relay.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto key = Decode(p_allocation["key"]);
    std::copy(key.begin(), key.end(), m_key.value.begin());
    const auto id = Decode(p_allocation["allocationIdBytes"]);
    std::copy(id.begin(), id.end(), m_id.value.begin());
  }
  ~Party() { ::close(m_fd); }

  // Sends a signed control datagram; p_type Bind carries the connection data.
  void Control(Transport::RelayMessageType p_type) {
    Transport::RelayControlMessage message;
    message.type = p_type;
    message.allocationId = m_id;
    message.nonce = ++m_nonce;
    if (p_type == Transport::RelayMessageType::Bind) {
      message.ownConnectionData = Decode(m_allocation["connectionData"]);
      message.hostConnectionData =
          Decode(m_allocation.contains("hostConnectionData") ? m_allocation["hostConnectionData"]
                                                             : m_allocation["connectionData"]);
    }
    Send(m_relay, Transport::EncodeRelayControl(message, m_key));
  }
  void Send(const sockaddr_in& p_to, const std::vector<std::uint8_t>& p_bytes) {
    ::sendto(m_fd, p_bytes.data(), p_bytes.size(), 0, reinterpret_cast<const sockaddr*>(&p_to), sizeof p_to);
  }
  void SendToRelay(const std::string& p_text) {
    Send(m_relay, std::vector<std::uint8_t>(p_text.begin(), p_text.end()));
  }

  struct Received {
    std::vector<std::uint8_t> bytes;
    sockaddr_in from{};
  };
  std::optional<Received> Receive(std::chrono::milliseconds p_wait) {
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(p_wait.count())) <= 0) return std::nullopt;
    Received received;
    received.bytes.resize(2048);
    socklen_t length = sizeof received.from;
    const ssize_t got = ::recvfrom(m_fd, received.bytes.data(), received.bytes.size(), 0,
                                   reinterpret_cast<sockaddr*>(&received.from), &length);
    if (got < 0) return std::nullopt;
    received.bytes.resize(static_cast<std::size_t>(got));
    return received;
  }
  // The type of the relay's signed answer arriving within p_wait, or none.
  std::optional<Transport::RelayMessageType> Answer(std::chrono::milliseconds p_wait) {
    const auto received = Receive(p_wait);
    if (!received) return std::nullopt;
    const auto message = Transport::ParseRelayControl(received->bytes);
    if (!message || !Transport::VerifyRelayControl(received->bytes, m_key)) return std::nullopt;
    return message->type;
  }
  // Binds, with the answer checked.
  void Bind() {
    Control(Transport::RelayMessageType::Bind);
    ASSERT_EQ(Answer(2000ms), Transport::RelayMessageType::BindOk);
  }

 private:
  json m_allocation;
  int m_fd = -1;
  sockaddr_in m_relay{};
  Transport::RelayHMACKey m_key;
  Transport::RelayAllocationId m_id;
  std::uint64_t m_nonce = 0;
};

json AllocationState(const HostedServicesProcess& p_process, const std::string& p_id) {
  const json state = p_process.AdminState();
  for (const json& entry : state["relay"]["allocations"])
    if (entry["allocationId"] == p_id) return entry;
  return nullptr;
}

}  // namespace

TEST(ServicesStandInRelayFaults, BindAndDataFaultsActOnTheirAllocationAndCountDown) {
  HostedServicesProcess process;
  StandInClient hostClient(process.Url());
  StandInClient guestClient(process.Url());
  ASSERT_EQ(hostClient.SignIn().status, 200);
  ASSERT_EQ(guestClient.SignIn().status, 200);
  const auto allocated = hostClient.Call("POST", "/v1/relay/allocations", {{"maxConnections", 2}});
  ASSERT_EQ(allocated.status, 201);
  const std::string hostAllocation = allocated.body["allocationId"];
  const auto code = hostClient.Call("POST", "/v1/relay/allocations/" + hostAllocation + "/joincode");
  const auto joined = guestClient.Call("POST", "/v1/relay/join", {{"joinCode", code.body["joinCode"]}});
  ASSERT_EQ(joined.status, 200);
  const std::string guestAllocation = joined.body["allocationId"];
  StandInClient admin(process.Url());
  auto fault = [&](const json& p_body) { return admin.Call("POST", "/admin/fault", p_body); };

  // Malformed faults change nothing; an allocation that does not exist is not found.
  for (const json& bad :
       {json{{"allocationId", hostAllocation}}, json{{"allocationId", hostAllocation}, {"mode", "lose"}},
        json{{"allocationId", hostAllocation}, {"mode", "delay"}},
        json{{"allocationId", hostAllocation}, {"mode", "delay"}, {"ms", 0}},
        json{{"allocationId", hostAllocation}, {"mode", "drop"}, {"phase", "connect"}},
        json{{"allocationId", hostAllocation}, {"mode", "drop"}, {"count", 0}},
        json{{"allocationId", 7}, {"mode", "drop"}},
        json{{"allocationId", hostAllocation}, {"mode", "drop"}, {"lobbyOp", "get"}, {"reason", 16500}},
        json{{"mode", "drop"}}})
    EXPECT_EQ(fault(bad).Reason(), 16400) << bad.dump();
  EXPECT_EQ(fault({{"allocationId", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"mode", "drop"}}).Reason(), 15404);
  EXPECT_TRUE(process.AdminState()["relay"]["faults"].empty());

  // Two of the host's binds dropped, the third answered.
  Party host(allocated.body, process.RelayPort());
  ASSERT_EQ(fault({{"allocationId", hostAllocation}, {"mode", "drop"}, {"phase", "bind"}, {"count", 2}}).status, 204);
  for (int attempt = 0; attempt < 2; ++attempt) {
    host.Control(Transport::RelayMessageType::Bind);
    EXPECT_FALSE(host.Answer(300ms)) << attempt;
  }
  host.Bind();
  EXPECT_EQ(AllocationState(process, hostAllocation)["faultDropped"], 2);

  // A fault on the host allocation covers its guest: the guest's bind waits out the delay.
  Party guest(joined.body, process.RelayPort());
  ASSERT_EQ(fault({{"allocationId", hostAllocation}, {"mode", "delay"}, {"ms", 400}, {"phase", "bind"}}).status, 204);
  auto started = std::chrono::steady_clock::now();
  guest.Control(Transport::RelayMessageType::Bind);
  EXPECT_EQ(guest.Answer(2000ms), Transport::RelayMessageType::BindOk);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 350ms);
  EXPECT_TRUE(process.AdminState()["relay"]["faults"].empty());  // a count of one, used

  // Data forwarded both ways while no fault acts; the guest's relay port is where the host sees it.
  guest.SendToRelay("first");
  auto atHost = host.Receive(2000ms);
  ASSERT_TRUE(atHost);
  EXPECT_EQ(std::string(atHost->bytes.begin(), atHost->bytes.end()), "first");
  const sockaddr_in guestRelayPort = atHost->from;

  // Data of the guest dropped for ever, both ways; its control datagrams still answered.
  ASSERT_EQ(fault({{"allocationId", guestAllocation}, {"mode", "drop"}, {"phase", "data"}, {"count", -1}}).status, 204);
  for (int i = 0; i < 3; ++i) {
    guest.SendToRelay("lost");
    host.Send(guestRelayPort, {'l', 'o', 's', 't'});
  }
  EXPECT_FALSE(host.Receive(300ms));
  EXPECT_FALSE(guest.Receive(100ms));
  guest.Control(Transport::RelayMessageType::Ping);
  EXPECT_EQ(guest.Answer(1000ms), Transport::RelayMessageType::Pong);
  EXPECT_EQ(AllocationState(process, guestAllocation)["faultDropped"], 6);

  // A later fault replaces it: data delayed, not lost.
  ASSERT_EQ(
      fault({{"allocationId", guestAllocation}, {"mode", "delay"}, {"ms", 300}, {"phase", "all"}, {"count", 1}}).status,
      204);
  started = std::chrono::steady_clock::now();
  host.Send(guestRelayPort, {'l', 'a', 't', 'e'});
  const auto atGuest = guest.Receive(2000ms);
  ASSERT_TRUE(atGuest);
  EXPECT_EQ(std::string(atGuest->bytes.begin(), atGuest->bytes.end()), "late");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms);
  EXPECT_EQ(AllocationState(process, guestAllocation)["faultDelayed"], 2);  // its bind, then this

  // A reset ends every fault.
  ASSERT_EQ(fault({{"allocationId", hostAllocation}, {"mode", "drop"}, {"count", -1}}).status, 204);
  ASSERT_EQ(admin.Call("POST", "/admin/reset").status, 204);
  EXPECT_TRUE(process.AdminState()["relay"]["faults"].empty());
  guest.SendToRelay("after");
  atHost = host.Receive(2000ms);
  ASSERT_TRUE(atHost);
  EXPECT_EQ(std::string(atHost->bytes.begin(), atHost->bytes.end()), "after");

  // The allocation is full until its guest lets go; then the code admits the next one.
  StandInClient nextClient(process.Url());
  ASSERT_EQ(nextClient.SignIn().status, 200);
  EXPECT_EQ(nextClient.Call("POST", "/v1/relay/join", {{"joinCode", code.body["joinCode"]}}).Reason(), 15409);
  guest.Control(Transport::RelayMessageType::Release);
  const auto giveUp = std::chrono::steady_clock::now() + 2s;
  while (AllocationState(process, guestAllocation).is_object() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(AllocationState(process, guestAllocation).is_null());
  EXPECT_EQ(nextClient.Call("POST", "/v1/relay/join", {{"joinCode", code.body["joinCode"]}}).status, 200);
}
