#include "networking/PeerSecurityExtension.h"

#include "networking/SecurityMissingKeyException.h"

namespace Zelmor::Networking {

Bytes PeerSecurityExtension::Encrypt(Encryption p_encryption, std::span<const std::uint8_t>) {
  throw SecurityMissingKeyException("No key for " + EncryptionName(p_encryption) + ".");
}

Bytes PeerSecurityExtension::Decrypt(Encryption p_encryption, std::span<const std::uint8_t>) {
  throw SecurityMissingKeyException("No key for " + EncryptionName(p_encryption) + ".");
}

}  // namespace Zelmor::Networking
