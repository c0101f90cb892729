#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "common/logging/LogLevel.h"
#include "networking/ConcurrentEvent.h"
#include "networking/NetworkTypes.h"
#include "networking/SecurityError.h"

namespace Zelmor::Networking {

class IMessage;
class IIncommingMessage;
class IPeer;

using MessagePtr = std::shared_ptr<IMessage>;
using IncommingMessagePtr = std::shared_ptr<IIncommingMessage>;
using PeerPtr = std::shared_ptr<IPeer>;

// Completion of an acknowledged request: the answer's status and the answer, or Failed, no message
// and the reason. Runs on the thread that completed it (see PeerBase).
using ResponseCallback = std::function<void(ResponseStatus, const IncommingMessagePtr&, NetworkError)>;
// Outcome of a plain send or a disconnect.
using ResultCallback = std::function<void(NetworkError)>;
using SecureConnectionCallback = std::function<void(SecurityError, ResponseStatus, NetworkError)>;
// Builds a log line's text; only called by a listener that wants the text.
using LogTextProducer = std::function<std::string()>;

// One connected party as this process sees it. Peers live in shared_ptrs (their sockets own them);
// code that wants to keep one takes shared_from_this().
class IPeer : public std::enable_shared_from_this<IPeer> {
 public:
  using DisconnectedEvent = ConcurrentEvent<void(IPeer&)>;
  using MessageReceivedEvent = ConcurrentEvent<void(const IncommingMessagePtr&)>;
  // (sender, peer, error)
  using ErrorEvent = ConcurrentEvent<void(const void*, IPeer&, NetworkError)>;
  using LogMessageEvent = ConcurrentEvent<void(LogLevel, std::string_view, const LogTextProducer&)>;
  using CountEvent = ConcurrentEvent<void(std::int32_t)>;

  virtual ~IPeer() = default;

  // Process-unique.
  virtual std::int32_t Id() = 0;
  virtual bool IsConnected() const = 0;
  virtual std::string IpAdress() const = 0;
  virtual std::int32_t Port() const = 0;

  virtual DisconnectedEvent& Disconnected() = 0;
  virtual MessageReceivedEvent& MessageReceived() = 0;
  virtual ErrorEvent& Error() = 0;
  virtual LogMessageEvent& LogMessage() = 0;
  virtual CountEvent& BytesReceived() = 0;
  virtual CountEvent& InvalidBytesReceived() = 0;
  virtual CountEvent& BytesSent() = 0;

  virtual std::int64_t TotalBytesReceived() const = 0;
  virtual std::int64_t InvlidBytesReceived() const = 0;
  virtual std::int64_t TotalBytesSent() const = 0;

  virtual void SecureConnection(SecureConnectionCallback p_callback) = 0;
  virtual void Disconnect(ResultCallback p_callback) = 0;

  // Acknowledged sends: the default time-out and Reliable, or the time-out given.
  void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback);
  void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs);
  virtual void SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs,
                           DeliveryType p_delivery) = 0;
  // Plain send; the callback (may be empty) gets the transport's outcome.
  virtual void SendMessage(const MessagePtr& p_message, DeliveryType p_delivery, ResultCallback p_callback) = 0;

  // Adds or replaces. GetProperty gives an empty std::any for a key never set.
  virtual void SetProperty(std::int32_t p_key, std::any p_value) = 0;
  virtual std::any GetProperty(std::int32_t p_key) const = 0;

  // Extensions are keyed by the type named in the call, not by the object's own type: one added as
  // IUserExtension is only found by asking for IUserExtension.
  template <class T>
  std::shared_ptr<T> AddExtension(std::shared_ptr<T> p_extension) {
    SetExtension(std::type_index(typeid(T)), p_extension);
    return p_extension;
  }
  template <class T>
  std::shared_ptr<T> GetExtension() const {
    return std::static_pointer_cast<T>(FindExtension(std::type_index(typeid(T))));
  }
  template <class T>
  bool HasExtension() const {
    return FindExtension(std::type_index(typeid(T))) != nullptr;
  }
  template <class T>
  bool RemoveExtension() {
    return EraseExtension(std::type_index(typeid(T)));
  }

  virtual std::string ToLogString() = 0;
  virtual void Log(LogLevel p_level, std::string_view p_tag, const LogTextProducer& p_text) = 0;

  // The peer holds nothing of its own to release: its transport and socket own the connection.
  virtual void Dispose() {}

 protected:
  virtual void SetExtension(std::type_index p_type, std::shared_ptr<void> p_extension) = 0;
  virtual std::shared_ptr<void> FindExtension(std::type_index p_type) const = 0;
  virtual bool EraseExtension(std::type_index p_type) = 0;
};

}  // namespace Zelmor::Networking
