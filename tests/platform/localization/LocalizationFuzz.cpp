// Any text as a language table: it loads or is refused with a message, never a crash; a table that
// loads answers lookups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  auto& localizer = Zelmor::Localization::Localizer::Instance();
  std::string error;
  if (localizer.LoadTableText(std::string_view(reinterpret_cast<const char*>(p_data), p_size), "fuzz.json", &error)) {
    for (const auto& code : localizer.LanguageCodes()) localizer.SetCurrentLanguage(code);
  }
  localizer.Clear();
  return 0;
}
