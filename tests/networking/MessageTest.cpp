/*
 * Checks the byte layout that Message writes and IncommingMessage reads, then the typed readers,
 * the answers and the log texts built on it. A frame is a format byte, a 16-bit code, a 32-bit
 * payload length, the payload, the identifiers that the format announces and, with a response
 * identifier, a status byte; numbers are big-endian. The code and the direction, request or
 * answer, choose the encryption. Each test has its own peer pair, which has no security extension
 * until the test adds one.
 */
#include "networking/Message.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/IOExceptions.h"
#include "networking/ProtocolFamilies.h"
#include "networking/SecurityMissingKeyException.h"
#include "support/networking/InMemoryPeer.h"
#include "support/networking/PeerRecorder.h"
#include "support/networking/ReversibleSecurity.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using Zelmor::Testing::InMemoryPeerPair;
using Zelmor::Testing::PeerRecorder;
using Zelmor::Testing::ReversibleSecurity;

namespace {

// A record of two strings, each written as a 16-bit length and then its bytes: email "a" with an
// empty password gives 0, 1, 'a', 0, 0.
struct Login : SerializableData {
  std::string email;
  std::string password;
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override {
    p_writer.Write(email);
    p_writer.Write(password);
  }
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override {
    // Must read in the order of writing. Both fields are strings, so a swap would raise no error
    // and just exchange their values.
    email = p_reader.ReadString();
    password = p_reader.ReadString();
  }
};

// Sets the identifiers and status on the given message and returns that same message, so it fits
// in a table row. The format byte follows from the identifiers: request only is 1, response only
// is 2, both are 3. The status reaches the frame only along with a response identifier.
MessagePtr WithIds(MessagePtr p_message, std::optional<std::int32_t> p_request, std::optional<std::int32_t> p_response,
                   ResponseStatus p_status = ResponseStatus::Default) {
  p_message->SetAckRequestId(p_request);
  p_message->SetAckResponseId(p_response);
  p_message->SetStatus(p_status);
  return p_message;
}

class MessageTest : public ::testing::Test {
 protected:
  // The registered protocols supply the encryption and the log name of each code, so they must be
  // in place before a test body runs.
  void SetUp() override { RegisterProtocols(); }

  // A peer with the stand-in security on both ends.
  void Secure() {
    // Each end looks up its own extension: a frame written for the client peer uses this one, a
    // frame read for the server peer the other.
    m_pair.Client()->AddExtension<PeerSecurityExtension>(std::make_shared<ReversibleSecurity>());
    m_pair.Server()->AddExtension<PeerSecurityExtension>(std::make_shared<ReversibleSecurity>());
  }

  InMemoryPeerPair m_pair;
};

}  // namespace

