#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Zelmor {

// Number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view p_text);
// The text padded with spaces on the right to p_width characters ("{0,-N}"); longer texts unchanged.
std::string AlignLeft(std::string_view p_text, std::size_t p_width);

}  // namespace Zelmor
