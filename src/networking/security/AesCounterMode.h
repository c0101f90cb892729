#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/Stream.h"

namespace Zelmor::Crypto {
class AesBlockCipher;
}

namespace Zelmor::Networking {

// AES in counter mode (NIST SP 800-38A) over a 128-bit counter block incremented big-endian or
// little-endian. Encryption and decryption are the same transform. The counter advances with every
// call, and keystream left over from a partial block is dropped, so each call starts on a new
// counter block. One caller at a time; the stream forms' futures must complete before the next call.
//
// The array forms take pointers so that a missing array is told apart from an empty one.
class AesCounterMode {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr std::array<int, 3> allowedKeyLengths{16, 24, 32};
  static constexpr int allowedCounterLength = 16;
  static constexpr int ivLength = 16;
  static constexpr int processBytesAtTime = 16;

  // Argument errors: "Key is null", "Key length must be 16, 24 or 32 bytes. Actual: N",
  // "Initial counter is null", "Initial counter must be 16 bytes".
  AesCounterMode(const Bytes* p_key, const Bytes* p_initialCounter, bool p_littleEndian = false);
  AesCounterMode(std::span<const std::uint8_t> p_key, std::span<const std::uint8_t> p_initialCounter,
                 bool p_littleEndian = false);
  ~AesCounterMode();
  AesCounterMode(const AesCounterMode&) = delete;
  AesCounterMode& operator=(const AesCounterMode&) = delete;

  void EncryptBytes(Bytes* o_output, const Bytes* p_input, int p_count);
  void EncryptBytes(Bytes* o_output, const Bytes* p_input);
  Bytes EncryptBytes(const Bytes* p_input, int p_count);
  Bytes EncryptBytes(const Bytes* p_input);
  void DecryptBytes(Bytes* o_output, const Bytes* p_input, int p_count);
  void DecryptBytes(Bytes* o_output, const Bytes* p_input);
  Bytes DecryptBytes(const Bytes* p_input, int p_count);
  Bytes DecryptBytes(const Bytes* p_input);

  // The UTF-8 bytes of the text, transformed; and transformed bytes read back as UTF-8.
  Bytes EncryptString(std::string_view p_text);
  std::string DecryptUTF8ByteArray(const Bytes* p_input);

  // Reads chunks of at most p_chunkSize bytes until the input ends, transforms each with one call
  // and writes it.
  void EncryptStream(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize = 1024);
  void DecryptStream(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize = 1024);
  // The same loop run as one work item of the default executor (the shared thread pool); the
  // streams must outlive the future, which carries any error.
  std::future<void> EncryptStreamAsync(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize = 1024);
  std::future<void> DecryptStreamAsync(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize = 1024);

  // Releases the cipher and overwrites the counter; later calls change nothing.
  void Dispose();
  bool IsDisposed() const { return m_isDisposed; }

  // The transform itself, for callers that hold plain buffers (no null to check).
  void Transform(std::span<std::uint8_t> o_output, std::span<const std::uint8_t> p_input);

 private:
  void Init(std::span<const std::uint8_t> p_key, std::span<const std::uint8_t> p_initialCounter);
  // The checks, in order, then the transform of p_count bytes.
  void WorkBytes(Bytes* o_output, const Bytes* p_input, int p_count);
  void WorkStreams(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize);
  std::future<void> WorkStreamsAsync(IO::Stream& p_output, IO::Stream& p_input, int p_chunkSize);
  void IncrementCounter();

  std::array<std::uint8_t, 16> m_counter{};
  std::unique_ptr<Crypto::AesBlockCipher> m_counterEncryptor;
  bool m_isLittleEndian = false;
  bool m_isDisposed = false;
};

}  // namespace Zelmor::Networking