TEST_F(MessageTest, FramesHaveTheirExactBytes) {
  // Needed for the rows whose payload is encrypted; without the extension ToBytes throws
  // SecurityMissingKeyException.
  Secure();
  IPeer* peer = m_pair.Client().get();
  const struct {
    const char* name;
    MessagePtr message;
    Bytes frame;
  } cases[] = {
      {"bare code", Message::Create(7), {0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00}},
      {"request of 49",
       WithIds(Message::Create(49, std::int32_t{42}), 1, std::nullopt),
       {0x01, 0x00, 0x31, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x01}},
      {"answer without payload",
       WithIds(Message::Create(48), std::nullopt, 5, ResponseStatus::Success),
       {0x02, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x01}},
      {"both identifiers",
       WithIds(Message::Create(48, std::int16_t{-2}), 7, 8, ResponseStatus::NotSecure),
       {0x03, 0x00, 0x30, 0, 0, 0, 2, 0xFF, 0xFE, 0, 0, 0, 7, 0, 0, 0, 8, 0x07}},
      {"negative code", Message::Create(-2), {0x00, 0xFF, 0xFE, 0, 0, 0, 0}},
      {"text payload", Message::Create(208, "hé"), {0x00, 0x00, 0xD0, 0, 0, 0, 3, 'h', 0xC3, 0xA9}},
      // An empty payload is never encrypted, whatever the code asks for.
      {"empty payload of an encrypted code", Message::Create(168), {0x00, 0x00, 0xA8, 0, 0, 0, 0}},
      {"absent payload", Message::Create(168, std::optional<Bytes>()), {0x00, 0x00, 0xA8, 0, 0, 0, 0}},
      // 68 goes out clear as a request and Rsa as an answer; 168 Rsa as a request, Aes as an answer.
      {"request of 68", Message::Create(68, Bytes{1, 2}), {0x00, 0x00, 0x44, 0, 0, 0, 2, 1, 2}},
      {"answer of 68",
       WithIds(Message::Create(68, Bytes{1, 2}), std::nullopt, 3, ResponseStatus::Success),
       {0x02, 0x00, 0x44, 0, 0, 0, 3, 0x03, 1 ^ 0x5A, 2 ^ 0x5A, 0, 0, 0, 3, 0x01}},
      {"request of 168",
       WithIds(Message::Create(168, Bytes{9}), 4, std::nullopt),
       {0x01, 0x00, 0xA8, 0, 0, 0, 2, 0x03, 9 ^ 0x5A, 0, 0, 0, 4}},
      {"answer of 168",
       WithIds(Message::Create(168, Bytes{9}), std::nullopt, 4, ResponseStatus::Error),
       {0x02, 0x00, 0xA8, 0, 0, 0, 2, 0x02, 9 ^ 0x5A, 0, 0, 0, 4, 0x06}},
      // A stored Default resolves to clear.
      {"answer of 148",
       WithIds(Message::Create(148, Bytes{5}), std::nullopt, 1, ResponseStatus::Success),
       {0x02, 0x00, 0x94, 0, 0, 0, 1, 5, 0, 0, 0, 1, 0x01}},
      {"request of 148", Message::Create(148, Bytes{5}), {0x00, 0x00, 0x94, 0, 0, 0, 2, 0x02, 5 ^ 0x5A}},
  };
  for (const auto& c : cases) {
    // Compares whole frames, so a surplus byte at the end fails as well as a wrong one.
    EXPECT_EQ(c.message->ToBytes(peer), c.frame) << c.name;
  }
}

TEST_F(MessageTest, FactoriesGiveTheirPayloadsAndFormatFollowsTheIdentifiers) {
  Login login;
  // The password stays empty, yet it still takes two bytes in the payload for its zero length.
  login.email = "a";
  const struct {
    MessagePtr message;
    // A message created from a code alone holds an empty payload, while an empty optional leaves
    // it absent. HasData is false for both, so only Data tells them apart.
    std::optional<Bytes> data;
    bool hasData;
  } cases[] = {
      {Message::Create(1), Bytes{}, false},
      {Message::Create(1, std::optional<Bytes>()), std::nullopt, false},
      {Message::Create(1, Bytes{7}), Bytes{7}, true},
      {Message::Create(1, "ab"), Bytes{'a', 'b'}, true},
      {Message::Create(1, std::int16_t{0x0102}), Bytes{1, 2}, true},
      {Message::Create(1, std::int32_t{-1}), Bytes{0xFF, 0xFF, 0xFF, 0xFF}, true},
      {Message::Create(1, login), Bytes{0, 1, 'a', 0, 0}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message->Data(), c.data);
    EXPECT_EQ(c.message->HasData(), c.hasData);
    EXPECT_EQ(c.message->Status(), ResponseStatus::Default);
    EXPECT_EQ(c.message->Format(), 0);
    EXPECT_FALSE(c.message->AckRequestId().has_value());
  }
  MessagePtr message = Message::Create(1);
  // The response identifier sets bit 1, giving 2; the request identifier then adds bit 0, giving
  // 3. The order of setting them does not matter to the result.
  message->SetAckResponseId(2);
  EXPECT_EQ(message->Format(), 2);
  message->SetAckRequestId(1);
  EXPECT_EQ(message->Format(), 3);
  message->UpdateMessage(ResponseStatus::Error, Bytes{1});
  EXPECT_EQ(message->Status(), ResponseStatus::Error);
  // SetBinary replaces the payload and returns the message itself, so calls can be chained.
  EXPECT_EQ(&message->SetBinary(Bytes{2, 3}), message.get());
  EXPECT_EQ(message->Data(), (Bytes{2, 3}));
}

