#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/events/Delegate.h"
#include "networking/ConcurrentEvent.h"
#include "networking/IPeer.h"
#include "networking/Message.h"
#include "networking/NetworkTypes.h"

namespace Zelmor::Networking {

enum class ConnectionStatus : std::int32_t { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };

enum class ServerState : std::int32_t { Stopped = 0, Starting = 1, Started = 2, Stopping = 3 };

std::string ConnectionStatusName(ConnectionStatus p_status);
std::string ServerStateName(ServerState p_state);

// A message handler; handlers compare by identity (the same method of the same object).
using MessageHandler = Delegate<void(const IncommingMessagePtr&)>;

// An endpoint object: the handler table of its messages and the events of its connections.
// The peer of Connected and Disconnected may be null (a connect given up before any peer existed).
class ISocket {
 public:
  // (sender, peer)
  using ConnectedEvent = ConcurrentEvent<void(const void*, const PeerPtr&)>;
  // (sender, peer, error)
  using DisconnectedEvent = ConcurrentEvent<void(const void*, const PeerPtr&, NetworkError)>;
  using ErrorEvent = ConcurrentEvent<void(const void*, const PeerPtr&, NetworkError)>;
  using LogMessageEvent = IPeer::LogMessageEvent;

  virtual ~ISocket() = default;

  virtual ConnectedEvent& Connected() = 0;
  virtual DisconnectedEvent& Disconnected() = 0;
  virtual ErrorEvent& Error() = 0;
  virtual LogMessageEvent& LogMessage() = 0;

  virtual void SetHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void UnsetHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void SetNotHandledHandler(const MessageHandler& p_handler) = 0;
  virtual void UnsetNotHandledHandler(const MessageHandler& p_handler) = 0;
  virtual std::uint8_t GetLegacyChannel(DeliveryType p_delivery) const = 0;
};

// The send forms of a socket with one peer. Plain forms call their result callback with the outcome;
// acknowledged forms their response callback once (PeerBase). Time-outs are in seconds.
class IMessageDispatcher {
 public:
  virtual ~IMessageDispatcher() = default;

  virtual PeerPtr Peer() const = 0;

  virtual void SendMessage(std::int16_t p_code, ResultCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResultCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, DeliveryType p_delivery,
                           ResultCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResponseCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResponseCallback p_callback,
                           std::int32_t p_timeoutSecs) = 0;
  virtual void SendMessage(std::int16_t p_code, ResponseCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResultCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResponseCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResponseCallback p_callback,
                           std::int32_t p_timeoutSecs) = 0;
  virtual void SendMessage(std::int16_t p_code, std::string_view p_text, ResultCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::string_view p_text, ResponseCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::string_view p_text, ResponseCallback p_callback,
                           std::int32_t p_timeoutSecs) = 0;
  virtual void SendMessage(std::int16_t p_code, std::int32_t p_value, ResultCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::int32_t p_value, ResponseCallback p_callback) = 0;
  virtual void SendMessage(std::int16_t p_code, std::int32_t p_value, ResponseCallback p_callback,
                           std::int32_t p_timeoutSecs) = 0;
  virtual void SendMessage(const MessagePtr& p_message, ResultCallback p_callback) = 0;
  virtual void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback) = 0;
  virtual void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs) = 0;
};

// A socket with at most one connection.
class IClientSocket : public virtual ISocket, public IMessageDispatcher {
 public:
  using StatusChangedEvent = ConcurrentEvent<void(ConnectionStatus)>;

  virtual ConnectionStatus Status() const = 0;
  virtual std::string ConnectionIp() const = 0;
  virtual std::int32_t ConnectionPort() const = 0;
  virtual StatusChangedEvent& StatusChanged() = 0;

  // The callback gets NoError once connected, or the failure.
  virtual IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, std::int32_t p_timeoutMs,
                                 ResultCallback p_callback) = 0;
  virtual IClientSocket& Connect(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback) = 0;
  virtual void SecureConnection(SecureConnectionCallback p_callback) = 0;
  virtual void Disconnect(ResultCallback p_callback) = 0;
  virtual void Dispose() = 0;
};

// A listening socket with many connections.
class IServerSocket : public virtual ISocket {
 public:
  virtual ServerState Status() const = 0;
  // The connected peers, in acceptance order.
  virtual const std::vector<PeerPtr>& Peers() const = 0;
  virtual std::int64_t TotalBytesReceived() const = 0;
  virtual std::int64_t InvalidBytesReceived() const = 0;
  virtual std::int64_t TotalBytesSent() const = 0;
  virtual bool Listen(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback) = 0;
  virtual void Stop() = 0;
  virtual void Dispose() = 0;
};

}  // namespace Zelmor::Networking
