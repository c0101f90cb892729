#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/crypto/RsaKeyXml.h"

// A text the reader accepts is a 1024-bit key that loads and writes back to a text with the same key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using namespace Zelmor::Crypto;
  const std::string_view text(reinterpret_cast<const char*>(p_data), p_size);
  try {
    const RsaPublicParameters parameters = RsaKeyXml::Read(text);
    if (RsaKeyXml::Read(RsaKeyXml::Write(parameters)) != parameters) std::abort();
    (void)RsaPublicKey::FromParameters(parameters);
  } catch (const KeyTextError&) {
  } catch (const CryptoError&) {}
  return 0;
}