TEST_F(MessageTest, FramesReadBackAndTolerateWhatTheReaderMustIgnore) {
  // The last two rows are encrypted and could not be read without the extension.
  Secure();
  IPeer* peer = m_pair.Server().get();
  const struct {
    const char* name;
    Bytes frame;
    // Where the frame begins in the buffer. Row "from an offset" skips two bytes, and all
    // positions in the frame count from there.
    std::size_t start;
    std::int16_t code;
    // Absent when the length is zero, although a message created from a code alone holds an empty
    // payload. A negative length such as 0xFFFFFFFE, which is -2, also means no payload, and the
    // identifiers follow right after the length.
    std::optional<Bytes> data;
    // Only bits 0 and 1 of the format count: 0xFD has bit 0 set and bit 1 clear, so the frame
    // carries a request id and no response id.
    std::optional<std::int32_t> request;
    std::optional<std::int32_t> response;
    // The byte is taken as it comes, without a range check, so 0xC8 gives 200. A frame without a
    // response id has no such byte and stays at Default.
    ResponseStatus status;
  } cases[] = {
      {"bare", {0, 0, 7, 0, 0, 0, 0}, 0, 7, std::nullopt, std::nullopt, std::nullopt, ResponseStatus::Default},
      {"request of 49",
       {1, 0, 0x31, 0, 0, 0, 4, 0, 0, 0, 0x2A, 0, 0, 0, 1},
       0,
       49,
       Bytes{0, 0, 0, 0x2A},
       1,
       std::nullopt,
       ResponseStatus::Default},
      {"answer",
       {2, 0, 0x30, 0, 0, 0, 0, 0, 0, 0, 5, 1},
       0,
       48,
       std::nullopt,
       std::nullopt,
       5,
       ResponseStatus::Success},
      {"bits 2 to 7 set",
       {0xFD, 0, 0x30, 0, 0, 0, 0, 0, 0, 0, 9},
       0,
       48,
       std::nullopt,
       9,
       std::nullopt,
       ResponseStatus::Default},
      {"trailing bytes",
       {0, 0, 7, 0, 0, 0, 1, 0xAB, 0xCD, 0xEF},
       0,
       7,
       Bytes{0xAB},
       std::nullopt,
       std::nullopt,
       ResponseStatus::Default},
      {"negative length",
       {1, 0, 0x31, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 9},
       0,
       49,
       std::nullopt,
       9,
       std::nullopt,
       ResponseStatus::Default},
      {"from an offset",
       {0xEE, 0xEE, 0, 0, 7, 0, 0, 0, 1, 0x11},
       2,
       7,
       Bytes{0x11},
       std::nullopt,
       std::nullopt,
       ResponseStatus::Default},
      {"status byte above the enumeration",
       {2, 0, 0x30, 0, 0, 0, 0, 0, 0, 0, 1, 0xC8},
       0,
       48,
       std::nullopt,
       std::nullopt,
       1,
       static_cast<ResponseStatus>(200)},
      {"answer of 168 decrypts with Aes",
       {2, 0, 0xA8, 0, 0, 0, 2, 0x02, 9 ^ 0x5A, 0, 0, 0, 4, 1},
       0,
       168,
       Bytes{9},
       std::nullopt,
       4,
       ResponseStatus::Success},
      {"request of 168 decrypts with Rsa",
       {0, 0, 0xA8, 0, 0, 0, 3, 0x03, 1 ^ 0x5A, 2 ^ 0x5A},
       0,
       168,
       Bytes{1, 2},
       std::nullopt,
       std::nullopt,
       ResponseStatus::Default},
  };
  for (const auto& c : cases) {
    const auto message = IncommingMessage::FromBytes(c.frame, c.start, peer);
    EXPECT_EQ(message->MsgCode(), c.code) << c.name;
    EXPECT_EQ(message->Data(), c.data) << c.name;
    EXPECT_EQ(message->HasData(), c.data.has_value()) << c.name;
    EXPECT_EQ(message->AckRequestId(), c.request) << c.name;
    EXPECT_EQ(message->IsExpectingResponse(), c.request.has_value()) << c.name;
    EXPECT_EQ(message->AckResponseId(), c.response) << c.name;
    EXPECT_EQ(message->Status(), c.status) << c.name;
    EXPECT_EQ(message->Peer().get(), peer) << c.name;
    // ResponseDate starts out equal to the reception date; answering a request may move it on.
    EXPECT_EQ(message->ReceptionDate(), message->ResponseDate()) << c.name;
  }
}

