#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Zelmor {

// A lower number is more severe; a logger set to level L keeps the messages whose level is at most L.
enum class LogLevel : std::int32_t { Off = 0, Fatal = 1, Error = 2, Warning = 3, Info = 4, Debug = 5, Trace = 6 };

// "Off", "Fatal", ... ; "Unknown" outside the enumeration.
std::string_view LogLevelName(LogLevel p_level);
// A level name (exact case) or a decimal number of a defined level.
std::optional<LogLevel> ParseLogLevel(std::string_view p_text);

}  // namespace Zelmor
