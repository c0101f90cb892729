#pragma once

#include <cstdint>
#include <span>

#include "networking/Encryption.h"
#include "networking/NetworkTypes.h"

namespace Zelmor::Networking {

// The security state of one connection, kept among the peer's extensions under this type. The frame
// writer and reader hand it the payloads whose code asks for Aes or Rsa, from the sending and the
// receiving threads.
class PeerSecurityExtension {
 public:
  virtual ~PeerSecurityExtension() = default;

  // The payload encrypted (decrypted) with p_encryption. A key the connection lacks raises
  // SecurityMissingKeyException; a payload that does not decrypt raises an error of its own.
  virtual Bytes Encrypt(Encryption p_encryption, std::span<const std::uint8_t> p_data);
  virtual Bytes Decrypt(Encryption p_encryption, std::span<const std::uint8_t> p_data);
};

}  // namespace Zelmor::Networking
