#pragma once

#include <string>
#include <string_view>

namespace Zelmor::IO {

// Case-insensitive comparison of names. Unicode simple case folding, one code point at a time (the
// fold never changes the number of code points: "ß" stays "ß", Turkish "İ" stays "İ"). Every store
// that compares names ignoring case folds through here, so the in-memory and MongoDB stores agree.
class CaseFold {
 public:
  // The folded UTF-8 text; ill-formed bytes are kept as they are, so distinct inputs stay distinct.
  static std::string Fold(std::string_view p_utf8);
  static bool EqualsIgnoreCase(std::string_view p_left, std::string_view p_right);
  // The text lower-cased by the Unicode simple lower-case mapping, one code point at a time, ill-formed
  // bytes kept as they are (e-mail addresses are stored this way and then matched exactly).
  static std::string ToLower(std::string_view p_utf8);
};

}  // namespace Zelmor::IO
