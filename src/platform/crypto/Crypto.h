#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmor::Crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// A refused input (wrong size, bad padding, a key that does not load) or a failure of the library
// underneath. Never carries secret bytes in its text.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline ByteView AsBytes(std::string_view p_text) {
  return {reinterpret_cast<const std::uint8_t*>(p_text.data()), p_text.size()};
}

// Overwrites the bytes with zeros in a way the compiler keeps.
void Cleanse(std::span<std::uint8_t> o_bytes);

// Bytes of the system's cryptographic random source.
void RandomBytes(std::span<std::uint8_t> o_bytes);
Bytes RandomBytes(std::size_t p_count);

// PBKDF2 with HMAC-SHA1 (RFC 2898 / 8018). p_iterations >= 1, p_length >= 1.
Bytes Pbkdf2HmacSha1(ByteView p_password, ByteView p_salt, int p_iterations, std::size_t p_length);
void Pbkdf2HmacSha1(ByteView p_password, ByteView p_salt, int p_iterations, std::span<std::uint8_t> o_key);

Sha256Digest Sha256(ByteView p_data);
// SHA-256 of the two byte runs one after the other.
Sha256Digest Sha256(ByteView p_first, ByteView p_second);
Sha256Digest HmacSha256(ByteView p_key, ByteView p_data);

// scrypt (RFC 7914). p_n is a power of two >= 2; the memory limit is set from the parameters, so
// any cost the caller asks for is computed rather than refused by a default cap.
Bytes Scrypt(ByteView p_password, ByteView p_salt, std::uint64_t p_n, std::uint32_t p_r, std::uint32_t p_p,
             std::size_t p_length);

// AES-256-CBC with PKCS#7 padding. The key is 32 bytes, the IV 16; decryption of a ciphertext whose
// length is no positive multiple of 16, or whose padding is wrong, is a CryptoError.
constexpr std::size_t k_aesBlockSize = 16;
constexpr std::size_t k_aes256KeySize = 32;
Bytes AesCbcEncrypt(ByteView p_key, ByteView p_iv, ByteView p_plaintext);
Bytes AesCbcDecrypt(ByteView p_key, ByteView p_iv, ByteView p_ciphertext);
// The same with the plaintext given in two runs (a prefix and a body), so callers need not copy.
Bytes AesCbcEncrypt(ByteView p_key, ByteView p_iv, ByteView p_prefix, ByteView p_body);

// AES-256-GCM: a 32-byte key, a 12-byte nonce (never reused under one key), the associated data that
// is authenticated but not encrypted, and a 16-byte tag. Decryption returns none when the tag does not
// match (wrong key, nonce, associated data or a changed byte); a wrong key or nonce size is a
// CryptoError.
constexpr std::size_t k_gcmNonceSize = 12;
constexpr std::size_t k_gcmTagSize = 16;
struct GcmSealed {
  Bytes ciphertext;
  std::array<std::uint8_t, k_gcmTagSize> tag{};
};
GcmSealed AesGcmEncrypt(ByteView p_key, ByteView p_nonce, ByteView p_associatedData, ByteView p_plaintext);
std::optional<Bytes> AesGcmDecrypt(ByteView p_key, ByteView p_nonce, ByteView p_associatedData, ByteView p_ciphertext,
                                   ByteView p_tag);

// The raw AES block function (ECB, no padding) under a 16, 24 or 32-byte key, for modes built on top
// of it. One instance is used by one thread at a time.
class AesBlockCipher {
 public:
  explicit AesBlockCipher(ByteView p_key);
  ~AesBlockCipher();
  AesBlockCipher(AesBlockCipher&&) noexcept;
  AesBlockCipher& operator=(AesBlockCipher&&) noexcept;
  AesBlockCipher(const AesBlockCipher&) = delete;
  AesBlockCipher& operator=(const AesBlockCipher&) = delete;

  // Encrypts whole blocks: p_input.size() is a multiple of 16 and o_output at least as long.
  void EncryptBlocks(ByteView p_input, std::span<std::uint8_t> o_output);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace Zelmor::Crypto
