#pragma once

#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/logging/LogLevel.h"
#include "common/logging/TraceConfig.h"
#include "common/logging/TraceFile.h"
#include "platform/engine/Object.h"

namespace Zelmor {

// Class-wide tagged tracer, configured by the TraceConfig asset at "Trace/TraceConfig": per-tag white
// and black lists, optional time and tag prefixes, records on the engine's log. Without the asset every
// record is dropped. The forms with a message function build the message only for a record that passes.
class Trace {
 public:
  static constexpr const char* k_traceConfPath = "Trace/TraceConfig";
  static constexpr const char* k_defaultTag = "NoTag";
  static constexpr char k_defaultOpenTagChar = '<';
  static constexpr char k_defaultCloseTagChar = '>';

  template <class... A>
  static void Log(const Engine::Object* p_context, LogLevel p_level, fmt::format_string<A...> p_message,
                  A&&... p_args) {
    TLog(p_context, p_level, DefaultTag(), p_message, std::forward<A>(p_args)...);
  }
  template <class F>
  requires std::is_invocable_r_v<std::string, F>
  static void Log(const Engine::Object* p_context, LogLevel p_level, F&& p_message) {
    TLog(p_context, p_level, DefaultTag(), std::forward<F>(p_message));
  }
  template <class... A>
  static void TLog(const Engine::Object* p_context, LogLevel p_level, std::string_view p_tag,
                   fmt::format_string<A...> p_message, A&&... p_args) {
    if (!NeedToLog(p_level, p_tag)) return;
    Write(p_context, p_level, p_tag, fmt::format(p_message, std::forward<A>(p_args)...));
  }
  template <class F>
  requires std::is_invocable_r_v<std::string, F>
  static void TLog(const Engine::Object* p_context, LogLevel p_level, std::string_view p_tag, F&& p_message) {
    if (!NeedToLog(p_level, p_tag)) return;
    Write(p_context, p_level, p_tag, std::forward<F>(p_message)());
  }

  // The level-named shortcuts do nothing.
  template <class... A>
  static void LogFatal(A&&...) {}
  template <class... A>
  static void LogError(A&&...) {}
  template <class... A>
  static void LogWarning(A&&...) {}
  template <class... A>
  static void LogInfo(A&&...) {}
  template <class... A>
  static void LogDebug(A&&...) {}
  template <class... A>
  static void LogTrace(A&&...) {}
  template <class... A>
  static void TLogFatal(A&&...) {}
  template <class... A>
  static void TLogError(A&&...) {}
  template <class... A>
  static void TLogWarning(A&&...) {}
  template <class... A>
  static void TLogInfo(A&&...) {}
  template <class... A>
  static void TLogDebug(A&&...) {}
  template <class... A>
  static void TLogTrace(A&&...) {}

  static bool NeedToLog(LogLevel p_level, std::string_view p_tag);

  // The loaded asset (loaded on first use), or nullptr when it is missing.
  static const TraceConfig* GetTraceConfig();
  static const char* TraceConfPath() { return k_traceConfPath; }
  static std::string DefaultTag();
  static std::string OpenTagChar();
  static std::string CloseTagChar();
  static std::string CurrentLogPath();
  static std::string LogFilePath() { return CurrentLogPath(); }
  static std::string LastLogPath() { return CurrentLogPath() + ".last.log"; }
  // The text of the open trace file; empty: no operation of the system opens one.
  static std::string GetCurrentLogContent() { return std::string(); }

  // The console record: "[time] " when shown, then "<tag> message" when tags are shown, and a line break.
  static std::string ConsoleRecord(const TraceConfig& p_config, std::string_view p_tag, std::string_view p_message,
                                   std::chrono::system_clock::time_point p_now);
  // Local time, "HH:mm:ss".
  static std::string LongTime(std::chrono::system_clock::time_point p_now);

  // Uses that configuration instead of the asset (tests; nullptr: no configuration).
  static void SetTraceConfig(const TraceConfig* p_config);
  // Forgets the configuration, so that the next use loads the asset again.
  static void ResetConfig();

 private:
  static void Write(const Engine::Object* p_context, LogLevel p_level, std::string_view p_tag,
                    const std::string& p_message);
};

}  // namespace Zelmor
