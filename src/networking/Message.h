#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "io/Encoding.h"
#include "io/IOExceptions.h"
#include "networking/IPeer.h"
#include "networking/NetworkTypes.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

using DateTime = std::chrono::system_clock::time_point;

// What outgoing and received messages have in common.
class IMessageData {
 public:
  virtual ~IMessageData() = default;

  virtual std::int16_t MsgCode() const = 0;
  // Absent or empty; a received message without payload has it absent.
  virtual const std::optional<Bytes>& Data() const = 0;
  // Present and at least one byte long.
  virtual bool HasData() const = 0;
  virtual std::optional<std::int32_t> AckRequestId() const = 0;
  virtual void SetAckRequestId(std::optional<std::int32_t> p_id) = 0;
  virtual std::optional<std::int32_t> AckResponseId() const = 0;
  virtual void SetAckResponseId(std::optional<std::int32_t> p_id) = 0;
  // Bit 0: AckRequestId present; bit 1: AckResponseId (and status) present.
  virtual std::uint8_t Format() const = 0;
  virtual ResponseStatus Status() const = 0;
  virtual void SetStatus(ResponseStatus p_status) = 0;
};

// Fields shared by outgoing and received messages. Frame layout, all big-endian:
//   format (1) | code (2) | payload length L (4) | payload (L) | AckRequestId (4, bit 0)
//   | AckResponseId (4, bit 1) | status (1, bit 1)
class MessageBase : public virtual IMessageData {
 public:
  static constexpr int MsgFormatSize = 1;
  static constexpr int MsgCodeSize = 2;
  static constexpr int MsgdataLengthSize = 4;
  static constexpr int MsgackIdSize = 4;
  static constexpr int MsgStatusSize = 1;
  static constexpr int k_headerSize = MsgFormatSize + MsgCodeSize + MsgdataLengthSize;

  std::int16_t MsgCode() const final { return m_msgCode; }
  const std::optional<Bytes>& Data() const final { return m_data; }
  bool HasData() const final { return m_data.has_value() && !m_data->empty(); }
  std::optional<std::int32_t> AckRequestId() const final { return m_ackRequestId; }
  void SetAckRequestId(std::optional<std::int32_t> p_id) final { m_ackRequestId = p_id; }
  std::optional<std::int32_t> AckResponseId() const final { return m_ackResponseId; }
  void SetAckResponseId(std::optional<std::int32_t> p_id) final { m_ackResponseId = p_id; }
  std::uint8_t Format() const final {
    return static_cast<std::uint8_t>((m_ackRequestId ? 1 : 0) | (m_ackResponseId ? 2 : 0));
  }
  ResponseStatus Status() const final { return m_status; }
  void SetStatus(ResponseStatus p_status) final { m_status = p_status; }

 protected:
  MessageBase(std::int16_t p_code, std::optional<Bytes> p_data) : m_msgCode(p_code), m_data(std::move(p_data)) {}

  std::int16_t m_msgCode;
  std::optional<Bytes> m_data;
  std::optional<std::int32_t> m_ackRequestId;
  std::optional<std::int32_t> m_ackResponseId;
  ResponseStatus m_status = ResponseStatus::Default;
};

// An outgoing message.
class IMessage : public virtual IMessageData {
 public:
  // Between the reception of the request and the sending of this answer; 0 for other messages.
  virtual double ResponseTimeInMS() const = 0;
  virtual void SetResponseTimeInMS(double p_milliseconds) = 0;
  // Replaces status and payload at once.
  virtual void UpdateMessage(ResponseStatus p_status, std::optional<Bytes> p_data) = 0;
  virtual IMessage& SetBinary(std::optional<Bytes> p_data) = 0;
  // The frame, its payload encrypted for p_peer when the code asks for it (p_peer may be null when
  // nothing needs encrypting). Raises SecurityMissingKeyException when the peer lacks the key.
  virtual Bytes ToBytes(IPeer* p_peer) const = 0;
  virtual std::string ToLogString() const = 0;
  virtual std::string ToShortLogString() const = 0;
};

class Message final : public MessageBase, public IMessage {
 public:
  static constexpr const char* k_tag = "Message";

  // An empty, present payload.
  explicit Message(std::int16_t p_code);
  // The payload as given (absent allowed).
  Message(std::int16_t p_code, std::optional<Bytes> p_data);

  static MessagePtr Create(std::int16_t p_code);
  static MessagePtr Create(std::int16_t p_code, std::optional<Bytes> p_data);
  // UTF-8 bytes, no length prefix, no terminator.
  static MessagePtr Create(std::int16_t p_code, std::string_view p_text);
  static MessagePtr Create(std::int16_t p_code, const char* p_text) { return Create(p_code, std::string_view(p_text)); }
  static MessagePtr Create(std::int16_t p_code, std::int16_t p_value);
  static MessagePtr Create(std::int16_t p_code, std::int32_t p_value);
  static MessagePtr Create(std::int16_t p_code, const ISerializableData& p_payload);

  double ResponseTimeInMS() const override { return m_responseTimeInMS; }
  void SetResponseTimeInMS(double p_milliseconds) override { m_responseTimeInMS = p_milliseconds; }
  void UpdateMessage(ResponseStatus p_status, std::optional<Bytes> p_data) override;
  IMessage& SetBinary(std::optional<Bytes> p_data) override;
  Bytes ToBytes(IPeer* p_peer) const override;
  std::string ToLogString() const override;
  std::string ToShortLogString() const override;

