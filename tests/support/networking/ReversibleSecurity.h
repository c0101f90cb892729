#pragma once

#include <stdexcept>

#include "networking/PeerSecurityExtension.h"
#include "networking/SecurityMissingKeyException.h"

namespace Zelmor::Testing {

// A security extension that stands in for the ciphers: the payload goes out as one byte naming the
// encryption, then every byte XOR 0x5A, so tests can see on the wire which encryption was chosen.
// Decrypting a payload made for another encryption fails, as a wrong key would.
class ReversibleSecurity final : public Networking::PeerSecurityExtension {
 public:
  static constexpr std::uint8_t k_mask = 0x5A;

  ReversibleSecurity() : PeerSecurityExtension(WithoutKeys{}) {}

  // Encryptions without a key raise the missing-key error.
  bool hasAes = true;
  bool hasRsa = true;

  Networking::Bytes Encrypt(Networking::Encryption p_encryption, std::span<const std::uint8_t> p_data) override {
    CheckKey(p_encryption);
    Networking::Bytes out;
    out.reserve(p_data.size() + 1);
    out.push_back(static_cast<std::uint8_t>(p_encryption));
    for (const std::uint8_t b : p_data) out.push_back(static_cast<std::uint8_t>(b ^ k_mask));
    return out;
  }

  Networking::Bytes Decrypt(Networking::Encryption p_encryption, std::span<const std::uint8_t> p_data) override {
    CheckKey(p_encryption);
    if (p_data.empty() || p_data[0] != static_cast<std::uint8_t>(p_encryption))
      throw std::runtime_error("payload was not made for this encryption");
    Networking::Bytes out;
    out.reserve(p_data.size() - 1);
    for (std::size_t i = 1; i < p_data.size(); ++i) out.push_back(static_cast<std::uint8_t>(p_data[i] ^ k_mask));
    return out;
  }

 private:
  void CheckKey(Networking::Encryption p_encryption) const {
    if ((p_encryption == Networking::Encryption::Aes && !hasAes) ||
        (p_encryption == Networking::Encryption::Rsa && !hasRsa))
      throw Networking::SecurityMissingKeyException("No key for " + Networking::EncryptionName(p_encryption) + ".");
    if (p_encryption != Networking::Encryption::Aes && p_encryption != Networking::Encryption::Rsa)
      throw std::invalid_argument("nothing to encrypt with " + Networking::EncryptionName(p_encryption));
  }
};

}  // namespace Zelmor::Testing
