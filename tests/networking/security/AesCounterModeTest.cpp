/*
 * Checks the AES counter mode transform against published vectors and against counter blocks
 * encrypted directly with the block cipher. The transform keeps its counter from call to call and
 * starts each call on a new block, so comparing with a later block of the known ciphertext shows
 * where the counter stands. Encryption and decryption are the same XOR with the keystream, which
 * lets the tests use either direction. Refused arguments, disposal, and the text, stream and
 * asynchronous forms are covered as well.
 */
#include "networking/security/AesCounterMode.h"

#include <gtest/gtest.h>

#include "common/Guard.h"
#include "platform/crypto/Crypto.h"
#include "platform/threading/ManualExecutor.h"
#include "support/Hex.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using Bytes = AesCounterMode::Bytes;
using ZelmorTest::FromHex;
using ZelmorTest::ToHex;

namespace {

// NIST SP 800-38A appendix F.5.
const Bytes k_counter = FromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
// Four blocks of 16 bytes: offsets 16, 32 and 48 begin blocks 2, 3 and 4, which the counter tests
// below rely on.
const Bytes k_plain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes k_key128 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes k_cipher128 = FromHex(
    "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
    "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee");
const Bytes k_key256 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes k_cipher256 = FromHex(
    "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
    "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6");

// Encrypts blocks without chaining, so a counter block passed in gives the keystream block that
// belongs to it. The input must be whole 16-byte blocks.
Bytes Ecb(const Bytes& p_key, const Bytes& p_block) {
  Crypto::AesBlockCipher cipher(p_key);
  Bytes out(p_block.size());
  cipher.EncryptBlocks(p_block, out);
  return out;
}

// Turns the outcome of a call into text that can be compared. The specific handler comes first so
// that Message() is used and not what(). A call that does not throw gives "no error", which
// matches none of the expected texts.
template <class F>
std::string ErrorText(F&& p_call) {
  try {
    p_call();
  } catch (const ArgumentException& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(AesCounterModeTest, ReproducesSp80038aF51AndF55) {
  for (const auto& [key, cipher] : {std::pair{k_key128, k_cipher128}, std::pair{k_key256, k_cipher256}}) {
    AesCounterMode encrypt(&key, &k_counter);
    EXPECT_EQ(ToHex(encrypt.EncryptBytes(&k_plain)), ToHex(cipher));
    // A second instance is needed because the first one's counter has moved on by four blocks.
    AesCounterMode decrypt(&key, &k_counter);
    EXPECT_EQ(decrypt.DecryptBytes(&cipher), k_plain);
  }
}

TEST(AesCounterModeTest, EachCallStartsOnANewCounterBlock) {
  AesCounterMode transform(&k_key256, &k_counter);
  // One whole block plus one byte, so the call uses up two counter values.
  const Bytes first(k_plain.begin(), k_plain.begin() + 17);
  EXPECT_EQ(ToHex(transform.EncryptBytes(&first)), ToHex(std::span(k_cipher256).first(17)));
  // The 15 keystream bytes left of block 2 are dropped: the next byte uses block 3.
  const Bytes next{k_plain[32]};
  EXPECT_EQ(transform.EncryptBytes(&next), Bytes{k_cipher256[32]});
  // A count of 0 leaves the counter where it is: the next call uses block 4.
  Bytes out(16);
  transform.EncryptBytes(&out, &k_plain, 0);
  // The output keeps its zeros, as nothing is written for a count of 0.
  EXPECT_EQ(out, Bytes(16, 0));
  const Bytes fourth(k_plain.begin() + 48, k_plain.end());
  EXPECT_EQ(ToHex(transform.EncryptBytes(&fourth)), ToHex(std::span(k_cipher256).subspan(48)));
}

TEST(AesCounterModeTest, CounterCarriesInItsByteOrder) {
  // XOR with zeros leaves the keystream itself: the first 16 bytes come from the start counter and
  // the next 16 from its successor.
  const Bytes zeros(32, 0);
  struct Case {
    const char* name;
    bool littleEndian;
    const char* start;
    const char* next;
  };
  // In little-endian order the first byte is the lowest, so ffff at the front carries into the
  // third byte. In big-endian order the last byte is the lowest, so ffff at the end carries into
  // the third byte from the end. All ff wraps to zero in both.
  const std::vector<Case> cases = {
      {"little-endian carry", true, "ffff0000000000000000000000000000", "00000100000000000000000000000000"},
      {"little-endian wrap", true, "ffffffffffffffffffffffffffffffff", "00000000000000000000000000000000"},
      {"big-endian carry", false, "0000000000000000000000000000ffff", "00000000000000000000000000010000"},
      {"big-endian wrap", false, "ffffffffffffffffffffffffffffffff", "00000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    const Bytes start = FromHex(c.start);
    AesCounterMode transform(&k_key128, &start, c.littleEndian);
    Bytes expected = Ecb(k_key128, start);
    const Bytes second = Ecb(k_key128, FromHex(c.next));
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ToHex(transform.EncryptBytes(&zeros)), ToHex(expected)) << c.name;
  }
}

TEST(AesCounterModeTest, ArgumentErrorsCarryTheirTexts) {
  const Bytes key15(15, 1);
  const Bytes counter15(15, 1);
  EXPECT_EQ(ErrorText([&] { AesCounterMode(nullptr, &k_counter); }), "Key is null");
  EXPECT_EQ(ErrorText([&] { AesCounterMode(&key15, &k_counter); }),
            "Key length must be 16, 24 or 32 bytes. Actual: 15");
  // With both arguments bad, the key error is the one reported, so the key is checked before the
  // counter.
  EXPECT_EQ(ErrorText([&] { AesCounterMode(&key15, nullptr); }), "Key length must be 16, 24 or 32 bytes. Actual: 15");
  EXPECT_EQ(ErrorText([&] { AesCounterMode(&k_key128, nullptr); }), "Initial counter is null");
  EXPECT_EQ(ErrorText([&] { AesCounterMode(&k_key128, &counter15); }), "Initial counter must be 16 bytes");

  AesCounterMode transform(&k_key128, &k_counter);
  const Bytes input(10, 1);
  Bytes output(10);
  Bytes shortOutput(4);
  const std::string range = "The number of bytes to read must be between [0..input.Length]";
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&output, nullptr, 1); }), "Input cannot be null");
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(nullptr, &input, 1); }), "Output cannot be null");
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&output, &input, -1); }), range);
  // One more than the 10 input bytes.
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&output, &input, 11); }), range);
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&input, -1); }), range);
  // A count of 5 is within the input's 10 bytes, so the range check passes and the 4-byte output
  // is what fails.
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&shortOutput, &input, 5); }),
            "Output byte array should be able to take at least 5");
  EXPECT_EQ(ErrorText([&] { transform.DecryptBytes(nullptr); }), "Input cannot be null");
  // None of the refused calls moved the counter.
  EXPECT_EQ(ToHex(transform.EncryptBytes(&k_plain)), ToHex(k_cipher128));

  transform.Dispose();
  // The second Dispose must not throw.
  transform.Dispose();
  EXPECT_TRUE(transform.IsDisposed());
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&input); }), "AES_CTR has already been disposed");
  // The argument checks still come first.
  EXPECT_EQ(ErrorText([&] { transform.EncryptBytes(&output, nullptr, 1); }), "Input cannot be null");
}

