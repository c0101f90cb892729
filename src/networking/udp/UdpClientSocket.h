#pragma once

#include <memory>

#include "networking/ClientSocketBase.h"
#include "networking/udp/UdpPeer.h"
#include "networking/udp/UdpPump.h"

namespace Zelmor::Networking {

// A client socket on the datagram transport, pumped once per frame on the main thread while it
// connects or is connected.
//
// Connect is bounded by its time-out (10,000 ms when 0 or less, at most 60,000 ms). Once connected,
// the connect callback runs first (status still Connecting, no peer yet), then the status becomes
// Connected, the new peer is made and Connected is raised. A connect the transport gives up calls the
// callback once with Timeout, then raises Disconnected with Timeout. A connection that ends raises
// Disconnected with NoError when the other end said goodbye or this end disconnected, Timeout when the
// other end went silent. Each connection gets a new peer; the former one is unhooked.
class UdpClientSocket final : public ClientSocketBase {
 public:
  static constexpr const char* k_tag = "UdpClientSocket";

  UdpClientSocket();
  explicit UdpClientSocket(Transport::TransportSettings p_settings);
  // Relayed: connects through the relay with ConnectThroughRelay (a keep-alive every
  // UdpNetSettings::k_relayConnectionTimeMS while bound).
  explicit UdpClientSocket(const Transport::RelayServerData& p_relay);
  ~UdpClientSocket() override;

  using ClientSocketBase::Connect;
  IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, std::int32_t p_timeoutMs,
                         ResultCallback p_callback) override;
  // When Connected: goes Disconnecting, says goodbye after the frames already sent, ends Disconnected
  // and calls back NoError. Otherwise calls back NotConnected and changes nothing.
  void Disconnect(ResultCallback p_callback) override;
  // Binds any local port, binds through the relay (a Bind every 500 ms, at most 10 s; the calling
  // thread is never held), then connects to the relay's endpoint. Without relay parameters, or with a
  // secure relay (none here), the callback gets NetworkArgumentMismatch; a local bind refused or no
  // binding within the bound gives BindImpossible; afterwards it is Connect's callback.
  void ConnectThroughRelay(ResultCallback p_callback);
  bool HasRelay() const;
  // Stops the pump, waits briefly for a goodbye, releases the transport and forgets the peer.
  void Dispose() override;

  const std::shared_ptr<Transport::Driver>& Driver() const { return m_driver; }

  void Initialize(Transport::TransportSettings p_settings);
  // Throws std::logic_error "Process already running." when the pump runs already.
  void StartProcessing();
  void StopProcessing();

 private:
  void _process();
  void _updateDriver();
  void _handleConnect(NetworkError p_error);
  void _disconnect(NetworkError p_error);
  void _registerPeerEvents(const std::shared_ptr<UdpPeer>& p_peer);
  void _unregisterPeerEvents(const std::shared_ptr<UdpPeer>& p_peer);

  std::shared_ptr<Transport::Driver> m_driver;
  std::shared_ptr<const UdpPipelineTable> m_pipelines;
  Transport::ConnectionId m_connection = Transport::k_nullConnection;
  std::shared_ptr<UdpPeer> m_udpPeer;
  ResultCallback m_pendingConnect;
  ResultCallback m_pendingRelayConnect;
  UdpPump m_pump{Threading::Action(this, &UdpClientSocket::_process), nullptr};
};

}  // namespace Zelmor::Networking
