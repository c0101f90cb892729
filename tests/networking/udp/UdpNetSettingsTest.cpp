#include "networking/udp/UdpNetSettings.h"

#include <gtest/gtest.h>

using namespace Zelmor;
using namespace Zelmor::Networking;

TEST(UdpNetSettingsTest, DefaultsAndTheConnectBound) {
  const Transport::TransportSettings settings = UdpNetSettings::BuildDefaultNetworkSetting();
  EXPECT_EQ(settings.heartbeatTimeoutMs, 500);
  EXPECT_EQ(settings.disconnectTimeoutMs, 30000);
  EXPECT_EQ(settings.maximumPayloadSize, 89600);
  EXPECT_EQ(settings.peerCapacity, 1024);
  EXPECT_EQ(settings.connectTimeoutMs, 10000);
  const std::pair<std::int32_t, std::int32_t> bounds[] = {{0, 10000},   {-1, 10000},    {1, 1},
                                                          {1000, 1000}, {60000, 60000}, {60001, 60000}};
  for (const auto& [asked, bound] : bounds) EXPECT_EQ(UdpNetSettings::ConnectTimeoutFor(asked), bound) << asked;
}

TEST(UdpNetSettingsTest, TheEnvironmentsSilenceLimitIsTakenOnlyWhenItIsAWholeNumberWithinTheBounds) {
  const std::pair<const char*, std::int32_t> cases[] = {{nullptr, 30000},
                                                        {"", 30000},
                                                        {"2000", 2000},
                                                        {"1000", 1000},
                                                        {"300000", 300000},
                                                        {"999", 30000},
                                                        {"300001", 30000},
                                                        {"-2000", 30000},
                                                        {"+2000", 30000},
                                                        {" 2000", 30000},
                                                        {"2000ms", 30000},
                                                        {"2.5", 30000},
                                                        {"99999999999999999999", 30000}};
  for (const auto& [text, limit] : cases)
    EXPECT_EQ(UdpNetSettings::DisconnectTimeoutFor(text), limit) << (text ? text : "(none)");
}

TEST(UdpNetSettingsTest, SixPipelinesOnTheirChannels) {
  Transport::Driver driver(UdpNetSettings::BuildDefaultNetworkSetting());
  const auto table = UdpUtility::BuildPipelines(driver);
  using P = UdpPipelines;
  using K = Transport::Pipeline::Kind;
  const std::pair<P, K> expected[] = {
      {P::Reliable, K::Reliable},
      {P::Reliable | P::Sequenced, K::Reliable},
      {P::Reliable | P::Sequenced | P::Fragmented, K::Reliable},
      {P::Unreliable, K::Unsequenced},
      {P::Unreliable | P::Sequenced, K::UnreliableSequenced},
      {P::Unreliable | P::Sequenced | P::Fragmented, K::UnreliableFragmentedSequenced},
  };
  ASSERT_EQ(table->size(), std::size(expected));
  for (const auto& [key, kind] : expected) EXPECT_EQ(table->at(key).GetKind(), kind) << static_cast<int>(key);
  EXPECT_EQ(static_cast<int>(P::Reliable | P::Sequenced | P::Fragmented), 14);
  EXPECT_EQ(static_cast<int>(P::Unreliable | P::Sequenced | P::Fragmented), 13);
}
