#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "networking/Message.h"
#include "networking/PeerBase.h"
#include "networking/udp/UdpNetSettings.h"
#include "platform/transport/Driver.h"

namespace Zelmor::Networking {

// The peer of one transport connection: one frame per packet, on the pipeline of its delivery type.
//
// Delivery: Reliable on 2, ReliableSequenced on 6, ReliableFragmentedSequenced on 14, Unreliable on 1,
// UnreliableSequenced on 5, UnreliableFragmentedSequenced on 13. The kinds without a pipeline log
// "Not supported : {kind}" and still go: AllCostDelivery, ReliableFragmented and ReliableStateUpdate
// reliably, StateUpdate and UnreliableFragmented unreliably. Reliable kinds carry frames up to the
// payload cap; a frame that does not fit its pipeline is refused with OperationImpossible.
//
// Send outcomes reach the callback on a thread-pool thread, but for "not connected", which comes at
// once on the caller's thread. A response whose payload cannot be encrypted for lack of a key is
// reported Unsecure and sent again with status NotSecure and no payload.
class UdpPeer final : public PeerBase {
 public:
  static constexpr const char* k_tag = "UdpPeer";

  UdpPeer(Transport::ConnectionId p_connection, std::shared_ptr<Transport::Driver> p_driver,
          std::shared_ptr<const UdpPipelineTable> p_pipelines);

  Transport::ConnectionId Connection() const { return m_connection.load(); }
  void SetConnection(Transport::ConnectionId p_connection) { m_connection.store(p_connection); }

  bool IsConnected() const override;

  using PeerBase::SendMessage;
  void SendMessage(const MessagePtr& p_message, DeliveryType p_delivery, ResultCallback p_callback) override;

  // False (and the null pipeline) for a kind without a pipeline of its own, with the Error line.
  bool TryGetPipeline(DeliveryType p_delivery, Transport::Pipeline& o_pipeline);

  // Ends the connection with a goodbye; the callback (at once) gets NoError, or Undefined when the
  // transport no longer knew it. On success the peer raises its own Disconnected.
  void Disconnect(ResultCallback p_callback) override;

  // One packet of this connection, on the pump's thread.
  void Receive(const std::vector<std::uint8_t>& p_packet);

  // How the connection ended, as the socket reports it: NoError for a goodbye, Timeout for a silence.
  NetworkError EndError() const { return m_endError; }
  void SetEndError(NetworkError p_error) { m_endError = p_error; }
  // Whether the end was announced already (Disconnect raised it), so the socket does not announce it twice.
  bool EndAnnounced() const { return m_endAnnounced.load(); }
  // The peer's own Disconnected, once.
  void AnnounceEnd();

 private:
  void Report(ResultCallback p_callback, NetworkError p_error);
  // The frame's send, after the pipeline is chosen; throws SecurityMissingKeyException from the framing,
  // before the callback is taken.
  void SendFrame(const MessagePtr& p_message, const Transport::Pipeline& p_pipeline, ResultCallback& p_callback);

  std::atomic<Transport::ConnectionId> m_connection;
  std::shared_ptr<Transport::Driver> m_driver;
  std::shared_ptr<const UdpPipelineTable> m_pipelines;
  NetworkError m_endError = NetworkError::Undefined;
  std::atomic<bool> m_endAnnounced{false};
};

}  // namespace Zelmor::Networking
