#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmor::Engine {

enum class LogType { Error = 0, Warning = 1, Message = 2 };

// The engine's own log: one line per call on stderr ("[error] ...", "[warning] ...", "[message] ...").
// Any thread may log; lines are whole. Tests replace the sink with a capture.
class Log {
 public:
  using Sink = std::function<void(LogType, std::string_view)>;

  static void Error(std::string_view p_text) { Write(LogType::Error, p_text); }
  static void Warning(std::string_view p_text) { Write(LogType::Warning, p_text); }
  static void Message(std::string_view p_text) { Write(LogType::Message, p_text); }
  static void Write(LogType p_type, std::string_view p_text);

  // Replaces the sink (an empty sink restores stderr); returns the previous one.
  static Sink SetSink(Sink p_sink);

  static const char* TypeLabel(LogType p_type);
};

// Collects every engine log line while alive (and keeps them off stderr); restores the previous sink.
class ScopedLogCapture {
 public:
  struct Entry {
    LogType type;
    std::string text;
  };

  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<Entry> Entries() const;
  // Number of lines of that type whose text contains p_part.
  int Count(LogType p_type, std::string_view p_part = {}) const;
  bool Contains(std::string_view p_part) const;
  void Clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<Entry> m_entries;
  Log::Sink m_previous;
};

}  // namespace Zelmor::Engine
