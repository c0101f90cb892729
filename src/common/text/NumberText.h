#pragma once

#include <cstdint>
#include <string_view>

namespace Zelmor {

// Numbers typed by a person (command lines, console lines): the whole text must be the number, in
// range, with no space, sign of '+' or trailing character. False otherwise; o_value is then unchanged.
bool ParseWholeNumber(std::string_view p_text, long long p_min, long long p_max, long long& o_value);
// A decimal number such as "0.5" or "3"; never infinite or NaN.
bool ParseDecimalNumber(std::string_view p_text, double p_min, double p_max, double& o_value);
// A 32-bit decimal integer written in a setting or a stored text: blanks around it and one leading
// '+' or '-' are allowed, nothing else. False otherwise; o_value is then unchanged.
bool ParseSettingInt32(std::string_view p_text, std::int32_t& o_value);

}  // namespace Zelmor
