#include "networking/PeerBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "networking/Message.h"
#include "networking/MessageTooLongException.h"
#include "networking/SecurityMissingKeyException.h"
#include "platform/threading/ThreadPool.h"

namespace Zelmor::Networking {

std::atomic<std::int32_t> PeerBase::DefaultTimeoutSecs{3};

namespace {

std::mutex _idGenerationLock;
std::int32_t _peerIdGenerator = 0;

std::string NoCallbackText(std::int32_t p_id) {
  return fmt::format("Aucune callback pour l'accusé de reception #{}", p_id);
}

std::int32_t ClampCount(std::size_t p_count) {
  return static_cast<std::int32_t>(std::min<std::size_t>(p_count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Pending requests by acknowledgement id. Every insertion and every take-out is one hold of its lock,
// and a take-out removes the entry: of an answer, a time-out and a send failure racing for one id,
// the first to take it completes the callback and the others find nothing.
class PeerBase::AcknowledgementTable {
 public:
  AcknowledgementTable() { m_entries.reserve(30); }

  std::int32_t Register(ResponseCallback p_callback) {
    std::lock_guard lock(m_mutex);
    m_nextAckIdGenerator =
        m_nextAckIdGenerator == std::numeric_limits<std::int32_t>::max() ? 1 : m_nextAckIdGenerator + 1;
    m_entries.insert_or_assign(m_nextAckIdGenerator, std::move(p_callback));
    return m_nextAckIdGenerator;
  }

  std::optional<ResponseCallback> Take(std::int32_t p_id) {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(p_id);
    if (found == m_entries.end()) return std::nullopt;
    std::optional<ResponseCallback> callback(std::move(found->second));
    m_entries.erase(found);
    return callback;
  }

  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
  }

 private:
  mutable std::mutex m_mutex;
  std::unordered_map<std::int32_t, ResponseCallback> m_entries;
  std::int32_t m_nextAckIdGenerator = 0;
};

void PeerBase::OnAcknowledgeTimerDone(const std::shared_ptr<AcknowledgementTable>& p_table,
                                      const std::weak_ptr<IPeer>& p_peer, std::int32_t p_id) {
  try {
    std::optional<ResponseCallback> callback = p_table->Take(p_id);
    if (!callback) return;  // the answer came first
    if (!*callback) {
      if (const PeerPtr peer = p_peer.lock())
        peer->Log(LogLevel::Warning, PeerBase::k_tag, [p_id] { return NoCallbackText(p_id); });
      return;
    }
    (*callback)(ResponseStatus::Failed, nullptr, NetworkError::Timeout);
  } catch (const std::exception& e) {
    if (const PeerPtr peer = p_peer.lock()) {
      const std::string what = e.what();
      peer->Log(LogLevel::Error, PeerBase::k_tag, [&what] { return "OnAcknowledgeTimerDone : " + what; });
    }
  }
}

// ---- IPeer's forwarding forms

void IPeer::SendMessage(const MessagePtr& p_message, ResponseCallback p_callback) {
  SendMessage(p_message, std::move(p_callback), PeerBase::DefaultTimeoutSecs.load(), DeliveryType::Reliable);
}

void IPeer::SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs) {
  SendMessage(p_message, std::move(p_callback), p_timeoutSecs, DeliveryType::Reliable);
}

// ---- PeerBase

PeerBase::PeerBase() : m_acknowlegements(std::make_shared<AcknowledgementTable>()) {}

PeerBase::~PeerBase() = default;

Threading::Timer& PeerBase::SharedTimer() {
  // Bound to the shared pool itself (made first, so it outlives the timer), never to a replaced
  // default executor that a test may destroy. Pool work arms time-outs on this timer, so at exit the
  // pool is drained and joined before the timer goes: no pool thread can reach a timer being torn down.
  struct SharedTimerHolder {
    Threading::Timer timer{Threading::ThreadPool::Shared()};
    ~SharedTimerHolder() { Threading::ThreadPool::Shared().Shutdown(); }
  };
  static SharedTimerHolder s_holder;
  return s_holder.timer;
}

std::int32_t PeerBase::Id() {
  const std::int32_t known = m_peerID.load(std::memory_order_acquire);
  if (known >= 0) return known;
  std::lock_guard lock(_idGenerationLock);
  if (m_peerID.load(std::memory_order_relaxed) < 0) m_peerID.store(_peerIdGenerator++, std::memory_order_release);
  return m_peerID.load(std::memory_order_relaxed);
}

std::int64_t PeerBase::TotalBytesReceived() const {
  std::lock_guard lock(m_totalBytesRcvLock);
  return m_totalBytesReceived;
}

std::int64_t PeerBase::InvlidBytesReceived() const {
  std::lock_guard lock(m_invalidBytesRcvLock);
  return m_invalidBytesReceived;
}

std::int64_t PeerBase::TotalBytesSent() const {
  std::lock_guard lock(m_totalBytesSentLock);
  return m_totalBytesSent;
}

void PeerBase::IncrementBytesReceived(std::int32_t p_count) {
  {
    std::lock_guard lock(m_totalBytesRcvLock);
    m_totalBytesReceived += p_count;
  }
  m_bytesReceivedEvent.Invoke(p_count);
}

void PeerBase::IncrementInvalidBytesReceived(std::int32_t p_count) {
  {
    std::lock_guard lock(m_totalBytesRcvLock);
    m_totalBytesReceived += p_count;
  }
  {
    std::lock_guard lock(m_invalidBytesRcvLock);
    m_invalidBytesReceived += p_count;
  }
  m_invalidBytesReceivedEvent.Invoke(p_count);
}

void PeerBase::IncrementBytesSent(std::int32_t p_count) {
  {
    std::lock_guard lock(m_totalBytesSentLock);
    m_totalBytesSent += p_count;
  }
  m_bytesSentEvent.Invoke(p_count);
}

void PeerBase::NotifyDisconnectEvent() {
  if (m_disconnectedEvent.HasListeners()) m_disconnectedEvent.Invoke(*this);
}

void PeerBase::NotifyMessageEvent(const IncommingMessagePtr& p_message) { m_messageReceivedEvent.Invoke(p_message); }

void PeerBase::NotifyErrorEvent(const void* p_sender, IPeer& p_peer, NetworkError p_error) {
  if (m_errorEvent.HasListeners()) {
    m_errorEvent.Invoke(p_sender, p_peer, p_error);
    return;
  }
  Log(LogLevel::Error, k_tag, [p_error] { return "Erreur non gérée : " + NetworkErrorName(p_error); });
}

void PeerBase::OnMessageReceived(const IncommingMessagePtr& p_message) { NotifyMessageEvent(p_message); }

std::string PeerBase::IpAdress() const {
  std::lock_guard lock(m_addressMutex);
  return m_ipAdress;
}

void PeerBase::SetRemoteAddress(std::string p_ip, std::int32_t p_port) {
  std::lock_guard lock(m_addressMutex);
  m_ipAdress = std::move(p_ip);
  m_port = p_port;
}

std::string PeerBase::ToLogString() { return fmt::format("PeerId : {} - Address : {}", Id(), IpAdress()); }

void PeerBase::Log(LogLevel p_level, std::string_view p_tag, const LogTextProducer& p_text) {
  if (m_logMessageEvent.HasListeners()) m_logMessageEvent.Invoke(p_level, p_tag, p_text);
}

void PeerBase::SetProperty(std::int32_t p_key, std::any p_value) {
  std::unique_lock lock(m_tablesLock);
  m_properties.insert_or_assign(p_key, std::move(p_value));
}

std::any PeerBase::GetProperty(std::int32_t p_key) const {
  std::shared_lock lock(m_tablesLock);
  const auto found = m_properties.find(p_key);
  return found == m_properties.end() ? std::any() : found->second;
}

void PeerBase::SetExtension(std::type_index p_type, std::shared_ptr<void> p_extension) {
  std::unique_lock lock(m_tablesLock);
  m_extensions.insert_or_assign(p_type, std::move(p_extension));
}

std::shared_ptr<void> PeerBase::FindExtension(std::type_index p_type) const {
  std::shared_lock lock(m_tablesLock);
  const auto found = m_extensions.find(p_type);
  return found == m_extensions.end() ? nullptr : found->second;
}

bool PeerBase::EraseExtension(std::type_index p_type) {
  std::unique_lock lock(m_tablesLock);
  return m_extensions.erase(p_type) > 0;
}

std::size_t PeerBase::PendingAcknowledgementCount() const { return m_acknowlegements->Count(); }

void PeerBase::SendMessage(const MessagePtr& p_message, ResponseCallback p_callback, std::int32_t p_timeoutSecs,
                           DeliveryType p_delivery) {
  if (!IsConnected()) {
    if (p_callback) p_callback(ResponseStatus::Failed, nullptr, NetworkError::NotConnected);
    return;
  }
  // Registered before the frame leaves: an answer faster than the transport's report finds it.
  const std::shared_ptr<AcknowledgementTable> table = m_acknowlegements;
  const std::int32_t id = table->Register(std::move(p_callback));
  p_message->SetAckRequestId(id);

  const std::weak_ptr<IPeer> peer = weak_from_this();
  const std::int64_t timeoutMs = std::max<std::int64_t>(0, static_cast<std::int64_t>(p_timeoutSecs) * 1000);
  try {
    SendMessage(p_message, p_delivery, [table, peer, id, timeoutMs](NetworkError p_error) {
      if (p_error == NetworkError::NoError) {
        SharedTimer().AddTimer(timeoutMs,
                               [table, peer, id](const std::any&) { OnAcknowledgeTimerDone(table, peer, id); });
        return;
      }
      std::optional<ResponseCallback> callback = table->Take(id);
      if (callback && *callback) (*callback)(ResponseStatus::Failed, nullptr, p_error);
    });
  } catch (const SecurityMissingKeyException&) {
    std::optional<ResponseCallback> callback = table->Take(id);
    if (callback && *callback) (*callback)(ResponseStatus::Failed, nullptr, NetworkError::Unsecure);
  } catch (const MessageTooLongException&) {
    // Nothing was sent; the caller learns it through the callback, never as an error of its own.
    std::optional<ResponseCallback> callback = table->Take(id);
    if (callback && *callback) (*callback)(ResponseStatus::Failed, nullptr, NetworkError::MessageToLong);
  } catch (...) {
    // The error goes to the caller; no entry may stay behind without a time-out to end it.
    table->Take(id);
    throw;
  }
}

void PeerBase::_handleDataReceived(std::span<const std::uint8_t> p_bytes, std::size_t p_start, std::size_t p_length) {
  const std::int32_t count = ClampCount(p_length);
  IncommingMessagePtr message;
  try {
    if (p_start > p_bytes.size()) throw IO::EndOfStreamException("The packet starts past its buffer.");
    const auto packet = p_bytes.subspan(p_start, std::min(p_length, p_bytes.size() - p_start));
    message = IncommingMessage::FromBytes(packet, 0, this);
    if (message->AckResponseId()) {
      Log(LogLevel::Trace, k_tag, [m = message.get()] { return ">ACK< " + m->ToLogString(); });
      CompleteAnswer(message);
      return;
    }
  } catch (...) {
    IncrementInvalidBytesReceived(count);
    NotifyErrorEvent(this, *this, NetworkError::BadMessage);
    return;
  }
  IncrementBytesReceived(count);
  Log(LogLevel::Trace, k_tag, [m = message.get()] { return ">MSG< " + m->ToLogString(); });
  OnMessageReceived(message);
}

void PeerBase::CompleteAnswer(const IncommingMessagePtr& p_answer) {
  const std::int32_t id = *p_answer->AckResponseId();
  std::optional<ResponseCallback> callback = m_acknowlegements->Take(id);
  if (!callback) {
    Log(LogLevel::Debug, k_tag,
        [id] { return fmt::format(">PER< Réception d'un message périmé. AckResponseId = #{}", id); });
    return;
  }
  if (!*callback) {
    Log(LogLevel::Warning, k_tag, [id] { return NoCallbackText(id); });
    return;
  }
  (*callback)(p_answer->Status(), p_answer, NetworkError::NoError);
}

}  // namespace Zelmor::Networking
