#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "networking/PeerSecurityExtension.h"

// Any bytes as an RSA payload: a refusal or at most 117 bytes of plaintext, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using namespace Zelmor::Networking;
  static PeerSecurityExtension s_extension(Zelmor::Crypto::RsaKeyPair::Generate(Security::RsaKeySize));
  try {
    const Bytes plain = s_extension.Decrypt(Encryption::Rsa, {p_data, p_size});
    if (plain.size() > Security::k_maxRsaPlaintext) std::abort();
  } catch (const std::exception&) {}
  return 0;
}
