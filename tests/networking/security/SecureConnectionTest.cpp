/*
 * Runs a client and a server peer through the key exchange and checks the keys, frames, logs and
 * failures that come out of it. The client sends its RSA public key text in request 68 and gets
 * the AES session key back under that RSA key; request 69 then brings the server's public key
 * under AES. Secure() leaves both ends with these keys, so tests of later traffic call it first.
 * Messages sent by hand are answered while m_pair.PumpAll() runs, so their results are read after
 * it; tests that expect a result at once leave the pump out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "networking/payloads/AuthRequestData.h"
#include "networking/security/RsaKeyPairPool.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/RsaKeyXml.h"
#include "platform/engine/Log.h"
#include "platform/threading/ManualExecutor.h"
#include "networking/security/SecureConnectionFixture.h"

using namespace ZelmorTest;

namespace {

// Adds nothing to the fixture; it gives the tests below their own suite name.
class SecureConnectionTest : public SecureConnectionFixture {};

// all_of is true for an empty text, so a caller has to check the length as well, as
// WireOfTheExchange does with its 64.
bool IsLowerHex(const std::string& p_text) {
  return std::all_of(p_text.begin(), p_text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The email holds capitals, so the login test can see it read back in lower case. The encoded
// login has to stay within 117 bytes, as it travels in one RSA block.
PlayerLoginData Login() {
  PlayerLoginData login;
  login.SetEmail("Ada@Example.org");
  login.password = "correct horse battery staple";
  return login;
}

}  // namespace

TEST_F(SecureConnectionTest, HandshakeSetsBothKeysOnBothEnds) {
  const Outcome outcome = Secure();
  ASSERT_TRUE(outcome.done);
  EXPECT_EQ(outcome.result, SecurityError::Success);
  EXPECT_EQ(outcome.status, ResponseStatus::Success);
  EXPECT_EQ(outcome.error, NetworkError::NoError);

  const auto client = ClientSecurity();
  ASSERT_TRUE(client);
  EXPECT_TRUE(client->HasAesKey());
  EXPECT_TRUE(client->HasPeerRsaPublicKey());
  EXPECT_TRUE(m_serverSecurity->HasAesKey());
  EXPECT_TRUE(m_serverSecurity->HasPeerRsaPublicKey());
  EXPECT_EQ(client->AesKey(), m_serverSecurity->AesKey());
  // The comparisons run crosswise: what one end stored as its peer's key must be the other end's
  // own public key. Both directions are needed, since request 68 fills the server's copy and the
  // answer to 69 fills the client's.
  EXPECT_EQ(client->PeerRsaPublicParameters().Parameters(), m_serverSecurity->RsaPublicParameters().Parameters());
  EXPECT_EQ(m_serverSecurity->PeerRsaPublicParameters().Parameters(), client->RsaPublicParameters().Parameters());
  EXPECT_EQ(m_serverSecurity->PermissionLevel, 0);
}

TEST_F(SecureConnectionTest, WireOfTheExchange) {
  ASSERT_EQ(Secure().result, SecurityError::Success);
  const auto clientFrames = Client()->SentFrames();
  const auto serverFrames = Server()->SentFrames();
  // The indexes 0 and 1 below rely on these sizes, so a mismatch has to stop the test here.
  ASSERT_EQ(clientFrames.size(), 2u);
  ASSERT_EQ(serverFrames.size(), 2u);
  const auto client = ClientSecurity();

  // 68 goes out in clear with the client's key text; its answer is one RSA block.
  EXPECT_EQ(CodeOf(clientFrames[0]), k_aesKeyRequest);
  const Bytes request68 = PayloadOf(clientFrames[0]);
  EXPECT_EQ(std::string(request68.begin(), request68.end()), client->GetRsaPublicKey());
  const Bytes answer68 = PayloadOf(serverFrames[0]);
  // 128 bytes is one block of a 1024-bit key. The client holds the private half and can open it,
  // and the 64 characters of the key text fit in the 117 bytes that PKCS#1 padding leaves.
  EXPECT_EQ(answer68.size(), 128u);
  const Bytes keyBytes = client->DecryptRSA(answer68);
  const std::string key(keyBytes.begin(), keyBytes.end());
  EXPECT_EQ(key.size(), 64u);
  EXPECT_TRUE(IsLowerHex(key)) << key;
  EXPECT_EQ(key, client->AesKey());

  // 69 and its answer are AES payloads under that key.
  for (const Bytes* frame : {&clientFrames[1], &serverFrames[1]}) {
    const Bytes payload = PayloadOf(*frame);
    // Guards the next two checks: in a shorter payload begin() + 4 could pass the end, and size()
    // - 20 would wrap around as an unsigned value.
    ASSERT_GT(payload.size(), 20u);
    // An AES payload starts with the IV length as four little-endian bytes, 0x10 for 16. The IV
    // follows up to offset 20, then the ciphertext in blocks of 16.
    EXPECT_EQ((Bytes(payload.begin(), payload.begin() + 4)), (Bytes{0x10, 0, 0, 0}));
    EXPECT_EQ((payload.size() - 20) % 16, 0u);
  }
  const Bytes answer69 = Security::DecryptAES(PayloadOf(serverFrames[1]), key);
  EXPECT_EQ(std::string(answer69.begin(), answer69.end()), m_serverSecurity->GetRsaPublicKey());
}

TEST_F(SecureConnectionTest, RepeatsAreAnsweredFromTheStoredKeys) {
  ASSERT_EQ(Secure().result, SecurityError::Success);
  const auto client = ClientSecurity();
  const std::string key = client->AesKey();
  // Taken after the exchange, so an equal count later shows that no further frame left.
  const std::size_t sent = Client()->SentFrames().size();

  // A client holding both keys completes at once and sends nothing.
  bool called = false;
  Client()->SecureConnection([&](SecurityError p_result, ResponseStatus p_status, NetworkError p_error) {
    called = true;
    EXPECT_EQ(p_result, SecurityError::Success);
    EXPECT_EQ(p_status, ResponseStatus::Success);
    EXPECT_EQ(p_error, NetworkError::NoError);
  });
  // No pump has run since the call, so the callback has to come from within SecureConnection
  // itself.
  EXPECT_TRUE(called);
  EXPECT_EQ(Client()->SentFrames().size(), sent);

  // A repeated 68, even with another key text, gets the same session key for the first key.
  const auto other = std::make_shared<PeerSecurityExtension>();
  std::string again;
  // The message is sent directly, because SecureConnection sends nothing once both keys are there.
  // That the client can read the answer shows it was encrypted for the stored key and not for the
  // one in other.
  Client()->SendMessage(Message::Create(k_aesKeyRequest, other->GetRsaPublicKey()),
                        [&](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError) {
                          EXPECT_EQ(p_status, ResponseStatus::Success);
                          if (p_answer) again = p_answer->AsString(std::string_view());
                        });
  m_pair.PumpAll();
  EXPECT_EQ(again, key);
  EXPECT_EQ(m_serverSecurity->PeerRsaPublicParameters().Parameters(), client->RsaPublicParameters().Parameters());

  // A repeated 69 returns the server's own key and keeps the stored client key.
  std::string serverKey;
  Client()->SendMessage(Message::Create(k_rsaKeyRequest, other->GetRsaPublicKey()),
                        [&](ResponseStatus, const IncommingMessagePtr& p_answer, NetworkError) {
                          if (p_answer) serverKey = p_answer->AsString(std::string_view());
                        });
  m_pair.PumpAll();
  EXPECT_EQ(serverKey, m_serverSecurity->GetRsaPublicKey());
  EXPECT_EQ(m_serverSecurity->PeerRsaPublicParameters().Parameters(), client->RsaPublicParameters().Parameters());
}

TEST_F(SecureConnectionTest, NoLogLineHoldsTheSessionKey) {
  // Recording starts before the exchange, since that is when the key is handled. The key's text is
  // known only afterwards, so the recorded lines are searched at the end.
  Testing::PeerRecorder clientLogs(*Client());
  Testing::PeerRecorder serverLogs(*Server());
  Engine::ScopedLogCapture engineLog;
  ASSERT_EQ(Secure().result, SecurityError::Success);
  const std::string key = m_serverSecurity->AesKey();
  // Counts the searched lines, because the loop would also pass if the recorders had caught
  // nothing.
  std::size_t lines = 0;
  for (const auto* recorder : {&clientLogs, &serverLogs}) {
    for (const auto& line : recorder->Logs()) {
      ++lines;
      EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    }
  }
  for (const auto& entry : engineLog.Entries()) EXPECT_EQ(entry.text.find(key), std::string::npos) << entry.text;
  EXPECT_GT(lines, 8u);  // the Trace and Debug lines of both sides were all produced
  // The French texts have to agree with the logging code, accents included, so a changed wording
  // there fails here.
  EXPECT_EQ(clientLogs.CountLogs(LogLevel::Trace, "Récupération de la clé AES : Success"), 1);
  EXPECT_EQ(serverLogs.CountLogs(LogLevel::Trace, "Envois de la clef RSA public au pair."), 1);
}

TEST_F(SecureConnectionTest, LogInTravelsRsaOutAndAesBack) {
  ASSERT_EQ(Secure().result, SecurityError::Success);
  Bytes received;
  // The handler gets the body after decryption, which is why received can be compared with the
  // plain bytes of the login.
  Handle(k_logIn, [&](const IncommingMessagePtr& p_message) {
    received = *p_message->AsBytes();
    p_message->Respond("welcome back", ResultCallback(), ResponseStatus::Success);
  });
  const PlayerLoginData login = Login();
  const Bytes body = login.ToBytes();
  std::string answer;
  // Starts as Default so that a request left without an answer does not pass for Success.
  ResponseStatus status = ResponseStatus::Default;
  Client()->SendMessage(Message::Create(k_logIn, login),
                        [&](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError) {
                          status = p_status;
                          if (p_answer) answer = p_answer->AsString(std::string_view());
                        });
  m_pair.PumpAll();
  EXPECT_EQ(received, body);
  const PlayerLoginData read = SerializableData::FromBytes<PlayerLoginData>(received);
  EXPECT_EQ(read, login);
  EXPECT_EQ(read.Email(), std::optional<std::string>("ada@example.org"));
  EXPECT_EQ(status, ResponseStatus::Success);
  EXPECT_EQ(answer, "welcome back");
  // 128 bytes means one RSA block, whatever the length of the body up to 117. The reply starts
  // with the IV length of an AES payload instead.
  EXPECT_EQ(PayloadOf(Client()->LastSentFrame()).size(), 128u);
  const Bytes reply = PayloadOf(Server()->LastSentFrame());
  EXPECT_EQ((Bytes(reply.begin(), reply.begin() + 4)), (Bytes{0x10, 0, 0, 0}));
}

TEST_F(SecureConnectionTest, OversizedRsaBodyFailsAtOnceAndSendsNothing) {
  ASSERT_EQ(Secure().result, SecurityError::Success);
  const std::size_t sent = Client()->SentFrames().size();
  bool called = false;
  // 118 is the first size that no longer fits: a 128-byte block less at least 11 bytes of PKCS#1
  // padding leaves 117. 1000 is longer than several blocks.
  for (std::size_t size : {std::size_t{118}, std::size_t{1000}}) {
    called = false;
    Client()->SendMessage(Message::Create(k_logIn, Bytes(size, 'x')),
                          [&](ResponseStatus p_status, const IncommingMessagePtr& p_answer, NetworkError p_error) {
                            called = true;
                            EXPECT_EQ(p_status, ResponseStatus::Failed);
                            EXPECT_EQ(p_answer, nullptr);
                            EXPECT_EQ(p_error, NetworkError::MessageToLong);
                          });
    // No pump has run, so the refusal has to reach the callback from within SendMessage.
    EXPECT_TRUE(called) << size;
  }
  EXPECT_EQ(Client()->SentFrames().size(), sent);
  // A refused request must not remain among those waiting for an answer, since nothing was sent
  // that could be answered.
  EXPECT_EQ(Client()->PendingAcknowledgementCount(), 0u);
  // 117 bytes still go.
  Client()->SendMessage(Message::Create(k_logIn, Bytes(117, 'x')), ResponseCallback());
  EXPECT_EQ(Client()->SentFrames().size(), sent + 1);
  EXPECT_TRUE(Security::FitsRsa(117));
}

// The three parts build on each other: the first leaves the client without the AES key, the second
// leaves it with the AES key but not the server's RSA key, and the third starts from there. A new
// order would change what the later checks see.
TEST_F(SecureConnectionTest, FailuresOfEachStep) {
  // No extension on the server end: Error answer to 68, with its Error log line.
  Server()->RemoveExtension<PeerSecurityExtension>();
  Testing::PeerRecorder serverLogs(*Server());
  Testing::PeerRecorder clientLogs(*Client());
  Outcome outcome = Secure();
  EXPECT_EQ(outcome.result, SecurityError::FailedToGetAesKey);
  EXPECT_EQ(outcome.status, ResponseStatus::Error);
  EXPECT_EQ(outcome.error, NetworkError::NoError);
  EXPECT_EQ(serverLogs.CountLogs(LogLevel::Error, "Extension de sécurité manquante pour le pair : "), 1);
  EXPECT_EQ(clientLogs.CountLogs(LogLevel::Error, "Récupération de la clé AES impossible..."), 1);
  EXPECT_FALSE(ClientSecurity()->HasAesKey());

  // The 69 step failing after the key arrived: FailedToGetRsaPublicKey with the answer's status.
  Server()->AddExtension<PeerSecurityExtension>(m_serverSecurity);
  // Answers 69 without a body; the status given here has to arrive in the outcome unchanged.
  Handle(k_rsaKeyRequest, [](const IncommingMessagePtr& p_message) {
    p_message->Respond(ResultCallback(), ResponseStatus::Unauthorized);
  });
  outcome = Secure();
  EXPECT_EQ(outcome.result, SecurityError::FailedToGetRsaPublicKey);
  EXPECT_EQ(outcome.status, ResponseStatus::Unauthorized);
  EXPECT_TRUE(ClientSecurity()->HasAesKey());
  EXPECT_FALSE(ClientSecurity()->HasPeerRsaPublicKey());

  // A 69 answer that is no key text: Unknown, and the client still lacks the key.
  Handle(k_rsaKeyRequest, [](const IncommingMessagePtr& p_message) {
    p_message->Respond("<nope/>", ResultCallback(), ResponseStatus::Success);
  });
  outcome = Secure();
  // The request itself was answered with Success, so the status keeps that value and the failure
  // shows in the result.
  EXPECT_EQ(outcome.result, SecurityError::Unknown);
  EXPECT_EQ(outcome.status, ResponseStatus::Success);
  EXPECT_FALSE(ClientSecurity()->HasPeerRsaPublicKey());
}

TEST_F(SecureConnectionTest, RefusedKeyTextsGetTheHandlerFailureAnswer) {
  // A valid key, read back from its own text. The entity and exponent rows each change one thing
  // in it, so a refusal can be put down to that change.
  Crypto::RsaPublicParameters good = Crypto::RsaKeyXml::Read(PeerSecurityExtension().GetRsaPublicKey());
  Crypto::RsaPublicParameters small = Crypto::RsaKeyPair::Generate(512).PublicKey().Parameters();
  Crypto::RsaPublicParameters exponentOne = good;
  exponentOne.exponent = {1};
  const std::string declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";
  // AQAB is Base64 for the bytes 01 00 01, the common exponent 65537. The entity row swaps it for
  // a reference; if the text held no AQAB, find would give npos and replace would throw.
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"non-XML", "not a key"},
      {"DTD", declaration + "<!DOCTYPE RSAParameters [<!ENTITY e \"AQAB\">]><RSAParameters/>"},
      {"entity", Crypto::RsaKeyXml::Write(good).replace(Crypto::RsaKeyXml::Write(good).find("AQAB"), 4, "&e;")},
      {"512-bit modulus", Crypto::RsaKeyXml::Write(small)},
      {"exponent 1", Crypto::RsaKeyXml::Write(exponentOne)},
  };
  // The rows share one server, and a key accepted from one row would be kept for the next. The
  // checks for missing keys therefore also confirm the starting state of the following row.
  for (const auto& [name, text] : texts) {
    for (std::int16_t code : {k_aesKeyRequest}) {
      ResponseStatus status = ResponseStatus::Default;
      Client()->SendMessage(Message::Create(code, text), [&](ResponseStatus p_status, const IncommingMessagePtr&,
                                                             NetworkError) { status = p_status; });
      m_pair.PumpAll();
      EXPECT_EQ(status, ResponseStatus::Failed) << name;
      EXPECT_FALSE(m_serverSecurity->HasPeerRsaPublicKey()) << name;
      EXPECT_FALSE(m_serverSecurity->HasAesKey()) << name;
    }
  }
}

TEST_F(SecureConnectionTest, MalformedEncryptedPayloadsAreBadMessages) {
  ASSERT_EQ(Secure().result, SecurityError::Success);
  const std::string key = m_serverSecurity->AesKey();
  // Twelve bytes and the four-byte inner length fill one block exactly, so the padding takes a
  // whole second block: 20 + 32 = 52 bytes in total.
  const Bytes good = Security::EncryptAES(Bytes(12, 'a'), key);
  // Sets the claimed IV length and the real number of IV bytes apart, in front of the good
  // ciphertext. The cast turns -1 into ff ff ff ff, while 15 becomes 0f 00 00 00.
  auto withIvLength = [&](std::int32_t p_length, std::size_t p_ivBytes) {
    const auto v = static_cast<std::uint32_t>(p_length);
    Bytes payload{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                  static_cast<std::uint8_t>(v >> 24)};
    payload.insert(payload.end(), p_ivBytes, 7);
    payload.insert(payload.end(), good.begin() + 20, good.end());
    return payload;
  };
  const AesPayloadKey derived = Security::DeriveAesKey(key);
  const Bytes iv(16, 3);
  // Encrypts a block with a chosen inner length, most significant byte first, unlike the IV length
  // in front. Two data bytes follow, so a length of 3 claims one too many. Encryption and padding
  // stay valid, which leaves the inner length as the one reason to refuse.
  auto inner = [&](std::int32_t p_length) {
    const auto v = static_cast<std::uint32_t>(p_length);
    Bytes block{static_cast<std::uint8_t>(v >> 24),
                static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v),
                'a',
                'b'};
    Bytes payload{0x10, 0, 0, 0};
    payload.insert(payload.end(), iv.begin(), iv.end());
    const Bytes cipher = Crypto::AesCbcEncrypt(derived, iv, block);
    payload.insert(payload.end(), cipher.begin(), cipher.end());
    return payload;
  };
  Bytes badPadding = good;
  // In CBC a flipped bit in one ciphertext block flips the same bit in the next plaintext block.
  // Changing byte 15 of the first block thus turns the last padding byte from 0x10 into 0x00,
  // which PKCS#7 does not allow.
  badPadding[20 + 15] ^= 0x10;
  Bytes pattern(128);
  // A fixed sequence modulo 256: 11, 48, 85 and so on. It has the length of an RSA block, so its
  // size gives no ground for refusal, unlike the rows with 127 and 129 bytes.
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const Bytes rsa = m_serverSecurity->RsaPublicParameters().EncryptPkcs1(Bytes(10, 1));

  // The code in a row picks the decryption under test: k_rsaKeyRequest carries AES and k_logIn
  // carries RSA.
  const std::vector<std::tuple<const char*, std::int16_t, Bytes>> cases = {
      {"AES IV length 15", k_rsaKeyRequest, withIvLength(15, 15)},
      {"AES IV length 17", k_rsaKeyRequest, withIvLength(17, 17)},
      {"AES IV length -1", k_rsaKeyRequest, withIvLength(-1, 16)},
      {"AES 3 bytes", k_rsaKeyRequest, Bytes{0x10, 0, 0}},
      {"AES IV cut short", k_rsaKeyRequest, Bytes(good.begin(), good.begin() + 12)},
      {"AES bad padding", k_rsaKeyRequest, badPadding},
      {"AES inner length negative", k_rsaKeyRequest, inner(-1)},
      {"AES inner length too long", k_rsaKeyRequest, inner(3)},
      {"RSA 127 bytes", k_logIn, Bytes(rsa.begin(), rsa.end() - 1)},
      {"RSA 129 bytes", k_logIn,
       [&] {
         Bytes b = rsa;
         b.push_back(0);
         return b;
       }()},
      {"RSA 128 pattern bytes", k_logIn, pattern},
  };
  Testing::PeerRecorder recorder(*Server());
  int handled = 0;
  Handle(k_logIn, [&](const IncommingMessagePtr&) { ++handled; });
  for (const auto& [name, code, payload] : cases) {
    const std::size_t errors = recorder.Errors().size();
    const std::size_t answers = Server()->SentFrames().size();
    Server()->Deliver(RawFrame(code, payload, 77));
    // One bad frame has to give exactly one error. A wrong count ends the test here, before back()
    // could be called on an empty list.
    ASSERT_EQ(recorder.Errors().size(), errors + 1) << name;
    EXPECT_EQ(recorder.Errors().back(), NetworkError::BadMessage) << name;
    EXPECT_EQ(Server()->SentFrames().size(), answers) << name;  // no answer of any kind
  }
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(recorder.Messages().empty());
  // The well-formed ones still pass.
  Server()->Deliver(RawFrame(k_logIn, rsa));
  // Shows that the handler works, so its zero count after the rows above means those frames were
  // stopped before it.
  EXPECT_EQ(handled, 1);
}

TEST_F(SecureConnectionTest, DrainedPoolStillMakesAnExtensionWithOneWarning) {
  // The fixture's server extension took a pair and queued the top-up on the shared thread pool. Let
  // that finish first, or a pair generated late refills the pool between the drain and the take.
  RsaKeyPairPool& pool = RsaKeyPairPool::Shared();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (pool.Available() < pool.Target() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The wait also ends when the deadline passes. The test then stops here, because the drain
  // relies on no top-up still being under way.
  ASSERT_EQ(pool.Available(), pool.Target());
  // Holds queued work back until RunAll, so top-ups asked for during the drain do not refill the
  // pool. It is declared before scope and therefore outlives it.
  Threading::ManualExecutor executor;
  Threading::ScopedDefaultExecutor scope(executor);
  while (pool.Available() > 0) pool.Take();
  // The capture starts after the drain, so the one warning counted below belongs to the extension
  // made next.
  Engine::ScopedLogCapture capture;
  const auto extension = std::make_shared<PeerSecurityExtension>();
  EXPECT_EQ(extension->RsaPublicParameters().Bits(), 1024);
  EXPECT_EQ(capture.Count(Engine::LogType::Warning), 1);
  EXPECT_FALSE(Crypto::RsaKeyXml::Read(extension->GetRsaPublicKey()).modulus.empty());
  // Runs the work held back so far while executor still exists, instead of leaving the top-ups
  // undone for the shared pool.
  executor.RunAll();
}
