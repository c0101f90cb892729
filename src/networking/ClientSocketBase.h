#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "networking/SocketBase.h"

namespace Zelmor::Networking {

// A socket with at most one connection: its status, its peer and the send forms.
//
// Every send form but (code, text, result callback) first checks that the socket is Connected: if not,
// the callback gets NotConnected (acknowledged forms: Failed, no message, NotConnected) and nothing is
// sent. A connected socket without peer sends nothing and calls nothing back. Plain forms send
// Reliable unless they name a delivery; acknowledged forms always Reliable, with the time-out given or
// PeerBase::DefaultTimeoutSecs as it is at the call. Sends may come from any thread.
class ClientSocketBase : public SocketBase, public IClientSocket {
 public:
  static constexpr std::int32_t DefaultConnectionTimeoutMs = 10000;

  ClientSocketBase() = default;

  ConnectionStatus Status() const override { return m_connectionStatus.load(); }
  std::string ConnectionIp() const override;
  std::int32_t ConnectionPort() const override { return m_connectionPort.load(); }
  StatusChangedEvent& StatusChanged() override { return m_statusChanged; }

  PeerPtr Peer() const override { return m_peer.load(); }

  // Records the endpoint; connects nothing (the transport sockets do).
  IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, std::int32_t p_timeoutMs,
                         ResultCallback p_callback) override;
  // DefaultConnectionTimeoutMs.
  IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback) override;
  // The peer's handshake; without a peer nothing happens and the callback is not called.
  void SecureConnection(SecureConnectionCallback p_callback) override;
  // The peer's Disconnect; NotConnected without a peer.
  void Disconnect(ResultCallback p_callback) override;

  void SendMessage(std::int16_t p_code, ResultCallback p_callback) override;
  void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResultCallback p_callback) override;
  void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, DeliveryType p_delivery,
                   ResultCallback p_callback) override;
  void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResponseCallback p_callback) override;
  void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResponseCallback p_callback,
                   std::int32_t p_timeoutSecs) override;
  void SendMessage(std::int16_t p_code, ResponseCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResultCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, DeliveryType p_delivery,
                   ResultCallback p_callback);
  void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResponseCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResponseCallback p_callback,
                   std::int32_t p_timeoutSecs) override;
  // Leaves the connection check to the peer, which reports NotConnected itself.
  void SendMessage(std::int16_t p_code, std::string_view p_text, ResultCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::string_view p_text, DeliveryType p_delivery, ResultCallback p_callback);
  void SendMessage(std::int16_t p_code, std::string_view p_text, ResponseCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::string_view p_text, ResponseCallback p_callback,
                   std::int32_t p_timeoutSecs) override;
  void SendMessage(std::int16_t p_code, std::int32_t p_value, ResultCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::int32_t p_value, DeliveryType p_delivery, ResultCallback p_callback);
  void SendMessage(std::int16_t p_code, std::int32_t p_value, ResponseCallback p_callback) override;
  void SendMessage(std::int16_t p_code, std::int32_t p_value, ResponseCallback p_callback,
                   std::int32_t p_timeoutSecs) override;
  void SendMessage(const MessagePtr& p_message, ResultCallback p_callback) override;
  void SendMessage(const MessagePtr& p_message, DeliveryType p_delivery, ResultCallback p_callback);
  void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback) override;
  void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs) override;

 protected:
  // Raises StatusChanged on this thread when the status really changes.
  void SetStatus(ConnectionStatus p_status);
  void SetPeer(PeerPtr p_peer) { m_peer.store(std::move(p_peer)); }
  void SetConnectionEndpoint(std::string p_ip, std::int32_t p_port);

 private:
  template <class Make>
  void SendPlain(Make&& p_make, DeliveryType p_delivery, ResultCallback p_callback, bool p_checkStatus = true);
  template <class Make>
  void SendAcknowledged(Make&& p_make, ResponseCallback p_callback, std::optional<std::int32_t> p_timeoutSecs);

  std::atomic<ConnectionStatus> m_connectionStatus{ConnectionStatus::Disconnected};
  std::atomic<PeerPtr> m_peer;
  mutable std::mutex m_endpointLock;
  std::string m_connectionIp;
  std::atomic<std::int32_t> m_connectionPort{0};
  StatusChangedEvent m_statusChanged;
};

}  // namespace Zelmor::Networking
