/*
 * Encrypts and decrypts by XORing data with a keystream made from AES-encrypted counter blocks.
 * The array, string and stream forms all end in one transform, which advances the counter held by
 * the object. The result therefore depends on how many blocks earlier calls used, and the reading
 * side must repeat the same sequence of calls from the same starting counter. Disposing releases
 * the cipher and ends the object's use for transforms.
 */
#include "networking/security/AesCounterMode.h"

#include <algorithm>
#include <stdexcept>

#include "common/Guard.h"
#include "io/Encoding.h"
#include "platform/crypto/Crypto.h"
#include "platform/threading/IExecutor.h"

namespace Zelmor::Networking {

namespace {

// 64 blocks of 16 bytes make 1024 bytes, so a full chunk of the streams' default size fits one
// batch.
constexpr std::size_t k_batchBlocks = 64;

}  // namespace

AesCounterMode::AesCounterMode(const Bytes* p_key, const Bytes* p_initialCounter, bool p_littleEndian)
    : m_isLittleEndian(p_littleEndian) {
  if (p_key == nullptr) throw ArgumentNullException("Key is null", "key");
  // A missing counter is reported here just for a valid key length. With a 5-byte key and no
  // counter, Init gets an empty span and reports the key length first.
  if (p_initialCounter == nullptr && std::find(allowedKeyLengths.begin(), allowedKeyLengths.end(),
                                               static_cast<int>(p_key->size())) != allowedKeyLengths.end()) {
    throw ArgumentNullException("Initial counter is null", "initialCounter");
  }
  Init(*p_key, p_initialCounter != nullptr ? std::span<const std::uint8_t>(*p_initialCounter)
                                           : std::span<const std::uint8_t>());
}

AesCounterMode::AesCounterMode(std::span<const std::uint8_t> p_key, std::span<const std::uint8_t> p_initialCounter,
                               bool p_littleEndian)
    : m_isLittleEndian(p_littleEndian) {
  Init(p_key, p_initialCounter);
}

// Defined here, where AesBlockCipher is a complete type; the header merely forward-declares it,
// and unique_ptr needs the full type to delete it.
AesCounterMode::~AesCounterMode() { Dispose(); }

void AesCounterMode::Init(std::span<const std::uint8_t> p_key, std::span<const std::uint8_t> p_initialCounter) {
  const int keyLength = static_cast<int>(p_key.size());
  if (std::find(allowedKeyLengths.begin(), allowedKeyLengths.end(), keyLength) == allowedKeyLengths.end()) {
    throw ArgumentException("Key length must be " + std::to_string(allowedKeyLengths[0]) + ", " +
                                std::to_string(allowedKeyLengths[1]) + " or " + std::to_string(allowedKeyLengths[2]) +
                                " bytes. Actual: " + std::to_string(keyLength),
                            "key");
  }
  if (p_initialCounter.size() != static_cast<std::size_t>(allowedCounterLength)) {
    throw ArgumentException("Initial counter must be " + std::to_string(allowedCounterLength) + " bytes",
                            "initialCounter");
  }
  std::copy(p_initialCounter.begin(), p_initialCounter.end(), m_counter.begin());
  m_counterEncryptor = std::make_unique<Crypto::AesBlockCipher>(p_key);
}

// Adds one with carry: a byte that wraps to 0 passes the carry on, and any other result stops the
// loop. Big-endian starts at the last byte, so an ending of 00 FF becomes 01 00; little-endian
// starts at the first, so a beginning of FF 00 becomes 00 01. A counter of all FF bytes wraps to
// all zeros.
void AesCounterMode::IncrementCounter() {
  if (m_isLittleEndian) {
    for (std::size_t i = 0; i < m_counter.size(); ++i) {
      if (++m_counter[i] != 0) break;
    }
  } else {
    for (std::size_t i = m_counter.size(); i-- > 0;) {
      if (++m_counter[i] != 0) break;
    }
  }
}

// Output may be the same buffer as input, since each byte is read before its own position is
// written. Empty input leaves the counter unchanged.
void AesCounterMode::Transform(std::span<std::uint8_t> o_output, std::span<const std::uint8_t> p_input) {
  if (m_isDisposed) throw std::logic_error("AES_CTR has already been disposed");
  if (o_output.size() < p_input.size()) {
    throw ArgumentException("Output byte array should be able to take at least " + std::to_string(p_input.size()),
                            "output");
  }
  // Counter blocks are encrypted in batches: one library call per batch instead of per block.
  std::array<std::uint8_t, k_batchBlocks * 16> counters;
  std::array<std::uint8_t, k_batchBlocks * 16> keystream;
  std::size_t done = 0;
  while (done < p_input.size()) {
    const std::size_t remaining = p_input.size() - done;
    // Rounds up to whole blocks: 20 bytes need (20 + 15) / 16 = 2 blocks. The XOR then uses 20 of
    // the 32 keystream bytes, yet the counter has moved by 2.
    const std::size_t blocks = std::min(k_batchBlocks, (remaining + 15) / 16);
    for (std::size_t b = 0; b < blocks; ++b) {
      std::copy(m_counter.begin(), m_counter.end(), counters.begin() + static_cast<std::ptrdiff_t>(b * 16));
      IncrementCounter();
    }
    m_counterEncryptor->EncryptBlocks(std::span<const std::uint8_t>(counters.data(), blocks * 16), keystream);
    const std::size_t n = std::min(remaining, blocks * 16);
    for (std::size_t i = 0; i < n; ++i)
      o_output[done + i] = static_cast<std::uint8_t>(p_input[done + i] ^ keystream[i]);
    done += n;
  }
  // Keystream XORed with the ciphertext gives the plaintext back, so it is not left on the stack.
  Crypto::Cleanse(keystream);
}

// Output beyond p_count is left untouched. Argument errors are reported ahead of the disposed
// error, so a null input on a disposed object still throws the null error.
void AesCounterMode::WorkBytes(Bytes* o_output, const Bytes* p_input, int p_count) {
  if (p_input == nullptr) throw ArgumentNullException("Input cannot be null", "input");
  if (o_output == nullptr) throw ArgumentNullException("Output cannot be null", "output");
  if (p_count < 0 || static_cast<std::size_t>(p_count) > p_input->size()) {
    throw ArgumentOutOfRangeException("The number of bytes to read must be between [0..input.Length]", "count");
  }
  if (o_output->size() < static_cast<std::size_t>(p_count)) {
    throw ArgumentException("Output byte array should be able to take at least " + std::to_string(p_count), "output");
  }
  if (m_isDisposed) throw std::logic_error("AES_CTR has already been disposed");
  Transform(std::span<std::uint8_t>(*o_output).first(static_cast<std::size_t>(p_count)),
            std::span<const std::uint8_t>(*p_input).first(static_cast<std::size_t>(p_count)));
}

void AesCounterMode::EncryptBytes(Bytes* o_output, const Bytes* p_input, int p_count) {
  WorkBytes(o_output, p_input, p_count);
}
void AesCounterMode::EncryptBytes(Bytes* o_output, const Bytes* p_input) {
  // A null input is passed on with count 0, so WorkBytes reports it instead of this line
  // dereferencing it.
  WorkBytes(o_output, p_input, p_input != nullptr ? static_cast<int>(p_input->size()) : 0);
}
AesCounterMode::Bytes AesCounterMode::EncryptBytes(const Bytes* p_input, int p_count) {
  // A negative count makes an empty array here and is then rejected by WorkBytes; cast directly,
  // it would ask for a huge allocation.
  Bytes out(p_count > 0 ? static_cast<std::size_t>(p_count) : 0);
  WorkBytes(&out, p_input, p_count);
  return out;
}
AesCounterMode::Bytes AesCounterMode::EncryptBytes(const Bytes* p_input) {
  return EncryptBytes(p_input, p_input != nullptr ? static_cast<int>(p_input->size()) : 0);
}
// To undo an encryption, the counter must stand where it stood before that encryption. The object
// that just encrypted has moved past it, so use another one built with the same key and initial
// counter.
void AesCounterMode::DecryptBytes(Bytes* o_output, const Bytes* p_input, int p_count) {
  WorkBytes(o_output, p_input, p_count);
}
void AesCounterMode::DecryptBytes(Bytes* o_output, const Bytes* p_input) { EncryptBytes(o_output, p_input); }
AesCounterMode::Bytes AesCounterMode::DecryptBytes(const Bytes* p_input, int p_count) {
  return EncryptBytes(p_input, p_count);
}
AesCounterMode::Bytes AesCounterMode::DecryptBytes(const Bytes* p_input) { return EncryptBytes(p_input); }

AesCounterMode::Bytes AesCounterMode::EncryptString(std::string_view p_text) {
  const Bytes input(p_text.begin(), p_text.end());
  return EncryptBytes(&input);
}

std::string AesCounterMode::DecryptUTF8ByteArray(const Bytes* p_input) {
  const Bytes plain = DecryptBytes(p_input);
  return IO::Encoding::UTF8().GetString(plain);
}

// Each read is one transform and so starts on a new counter block. Reads of 20 bytes use 2 blocks
// each, whereas one read of 40 uses 3, so unless the reads before the last are multiples of 16,
// both directions must split the data at the same offsets.
void AesCounterMode::WorkStreams(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize) {
  if (p_chunkSize < 1) throw ArgumentOutOfRangeException("The chunk size must be positive", "chunkSize");
  Bytes chunk(static_cast<std::size_t>(p_chunkSize));
  Bytes out(chunk.size());
  while (true) {
    const std::size_t n = p_input.Read(chunk);
    if (n == 0) break;
    // A read may fill just part of the chunk, so n limits both the transform and the write; bytes
    // after it are left from an earlier round.
    WorkBytes(&out, &chunk, static_cast<int>(n));
    p_output.Write(std::span<const std::uint8_t>(out).first(n));
  }
  Crypto::Cleanse(chunk);
  Crypto::Cleanse(out);
}

std::future<void> AesCounterMode::WorkStreamsAsync(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize) {
  // The queued work shares ownership of the promise, which therefore outlives this function. The
  // work also uses this object, which must stay alive until the future is ready. Dropping the
  // future does not wait for the work, unlike one from std::async.
  auto promise = std::make_shared<std::promise<void>>();
  std::future<void> future = promise->get_future();
  Threading::DefaultExecutor().Post([this, &p_output, &p_input, p_chunkSize, promise] {
    try {
      WorkStreams(p_output, p_input, p_chunkSize);
      promise->set_value();
    } catch (...) {
      // Hands the error to whoever calls get() on the future instead of letting it escape into the
      // executor.
      promise->set_exception(std::current_exception());
    }
  });
  return future;
}

void AesCounterMode::EncryptStream(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize) {
  WorkStreams(p_output, p_input, p_chunkSize);
}
void AesCounterMode::DecryptStream(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize) {
  WorkStreams(p_output, p_input, p_chunkSize);
}
std::future<void> AesCounterMode::EncryptStreamAsync(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize) {
  return WorkStreamsAsync(p_output, p_input, p_chunkSize);
}
std::future<void> AesCounterMode::DecryptStreamAsync(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize) {
  return WorkStreamsAsync(p_output, p_input, p_chunkSize);
}

void AesCounterMode::Dispose() {
  // The destructor also calls this, so it must tolerate an earlier explicit call.
  if (m_isDisposed) return;
  m_counterEncryptor.reset();
  Crypto::Cleanse(m_counter);
  m_isDisposed = true;
}

}  // namespace Zelmor::Networking
