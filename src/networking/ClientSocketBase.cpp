/*
 * Keeps a client socket's status, endpoint and peer, and reduces the many SendMessage forms to a
 * call on the peer. The forms differ in how the message is built and which callback they take;
 * they end in SendPlain for a result or SendAcknowledged for a response. Both take the message as
 * a callable and run it only once their checks have passed. Status and peer are separate atomics,
 * set through SetStatus and SetPeer, so neither one implies the other.
 */
#include "networking/ClientSocketBase.h"

#include "networking/PeerBase.h"

namespace Zelmor::Networking {

// Returns a copy made under the lock, so no reference to the guarded string gets out.
std::string ClientSocketBase::ConnectionIp() const {
  std::lock_guard lock(m_endpointLock);
  return m_connectionIp;
}

void ClientSocketBase::SetConnectionEndpoint(std::string p_ip, std::int32_t p_port) {
  {
    std::lock_guard lock(m_endpointLock);
    m_connectionIp = std::move(p_ip);
  }
  // The lock covers only the string; the port is atomic, so it is stored after the lock is
  // released.
  m_connectionPort.store(p_port);
}

void ClientSocketBase::SetStatus(ConnectionStatus p_status) {
  // The exchange stores the new status and yields the old one in a single step, so two threads
  // both setting Connected raise the event once. The store comes first, so a handler that asks
  // Status() does not see the old value.
  if (m_connectionStatus.exchange(p_status) != p_status) m_statusChanged(p_status);
}

IClientSocket& ClientSocketBase::Connect(std::string_view p_ip, std::int32_t p_port, std::int32_t p_timeoutMs,
                                         ResultCallback p_callback) {
  (void)p_timeoutMs, (void)p_callback;
  SetConnectionEndpoint(std::string(p_ip), p_port);
  return *this;
}

IClientSocket& ClientSocketBase::Connect(std::string_view p_ip, std::int32_t p_port, ResultCallback p_callback) {
  // The four-argument Connect is virtual, so this call reaches a derived class's override, with a
  // time-out of 10000 ms.
  return Connect(p_ip, p_port, DefaultConnectionTimeoutMs, std::move(p_callback));
}

void ClientSocketBase::SecureConnection(SecureConnectionCallback p_callback) {
  // Peer() is read once into a local, so the null test and the call use the same peer even if
  // another thread calls SetPeer in between.
  if (const PeerPtr peer = Peer()) peer->SecureConnection(std::move(p_callback));
}

void ClientSocketBase::Disconnect(ResultCallback p_callback) {
  // The callback goes to the peer when there is one and is answered here otherwise. Neither the
  // status nor m_peer is changed by this method.
  if (const PeerPtr peer = Peer()) {
    peer->Disconnect(std::move(p_callback));
  } else if (p_callback) {
    p_callback(NetworkError::NotConnected);
  }
}

// p_make runs at most once, on the calling thread and before this returns, which is why the
// callers' lambdas can capture their parameters by reference.
template <class Make>
void ClientSocketBase::SendPlain(Make&& p_make, DeliveryType p_delivery, ResultCallback p_callback,
                                 bool p_checkStatus) {
  if (p_checkStatus && Status() != ConnectionStatus::Connected) {
    if (p_callback) p_callback(NetworkError::NotConnected);
    return;
  }
  // The message is built only when there is a peer to take it.
  if (const PeerPtr peer = Peer()) peer->SendMessage(p_make(), p_delivery, std::move(p_callback));
}

// The counterpart of SendPlain for sends that expect a response: the status check cannot be turned
// off, and the delivery is fixed.
template <class Make>
void ClientSocketBase::SendAcknowledged(Make&& p_make, ResponseCallback p_callback,
                                        std::optional<std::int32_t> p_timeoutSecs) {
  if (Status() != ConnectionStatus::Connected) {
    if (p_callback) p_callback(ResponseStatus::Failed, nullptr, NetworkError::NotConnected);
    return;
  }
  const PeerPtr peer = Peer();
  if (!peer) return;
  // Only an absent time-out takes the default: 5 is passed on as 5, and 0 or a negative number
  // also goes to the peer as given. The default is loaded at each call, so a change applies from
  // the next send.
  peer->SendMessage(p_make(), std::move(p_callback), p_timeoutSecs.value_or(PeerBase::DefaultTimeoutSecs.load()),
                    DeliveryType::Reliable);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, ResultCallback p_callback) {
  SendPlain([&] { return Message::Create(p_code); }, DeliveryType::Reliable, std::move(p_callback));
}

// Forms without a delivery forward to the form that names one, so each kind of payload is turned
// into a message for plain sends in one place.
void ClientSocketBase::SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResultCallback p_callback) {
  SendMessage(p_code, p_payload, DeliveryType::Reliable, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, const ISerializableData& p_payload, DeliveryType p_delivery,
                                   ResultCallback p_callback) {
  SendPlain([&] { return Message::Create(p_code, p_payload); }, p_delivery, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, const ISerializableData& p_payload,
                                   ResponseCallback p_callback) {
  // nullopt leaves the choice of time-out to SendAcknowledged.
  SendAcknowledged([&] { return Message::Create(p_code, p_payload); }, std::move(p_callback), std::nullopt);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, const ISerializableData& p_payload, ResponseCallback p_callback,
                                   std::int32_t p_timeoutSecs) {
  SendAcknowledged([&] { return Message::Create(p_code, p_payload); }, std::move(p_callback), p_timeoutSecs);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, ResponseCallback p_callback) {
  SendAcknowledged([&] { return Message::Create(p_code); }, std::move(p_callback), std::nullopt);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResultCallback p_callback) {
  SendMessage(p_code, std::move(p_data), DeliveryType::Reliable, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, DeliveryType p_delivery,
                                   ResultCallback p_callback) {
  // The bytes are moved out of p_data only when the lambda runs; on a refused send they are
  // dropped with the parameter.
  SendPlain([&] { return Message::Create(p_code, std::move(p_data)); }, p_delivery, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResponseCallback p_callback) {
  SendAcknowledged([&] { return Message::Create(p_code, std::move(p_data)); }, std::move(p_callback), std::nullopt);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::optional<Bytes> p_data, ResponseCallback p_callback,
                                   std::int32_t p_timeoutSecs) {
  SendAcknowledged([&] { return Message::Create(p_code, std::move(p_data)); }, std::move(p_callback), p_timeoutSecs);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::string_view p_text, ResultCallback p_callback) {
  // Calls SendPlain directly because forwarding to the form with a delivery, as the other payloads
  // do, would bring back the status check that the last argument turns off.
  SendPlain([&] { return Message::Create(p_code, p_text); }, DeliveryType::Reliable, std::move(p_callback), false);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::string_view p_text, DeliveryType p_delivery,
                                   ResultCallback p_callback) {
  // Here the status check applies, so text sent as Reliable through this form while not Connected
  // is answered by this class, before any peer is asked.
  SendPlain([&] { return Message::Create(p_code, p_text); }, p_delivery, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::string_view p_text, ResponseCallback p_callback) {
  SendAcknowledged([&] { return Message::Create(p_code, p_text); }, std::move(p_callback), std::nullopt);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::string_view p_text, ResponseCallback p_callback,
                                   std::int32_t p_timeoutSecs) {
  SendAcknowledged([&] { return Message::Create(p_code, p_text); }, std::move(p_callback), p_timeoutSecs);
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::int32_t p_value, ResultCallback p_callback) {
  SendMessage(p_code, p_value, DeliveryType::Reliable, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::int32_t p_value, DeliveryType p_delivery,
                                   ResultCallback p_callback) {
  SendPlain([&] { return Message::Create(p_code, p_value); }, p_delivery, std::move(p_callback));
}

void ClientSocketBase::SendMessage(std::int16_t p_code, std::int32_t p_value, ResponseCallback p_callback) {
  SendAcknowledged([&] { return Message::Create(p_code, p_value); }, std::move(p_callback), std::nullopt);
}

// The two integers have different roles: with p_value 7 and p_timeoutSecs 5, the message carries 7
// and the time-out is 5 seconds.
void ClientSocketBase::SendMessage(std::int16_t p_code, std::int32_t p_value, ResponseCallback p_callback,
                                   std::int32_t p_timeoutSecs) {
  SendAcknowledged([&] { return Message::Create(p_code, p_value); }, std::move(p_callback), p_timeoutSecs);
}

void ClientSocketBase::SendMessage(const MessagePtr& p_message, ResultCallback p_callback) {
  SendMessage(p_message, DeliveryType::Reliable, std::move(p_callback));
}

void ClientSocketBase::SendMessage(const MessagePtr& p_message, DeliveryType p_delivery, ResultCallback p_callback) {
  // The lambda hands on the caller's own pointer, so a ready-made message passes the same checks
  // without being built again.
  SendPlain([&] { return p_message; }, p_delivery, std::move(p_callback));
}

void ClientSocketBase::SendMessage(const MessagePtr& p_message, ResponseCallback p_callback) {
  // Nothing is copied here: sending the same pointer twice gives the peer the same message object
  // twice.
  SendAcknowledged([&] { return p_message; }, std::move(p_callback), std::nullopt);
}

void ClientSocketBase::SendMessage(const MessagePtr& p_message, ResponseCallback p_callback,
                                   std::int32_t p_timeoutSecs) {
  SendAcknowledged([&] { return p_message; }, std::move(p_callback), p_timeoutSecs);
}

}  // namespace Zelmor::Networking
