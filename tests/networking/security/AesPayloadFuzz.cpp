#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "networking/security/Security.h"

// Any bytes: a refusal or a plaintext no longer than the payload, never a crash. The key is fixed, so
// inputs that decrypt are kept by the fuzzer and mutated further.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using Zelmor::Networking::Security;
  static const Zelmor::Networking::AesPayloadKey s_key = Security::DeriveAesKey("fuzzing-session-key");
  try {
    const auto plain = Security::DecryptAES({p_data, p_size}, s_key);
    if (plain.size() + 36 > p_size + 16) std::abort();
  } catch (const std::exception&) {}
  return 0;
}