 private:
  double m_responseTimeInMS = 0;
};

// A received message.
class IIncommingMessage : public virtual IMessageData {
 public:
  // The peer the frame came from; null once that peer is gone.
  virtual PeerPtr Peer() const = 0;
  virtual DateTime ReceptionDate() const = 0;
  virtual DateTime ResponseDate() const = 0;
  // The sender waits for an answer.
  virtual bool IsExpectingResponse() const = 0;

  // Answers through the message's peer, Reliable, with the given status; every form but the first
  // answers with the request's code. The answer carries the request's AckRequestId when it had one.
  // The callback (may be empty) gets the send's outcome: NotConnected when the peer is gone.
  virtual void Respond(const MessagePtr& p_message, ResultCallback p_callback, ResponseStatus p_status) = 0;
  virtual void Respond(std::optional<Bytes> p_data, ResultCallback p_callback, ResponseStatus p_status) = 0;
  virtual void Respond(const ISerializableData& p_payload, ResultCallback p_callback, ResponseStatus p_status) = 0;
  virtual void Respond(ResultCallback p_callback, ResponseStatus p_status) = 0;
  virtual void Respond(std::string_view p_text, ResultCallback p_callback, ResponseStatus p_status) = 0;
  void Respond(const char* p_text, ResultCallback p_callback, ResponseStatus p_status) {
    Respond(std::string_view(p_text), std::move(p_callback), p_status);
  }
  virtual void Respond(std::int16_t p_value, ResultCallback p_callback, ResponseStatus p_status) = 0;
  virtual void Respond(std::int32_t p_value, ResultCallback p_callback, ResponseStatus p_status) = 0;

  // The payload as received (absent when there was none).
  const std::optional<Bytes>& AsBytes() const { return Data(); }
  // The whole payload as text; an absent payload is a read error.
  std::string AsString(const IO::Encoding& p_encoding = IO::Encoding::UTF8()) const;
  // p_default when there is no payload.
  std::string AsString(std::string_view p_default, const IO::Encoding& p_encoding = IO::Encoding::UTF8()) const;
  // 0 without payload; a payload shorter than the value is a read error.
  std::int16_t AsShort() const;
  std::int32_t AsInt() const;

  // Empty without payload; an unreadable payload raises the reader's error.
  template <class T>
  std::optional<T> Deserialize() const {
    if (!HasData()) return std::nullopt;
    return SerializableData::FromBytes<T>(*Data());
  }
  // Empty without payload and for one that cannot be read.
  template <class T>
  std::optional<T> TryDeserialize() const {
    if (!HasData()) return std::nullopt;
    try {
      return SerializableData::FromBytes<T>(*Data());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  template <class T>
  std::optional<std::vector<T>> DeserializeList() const {
    if (!HasData()) return std::nullopt;
    return SerializableData::DeserializeList<T>(*Data());
  }

  virtual std::string ToLogString() const = 0;
  // The log form too: a decrypted payload may hold a password, so no text form shows it.
  std::string ToString() const { return ToLogString(); }
};

class IncommingMessage final : public MessageBase, public IIncommingMessage {
 public:
  static constexpr const char* k_tag = "IncommingMessage";
  static constexpr const char* k_fullName = "Zelmor.Networking.IncommingMessage";

  // No identifiers, status Default; the response date starts at the reception date.
  IncommingMessage(std::int16_t p_code, std::optional<Bytes> p_data, IPeer* p_peer, DateTime p_receptionDate);

  // Reads one frame from p_bytes at p_start, decrypting the payload for p_peer when its code asks for
  // it. Bytes after the last field are ignored. A short or malformed frame raises IO::IOException, a
  // missing key SecurityMissingKeyException; a failed decryption raises the extension's error.
  static std::shared_ptr<IncommingMessage> FromBytes(std::span<const std::uint8_t> p_bytes, std::size_t p_start,
                                                     IPeer* p_peer);

  PeerPtr Peer() const override { return m_peer.lock(); }
  DateTime ReceptionDate() const override { return m_receptionDate; }
  DateTime ResponseDate() const override { return m_responseDate; }
  bool IsExpectingResponse() const override { return m_ackRequestId.has_value(); }

  using IIncommingMessage::Respond;
  void Respond(const MessagePtr& p_message, ResultCallback p_callback, ResponseStatus p_status) override;
  void Respond(std::optional<Bytes> p_data, ResultCallback p_callback, ResponseStatus p_status) override;
  void Respond(const ISerializableData& p_payload, ResultCallback p_callback, ResponseStatus p_status) override;
  void Respond(ResultCallback p_callback, ResponseStatus p_status) override;
  void Respond(std::string_view p_text, ResultCallback p_callback, ResponseStatus p_status) override;
  void Respond(std::int16_t p_value, ResultCallback p_callback, ResponseStatus p_status) override;
  void Respond(std::int32_t p_value, ResultCallback p_callback, ResponseStatus p_status) override;

  std::string ToLogString() const override;

 private:
  void Answer(const MessagePtr& p_answer, ResultCallback p_callback, ResponseStatus p_status);

  std::weak_ptr<IPeer> m_peer;
  DateTime m_receptionDate;
  DateTime m_responseDate;
};

}  // namespace Zelmor::Networking
