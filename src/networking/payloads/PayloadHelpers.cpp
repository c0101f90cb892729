/*
 * Gives the payload records shared text checks, case conversion and optional text writing.
 */
#include "networking/payloads/PayloadHelpers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "io/CaseFold.h"

namespace Zelmor::Networking::PayloadHelpers {

bool IsBlank(std::string_view p_text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p_text.data());
  const auto length = static_cast<std::int32_t>(p_text.size());
  std::int32_t at = 0;
  while (at < length) {
    UChar32 codePoint = 0;
    // Moves the index past one whole sequence and gives a negative code point for malformed bytes,
    // which the next line turns into "not blank".
    U8_NEXT(bytes, at, length, codePoint);
    if (codePoint < 0 || !u_isUWhiteSpace(codePoint)) return false;
  }
  return true;
}

std::string ToLowerCase(std::string_view p_text) { return IO::CaseFold::ToLower(p_text); }

std::optional<std::string> ToLowerCase(const std::optional<std::string>& p_text) {
  if (!p_text) return std::nullopt;
  // The explicit view picks the other overload; a bare string converts to both parameter types, so
  // the call would be ambiguous.
  return ToLowerCase(std::string_view(*p_text));
}

const char* BoolText(bool p_value) { return p_value ? "True" : "False"; }

void WriteText(IO::EndianBinaryWriter& p_writer, const std::optional<std::string>& p_text) {
  if (p_text) {
    p_writer.Write(*p_text);
  } else {
    p_writer.Write(static_cast<const char*>(nullptr));
  }
}

}  // namespace Zelmor::Networking::PayloadHelpers
