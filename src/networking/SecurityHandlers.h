#pragma once

#include <cstddef>
#include <string>

#include "networking/IPeer.h"
#include "networking/PeerSecurityExtension.h"

namespace Zelmor::Networking {

// The server side of the key exchange, as functions the server host calls on every accepted
// connection and registers as the handlers of codes 68 and 69.
class SecurityHandlers {
 public:
  static constexpr const char* k_tag = "SecurityHandlers";
  // Characters of a session key text: the hexadecimal form of 32 random bytes.
  static constexpr std::size_t k_sessionKeyLength = 64;

  // A new extension (a new key pair) on the peer, with PermissionLevel 0; returns it.
  static std::shared_ptr<PeerSecurityExtension> AttachSecurityExtension(IPeer& p_peer);

  // Code 68: stores the client's public key when none is known yet, chooses the session key on the
  // first request and answers it (RSA-encrypted to the client's key by the framing); a repeated
  // request gets the same key. A request text that is no public key text raises the key reader's
  // error, for the dispatcher's handler-failure answer.
  static void HandleAesKeyRequest(const IncommingMessagePtr& p_message);
  // Code 69 (AES both ways): stores the client's public key when none is known yet and answers the
  // own public key text.
  static void HandleRsaKeyRequest(const IncommingMessagePtr& p_message);

  // 64 lower-case hexadecimal characters from the cryptographic random source.
  static std::string NewSessionKeyText();
};

}  // namespace Zelmor::Networking
