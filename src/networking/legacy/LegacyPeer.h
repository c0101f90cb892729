#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "networking/Message.h"
#include "networking/PeerBase.h"
#include "networking/legacy/ILegacySocket.h"

namespace Zelmor::Networking {

// The peer of one legacy transport connection: one frame per message, on the channel its socket
// configures for the delivery type.
//
// The transport call of a send runs on the main thread: at once from the main thread, else at the
// dispatcher's next frame. Its outcome reaches the callback on a thread-pool thread; "not connected"
// comes at once on the caller's thread. A response whose payload cannot be encrypted for lack of a
// key is reported Unsecure (once) and still answered: sent again with status NotSecure and no
// payload, that send's own outcome only logged.
class LegacyPeer final : public PeerBase {
 public:
  static constexpr const char* k_tag = "LegacyPeer";

  // A null socket is misuse (ArgumentNullException naming "p_socket"). The socket must outlive its
  // peers' sends; it owns them.
  LegacyPeer(std::int32_t p_connectionId, ILegacySocket* p_socket);

  std::int32_t ConnectionId() const { return m_connectionId; }

  bool IsConnected() const override { return m_isConnected.load(); }
  void SetIsConnected(bool p_connected) { m_isConnected.store(p_connected); }

  // NoError gives false; any other error raises Error and gives true.
  bool NotifyLegacyErrorIfNeeded(NetworkError p_error);

  using PeerBase::SendMessage;
  void SendMessage(const MessagePtr& p_message, DeliveryType p_delivery, ResultCallback p_callback) override;

  // Ends the connection; the callback gets the outcome at once. On success the peer is no longer
  // connected and raises its own Disconnected (the transport reports no event for its own end).
  void Disconnect(ResultCallback p_callback) override;

  // One message of this connection, on the thread that pumps the socket.
  void HandleData(std::span<const std::uint8_t> p_bytes) { _handleDataReceived(p_bytes, 0, p_bytes.size()); }

  // The peer's own Disconnected, once.
  void AnnounceEnd();
  bool EndAnnounced() const { return m_endAnnounced.load(); }

 private:
  // The main-thread step: the transport call and the outcome.
  void SendBytes(const MessagePtr& p_message, std::int32_t p_socketId, std::uint8_t p_channel, const Bytes& p_bytes,
                 ResultCallback p_callback);
  static void Report(ResultCallback p_callback, NetworkError p_error);

  const std::int32_t m_connectionId;
  ILegacySocket* const m_socket;
  std::atomic<bool> m_isConnected{false};
  std::atomic<bool> m_endAnnounced{false};
};

}  // namespace Zelmor::Networking
