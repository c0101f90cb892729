/*
 * Provides a fixture that starts the services process and turns the asynchronous controller and
 * socket calls into blocking ones: start the call, pump frames until its result shows, then check
 * or return it. The usual order is Allocate and JoinCode for the host, ListenThroughRelay, Join
 * for the guest with that code, and ConnectThroughRelay. The two socket helpers read the
 * allocations that Allocate and Join leave in the controllers, so they cannot come earlier.
 */
#pragma once

#include <memory>
#include <string>

#include "networking/relay/EngineRelayCtrl.h"
#include "networking/relay/RelayUtils.h"
#include "networking/udp/UdpTestSupport.h"
#include "platform/engine/SceneObject.h"
#include "support/HostedServicesProcess.h"

namespace Zelmor::Testing {

// The sockets' engine, a hosted_services process and two relay controllers (host and guest, each a
// player of its own), with helpers that wait for their answers frame by frame.
class RelayTest : public UdpTest {
 protected:
  // The process must be up before the controllers are made, because NewCtrl reads its URL.
  explicit RelayTest(ZlmTest::HostedServicesProcess::Options p_options = {})
      : services(std::make_unique<ZlmTest::HostedServicesProcess>(p_options)) {
    host = NewCtrl("Host");
    guest = NewCtrl("Guest");
  }

  Networking::EngineRelayCtrl* NewCtrl(const std::string& p_name) {
    auto* ctrl = Engine::SceneObject::Create(p_name)->AddComponent<Networking::EngineRelayCtrl>();
    ctrl->SetServicesUrl(services->Url());
    return ctrl;
  }

  // Returns the reason that the callback got, or 0 if no answer came within 15 seconds. The
  // non-fatal check records that failure and still lets the function return.
  std::int32_t Allocate(Networking::EngineRelayCtrl& p_ctrl, std::int32_t p_connections) {
    std::int32_t reason = 0;
    p_ctrl.RequestAllocation(p_connections, [&](std::int32_t p_reason) { reason = p_reason; });
    EXPECT_TRUE(PumpUntil([&] { return reason != 0; }, std::chrono::milliseconds(15000)));
    return reason;
  }
  std::pair<std::string, std::int32_t> JoinCode(Networking::EngineRelayCtrl& p_ctrl) {
    std::int32_t reason = 0;
    std::string code;
    // The wait is on the reason and not on the code, because a failed request can give an empty
    // code.
    p_ctrl.RequestJoinCode([&](const std::string& p_code, std::int32_t p_reason) {
      code = p_code;
      reason = p_reason;
    });
    EXPECT_TRUE(PumpUntil([&] { return reason != 0; }, std::chrono::milliseconds(15000)));
    return {code, reason};
  }
  std::int32_t Join(Networking::EngineRelayCtrl& p_ctrl, const std::string& p_code) {
    std::int32_t reason = 0;
    p_ctrl.JoinAllocation(p_code, [&](std::int32_t p_reason) { reason = p_reason; });
    EXPECT_TRUE(PumpUntil([&] { return reason != 0; }, std::chrono::milliseconds(15000)));
    return reason;
  }

  // A relayed server listening through the host's allocation, Started.
  std::unique_ptr<Networking::UdpServerSocket> ListenThroughRelay(
      Transport::TransportSettings p_settings = Networking::UdpNetSettings::BuildDefaultNetworkSetting()) {
    // Needs a successful Allocate on the host first, since the allocation is dereferenced here.
    auto server = std::make_unique<Networking::UdpServerSocket>(
        Networking::RelayUtils::HostRelayData(*host->Allocation(), "udp"), 2, p_settings);
    Networking::NetworkError listened = Networking::NetworkError::Undefined;
    EXPECT_TRUE(server->Listen("127.0.0.1", 0, [&](Networking::NetworkError p_error) { listened = p_error; }));
    // A true result from Listen means only that the start was accepted. This check must come
    // before the pumping, which moves the server on to Started.
    EXPECT_EQ(server->Status(), Networking::ServerState::Starting);
    EXPECT_TRUE(
        PumpUntil([&] { return listened != Networking::NetworkError::Undefined; }, std::chrono::milliseconds(12000)));
    EXPECT_EQ(listened, Networking::NetworkError::NoError);
    EXPECT_EQ(server->Status(), Networking::ServerState::Started);
    return server;
  }
  // A relayed client of the guest's joined allocation, connected.
  std::unique_ptr<Networking::UdpClientSocket> ConnectThroughRelay(Networking::UdpServerSocket& p_server,
                                                                   std::size_t p_serverPeers = 1) {
    // Needs a successful Join on the guest first, for the same reason as the host's allocation
    // when listening.
    auto client = std::make_unique<Networking::UdpClientSocket>(
        Networking::RelayUtils::PlayerRelayData(*guest->JoinedAllocation(), "udp"));
    Networking::NetworkError connected = Networking::NetworkError::Undefined;
    client->ConnectThroughRelay([&](Networking::NetworkError p_error) { connected = p_error; });
    EXPECT_TRUE(PumpUntil(
        [&] {
          // Both ends are awaited, as the client may be connected before the server lists its
          // peer. For a second client on the same server pass 2 as p_serverPeers; with 1, the
          // first peer would already satisfy the condition.
          return client->Status() == Networking::ConnectionStatus::Connected &&
                 p_server.Peers().size() >= p_serverPeers;
        },
        std::chrono::milliseconds(15000)));
    EXPECT_EQ(connected, Networking::NetworkError::NoError);
    return client;
  }

  // The admin view of one allocation, or null.
  nlohmann::json AllocationState(const IO::Guid& p_id) const {
    const nlohmann::json state = services->AdminState();
    // A missing relay section and an unknown id both give null, so a caller cannot tell them
    // apart.
    if (!state.contains("relay")) return nullptr;
    // The matching entry is returned by value, so it stays valid after the local state is gone.
    for (const auto& entry : state["relay"]["allocations"])
      if (entry["allocationId"] == p_id.ToString()) return entry;
    return nullptr;
  }

  std::unique_ptr<ZlmTest::HostedServicesProcess> services;
  Networking::EngineRelayCtrl* host = nullptr;
  Networking::EngineRelayCtrl* guest = nullptr;
};

}  // namespace Zelmor::Testing
