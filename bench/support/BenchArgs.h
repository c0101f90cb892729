#pragma once

// Reading the command lines of the benchmark programs that have their own main.

#include <exception>
#include <optional>
#include <string>

namespace BenchSupport {

// The whole of p_text as a decimal number within [p_low, p_high]; none otherwise.
inline std::optional<int> ReadInt(const std::string& p_text, int p_low, int p_high) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(p_text, &used);
    if (used != p_text.size() || value < p_low || value > p_high) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Reads the value p_text of the option p_option into o_value when it is a whole number within
// [p_low, p_high]; otherwise leaves o_value and says what the option takes.
inline std::optional<std::string> ReadIntOption(const std::string& p_option, const std::string& p_text, int p_low,
                                                int p_high, int& o_value) {
  const std::optional<int> read = ReadInt(p_text, p_low, p_high);
  if (!read) return p_option + " takes " + std::to_string(p_low) + " to " + std::to_string(p_high);
  o_value = *read;
  return std::nullopt;
}

}  // namespace BenchSupport
