#include "networking/PeerBase.h"

namespace Zelmor::Networking {

// The key exchange comes with the ciphers; until a peer can run it, the handshake fails at once and
// sends nothing.
void PeerBase::SecureConnection(SecureConnectionCallback p_callback) {
  if (p_callback) p_callback(SecurityError::FailedToSecureConnection, ResponseStatus::Failed, NetworkError::OperationNotSupported);
}

}  // namespace Zelmor::Networking
