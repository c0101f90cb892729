#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/crypto/Base64.h"

// Whatever the decoder accepts must encode back to the very same text (one text per byte string).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::string_view text(reinterpret_cast<const char*>(p_data), p_size);
  const auto decoded = Zelmor::Crypto::Base64Decode(text);
  if (decoded && Zelmor::Crypto::Base64Encode(*decoded) != text) std::abort();
  return 0;
}