TEST_F(MessageTest, UnreadableFramesFailWithoutAMessage) {
  // Has no extension yet. The rows of the table use code 7, which needs none, so they fail on
  // their length alone.
  IPeer* clear = m_pair.Server().get();
  // Each row ends too early or starts too late. A positive length is held against the bytes that
  // are left, so 2 with one byte remaining is refused just like 0x7FFFFFFF, whereas a negative
  // length is read as no payload.
  const struct {
    const char* name;
    Bytes frame;
    // For a frame of 7 bytes, 7 leaves nothing to read and 8 lies outside the buffer; both must
    // end in the same exception.
    std::size_t start;
  } cases[] = {
      {"empty", {}, 0},
      {"format only", {0}, 0},
      {"half a code", {0, 0}, 0},
      {"short length", {0, 0, 7, 0, 0, 0}, 0},
      {"length past the end", {0, 0, 7, 0, 0, 0, 2, 0xAA}, 0},
      {"length of 0x7FFFFFFF", {0, 0, 7, 0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0},
      {"request id missing", {1, 0, 7, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"answer id missing", {2, 0, 7, 0, 0, 0, 0}, 0},
      {"status byte missing", {2, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
      {"both ids, status missing", {3, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2}, 0},
      {"start past the end", {0, 0, 7, 0, 0, 0, 0}, 8},
      {"start at the end", {0, 0, 7, 0, 0, 0, 0}, 7},
  };
  for (const auto& c : cases)
    EXPECT_THROW(IncommingMessage::FromBytes(c.frame, c.start, clear), IO::IOException) << c.name;

  // A payload that must be decrypted: no extension, a missing key, a failed decryption.
  const Bytes encrypted = {0, 0, 0xA8, 0, 0, 0, 2, 0x03, 0x00};
  EXPECT_THROW(IncommingMessage::FromBytes(encrypted, 0, clear), SecurityMissingKeyException);
  // A null peer is treated like a peer without the extension.
  EXPECT_THROW(IncommingMessage::FromBytes(encrypted, 0, nullptr), SecurityMissingKeyException);
  auto security = std::make_shared<ReversibleSecurity>();
  m_pair.Server()->AddExtension<PeerSecurityExtension>(security);
  // The peer shares this object, so changing the flag here takes effect on the extension already
  // added. A missing key raises the same exception type as a missing extension.
  security->hasRsa = false;
  EXPECT_THROW(IncommingMessage::FromBytes(encrypted, 0, clear), SecurityMissingKeyException);
  // Gives the key back, so that the next failure comes from the payload and not from the key.
  security->hasRsa = true;
  EXPECT_THROW(IncommingMessage::FromBytes(Bytes{0, 0, 0xA8, 0, 0, 0, 2, 0x02, 0x00}, 0, clear), std::runtime_error)
      << "made for Aes, read as Rsa";

  // Writing an encrypted payload without the extension fails the same way.
  try {
    // Only the server was given an extension above, so the client still has none.
    Message::Create(168, Bytes{1})->ToBytes(m_pair.Client().get());
    FAIL() << "no security extension";
  } catch (const SecurityMissingKeyException& e) {
    // The text is compared letter for letter, so it has to change here whenever it changes at its
    // source.
    EXPECT_STREQ(e.what(), "No security extention.");
  }
}

TEST_F(MessageTest, ReadingAsValuesAndRecords) {
  IPeer* peer = m_pair.Server().get();
  // Wraps a payload in a plain frame of code 7 and reads it back. Only the lowest byte of the
  // length is filled in, so payloads must stay within 255 bytes.
  const auto read = [&](Bytes p_payload) {
    Bytes frame = {0, 0, 7, 0, 0, 0, static_cast<std::uint8_t>(p_payload.size())};
    frame.insert(frame.end(), p_payload.begin(), p_payload.end());
    return IncommingMessage::FromBytes(frame, 0, peer);
  };
  // With an absent payload the numbers read as 0 and the optional results are empty; AsString
  // throws unless it is given a fallback.
  const auto none = read({});
  EXPECT_EQ(none->AsShort(), 0);
  EXPECT_EQ(none->AsInt(), 0);
  EXPECT_FALSE(none->AsBytes().has_value());
  EXPECT_EQ(none->AsString("fallback"), "fallback");
  EXPECT_THROW(none->AsString(), IO::IOException);
  EXPECT_FALSE(none->Deserialize<Login>().has_value());
  EXPECT_FALSE(none->DeserializeList<Login>().has_value());

  EXPECT_EQ(read({0xFF, 0xFE})->AsShort(), -2);
  // The top bit must end up as the sign: the value is -2147483647.
  EXPECT_EQ(read({0x80, 0, 0, 1})->AsInt(), std::int32_t(0x80000001));
  // Takes the first two bytes and ignores the third. Too few bytes are an error, unlike no bytes
  // at all, which read as 0.
  EXPECT_EQ(read({0x7F, 0xFF, 0x55})->AsShort(), 0x7FFF);
  EXPECT_THROW(read({0x01})->AsShort(), IO::IOException);
  EXPECT_THROW(read({0, 0, 1})->AsInt(), IO::IOException);
  // The fallback is for an absent payload only; here the text is there and wins.
  EXPECT_EQ(read({'o', 'k'})->AsString("fallback"), "ok");

  const auto record = read({0, 1, 'a', 0, 1, 'b'});
  EXPECT_EQ(record->Deserialize<Login>()->password, "b");
  EXPECT_EQ(record->TryDeserialize<Login>()->email, "a");
  // An unreadable body: a read error for Deserialize, nothing for TryDeserialize.
  const auto cut = read({0, 1, 'a', 0, 5, 'b'});
  EXPECT_THROW(cut->Deserialize<Login>(), IO::IOException);
  EXPECT_FALSE(cut->TryDeserialize<Login>().has_value());
  EXPECT_FALSE(none->TryDeserialize<Login>().has_value());

  // A 32-bit count comes first, here 2, then the records back to back: "a" with an empty password,
  // then an empty email with "z".
  const auto list = read({0, 0, 0, 2, 0, 1, 'a', 0, 0, 0, 0, 0, 1, 'z'})->DeserializeList<Login>();
  // Both checks stop the test, because the element access below needs a list with two entries.
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].password, "z");
  // As a signed 32-bit count this is -1, which is refused and not taken as an empty list.
  EXPECT_THROW(read({0xFF, 0xFF, 0xFF, 0xFF})->DeserializeList<Login>(), IO::IOException);
}

TEST_F(MessageTest, EveryRespondFormAnswersWithItsPayloadAndTheRequestsId) {
  Login login;
  login.email = "e";
  using RespondForm = std::function<void(IIncommingMessage&)>;
  const struct {
    const char* name;
    RespondForm respond;
    // The answer takes the request's code, 7, except when a whole message is passed: that one
    // keeps its own, 31.
    std::int16_t code;
    Bytes payload;
  } cases[] = {
      {"message",
       [](IIncommingMessage& m) { m.Respond(Message::Create(31, Bytes{8}), {}, ResponseStatus::Success); },
       31,
       {8}},
      {"bytes",
       [](IIncommingMessage& m) {
         m.Respond(Bytes{1, 2}, {}, ResponseStatus::Success);
       },
       7,
       {1, 2}},
      {"payload", [&](IIncommingMessage& m) { m.Respond(login, {}, ResponseStatus::Success); }, 7, {0, 1, 'e', 0, 0}},
      {"nothing", [](IIncommingMessage& m) { m.Respond(ResultCallback(), ResponseStatus::Success); }, 7, {}},
      {"text", [](IIncommingMessage& m) { m.Respond("hi", {}, ResponseStatus::Success); }, 7, {'h', 'i'}},
      {"16-bit",
       [](IIncommingMessage& m) { m.Respond(std::int16_t{-3}, {}, ResponseStatus::Success); },
       7,
       {0xFF, 0xFD}},
      {"32-bit",
       [](IIncommingMessage& m) { m.Respond(std::int32_t{258}, {}, ResponseStatus::Success); },
       7,
       {0, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    // A fresh request of code 7 with id 12 for each form; that id must come back as the response
    // id.
    const auto request = IncommingMessage::FromBytes(Bytes{1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 12}, 0, m_pair.Server().get());
    c.respond(*request);
    const Bytes frame = m_pair.Server()->LastSentFrame();
    // Read without a peer, which works because these frames need no decryption.
    const auto answer = IncommingMessage::FromBytes(frame, 0, nullptr);
    EXPECT_EQ(answer->MsgCode(), c.code) << c.name;
    EXPECT_EQ(answer->Data().value_or(Bytes{}), c.payload) << c.name;
    EXPECT_EQ(answer->AckResponseId(), 12) << c.name;
    EXPECT_FALSE(answer->AckRequestId().has_value()) << c.name;
    EXPECT_EQ(answer->Status(), ResponseStatus::Success) << c.name;
    // Equality is allowed, since the clock may not advance between reading and answering.
    EXPECT_GE(request->ResponseDate(), request->ReceptionDate()) << c.name;
  }
  // One entry per row above, so adding a form to the table means raising the 7.
  EXPECT_EQ(m_pair.Server()->SentDeliveries(), std::vector<DeliveryType>(7, DeliveryType::Reliable));
}

TEST_F(MessageTest, AnswerToAPlainMessageIsAPlainMessageOfTheSameCode) {
  const auto request = IncommingMessage::FromBytes(Bytes{0, 0, 7, 0, 0, 0, 0}, 0, m_pair.Server().get());
  EXPECT_FALSE(request->IsExpectingResponse());
  // Starts at a value the test does not expect, so a callback that was never called would fail the
  // check.
  NetworkError outcome = NetworkError::Undefined;
  request->Respond(
      std::int32_t{5}, [&](NetworkError p_error) { outcome = p_error; }, ResponseStatus::Error);
  EXPECT_EQ(outcome, NetworkError::NoError);
  // Without an AckResponseId the status has no place in the frame.
  EXPECT_EQ(m_pair.Server()->LastSentFrame(), (Bytes{0, 0, 7, 0, 0, 0, 4, 0, 0, 0, 5}));
  // An answer to a message that expected none leaves the response date where it was.
  EXPECT_EQ(request->ResponseDate(), request->ReceptionDate());
}

TEST_F(MessageTest, AnAnswerToAGonePeerReportsNotConnected) {
  // Declared outside the block so that the message outlives its pair, which is destroyed at the
  // closing brace.
  IncommingMessagePtr request;
  {
    InMemoryPeerPair pair;
    request = IncommingMessage::FromBytes(Bytes{1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1}, 0, pair.Server().get());
  }
  // The message does not keep its peer alive, and it gives null afterwards, not a dangling
  // pointer.
  EXPECT_EQ(request->Peer(), nullptr);
  NetworkError outcome = NetworkError::Undefined;
  // The callback is still called when there is nobody to send to, so the caller learns of it.
  request->Respond([&](NetworkError p_error) { outcome = p_error; }, ResponseStatus::Success);
  EXPECT_EQ(outcome, NetworkError::NotConnected);
}

TEST_F(MessageTest, LogFormsNameTheCodeAndNeverShowThePayload) {
  MessagePtr request = WithIds(Message::Create(49, std::int32_t{1}), 1, std::nullopt);
  EXPECT_EQ(request->ToLogString(),
            "ServerBaseProtocol:ProtocolVersion [request:Uncrypted, response:Uncrypted] - Status : Default - "
            "HasData : True - AckRequestId : 1");
  EXPECT_EQ(request->ToShortLogString(), "ServerBaseProtocol:ProtocolVersion [request:Uncrypted, response:Uncrypted]");
  MessagePtr answer = WithIds(Message::Create(148), 2, 3, ResponseStatus::NotHandled);
  EXPECT_EQ(answer->ToLogString(),
            "SpawnerProtocol:RegisterSpawner [request:Aes, response:Default] - Status : NotHandled - HasData : False - "
            "AckRequestId : 2AckResponseId : 3");

  // A decrypted log-in holds a password: no text form of the received message may show it.
  Secure();
  Login login;
  login.email = "who@example.org";
  login.password = "hunter2-secret";
  const Bytes frame = WithIds(Message::Create(168, login), 9, std::nullopt)->ToBytes(m_pair.Client().get());
  const auto received = IncommingMessage::FromBytes(frame, 0, m_pair.Server().get());
  // Makes sure the password really is in the decrypted message; otherwise its absence from the log
  // texts would prove nothing.
  ASSERT_EQ(received->Deserialize<Login>()->password, "hunter2-secret");
  // The exact text is required, so any payload added to it would fail. The data is only said to be
  // there.
  EXPECT_EQ(received->ToLogString(),
            "AuthProtocol:LogIn - Status : Default - With data  - From : 127.0.0.1:40002\nAckRequestId : 9");
  // ToString gives the same text, so printing the message that way does not show more.
  EXPECT_EQ(received->ToString(), received->ToLogString());
  const auto bare = IncommingMessage::FromBytes(Bytes{2, 0, 0x30, 0, 0, 0, 0, 0, 0, 0, 4, 1}, 0, m_pair.Server().get());
  EXPECT_EQ(bare->ToLogString(),
            "ServerBaseProtocol:Ping - Status : Success - No Data - From : 127.0.0.1:40002\nAckResponseId : 4");
}

TEST_F(MessageTest, ReadingAndEncryptingLogThroughThePeer) {
  Secure();
  // The recorders have to be in place before the calls below, as they are what collects the log
  // lines.
  PeerRecorder client(*m_pair.Client());
  PeerRecorder server(*m_pair.Server());
  // The frame itself is dropped; only the line logged through the client peer matters.
  Message::Create(168, Bytes{1, 2, 3})->ToBytes(m_pair.Client().get());
  EXPECT_EQ(client.CountLogs(LogLevel::Trace, "Encrypting data using Rsa"), 1);

  // Three bytes arrive, the Rsa mark and two of content, hence the 3 and the 2 in the expected
  // line.
  IncommingMessage::FromBytes(Bytes{0, 0, 0xA8, 0, 0, 0, 3, 0x03, 1, 2}, 0, m_pair.Server().get());
  IncommingMessage::FromBytes(Bytes{0, 0, 0x31, 0, 0, 0, 2, 1, 2}, 0, m_pair.Server().get());
  IncommingMessage::FromBytes(Bytes{0, 0, 0x30, 0, 0, 0, 0}, 0, m_pair.Server().get());
  // Collects only the lines under the message reader's own tag, so other logging by the server
  // peer does not disturb the comparison.
  std::vector<std::string> texts;
  for (const auto& line : server.Logs())
    if (line.tag == IncommingMessage::k_tag) texts.push_back(line.text);
  // The encrypted frame gives two lines, decrypting first, and the two clear frames one each. The
  // order of the lines is checked too.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Decrypting data using Rsa",
                       "Recomposition du message LogIn, 3 bytes Rsa (=2 bytes décodés) ajouté au message.",
                       "Recomposition du message ProtocolVersion, 2 bytes Uncrypted ajouté au message.",
                       "Recomposition du message Ping, aucune donnée lié au message.",
                   }));
}
