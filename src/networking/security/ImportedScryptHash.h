#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmor::Networking {

// The outside authentication service's password hash: scrypt of the password with the player's salt
// and the service's salt separator, whose first 32 bytes key AES-256-CTR over the service's signer
// key; the result in Base64.
class ImportedScryptHash {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr int k_outputLength = 64;

  // N = 2^p_memCost, r = p_rounds, p = 1. A memory cost outside [1, 31] or fewer than one round is an
  // ArgumentException raised before anything is computed; bad Base64 in the salt, separator or
  // signer key is an ArgumentException too.
  static std::string Hash(std::string_view p_rawPassword, std::string_view p_playerSaltBase64,
                          std::string_view p_signerKeyBase64, std::string_view p_saltSeparatorBase64, int p_rounds,
                          int p_memCost);

  // The data under AES-256 in counter mode, initial counter block 16 zero bytes, big-endian counter.
  static Bytes Aes256CTR(std::span<const std::uint8_t> p_key, std::span<const std::uint8_t> p_data);
  // Standard Base64; anything else is an ArgumentException.
  static Bytes DecodeB64(std::string_view p_text);
  static Bytes Combine(std::span<const std::uint8_t> p_first, std::span<const std::uint8_t> p_second);
};

}  // namespace Zelmor::Networking
