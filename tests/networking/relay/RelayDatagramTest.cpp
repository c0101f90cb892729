/*
 * Checks how relay control datagrams are laid out, signed, parsed and accepted as answers. Two
 * helpers build a fixed allocation and a message for it; the tests encode that message with the
 * allocation's key, then read it back whole or after changing single bytes. ParseRelayControl
 * takes no key and judges the shape alone, VerifyRelayControl checks the signature, and
 * ParseRelayAnswer demands both as well as the right allocation and a type that is an answer.
 */
#include "platform/transport/RelayDatagram.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Zelmor::Transport;

namespace {

// The id counts up from 1 and the key counts down from 200, so a shifted, swapped or partly copied
// field cannot compare equal by chance.
RelayServerData Relay() {
  RelayServerData relay;
  relay.endpoint = *Endpoint::Parse("127.0.0.1", 4000);
  for (std::size_t i = 0; i < relay.allocationId.value.size(); ++i)
    relay.allocationId.value[i] = static_cast<std::uint8_t>(i + 1);
  for (std::size_t i = 0; i < relay.hmacKey.value.size(); ++i)
    relay.hmacKey.value[i] = static_cast<std::uint8_t>(200 - i);
  return relay;
}

RelayControlMessage Message(RelayMessageType p_type, const RelayServerData& p_relay) {
  RelayControlMessage message;
  message.type = p_type;
  message.allocationId = p_relay.allocationId;
  // Eight different bytes, so that the byte order on the wire can be seen.
  message.nonce = 0x0102030405060708ULL;
  // The two parts differ in length, 3 and 2 bytes, so exchanging them would show when the message
  // is read back.
  if (p_type == RelayMessageType::Bind) {
    message.ownConnectionData = {1, 2, 3};
    message.hostConnectionData = {9, 8};
  }
  if (p_type == RelayMessageType::Error) message.reason = k_relayReasonNotBound;
  return message;
}

}  // namespace

TEST(RelayDatagramTest, EveryTypeRoundTripsSignedWithItsExactLayout) {
  const RelayServerData relay = Relay();
  for (const RelayMessageType type : {RelayMessageType::Bind, RelayMessageType::BindOk, RelayMessageType::Ping,
                                      RelayMessageType::Pong, RelayMessageType::Error, RelayMessageType::Release}) {
    SCOPED_TRACE(static_cast<int>(type));
    const RelayControlMessage sent = Message(type, relay);
    const std::vector<std::uint8_t> datagram = EncodeRelayControl(sent, relay.hmacKey);
    // Bind adds its 3 + 2 = 5 bytes of connection data and Error adds 2 for the reason. The other
    // types have exactly the minimum size.
    const std::size_t expected =
        k_relayMinimumSize + (type == RelayMessageType::Bind ? 5 : 0) + (type == RelayMessageType::Error ? 2 : 0);
    ASSERT_EQ(datagram.size(), expected);
    // Four fixed bytes, the version 1, then the type. The allocation id takes the next 16, which
    // puts the nonce at 22 to 29.
    EXPECT_EQ(std::vector<std::uint8_t>(datagram.begin(), datagram.begin() + 6),
              (std::vector<std::uint8_t>{0x5A, 0x52, 0x4C, 0x59, 1, static_cast<std::uint8_t>(type)}));
    EXPECT_EQ(datagram[22], 0x01);  // nonce big-endian
    EXPECT_EQ(datagram[29], 0x08);
    const auto parsed = ParseRelayControl(datagram);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->type, type);
    EXPECT_EQ(parsed->allocationId, relay.allocationId);
    EXPECT_EQ(parsed->nonce, sent.nonce);
    EXPECT_EQ(parsed->ownConnectionData, sent.ownConnectionData);
    EXPECT_EQ(parsed->hostConnectionData, sent.hostConnectionData);
    EXPECT_EQ(parsed->reason, sent.reason);
    EXPECT_TRUE(VerifyRelayControl(datagram, relay.hmacKey));
  }
}

TEST(RelayDatagramTest, AnAnswerIsTakenOnlyWhenWellFormedSignedAndForThisAllocation) {
  const RelayServerData relay = Relay();
  const auto bindOk = EncodeRelayControl(Message(RelayMessageType::BindOk, relay), relay.hmacKey);
  // The unchanged answer must pass first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(ParseRelayAnswer(bindOk, relay));

  RelayServerData otherKey = relay;
  otherKey.hmacKey.value[0] ^= 1;
  RelayServerData otherAllocation = relay;
  otherAllocation.allocationId.value[15] ^= 1;
  std::vector<std::uint8_t> flipped = bindOk;
  flipped[25] ^= 0x40;  // inside the nonce: the HMAC no longer matches
  std::vector<std::uint8_t> longer = bindOk;
  longer.push_back(0);
  std::vector<std::uint8_t> version = bindOk;
  version[4] = 2;
  const std::vector<std::uint8_t> enetLike(64, 0);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> datagram;
    RelayServerData relay;
  };
  // Each row departs from the accepted pair of datagram and relay data. The Bind row is signed
  // with the right key for the right allocation, so its type is what gets it refused.
  const std::vector<Case> refused = {
      {"another key", bindOk, otherKey},
      {"another allocation", bindOk, otherAllocation},
      {"a changed byte", flipped, relay},
      {"a byte too many", longer, relay},
      {"another version", version, relay},
      {"transport data", enetLike, relay},
      {"a request, not an answer", EncodeRelayControl(Message(RelayMessageType::Bind, relay), relay.hmacKey), relay},
      {"empty", {}, relay},
  };
  for (const Case& c : refused) EXPECT_FALSE(ParseRelayAnswer(c.datagram, c.relay)) << c.name;
}

TEST(RelayDatagramTest, ConnectionDataOutsideBindOrLengthsThatDoNotAddUpAreRefused) {
  const RelayServerData relay = Relay();
  std::vector<std::uint8_t> bind = EncodeRelayControl(Message(RelayMessageType::Bind, relay), relay.hmacKey);
  std::vector<std::uint8_t> tooLong = bind;
  // Byte 30, just after the nonce, is the length of the own connection data. It really is 3, so
  // 200 points far past the end of the datagram.
  tooLong[30] = 200;  // own data claims more than the datagram holds
  EXPECT_FALSE(ParseRelayControl(tooLong));
  std::vector<std::uint8_t> ping = EncodeRelayControl(Message(RelayMessageType::Ping, relay), relay.hmacKey);
  // The length says 1 and one byte is inserted behind it, so the sizes still add up. The refusal
  // therefore rests on the type, which may not carry connection data.
  ping[30] = 1;  // connection data in a ping
  ping.insert(ping.begin() + 31, 7);
  EXPECT_FALSE(ParseRelayControl(ping));
}

// Nonces drawn in quick succession must still rise strictly, because the relay drops a bind whose
// nonce is not newer than the last.
TEST(RelayDatagramTest, NoncesKeepRising) {
  std::uint64_t previous = NextRelayNonce(0);
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t next = NextRelayNonce(previous);
    ASSERT_GT(next, previous);
    previous = next;
  }
  // Close to the top of the range the result is simply the previous value plus one.
  EXPECT_EQ(NextRelayNonce(~0ULL - 5), ~0ULL - 4);
}
