// The other process of every netbench case, one mode per process:
//   --peer udp                      raw datagram echo and counter
//   --peer enet                     raw transport echo and counter, with the adapter's settings
//   --peer framework [--fps N] [--keys none|pool|fresh] [--capacity N]
//                                   a server socket with the benchmark's handlers
//   --peer relay-host --services URL
//                                   the same handlers on a server socket reached through the relay
// Each serves until it is killed, at most k_lifetime; it dies with its parent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "../support/BenchArgs.h"
#include "NetbenchCommon.h"
#include "networking/Message.h"
#include "networking/PeerSecurityExtension.h"
#include "networking/SecurityHandlers.h"
#include "networking/relay/EngineRelayCtrl.h"
#include "networking/relay/RelayUtils.h"
#include "networking/udp/UdpServerSocket.h"
#include "platform/engine/SceneObject.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using BenchSupport::ReadIntOption;

namespace Netbench {

namespace {

// Each mode turns this into a steady-clock deadline when it starts serving and tests it once per
// pass, so the relay host's setup waits don't count against it.
constexpr auto k_lifetime = std::chrono::minutes(15);

// Flushes at once because stdout into a pipe is fully buffered: a parent waiting for the PORT or
// JOIN line would otherwise see nothing while this process serves.
void PrintLine(const std::string& p_line) {
  std::printf("%s\n", p_line.c_str());
  std::fflush(stdout);
}

// Keeps a single report for all senders, so datagrams from two clients at once would be added into
// one count.
int RawUdpPeer() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // Asks for 8 MiB so that a burst can queue in the kernel while this single thread works; the
  // kernel may grant less.
  int buffer = 8 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // The port is still zero here, so bind picks a free one and getsockname writes it back into
  // address for the PORT line.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 1;
  PrintLine("PORT " + std::to_string(ntohs(address.sin_port)));
  // Larger than any UDP payload over IPv4, so nothing is cut short and got is the datagram's full
  // size.
  std::uint8_t data[65536];
  RawReport report;
  // A report is answered again until the next run starts: a lost or late answer can be asked again.
  bool reported = false;
  Clock::time_point first{}, last{};
  const auto giveUp = Clock::now() + k_lifetime;
  while (Clock::now() < giveUp) {
    pollfd waiting{fd, POLLIN, 0};
    // The 100 ms limit lets an idle peer get back to the deadline test; a time-out and an error
    // both just go round again.
    if (poll(&waiting, 1, 100) <= 0) continue;
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    const ssize_t got = recvfrom(fd, data, sizeof(data), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    // An empty datagram carries no tag, and data[0] would still hold the byte of an earlier one.
    if (got <= 0) continue;
    switch (data[0]) {
      case k_echo:
        sendto(fd, data, static_cast<std::size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        break;
      case k_sink:
        // The reset waits for the first datagram of the next run. After 1000 counted datagrams,
        // two report requests both answer 1000, and the next counted datagram makes the count 1.
        if (reported) {
          report = RawReport{};
          reported = false;
        }
        last = Clock::now();
        // The first datagram of a run sets both times to the same instant, which also discards the
        // times of the run before.
        if (report.count++ == 0) first = last;
        report.size = static_cast<std::uint64_t>(got);
        break;
      case k_report:
        // Spans the gaps, not the datagrams: 11 arriving 1 ms apart give 10 ms. One datagram, or
        // none since the start, gives 0.
        report.elapsedNs = static_cast<std::uint64_t>(std::chrono::nanoseconds(last - first).count());
        // Sends the struct as it lies in memory, padding and byte order included, so the reader
        // must use the same RawReport layout.
        sendto(fd, &report, sizeof(report), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        reported = true;
        break;
      default:
        break;
    }
  }
  return 0;
}

// Counts per connection and fills in only the count; elapsedNs and size stay 0 in its answers. The
// answer travels reliably, so the count is dropped as soon as it is sent.
int RawEnetPeer() {
  ENetAddress address = Loopback(0);
  ENetHost* host = enet_host_create(&address, 1024, Transport::Pipeline::k_channelCount, 0, 0);
  if (!host) return 1;
  ApplyHostSettings(host);
  ENetAddress bound{};
  enet_socket_get_address(host->socket, &bound);
  // ENet gives the port in host byte order already, so no ntohs is needed here.
  PrintLine("PORT " + std::to_string(bound.port));
  std::unordered_map<ENetPeer*, RawReport> reports;
  const auto giveUp = Clock::now() + k_lifetime;
  ENetEvent event{};
  while (Clock::now() < giveUp) {
    // Waits up to 100 ms for a first event; the inner loop then drains what is already queued
    // without waiting again.
    int result = enet_host_service(host, &event, 100);
    while (result > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        ApplyPeerSettings(event.peer);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        // ENet reuses its ENetPeer slots, so a count left behind would be credited to the next
        // client that gets this one.
        reports.erase(event.peer);
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        const std::uint8_t tag = event.packet->dataLength > 0 ? event.packet->data[0] : 0;
        if (tag == k_echo) {
          // Echoes on the same channel with the same flags, so the way back has the delivery mode
          // of the way out. The new packet copies the bytes, which lets the received one be
          // destroyed below.
          enet_peer_send(event.peer, event.channelID,
                         enet_packet_create(event.packet->data, event.packet->dataLength, event.packet->flags));
        } else if (tag == k_sink) {
          ++reports[event.peer].count;
        } else if (tag == k_report) {
          // Copied before the erase; a peer that sent nothing to count gets a fresh entry and so
          // an answer of 0.
          const RawReport report = reports[event.peer];
          reports.erase(event.peer);
          enet_peer_send(event.peer, 0, enet_packet_create(&report, sizeof(report), ENET_PACKET_FLAG_RELIABLE));
        }
        // A received packet belongs to the receiver, so it is released here for every tag, unknown
        // ones included.
        enet_packet_destroy(event.packet);
      }
      result = enet_host_check_events(host, &event);
    }
    // Sends the replies queued during the drain together, before the next wait.
    enet_host_flush(host);
  }
  enet_host_destroy(host);
  return 0;
}

// Decides what OnConnected attaches to a new peer: nothing, the extension from SecurityHandlers,
// or one with a key pair generated on the spot.
enum class Keys { None, Pool, Fresh };

// The benchmark's handlers on a server socket.
class Handlers {
 public:
  // Holds the server by reference and binds handlers to this object, so the server must outlive
  // it; both callers declare the server first.
  Handlers(UdpServerSocket& p_server, Keys p_keys) : m_server(p_server), m_keys(p_keys) {
    m_server.Connected() += ISocket::ConnectedEvent::DelegateType(this, &Handlers::OnConnected);
    m_server.SetHandler(k_ping, MessageHandler(this, &Handlers::Ping));
    m_server.SetHandler(Code(NetbenchProtocol::Sink), MessageHandler(this, &Handlers::Sink));
    m_server.SetHandler(Code(NetbenchProtocol::Report), MessageHandler(this, &Handlers::Report));
    m_server.SetHandler(Code(NetbenchProtocol::Hold), MessageHandler(this, &Handlers::Hold));
    // Shares its handler with the plain Echo: the encryption is declared with the code in
    // ZLM_NETBENCH_PROTOCOL, so the handler only returns the bytes.
    m_server.SetHandler(Code(NetbenchProtocol::AesEcho), MessageHandler(this, &Handlers::Echo));
    m_server.SetHandler(Code(NetbenchProtocol::Stats), MessageHandler(this, &Handlers::Stats));
    m_server.SetHandler(Code(NetbenchProtocol::Echo), MessageHandler(this, &Handlers::Echo));
    m_server.SetHandler(static_cast<std::int16_t>(SecurityProtocol::AesKeyRequest),
                        MessageHandler(&SecurityHandlers::HandleAesKeyRequest));
    m_server.SetHandler(static_cast<std::int16_t>(SecurityProtocol::RsaKeyRequest),
                        MessageHandler(&SecurityHandlers::HandleRsaKeyRequest));
  }
  ~Handlers() { m_server.Connected() -= ISocket::ConnectedEvent::DelegateType(this, &Handlers::OnConnected); }
  Handlers(const Handlers&) = delete;
  Handlers& operator=(const Handlers&) = delete;

 private:
  void OnConnected(const void*, const PeerPtr& p_peer) {
    if (m_keys == Keys::Pool) {
      SecurityHandlers::AttachSecurityExtension(*p_peer);
    } else if (m_keys == Keys::Fresh) {  // a key generation of its own on this thread, as without the pool
      auto extension = std::make_shared<PeerSecurityExtension>(Crypto::RsaKeyPair::Generate(1024));
      extension->PermissionLevel = 0;
      p_peer->AddExtension<PeerSecurityExtension>(extension);
    }
  }
  void Ping(const IncommingMessagePtr& p_message) { p_message->Respond(ResultCallback{}, ResponseStatus::Success); }
  void Sink(const IncommingMessagePtr& p_message) {
    if (const PeerPtr peer = p_message->Peer()) ++m_counts[peer->Id()];
  }
  void Report(const IncommingMessagePtr& p_message) {
    const PeerPtr peer = p_message->Peer();
    if (!peer) return;
    // Counted in 64 bits but answered in 32, so the answer holds up to 2147483647. Unlike the raw
    // UDP peer, a second request without new messages answers 0.
    const auto count = static_cast<std::int32_t>(m_counts[peer->Id()]);
    m_counts.erase(peer->Id());
    p_message->Respond(count, ResultCallback{}, ResponseStatus::Success);
  }
  void Hold(const IncommingMessagePtr&) {}
  void Echo(const IncommingMessagePtr& p_message) {
    p_message->Respond(p_message->AsBytes(), ResultCallback{}, ResponseStatus::Success);
  }
  // Memory and CPU time are those of the whole process, and CPU time keeps growing, so the cost of
  // one run is the difference between two answers.
  void Stats(const IncommingMessagePtr& p_message) {
    p_message->Respond(std::to_string(ResidentKb()) + " " + std::to_string(CpuMicroseconds()) + " " +
                           std::to_string(m_server.Peers().size()) + " " +
                           std::to_string(m_server.InvalidBytesReceived()),
                       ResultCallback{}, ResponseStatus::Success);
  }

  UdpServerSocket& m_server;
  Keys m_keys;
  std::unordered_map<std::int32_t, std::int64_t> m_counts;
};

void Serve(FrameLoop& p_loop) {
  const auto giveUp = Clock::now() + k_lifetime;
  while (Clock::now() < giveUp) p_loop.Frame();
}

// The loop is declared first and so destroyed last, after the handlers and the server that ran on
// it.
int FrameworkPeer(int p_fps, Keys p_keys, int p_capacity) {
  FrameLoop loop(p_fps);
  Transport::TransportSettings settings = UdpNetSettings::BuildDefaultNetworkSetting();
  settings.peerCapacity = p_capacity;
  UdpServerSocket server(p_capacity, settings);
  Handlers handlers(server, p_keys);
  if (!server.Listen("127.0.0.1", 0, {}) || !server.LocalEndpoint()) return 1;
  PrintLine("PORT " + std::to_string(server.LocalEndpoint()->port));
  Serve(loop);
  return 0;
}

// Each step needs the result of the one before: allocation, join code, then a server socket bound
// through the relay. Frames must run between them for the callbacks to arrive.
int RelayHostPeer(const std::string& p_services) {
  FrameLoop loop;
  auto* host = Engine::SceneObject::Create("Host")->AddComponent<EngineRelayCtrl>();
  host->SetServicesUrl(p_services);
  std::int32_t reason = 0;
  host->RequestAllocation(2, [&](std::int32_t p_reason) { reason = p_reason; });
  // Zero stands for "no answer yet". Any other reason ends the wait, so whether the allocation
  // exists is tested separately below.
  loop.Until([&] { return reason != 0; }, std::chrono::seconds(15), "allocation");
  std::string code;
  host->RequestJoinCode([&](const std::string& p_code, std::int32_t) { code = p_code; });
  // An empty code counts as no answer, so a request that yields none ends in the time-out
  // exception.
  loop.Until([&] { return !code.empty(); }, std::chrono::seconds(15), "join code");
  if (!host->Allocation()) return 1;
  UdpServerSocket server(RelayUtils::HostRelayData(*host->Allocation(), "udp"), 2);
  Handlers handlers(server, Keys::None);
  server.Listen("127.0.0.1", 0, {});
  // Waits for the Started state before printing, so a parent that reads the JOIN line finds the
  // host already bound.
  loop.Until([&] { return server.Status() == ServerState::Started; }, std::chrono::seconds(15), "relay bind");
  PrintLine("JOIN " + code);
  Serve(loop);
  return 0;
}

// Writes to stderr, leaving stdout to the PORT or JOIN line, and returns the exit code so that
// callers can return it directly.
int Usage(const std::string& p_problem) {
  std::fprintf(stderr,
               "netbench: %s\nusage: netbench --peer udp|enet|framework|relay-host [--fps N] [--keys none|pool|fresh] "
               "[--capacity N] [--services URL]\n",
               p_problem.c_str());
  return 2;
}

}  // namespace

int RunPeer(int p_argc, char** p_argv) {
  // Linux kills this process when its parent dies; without it, a crashed benchmark would leave the
  // peer serving until its lifetime ran out.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (p_argc < 3) return Usage("--peer needs a mode");
  const std::string mode = p_argv[2];
  int fps = 0, capacity = 1100;
  Keys keys = Keys::None;
  std::string services;
  for (int i = 3; i < p_argc; ++i) {
    const std::string option = p_argv[i];
    // Every option takes exactly one value, consumed by the ++i below: in "--fps 60 --keys" the 60
    // is taken and --keys is refused.
    if (i + 1 >= p_argc) return Usage("'" + option + "' needs a value");
    const std::string value = p_argv[++i];
    if (option == "--fps") {
      if (const auto problem = ReadIntOption(option, value, 0, 1000, fps)) return Usage(*problem);
    } else if (option == "--capacity") {
      if (const auto problem = ReadIntOption(option, value, 1, Transport::k_maximumPeerCapacity, capacity))
        return Usage(*problem);
    } else if (option == "--keys") {
      if (value == "none")
        keys = Keys::None;
      else if (value == "pool")
        keys = Keys::Pool;
      else if (value == "fresh")
        keys = Keys::Fresh;
      else
        return Usage("--keys takes none, pool or fresh");
    } else if (option == "--services") {
      services = value;
    } else {
      return Usage("unknown peer option '" + option + "'");
    }
  }
  // Must come before any ENet host is created; it runs for every mode, once the options have
  // parsed.
  if (enet_initialize() != 0) return 1;
  try {
    if (mode == "udp") return RawUdpPeer();
    if (mode == "enet") return RawEnetPeer();
    if (mode == "framework") return FrameworkPeer(fps, keys, capacity);
    if (mode == "relay-host") {
      if (services.empty()) return Usage("relay-host needs --services URL");
      return RelayHostPeer(services);
    }
  } catch (const std::exception& e) {
    // The time-outs thrown by FrameLoop::Until end up here and become exit code 1, apart from the
    // 2 for bad options.
    std::fprintf(stderr, "netbench peer: %s\n", e.what());
    return 1;
  }
  return Usage("unknown peer mode '" + mode + "'");
}

}  // namespace Netbench
