#include "io/CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace Zelmor::IO {

std::string CaseFold::Fold(std::string_view p_utf8) {
  std::string folded;
  folded.reserve(p_utf8.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p_utf8.data());
  const auto length = static_cast<std::int32_t>(p_utf8.size());
  std::int32_t at = 0;
  while (at < length) {
    const std::int32_t start = at;
    UChar32 codePoint = 0;
    U8_NEXT(bytes, at, length, codePoint);
    if (codePoint < 0) {
      folded.append(p_utf8.data() + start, static_cast<std::size_t>(at - start));
      continue;
    }
    const UChar32 lower = u_foldCase(codePoint, U_FOLD_CASE_DEFAULT);
    std::uint8_t encoded[U8_MAX_LENGTH];
    std::int32_t size = 0;
    U8_APPEND_UNSAFE(encoded, size, lower);
    folded.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
  }
  return folded;
}

bool CaseFold::EqualsIgnoreCase(std::string_view p_left, std::string_view p_right) {
  return Fold(p_left) == Fold(p_right);
}

}  // namespace Zelmor::IO
