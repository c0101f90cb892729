#include <gtest/gtest.h>

#include "networking/relay/RelayTestSupport.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

class RelayKeepAliveTest : public RelayTest {
 protected:
  RelayKeepAliveTest() : RelayTest(ZlmTest::HostedServicesProcess::Options{{"--idle-ttl", "5", "--alloc-ttl", "5"}}) {}
};

}  // namespace

// Two hosts wait in their lobby side by side: the one that keeps its binding alive keeps its
// allocation, the silent one loses it (idle after 5 s, then unbound for 5 s).
TEST_F(RelayKeepAliveTest, AListeningHostLivesOnItsKeepAlivesAndASilentOneLosesItsAllocation) {
  ASSERT_EQ(Allocate(*host, 2), 15000);
  Networking::EngineRelayCtrl* silentHost = NewCtrl("Silent");
  ASSERT_EQ(Allocate(*silentHost, 2), 15000);
  auto living = ListenThroughRelay();
  Transport::TransportSettings quiet = UdpNetSettings::BuildDefaultNetworkSetting();
  quiet.relayKeepAliveMs = 0;
  UdpServerSocket silent(RelayUtils::HostRelayData(*silentHost->Allocation(), "udp"), 2, quiet);
  NetworkError listened = NetworkError::Undefined;
  ASSERT_TRUE(silent.Listen("127.0.0.1", 0, [&](NetworkError p_error) { listened = p_error; }));
  ASSERT_TRUE(PumpUntil([&] { return listened != NetworkError::Undefined; }));
  ASSERT_EQ(listened, NetworkError::NoError);

  PumpFor(std::chrono::milliseconds(15000));
  const nlohmann::json alive = AllocationState(host->AllocationID());
  ASSERT_TRUE(alive.is_object());
  EXPECT_TRUE(alive["bound"].is_string());
  EXPECT_EQ(JoinCode(*host).second, 15000);

  EXPECT_TRUE(AllocationState(silentHost->AllocationID()).is_null());
  EXPECT_EQ(JoinCode(*silentHost).second, 15404);
}
