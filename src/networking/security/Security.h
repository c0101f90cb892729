#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/Stream.h"

namespace Zelmor::Networking {

// A key derived from a session key text, for the AES payloads of one connection.
using AesPayloadKey = std::array<std::uint8_t, 32>;

// AES payload encryption with a key derived from the session key text, the stored password-hash
// text and the shared key-derivation salt.
class Security {
 public:
  static constexpr const char* k_tag = "Security";
  using Bytes = std::vector<std::uint8_t>;
  using ByteView = std::span<const std::uint8_t>;

  static constexpr int RsaKeySize = 1024;
  // Longest plaintext RSAES-PKCS1-v1_5 takes under a key of RsaKeySize bits.
  static constexpr std::size_t k_maxRsaPlaintext = RsaKeySize / 8 - 11;
  static constexpr std::size_t k_ivLength = 16;
  static constexpr int k_aesKeyIterations = 1000;

  static constexpr int SALT_BYTE_SIZE = 24;
  static constexpr int HASH_BYTE_SIZE = 24;
  static constexpr int PBKDF2_ITERATIONS = 1000;
  static constexpr int ITERATION_INDEX = 0;
  static constexpr int SALT_INDEX = 1;
  static constexpr int PBKDF2_INDEX = 2;
  // Shorter expected hashes are refused: an empty one would match any password.
  static constexpr std::size_t k_minStoredHashBytes = 16;

  static constexpr std::size_t k_saltLength = 14;
  static constexpr const char* k_defaultSalt = "ZelmorTarvoKDF";
  static constexpr const char* k_settingsSection = "SecuritySettings";

  // --- Key-derivation salt (s_salt) ---

  // The salt every AES payload key is derived with: the ASCII bytes of a 14-character text, the same
  // on clients and servers. Set at start-up, before any connection.
  static std::string Salt();
  // Replaces the salt; a text that is not 14 ASCII characters is refused with an
  // ArgumentException and changes nothing.
  static void SetSalt(std::string_view p_salt);
  // The salt of the "SecuritySettings" section's "Salt" key of the configuration file when the
  // section gives one, else the built-in default. A bad value is refused as SetSalt does.
  static void LoadSaltSetting();

  // --- AES payloads ---

  // The 32-byte key of a session key text: PBKDF2-HMAC-SHA1 over its UTF-8 bytes with the salt,
  // 1000 iterations.
  static AesPayloadKey DeriveAesKey(std::string_view p_sessionKeyText);

  // Little-endian IV length (16), a fresh random IV, then AES-256-CBC of the big-endian plaintext
  // length followed by the plaintext. These two derive the key anew on every call.
  static Bytes EncryptAES(ByteView p_raw, std::string_view p_sessionKeyText);
  static Bytes DecryptAES(ByteView p_encrypted, std::string_view p_sessionKeyText);
  // The same with a derived key.
  static Bytes EncryptAES(ByteView p_raw, const AesPayloadKey& p_key);
  // Any malformed payload (IV length other than 16, short data, bad padding, an inner length that is
  // negative or runs past the data) is an exception; the data never reaches the caller.
  static Bytes DecryptAES(ByteView p_encrypted, const AesPayloadKey& p_key);

  // A 4-byte little-endian length, then that many bytes. Fewer than 4 bytes: "Stream did not contain
  // properly formatted byte array"; fewer than announced (or a negative length): "Did not read byte
  // array properly".
  static Bytes ReadByteArray(IO::Stream& p_stream);

  // Whether a plaintext of that many bytes fits one RSA payload.
  static constexpr bool FitsRsa(std::size_t p_plaintextSize) { return p_plaintextSize <= k_maxRsaPlaintext; }

  // --- Password hashes ---

  // "1000:" + Base64(24 random bytes) + ":" + Base64(PBKDF2-HMAC-SHA1(password, salt, 1000, 24)).
  static std::string CreateHash(std::string_view p_password);
  // False for an empty password or text, a text of fewer than three parts, a count that is no
  // positive decimal number, invalid Base64, or an expected hash under 16 bytes; else whether the
  // password's PBKDF2 with the text's salt and count matches, compared with SlowEquals.
  static bool ValidatePassword(std::string_view p_password, std::string_view p_storedHash);
  static Bytes PBKDF2(std::string_view p_password, ByteView p_salt, int p_iterations, int p_outputBytes);
  static bool SlowEquals(ByteView p_a, ByteView p_b);
  // SHA-256 of the text's UTF-8 bytes (or the bytes) followed by the salt.
  static Bytes Hash(std::string_view p_text, ByteView p_salt);
  static Bytes Hash(ByteView p_bytes, ByteView p_salt);
};

}  // namespace Zelmor::Networking
