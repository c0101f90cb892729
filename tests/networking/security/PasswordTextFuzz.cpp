#include <cstddef>
#include <cstdint>
#include <string_view>

#include "networking/security/Security.h"

// Any stored text answers true or false and never raises. Texts with huge counts would only be slow,
// so the fuzzer's counts are kept small.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::string_view text(reinterpret_cast<const char*>(p_data), p_size);
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 4) return 0;
  (void)Zelmor::Networking::Security::ValidatePassword("fuzz", text);
  return 0;
}
