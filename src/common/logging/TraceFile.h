#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/logging/LogLevel.h"

namespace Zelmor {

enum class TraceFileOptions : std::int32_t { None = 0, Time = 1, Tag = 2, Context = 4 };

constexpr TraceFileOptions operator|(TraceFileOptions p_a, TraceFileOptions p_b) {
  return static_cast<TraceFileOptions>(static_cast<std::int32_t>(p_a) | static_cast<std::int32_t>(p_b));
}
constexpr bool HasOption(TraceFileOptions p_options, TraceFileOptions p_option) {
  return (static_cast<std::int32_t>(p_options) & static_cast<std::int32_t>(p_option)) != 0;
}

using TraceTime = std::chrono::sys_time<std::chrono::milliseconds>;

// One trace record read back from its text form.
struct TraceEntry {
  TraceFileOptions options = TraceFileOptions::None;
  TraceTime date{};
  LogLevel logLevel = LogLevel::Info;
  std::optional<std::string> tag;
  std::optional<std::string> context;
  std::string message;

  TraceEntry() = default;
  TraceEntry(TraceFileOptions p_options, TraceTime p_date, LogLevel p_level, std::optional<std::string> p_tag,
             std::optional<std::string> p_context, std::string p_message);

  // The date of an entry whose time field does not parse: 0001-01-01 00:00:00.
  static TraceTime EarliestDate();

  // "Type : '{0}', Date : '{1}', Emitter : '{2}', Log : '{3}'"
  std::string ToString() const;
};

// The text form of a trace record: "{options}" then, by option, "{time}", "{level}", "{tag}",
// "{context}", and "{message}". The time is UTC, "yyyy-MM-ddTHH:mm:ss.fffZ", so that it reads back
// to the same instant in any zone.
class TraceFile {
 public:
  static constexpr int MinimumElements = 3;

  static std::string FormatLog(TraceFileOptions p_options, TraceTime p_date, LogLevel p_level,
                               const std::optional<std::string>& p_context, const std::optional<std::string>& p_tag,
                               std::string_view p_message);
  static std::string FormatLog(const TraceEntry& p_entry);

  // None for a line without the expected fields (a message holding "}" does not read back).
  static std::optional<TraceEntry> ReadFileEntry(std::string_view p_line);

  static std::string FormatTime(TraceTime p_time);
  static std::optional<TraceTime> ParseTime(std::string_view p_text);
};

}  // namespace Zelmor
