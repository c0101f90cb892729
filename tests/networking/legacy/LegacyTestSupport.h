#pragma once

#include <gtest/gtest.h>

#include "networking/legacy/LegacySocket.h"
#include "networking/legacy/LegacyTransport.h"
#include "networking/udp/UdpTestSupport.h"

namespace Zelmor::Testing {

// A topology whose connections give up a silent other end within p_silenceMs.
inline Legacy::HostTopology QuickTopology(std::uint32_t p_silenceMs = 1500, std::int32_t p_maxConnections = 16) {
  Legacy::HostTopology topology = Legacy::HostTopology::Default();
  topology.defaultConfig.disconnectTimeoutMs = p_silenceMs;
  topology.defaultConfig.pingTimeoutMs = p_silenceMs / 5;
  topology.maxDefaultConnections = p_maxConnections;
  return topology;
}

// The datagram tests' engine and pumping, with a fresh legacy transport for each test.
class LegacyTest : public UdpTest {
 protected:
  LegacyTest() { Networking::LegacyTransport::SetLayer(nullptr); }
  ~LegacyTest() override { Networking::LegacyTransport::SetLayer(nullptr); }

  // Listens on 127.0.0.1 and a free port; the port.
  static std::int32_t ListenOnLoopback(Networking::LegacySocket& p_server) {
    EXPECT_TRUE(p_server.Listen("127.0.0.1", 0, {}));
    return p_server.Port();
  }
  // Connects and waits until both ends hold the peer.
  bool ConnectTo(Networking::LegacySocket& p_client, Networking::LegacySocket& p_server) {
    if (!p_client.Connect("127.0.0.1", p_server.Port(), {})) return false;
    return PumpUntil([&] { return p_client.Peers().size() == 1 && !p_server.Peers().empty(); });
  }
};

}  // namespace Zelmor::Testing
