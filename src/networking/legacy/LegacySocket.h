#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "networking/SocketBase.h"
#include "networking/legacy/ILegacySocket.h"
#include "networking/legacy/LegacyPeer.h"

namespace Zelmor::Networking {

// The owner of legacy peers: one transport host of its topology, which either listens (a peer per
// accepted connection) or connects to one other end. Pumped once per frame on the main thread while
// it has a host.
//
// Each connect event makes a connected LegacyPeer and raises Connected (a connecting socket calls
// its connect callback first). Data goes to its peer's frame reading. An end raises Disconnected:
// Timeout when the other end went silent, NoError when it said goodbye or this end disconnected the
// peer, and the refusal for a connect turned down (VersionMismatch, NotEnoughResources), with no peer.
// A connecting socket closes its host when its connection ends. A peer that disconnected itself
// stays in Peers until the next pump. Main thread only, but for the peers' sends.
class LegacySocket final : public SocketBase, public ILegacySocket {
 public:
  static constexpr const char* k_tag = "LegacySocket";
  // Transport events handled per pump at most, so a flood cannot hold the frame.
  static constexpr int k_maxEventsPerPump = 4096;

  // The default topology.
  LegacySocket();
  // A topology with a kind outside the eleven leaves the socket without one: it cannot open a host.
  explicit LegacySocket(const Legacy::HostTopology& p_topology);
  ~LegacySocket() override;

  std::int32_t SocketId() const override { return m_hostId; }
  // The bound port of the host; -1 without one.
  std::int32_t Port() const;
  bool IsListening() const { return m_hostId >= 0 && m_listening; }
  const std::vector<PeerPtr>& Peers() const { return m_peers; }

  // Opens the host on the address and port (0: a free one). The callback gets NoError, HostUnavailable
  // when the socket cannot be opened, UsageError without a topology. A channel kind the transport does
  // not carry is misuse (std::invalid_argument); so is a socket that has a host already (std::logic_error).
  bool Listen(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback);
  // Opens a host on a free port and connects; the callback gets NoError on the connect event, else the
  // failure (DNSFailure for an address that is not IPv4 text, the refusal, Timeout), once.
  bool Connect(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback);
  // Closes the host after goodbyes to every peer, forgetting them without events; a pending connect
  // is called back with NotConnected.
  void Stop();
  void Dispose() { Stop(); }

 private:
  bool OpenHost(std::string_view p_ip, std::int32_t p_port, ResultCallback& p_callback);
  void StartProcessing();
  void StopProcessing();
  void _process();
  void _handleConnect(std::int32_t p_connectionId);
  void _handleDisconnect(std::int32_t p_connectionId, NetworkError p_error);
  void DropEndedPeers();
  void Forget(const std::shared_ptr<LegacyPeer>& p_peer);
  std::shared_ptr<LegacyPeer> FindPeer(std::int32_t p_connectionId) const;

  std::int32_t m_hostId = -1;
  bool m_listening = false;
  std::int32_t m_pendingConnection = 0;
  ResultCallback m_pendingConnect;
  std::vector<PeerPtr> m_peers;
  std::vector<std::shared_ptr<LegacyPeer>> m_legacyPeers;  // the same peers, as legacy peers
  std::vector<std::uint8_t> m_buffer;
};

}  // namespace Zelmor::Networking
