/*
 * Turns outgoing messages into binary frames, rebuilds received messages from such frames, and
 * sends answers back to the peer a request came from. Writing and reading mirror each other: both
 * place the trailing identifiers in the same order and ask the Protocol registry how the payload
 * is encrypted, so a layout change must be made in both. The presence of an AckResponseId marks a
 * message as an answer and selects its encryption, so identifiers and status must be set before
 * the frame is built. The Respond forms all end in Answer, which sets those fields and then sends.
 */
#include "networking/Message.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>

#include "io/EndianBitConverter.h"
#include "networking/PeerSecurityExtension.h"
#include "networking/Protocol.h"
#include "networking/SecurityMissingKeyException.h"

namespace Zelmor::Networking {

namespace {

// Received messages are logged with this set; outgoing ones use the fuller set below, which adds
// the encryption.
constexpr auto k_logName = OutputLogFormat::Protocol | OutputLogFormat::MessageName;
constexpr auto k_fullLogName = k_logName | OutputLogFormat::MessageEncryption;

// The width comes from the caller: 258 in 2 bytes gives 01 02, in 4 bytes 00 00 01 02.
Bytes BigEndian(std::int64_t p_value, int p_bytes) {
  Bytes bytes(static_cast<std::size_t>(p_bytes));
  IO::EndianBitConverter::Big().CopyBytes(p_value, p_bytes, bytes.data(), 0);
  return bytes;
}

// The encoded view may point into scratch, so the bytes are copied out before scratch is
// destroyed.
Bytes TextBytes(std::string_view p_text) {
  std::string scratch;
  const std::string_view encoded = IO::Encoding::UTF8().GetBytes(p_text, scratch);
  return Bytes(encoded.begin(), encoded.end());
}

// The encryption of a payload: answers use the code's response encryption, everything else its
// request encryption.
Encryption PayloadEncryption(std::int16_t p_code, bool p_isAnswer) {
  // The two directions of one code can differ, so sender and receiver must agree on what an answer
  // is: the sender tests AckResponseId, the receiver bit 1 of the format byte.
  const Protocol& registry = Protocol::Instance();
  return p_isAnswer ? registry.GetResponseEncryption(p_code) : registry.GetRequestEncryption(p_code);
}

// A null peer and a peer without the extension raise the same exception. Callers rely on this:
// once it returns, they use p_peer without a null check.
std::shared_ptr<PeerSecurityExtension> SecurityOf(IPeer* p_peer) {
  std::shared_ptr<PeerSecurityExtension> extension = p_peer ? p_peer->GetExtension<PeerSecurityExtension>() : nullptr;
  if (!extension) throw SecurityMissingKeyException(SecurityMissingKeyException::k_noExtension);
  return extension;
}

// An absent identifier gives empty text, label included, so it leaves no trace in the log line.
std::string OptionalId(const char* p_label, const std::optional<std::int32_t>& p_id) {
  return p_id ? p_label + std::to_string(*p_id) : std::string();
}

// Reads past the end of the frame are the reader's end-of-stream error.
void Require(std::span<const std::uint8_t> p_frame, std::size_t p_offset, std::size_t p_bytes) {
  // The first test keeps the unsigned subtraction in the second from wrapping. With a 10-byte
  // frame, offset 7 and 4 bytes wanted, 3 remain, so the error reports 7 + 4 - 10 = 1 missing
  // byte.
  if (p_offset > p_frame.size() || p_frame.size() - p_offset < p_bytes)
    throw IO::EndOfStreamException::Missing(static_cast<long long>(p_offset + p_bytes - p_frame.size()));
}

std::int32_t ReadInt32(std::span<const std::uint8_t> p_frame, std::size_t p_offset) {
  Require(p_frame, p_offset, 4);
  // The cast keeps the low 32 bits as a signed value, so FF FF FF FF reads as -1.
  return static_cast<std::int32_t>(
      IO::EndianBitConverter::Big().FromBytes(p_frame.data(), static_cast<int>(p_offset), 4));
}

}  // namespace

// ---- Message

Message::Message(std::int16_t p_code) : MessageBase(p_code, Bytes()) {}

Message::Message(std::int16_t p_code, std::optional<Bytes> p_data) : MessageBase(p_code, std::move(p_data)) {}

MessagePtr Message::Create(std::int16_t p_code) { return std::make_shared<Message>(p_code); }

MessagePtr Message::Create(std::int16_t p_code, std::optional<Bytes> p_data) {
  return std::make_shared<Message>(p_code, std::move(p_data));
}

MessagePtr Message::Create(std::int16_t p_code, std::string_view p_text) {
  return std::make_shared<Message>(p_code, TextBytes(p_text));
}

// The argument's type picks the overload and so the payload size: 2 bytes here, 4 for
// std::int32_t. The receiver must read the same width, since AsInt on a 2-byte payload raises an
// error.
MessagePtr Message::Create(std::int16_t p_code, std::int16_t p_value) {
  return std::make_shared<Message>(p_code, BigEndian(p_value, 2));
}

MessagePtr Message::Create(std::int16_t p_code, std::int32_t p_value) {
  return std::make_shared<Message>(p_code, BigEndian(p_value, 4));
}

MessagePtr Message::Create(std::int16_t p_code, const ISerializableData& p_payload) {
  return std::make_shared<Message>(p_code, p_payload.ToBytes());
}

// The code and both acknowledgement identifiers stay as they were.
void Message::UpdateMessage(ResponseStatus p_status, std::optional<Bytes> p_data) {
  m_status = p_status;
  m_data = std::move(p_data);
}

IMessage& Message::SetBinary(std::optional<Bytes> p_data) {
  m_data = std::move(p_data);
  return *this;
}

Bytes Message::ToBytes(IPeer* p_peer) const {
  // A view of either m_data or the encrypted buffer. That buffer is declared at this level because
  // it must outlive the view until the copy into the frame.
  std::span<const std::uint8_t> payload;
  Bytes encrypted;
  // An empty or absent payload skips encryption and so needs no peer or key. Both are written as
  // length 0, and the receiver sees the payload as absent.
  if (HasData()) {
    payload = *m_data;
    const Encryption encryption = PayloadEncryption(m_msgCode, m_ackResponseId.has_value());
    if (encryption != Encryption::Uncrypted) {
      const auto security = SecurityOf(p_peer);
      p_peer->Log(LogLevel::Trace, k_tag,
                  [encryption] { return "Encrypting data using " + EncryptionName(encryption); });
      encrypted = security->Encrypt(encryption, payload);
      payload = encrypted;
    }
  }
  // The 16 bytes kept free are the most the other fields can take: header 7, AckRequestId 4,
  // AckResponseId 4, status 1. This keeps the total and the int offsets below in range. The test
  // follows encryption because the encrypted size is what gets written.
  if (payload.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 16)
    throw std::length_error("Message payload too large for a frame.");

  const std::size_t length = payload.size();
  // A 3-byte payload with only an AckRequestId takes 7 + 3 + 4 = 14 bytes; with only an
  // AckResponseId it takes 7 + 3 + 5 = 15.
  const std::size_t total = k_headerSize + length + (m_ackRequestId ? MsgackIdSize : 0) +
                            (m_ackResponseId ? MsgackIdSize + MsgStatusSize : 0);
  Bytes frame(total);
  const IO::EndianBitConverter& converter = IO::EndianBitConverter::Big();
  frame[0] = Format();
  converter.CopyBytes(m_msgCode, MsgCodeSize, frame.data(), MsgFormatSize);
  converter.CopyBytes(static_cast<std::int64_t>(length), MsgdataLengthSize, frame.data(), MsgFormatSize + MsgCodeSize);
  if (length > 0) std::memcpy(frame.data() + k_headerSize, payload.data(), length);
  int offset = static_cast<int>(k_headerSize + length);
  if (m_ackRequestId) {
    converter.CopyBytes(*m_ackRequestId, MsgackIdSize, frame.data(), offset);
    offset += MsgackIdSize;
  }
  // The status travels only along with an AckResponseId. Without one it is dropped, and the
  // received message keeps ResponseStatus::Default.
  if (m_ackResponseId) {
    converter.CopyBytes(*m_ackResponseId, MsgackIdSize, frame.data(), offset);
    // Only the low byte of the status is sent, so a value above 255 would not survive the trip.
    frame[static_cast<std::size_t>(offset) + MsgackIdSize] =
        static_cast<std::uint8_t>(static_cast<std::int32_t>(m_status) & 0xFF);
  }
  return frame;
}

std::string Message::ToLogString() const {
  return fmt::format("{} - Status : {} - HasData : {} - {}{}",
                     Protocol::Instance().ToLogString(m_msgCode, k_fullLogName), ResponseStatusName(m_status),
                     HasData() ? "True" : "False", OptionalId("AckRequestId : ", m_ackRequestId),
                     OptionalId("AckResponseId : ", m_ackResponseId));
}

std::string Message::ToShortLogString() const { return Protocol::Instance().ToLogString(m_msgCode, k_fullLogName); }

// ---- IIncommingMessage helpers

std::string IIncommingMessage::AsString(const IO::Encoding& p_encoding) const {
  // Tests presence, not HasData: an empty payload that is present still goes to the decoder, while
  // the overload with a default returns that default for it.
  const auto& data = Data();
  if (!data) throw IO::EndOfStreamException("The message has no payload to read as text.");
  return p_encoding.GetString(*data);
}

std::string IIncommingMessage::AsString(std::string_view p_default, const IO::Encoding& p_encoding) const {
  if (!HasData()) return std::string(p_default);
  return AsString(p_encoding);
}

// Extra bytes are ignored, so a 4-byte payload 00 00 00 05 reads as 0, its first two bytes.
std::int16_t IIncommingMessage::AsShort() const {
  if (!HasData()) return 0;
  const Bytes& data = *Data();
  Require(data, 0, 2);
  return static_cast<std::int16_t>(IO::EndianBitConverter::Big().FromBytes(data.data(), 0, 2));
}

std::int32_t IIncommingMessage::AsInt() const {
  if (!HasData()) return 0;
  return ReadInt32(*Data(), 0);
}

// ---- IncommingMessage

IncommingMessage::IncommingMessage(std::int16_t p_code, std::optional<Bytes> p_data, IPeer* p_peer,
                                   DateTime p_receptionDate)
    : MessageBase(p_code, std::move(p_data)),
      m_peer(p_peer ? p_peer->weak_from_this() : std::weak_ptr<IPeer>()),
      m_receptionDate(p_receptionDate),
      m_responseDate(p_receptionDate) {}

std::shared_ptr<IncommingMessage> IncommingMessage::FromBytes(std::span<const std::uint8_t> p_bytes,
                                                              std::size_t p_start, IPeer* p_peer) {
  // Taken before any parsing, so decryption time counts towards the answer's response time.
  const DateTime receptionDate = std::chrono::system_clock::now();
  // subspan requires an offset within the span. A start exactly at the end passes here and fails
  // the header check below.
  if (p_start > p_bytes.size())
    throw IO::EndOfStreamException::Missing(static_cast<long long>(p_start - p_bytes.size()));
  const std::span<const std::uint8_t> frame = p_bytes.subspan(p_start);

  Require(frame, 0, k_headerSize);
  const std::uint8_t format = frame[0];
  const bool hasRequestId = (format & 1) != 0;
  const bool isAnswer = (format & 2) != 0;
  const auto code =
      static_cast<std::int16_t>(IO::EndianBitConverter::Big().FromBytes(frame.data(), MsgFormatSize, MsgCodeSize));
  const std::int32_t length = ReadInt32(frame, MsgFormatSize + MsgCodeSize);

  std::optional<Bytes> data;
  std::size_t offset = k_headerSize;
  Encryption encryption = Encryption::Uncrypted;
  // A length of zero or below leaves data absent, and the trailing fields are read right after the
  // header.
  if (length >= 1) {
    // Checked before anything is copied: the length comes from the wire.
    Require(frame, offset, static_cast<std::size_t>(length));
    const auto wire = frame.subspan(offset, static_cast<std::size_t>(length));
    encryption = PayloadEncryption(code, isAnswer);
    if (encryption == Encryption::Uncrypted) {
      data.emplace(wire.begin(), wire.end());
    } else {
      const auto security = SecurityOf(p_peer);
      p_peer->Log(LogLevel::Trace, k_tag,
                  [encryption] { return "Decrypting data using " + EncryptionName(encryption); });
      data = security->Decrypt(encryption, wire);
    }
    // Advances by the length on the wire, not the decrypted size, which may differ.
    offset += static_cast<std::size_t>(length);
  }

  if (p_peer) {
    // One pointer in the closure keeps the producer small enough to be built without allocating.
    const struct {
      std::int16_t code;
      std::int32_t length;
      Encryption encryption;
      const std::optional<Bytes>* data;
    } context{code, length, encryption, &data};
    // The producer points at locals of this function, so a listener may call it only during this
    // call and must not keep it. The log also has to come before data is moved into the message.
    p_peer->Log(LogLevel::Trace, k_tag, [c = &context] {
      std::string text =
          "Recomposition du message " + Protocol::Instance().ToLogString(c->code, OutputLogFormat::MessageName);
      if (!*c->data) return text + ", aucune donnée lié au message.";
      text += fmt::format(", {} bytes {}", c->length, EncryptionName(c->encryption));
      if (c->encryption != Encryption::Uncrypted) text += fmt::format(" (={} bytes décodés)", (*c->data)->size());
      return text + " ajouté au message.";
    });
  }

  auto message = std::make_shared<IncommingMessage>(code, std::move(data), p_peer, receptionDate);
  // Same order as in ToBytes. With both identifiers and a 3-byte payload, AckRequestId sits at
  // offset 10, AckResponseId at 14 and the status at 18.
  if (hasRequestId) {
    message->m_ackRequestId = ReadInt32(frame, offset);
    offset += MsgackIdSize;
  }
  if (isAnswer) {
    message->m_ackResponseId = ReadInt32(frame, offset);
    Require(frame, offset + MsgackIdSize, MsgStatusSize);
    // The byte is not checked against the enumeration, so Status() may return a value that has no
    // name there.
    message->m_status = static_cast<ResponseStatus>(frame[offset + MsgackIdSize]);
  }
  return message;
}

void IncommingMessage::Answer(const MessagePtr& p_answer, ResultCallback p_callback, ResponseStatus p_status) {
  p_answer->SetStatus(p_status);
  // Without a request identifier no AckResponseId is set here, so an answer built by the Respond
  // forms goes out as a plain message without its status.
  if (m_ackRequestId) {
    p_answer->SetAckResponseId(*m_ackRequestId);
    m_responseDate = std::chrono::system_clock::now();
    p_answer->SetResponseTimeInMS(std::chrono::duration<double, std::milli>(m_responseDate - m_receptionDate).count());
  }
  // The locked pointer keeps the peer alive during the send. If the peer is gone, the callback
  // runs right here, on the caller's thread, before Respond returns.
  const PeerPtr peer = m_peer.lock();
  if (!peer) {
    if (p_callback) p_callback(NetworkError::NotConnected);
    return;
  }
  peer->SendMessage(p_answer, DeliveryType::Reliable, std::move(p_callback));
}

// Answer writes into the caller's own message, so one object used to answer two requests ends up
// with the identifier of the last.
void IncommingMessage::Respond(const MessagePtr& p_message, ResultCallback p_callback, ResponseStatus p_status) {
  Answer(p_message, std::move(p_callback), p_status);
}
void IncommingMessage::Respond(std::optional<Bytes> p_data, ResultCallback p_callback, ResponseStatus p_status) {
  Answer(Message::Create(m_msgCode, std::move(p_data)), std::move(p_callback), p_status);
}
void IncommingMessage::Respond(const ISerializableData& p_payload, ResultCallback p_callback, ResponseStatus p_status) {
  Answer(Message::Create(m_msgCode, p_payload), std::move(p_callback), p_status);
}
void IncommingMessage::Respond(ResultCallback p_callback, ResponseStatus p_status) {
  Answer(Message::Create(m_msgCode), std::move(p_callback), p_status);
}
// The text is copied into the new message at once, so the view need not outlive the call.
void IncommingMessage::Respond(std::string_view p_text, ResultCallback p_callback, ResponseStatus p_status) {
  Answer(Message::Create(m_msgCode, p_text), std::move(p_callback), p_status);
}
void IncommingMessage::Respond(std::int16_t p_value, ResultCallback p_callback, ResponseStatus p_status) {
  Answer(Message::Create(m_msgCode, p_value), std::move(p_callback), p_status);
}
void IncommingMessage::Respond(std::int32_t p_value, ResultCallback p_callback, ResponseStatus p_status) {
  Answer(Message::Create(m_msgCode, p_value), std::move(p_callback), p_status);
}

std::string IncommingMessage::ToLogString() const {
  // Once the peer is gone the address is left blank and the rest of the line is still produced.
  const PeerPtr peer = m_peer.lock();
  return fmt::format("{} - Status : {} - {} - From : {}{}{}", Protocol::Instance().ToLogString(m_msgCode, k_logName),
                     ResponseStatusName(m_status), HasData() ? "With data " : "No Data",
                     peer ? peer->IpAdress() : std::string(), OptionalId("\nAckRequestId : ", m_ackRequestId),
                     OptionalId("\nAckResponseId : ", m_ackResponseId));
}

}  // namespace Zelmor::Networking
