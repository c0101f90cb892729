#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/transport/Driver.h"

namespace Zelmor::Networking {

// The default transport settings of every datagram socket.
struct UdpNetSettings {
  // Bound of a connect that names none (0 or less), and the most a connect may ask for.
  static constexpr std::int32_t k_defaultConnectTimeoutMS = 10000;
  static constexpr std::int32_t k_maximumConnectTimeoutMS = 60000;
  static constexpr std::int32_t k_disconnectTimeoutMS = 30000;
  // The environment variable that replaces k_disconnectTimeoutMS for every socket of the process
  // (a lossy link may want more; a test that cuts a peer, less), within the bounds below.
  static constexpr const char* k_disconnectTimeoutVariable = "ZLM_DISCONNECT_TIMEOUT_MS";
  static constexpr std::int32_t k_minimumDisconnectTimeoutMS = 1000;
  static constexpr std::int32_t k_maximumDisconnectTimeoutMS = 300000;
  static constexpr std::int32_t k_heartbeatTimeoutMS = 500;
  static constexpr std::int32_t k_maximumPayloadSize = 89600;
  // Connections a server socket's transport can hold at once; its owner may set another (up to 4095).
  static constexpr std::int32_t k_defaultPeerCapacity = 1024;
  // A client has one connection, and maybe a former one still saying goodbye.
  static constexpr std::int32_t k_clientPeerCapacity = 4;
  // Keep-alive interval of a relay binding, both ends.
  static constexpr std::int32_t k_relayConnectionTimeMS = 3000;

  static Transport::TransportSettings BuildDefaultNetworkSetting();
  // The defaults with the relay parameters added.
  static Transport::TransportSettings WithRelay(Transport::TransportSettings p_settings,
                                                const Transport::RelayServerData& p_relay);

  // The connect bound for a requested time-out.
  static std::int32_t ConnectTimeoutFor(std::int32_t p_requestedMs);
  // The silence limit a value of k_disconnectTimeoutVariable names: whole milliseconds within the
  // bounds; anything else (or none) gives k_disconnectTimeoutMS.
  static std::int32_t DisconnectTimeoutFor(const char* p_text);
};

// Names a pipeline by the stages it is made of.
enum class UdpPipelines : std::int32_t {
  Unknow = 0,
  Unreliable = 1,
  Reliable = 2,
  Sequenced = 4,
  Fragmented = 8,
  Simulator = 16,
};
constexpr UdpPipelines operator|(UdpPipelines p_a, UdpPipelines p_b) {
  return static_cast<UdpPipelines>(static_cast<std::int32_t>(p_a) | static_cast<std::int32_t>(p_b));
}

using UdpPipelineTable = std::map<UdpPipelines, Transport::Pipeline>;

struct UdpUtility {
  // The six pipelines of every driver: Reliable (2), Reliable|Sequenced (6), Reliable|Sequenced|Fragmented
  // (14), Unreliable (1), Unreliable|Sequenced (5), Unreliable|Sequenced|Fragmented (13).
  static std::shared_ptr<const UdpPipelineTable> BuildPipelines(const Transport::Driver& p_driver);
};

}  // namespace Zelmor::Networking
