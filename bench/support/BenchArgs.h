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

}  // namespace BenchSupport
