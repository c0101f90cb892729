#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "networking/IPeer.h"
#include "threading/Timer.h"

namespace Zelmor::Networking {

// Everything of a peer above its transport: id, events, byte counters, properties, extensions, the
// reading of received frames and acknowledged requests. A transport peer adds the connection state,
// the sending of one frame and the disconnection.
//
// Acknowledged requests complete their callback exactly once: with the answer on the thread that reads
// frames, with (Failed, Timeout) on a thread-pool thread when the time-out of the shared timer comes
// first, with (Failed, error) on the transport's reporting thread when the send fails, and with
// (Failed, NotConnected) on the caller's thread when the peer is not connected. Pending requests
// outlive their peer: each then ends by its time-out.
//
// Derived classes that override the plain SendMessage should add `using PeerBase::SendMessage;`.
class PeerBase : public IPeer {
 public:
  static constexpr const char* k_tag = "PeerBase";

  // Time-out of the acknowledged sends that name none, read at each send.
  static std::atomic<std::int32_t> DefaultTimeoutSecs;

  PeerBase();
  ~PeerBase() override;
  PeerBase(const PeerBase&) = delete;
  PeerBase& operator=(const PeerBase&) = delete;

  // Given the first time it is asked for, from a process-wide counter.
  std::int32_t Id() override;
  // Read by other threads for their log lines while the transport's thread may end the connection.
  std::string IpAdress() const override;
  std::int32_t Port() const override { return m_port.load(); }

  DisconnectedEvent& Disconnected() override { return m_disconnectedEvent; }
  MessageReceivedEvent& MessageReceived() override { return m_messageReceivedEvent; }
  ErrorEvent& Error() override { return m_errorEvent; }
  LogMessageEvent& LogMessage() override { return m_logMessageEvent; }
  CountEvent& BytesReceived() override { return m_bytesReceivedEvent; }
  CountEvent& InvalidBytesReceived() override { return m_invalidBytesReceivedEvent; }
  CountEvent& BytesSent() override { return m_bytesSentEvent; }

  std::int64_t TotalBytesReceived() const override;
  std::int64_t InvlidBytesReceived() const override;
  std::int64_t TotalBytesSent() const override;

  // The client side of the secure-connection handshake.
  void SecureConnection(SecureConnectionCallback p_callback) override;

  using IPeer::SendMessage;
  void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs,
                   DeliveryType p_delivery) override;

  void SetProperty(std::int32_t p_key, std::any p_value) override;
  std::any GetProperty(std::int32_t p_key) const override;

  // Raises MessageReceived.
  virtual void OnMessageReceived(const IncommingMessagePtr& p_message);
  // "PeerId : {id} - Address : {address}"
  std::string ToLogString() override;
  // Raises LogMessage when it has listeners; the text is only built by a listener that wants it.
  void Log(LogLevel p_level, std::string_view p_tag, const LogTextProducer& p_text) override;

  // The timer every peer arms its time-outs on; its actions run on the shared thread pool.
  static Threading::Timer& SharedTimer();
  // Acknowledged requests of this peer still waiting for their answer or time-out.
  std::size_t PendingAcknowledgementCount() const;

 protected:
  void IncrementBytesReceived(std::int32_t p_count);
  // Counts the bytes as received and as invalid.
  void IncrementInvalidBytesReceived(std::int32_t p_count);
  void IncrementBytesSent(std::int32_t p_count);
  void NotifyDisconnectEvent();
  void NotifyMessageEvent(const IncommingMessagePtr& p_message);
  // Raises Error, or logs "Erreur non gérée : {error}" when nobody listens.
  void NotifyErrorEvent(const void* p_sender, IPeer& p_peer, NetworkError p_error);

  // One packet from the transport, on the thread that pumps it: answers complete their request,
  // other messages are counted and raised as MessageReceived; an unreadable frame is counted as
  // invalid and raises Error(BadMessage).
  void _handleDataReceived(std::span<const std::uint8_t> p_bytes, std::size_t p_start, std::size_t p_length);

  void SetExtension(std::type_index p_type, std::shared_ptr<void> p_extension) override;
  std::shared_ptr<void> FindExtension(std::type_index p_type) const override;
  bool EraseExtension(std::type_index p_type) override;

  void SetRemoteAddress(std::string p_ip, std::int32_t p_port);

 private:
  mutable std::mutex m_addressMutex;
  std::string m_ipAdress;
  std::atomic<std::int32_t> m_port{0};

  class AcknowledgementTable;

  // The answer's part of frame reading; throws on failure.
  void CompleteAnswer(const IncommingMessagePtr& p_answer);
  // Timer action of one request: holds the table, never the peer, which may be gone by then (it is
  // then only missing from the log).
  static void OnAcknowledgeTimerDone(const std::shared_ptr<AcknowledgementTable>& p_table,
                                     const std::weak_ptr<IPeer>& p_peer, std::int32_t p_id);

  std::atomic<std::int32_t> m_peerID{-1};

  std::int64_t m_totalBytesReceived = 0;
  std::int64_t m_invalidBytesReceived = 0;
  std::int64_t m_totalBytesSent = 0;
  mutable std::mutex m_totalBytesRcvLock;
  mutable std::mutex m_invalidBytesRcvLock;
  mutable std::mutex m_totalBytesSentLock;

  // Shared with the closures of pending sends and time-outs, which must not hold the peer itself.
  std::shared_ptr<AcknowledgementTable> m_acknowlegements;

  // Written from the main thread, but the security extension is also read by the frame writer and
  // reader on other threads: a reader-writer lock keeps that sound.
  mutable std::shared_mutex m_tablesLock;
  std::map<std::int32_t, std::any> m_properties;
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_extensions;

  DisconnectedEvent m_disconnectedEvent;
  MessageReceivedEvent m_messageReceivedEvent;
  ErrorEvent m_errorEvent;
  LogMessageEvent m_logMessageEvent;
  CountEvent m_bytesReceivedEvent;
  CountEvent m_invalidBytesReceivedEvent;
  CountEvent m_bytesSentEvent;
};

// A peer with a display name.
class Player {
 public:
  Player(PeerPtr p_peer, std::string p_name) : m_peer(std::move(p_peer)), m_name(std::move(p_name)) {}

  const PeerPtr& Peer() const { return m_peer; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string p_name) { m_name = std::move(p_name); }

 private:
  PeerPtr m_peer;
  std::string m_name;
};

}  // namespace Zelmor::Networking
