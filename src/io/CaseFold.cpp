/*
 * Maps UTF-8 text through ICU's simple case mappings. Folding and lower-casing share one loop that
 * decodes, maps and re-encodes, and differ only in the mapping passed in; comparison folds both
 * sides and compares the bytes.
 */
#include "io/CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace Zelmor::IO {

namespace {

// p_utf8 with each well-formed code point replaced by p_map's image of it.
template <class Map>
std::string MapCodePoints(std::string_view p_utf8, Map p_map) {
  std::string mapped;
  mapped.reserve(p_utf8.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p_utf8.data());
  const auto length = static_cast<std::int32_t>(p_utf8.size());
  std::int32_t at = 0;
  while (at < length) {
    const std::int32_t start = at;
    UChar32 codePoint = 0;
    U8_NEXT(bytes, at, length, codePoint);
    // U8_NEXT has already moved past the ill-formed bytes, so copying from start to at keeps them
    // and the loop still advances.
    if (codePoint < 0) {
      mapped.append(p_utf8.data() + start, static_cast<std::size_t>(at - start));
      continue;
    }
    // The image can be longer than its source: U+023A takes 2 bytes, its lower case U+2C65 takes
    // 3. The reserved size is therefore only an estimate.
    const UChar32 image = p_map(codePoint);
    std::uint8_t encoded[U8_MAX_LENGTH];
    std::int32_t size = 0;
    U8_APPEND_UNSAFE(encoded, size, image);
    mapped.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
  }
  return mapped;
}

}  // namespace

std::string CaseFold::Fold(std::string_view p_utf8) {
  return MapCodePoints(p_utf8, [](UChar32 p_codePoint) { return u_foldCase(p_codePoint, U_FOLD_CASE_DEFAULT); });
}

std::string CaseFold::ToLower(std::string_view p_utf8) {
  return MapCodePoints(p_utf8, [](UChar32 p_codePoint) { return u_tolower(p_codePoint); });
}

bool CaseFold::EqualsIgnoreCase(std::string_view p_left, std::string_view p_right) {
  return Fold(p_left) == Fold(p_right);
}

}  // namespace Zelmor::IO
