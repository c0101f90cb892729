#pragma once

// What the benchmark and its peer process share: the wire of the raw peers, the message codes of the
// framework peer, the transport settings the adapter uses, and an engine stepped by hand.

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/Singleton.h"
#include "networking/Protocol.h"
#include "networking/ProtocolFamilies.h"
#include "platform/engine/EngineHarness.h"
#include "platform/transport/Driver.h"
#include "threading/ZLMThread.h"

namespace Netbench {

using Clock = std::chrono::steady_clock;

// First byte of every raw datagram or packet: echo it back, count it, or answer the count (and the
// nanoseconds between the first and the last counted one) and start counting again.
constexpr std::uint8_t k_echo = 'E';
constexpr std::uint8_t k_sink = 'S';
constexpr std::uint8_t k_report = 'R';
struct RawReport {
  std::uint8_t tag = k_report;
  std::uint64_t count = 0;
  std::uint64_t elapsedNs = 0;
  // The size of the datagrams counted, so that a late answer of an earlier run is told apart.
  std::uint64_t size = 0;
};

// Framework codes of the peer: Sink counts, Report answers the sender's count (and forgets it), Hold
// is never answered, AesEcho answers its payload (AES both ways), Stats answers
// "<rss kB> <cpu µs> <peers> <invalid bytes>", Echo answers its payload in the clear.
#define ZLM_NETBENCH_PROTOCOL(X)                                                                \
  X(Sink, 292)                                                                                  \
  X(Report, 293)                                                                                \
  X(Hold, 294)                                                                                  \
  X(AesEcho, 295, ::Zelmor::Networking::Encryption::Aes, ::Zelmor::Networking::Encryption::Aes) \
  X(Stats, 296)                                                                                 \
  X(Echo, 297)
ZLM_DECLARE_PROTOCOL(NetbenchProtocol, "Zelmor.Bench.NetbenchProtocol", ZLM_NETBENCH_PROTOCOL)

constexpr std::int16_t Code(NetbenchProtocol p_code) { return static_cast<std::int16_t>(p_code); }
constexpr std::int16_t k_ping = 48;

// The adapter's transport settings, for the raw transport rows: the same payload cap and waiting
// data per host, the same time-outs and heartbeat per connection.
inline void ApplyHostSettings(ENetHost* p_host) {
  p_host->maximumPacketSize = Zelmor::Transport::k_defaultMaximumPayloadSize;
  p_host->maximumWaitingData = static_cast<std::size_t>(Zelmor::Transport::k_defaultMaximumPayloadSize) * 32;
}
inline void ApplyPeerSettings(ENetPeer* p_peer) {
  enet_peer_timeout(p_peer, 32, 30000, 30000);
  enet_peer_ping_interval(p_peer, 500);
}
inline ENetAddress Loopback(std::uint16_t p_port) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = p_port;
  return address;
}

// Resident memory and CPU time (user and system) of this process.
long ResidentKb();
long long CpuMicroseconds();

// An engine with the main-thread dispatcher, stepped by hand: event-driven (a frame, then a wait on
// the transport until something comes, at most 1 ms) or capped at a frame rate.
class FrameLoop {
 public:
  explicit FrameLoop(int p_framesPerSecond = 0);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  void SetFramesPerSecond(int p_framesPerSecond);
  // Step, then Wait.
  void Frame();
  // One frame; a capped loop first sleeps until its time.
  void Step();
  // Event-driven: until the transport has something, at most 1 ms. Capped: nothing.
  void Wait();
  // Frames until p_done holds; throws std::runtime_error naming p_what when the limit passes first.
  void Until(const std::function<bool()>& p_done, std::chrono::milliseconds p_limit, const char* p_what);

 private:
  std::unique_ptr<Zelmor::Engine::EngineHarness> m_harness;
  int m_framesPerSecond = 0;
  Clock::time_point m_nextFrame{};
};

// netbench --peer MODE [options]: the other process of every case; prints "PORT <n>" (or
// "JOIN <code>" for the relayed host) once it listens. 2 for bad options.
int RunPeer(int p_argc, char** p_argv);

}  // namespace Netbench