TEST(AesCounterModeTest, TextAndStreamForms) {
  AesCounterMode encrypt(&k_key256, &k_counter);
  AesCounterMode decrypt(&k_key256, &k_counter);
  const Bytes cipher = encrypt.EncryptString("zéro");
  // The accented letter takes two bytes in UTF-8, so four characters become five bytes.
  EXPECT_EQ(cipher.size(), 5u);
  EXPECT_EQ(decrypt.DecryptUTF8ByteArray(&cipher), "zéro");

  // Whole-block chunks give the one-call result.
  AesCounterMode streamed(&k_key256, &k_counter);
  IO::MemoryStream input(k_plain);
  IO::MemoryStream output;
  // The 64 bytes go through as four chunks that each fill a block, so no keystream is dropped
  // between them.
  streamed.EncryptStream(output, input, 16);
  EXPECT_EQ(ToHex(output.Data()), ToHex(k_cipher256));

  // A 20-byte chunk uses two counter blocks and drops the rest of the second.
  AesCounterMode chunked(&k_key256, &k_counter);
  IO::MemoryStream input2(Bytes(k_plain.begin(), k_plain.begin() + 40));
  IO::MemoryStream output2;
  chunked.DecryptStream(output2, input2, 20);
  ASSERT_EQ(output2.Length(), 40u);
  EXPECT_EQ(ToHex(std::span(output2.Data()).first(20)), ToHex(std::span(k_cipher256).first(20)));
  // The first chunk used blocks 1 and 2, so the second starts at keystream byte 32 although it is
  // at text byte 20. XOR of plaintext and ciphertext at 32 gives that keystream byte, and XOR with
  // text byte 20 gives the expected output.
  EXPECT_EQ(ToHex(std::span(output2.Data()).subspan(20, 1)),
            ToHex(Bytes{static_cast<std::uint8_t>(k_plain[20] ^ k_plain[32] ^ k_cipher256[32])}));
  // A chunk size of 0 is refused with an exception.
  EXPECT_THROW(chunked.EncryptStream(output2, input2, 0), ArgumentException);
}

TEST(AesCounterModeTest, AsyncStreamFormRunsAsAWorkItem) {
  Threading::ManualExecutor executor;
  // Makes the manual executor the default for this scope, so the work waits until the test runs
  // it.
  Threading::ScopedDefaultExecutor scope(executor);
  AesCounterMode transform(&k_key128, &k_counter);
  IO::MemoryStream input(k_plain);
  IO::MemoryStream output;
  std::future<void> done = transform.EncryptStreamAsync(output, input, 64);
  // A zero wait only polls: the future is not ready and the output is still empty until RunOne
  // executes the item.
  EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_EQ(output.Length(), 0u);
  ASSERT_TRUE(executor.RunOne());
  // Rethrows whatever the work item threw, so it comes before the output is read.
  done.get();
  EXPECT_EQ(ToHex(output.Data()), ToHex(k_cipher128));

  // Errors arrive through the future.
  std::future<void> failed = transform.DecryptStreamAsync(output, input, -3);
  // The call with the bad chunk size returned a future normally; the exception appears only in
  // get, once the work has run.
  executor.RunAll();
  EXPECT_THROW(failed.get(), ArgumentException);
}
