#include "networking/SecurityHandlers.h"

#include <array>

#include "networking/Message.h"
#include "platform/crypto/Crypto.h"

namespace Zelmor::Networking {

namespace {

// The extension of the request's peer; answers Error, after the log line, when there is none.
std::shared_ptr<PeerSecurityExtension> ExtensionOrError(const IncommingMessagePtr& p_message, const PeerPtr& p_peer) {
  std::shared_ptr<PeerSecurityExtension> extension = p_peer ? p_peer->GetExtension<PeerSecurityExtension>() : nullptr;
  if (extension) return extension;
  if (p_peer) {
    p_peer->Log(LogLevel::Error, SecurityHandlers::k_tag,
                [&p_peer] { return "Extension de sécurité manquante pour le pair : " + p_peer->ToLogString(); });
  }
  p_message->Respond(ResultCallback(), ResponseStatus::Error);
  return nullptr;
}

void StorePeerKeyIfUnknown(IPeer& p_peer, PeerSecurityExtension& p_extension, const std::string& p_text) {
  if (p_extension.HasPeerRsaPublicKey()) return;
  p_peer.Log(LogLevel::Debug, SecurityHandlers::k_tag,
             [&p_text] { return "Fixe la clef RSA public du pair :\n" + p_text; });
  p_extension.SetPeerRsaPublicKey(p_text);
}

}  // namespace

std::shared_ptr<PeerSecurityExtension> SecurityHandlers::AttachSecurityExtension(IPeer& p_peer) {
  auto extension = std::make_shared<PeerSecurityExtension>();
  p_peer.Log(LogLevel::Debug, k_tag,
             [&extension] { return "Generation d'une nouvelle clef RSA public :\n" + extension->GetRsaPublicKey(); });
  p_peer.AddExtension<PeerSecurityExtension>(extension);
  extension->PermissionLevel = 0;
  return extension;
}

void SecurityHandlers::HandleAesKeyRequest(const IncommingMessagePtr& p_message) {
  const PeerPtr peer = p_message->Peer();
  const std::shared_ptr<PeerSecurityExtension> extension = ExtensionOrError(p_message, peer);
  if (!extension) return;
  if (extension->HasAesKey()) {
    peer->Log(LogLevel::Trace, k_tag,
              [&peer] { return "La clef de sécurité existe déjà pour " + peer->ToLogString() + "."; });
    p_message->Respond(extension->AesKey(), ResultCallback(), ResponseStatus::Success);
    return;
  }
  StorePeerKeyIfUnknown(*peer, *extension, p_message->AsString());
  const std::string key = NewSessionKeyText();
  peer->Log(LogLevel::Trace, k_tag, [&peer] { return "Nouvelle clef de session générée pour " + peer->ToLogString(); });
  extension->SetAesKey(key);
  p_message->Respond(key, ResultCallback(), ResponseStatus::Success);
}

void SecurityHandlers::HandleRsaKeyRequest(const IncommingMessagePtr& p_message) {
  const PeerPtr peer = p_message->Peer();
  const std::shared_ptr<PeerSecurityExtension> extension = ExtensionOrError(p_message, peer);
  if (!extension) return;
  StorePeerKeyIfUnknown(*peer, *extension, p_message->AsString());
  const std::string own = extension->GetRsaPublicKey();
  peer->Log(LogLevel::Trace, k_tag, [&own] { return "Envois de la clef RSA public au pair.\n" + own; });
  p_message->Respond(own, ResultCallback(), ResponseStatus::Success);
}

std::string SecurityHandlers::NewSessionKeyText() {
  std::array<std::uint8_t, k_sessionKeyLength / 2> bytes{};
  Crypto::RandomBytes(bytes);
  static const char* k_digits = "0123456789abcdef";
  std::string text;
  text.reserve(k_sessionKeyLength);
  for (std::uint8_t b : bytes) {
    text += k_digits[b >> 4];
    text += k_digits[b & 15];
  }
  Crypto::Cleanse(bytes);
  return text;
}

}  // namespace Zelmor::Networking
