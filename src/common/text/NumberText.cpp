#include "common/text/NumberText.h"

#include <charconv>
#include <cmath>

namespace Zelmor {

bool ParseWholeNumber(std::string_view p_text, long long p_min, long long p_max, long long& o_value) {
  long long value = 0;
  const char* end = p_text.data() + p_text.size();
  const auto [stop, ec] = std::from_chars(p_text.data(), end, value);
  if (p_text.empty() || ec != std::errc() || stop != end || value < p_min || value > p_max) return false;
  o_value = value;
  return true;
}

bool ParseDecimalNumber(std::string_view p_text, double p_min, double p_max, double& o_value) {
  double value = 0;
  const char* end = p_text.data() + p_text.size();
  const auto [stop, ec] = std::from_chars(p_text.data(), end, value);
  if (p_text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < p_min || value > p_max)
    return false;
  o_value = value;
  return true;
}

}  // namespace Zelmor
