#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/logging/LogLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"
#include "platform/threading/AutoResetEvent.h"

namespace Zelmor {

// Console colour numbers.
enum class ConsoleColor : int {
  Black = 0,
  DarkBlue = 1,
  DarkGreen = 2,
  DarkCyan = 3,
  DarkRed = 4,
  DarkMagenta = 5,
  DarkYellow = 6,
  Gray = 7,
  DarkGray = 8,
  Blue = 9,
  Green = 10,
  Cyan = 11,
  Red = 12,
  Magenta = 13,
  Yellow = 14,
  White = 15
};

// Level-filtered logger: coloured lines on the console, and lines queued for a background writer
// thread that appends them to the log file, rolling it over to the backup file past a size limit.
// Any thread may log; the calling thread only formats, appends to the buffer and wakes the writer.
//
// The writer thread writes every buffered line before it ends (StopThread waits for it), never dies
// on a file error (it reports on the console and goes on with the next batch), and creates the log
// file's folder when it opens the file. With a blank backup path a full log file is truncated and
// restarted. Each writer has its own stop flag and wake-up: a line logged while a stop waits for a
// busy writer starts a new writer, and the stop still ends the one it was meant for.
class FileLogger : public Engine::Component {
 public:
  static constexpr const char* k_tag = "FileLogger";
  static constexpr int m_alignLog = -20;

  using Clock = std::function<std::chrono::system_clock::time_point()>;

  FileLogger();
  ~FileLogger() override;

  void Log(LogLevel p_level, std::string_view p_message);
  void TLog(LogLevel p_level, std::string_view p_tag, std::string_view p_message);
  bool IsLoggingLevel(LogLevel p_level) const { return p_level <= Level(); }

  LogLevel Level() const { return m_level.load(std::memory_order_relaxed); }
  void SetLevel(LogLevel p_level) { m_level.store(p_level, std::memory_order_relaxed); }

  bool OutputInConsole() const;
  void SetOutputInConsole(bool p_value);
  bool OutputInLogFile() const;
  void SetOutputInLogFile(bool p_value);
  std::string LogFilePath() const;
  void SetLogFilePath(std::string p_path);
  std::string BackupLogFilePath() const;
  void SetBackupLogFilePath(std::string p_path);
  std::int64_t MaxLogSizeInBytes() const;
  void SetMaxLogSizeInBytes(std::int64_t p_bytes);

  void OutputToConsole(std::string_view p_text, ConsoleColor p_textColor, ConsoleColor p_backgroundColor);
  void OutputToFile(std::string p_line);
  void StartThreadIfNeeded();
  // Ends the writer thread after it has written every buffered line; returns when it has. A writer
  // started by a line logged meanwhile goes on until the next stop.
  void StopThread();
  bool IsThreadRunning() const;

  // The text with each line as " <color=#rrggbb>line</color>" and a line break.
  static std::string ColoredText(std::string_view p_text, ConsoleColor p_color);
  static ConsoleColor ColorOf(LogLevel p_level);

  // The two line formats (without the colours).
  static std::string ConsoleLine(LogLevel p_level, std::string_view p_message);
  static std::string FileLine(std::chrono::system_clock::time_point p_now, LogLevel p_level,
                              std::string_view p_message);
  // Local date and time, "dd/MM/yyyy HH:mm:ss".
  static std::string LocalDateTime(std::chrono::system_clock::time_point p_time);

  // Test seams: the clock of the file lines, and the console (colours are used only when it is a
  // terminal).
  void SetClock(Clock p_clock);
  void SetConsole(std::ostream* p_console, bool p_isTerminal);

  // Creates the folder of LogFilePath; on failure prints "Failed to create Directory '...'. ..." and
  // goes on.
  void CreateLogFolder();

  static void Describe(Engine::FieldList<FileLogger>& p_fields);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // One writer thread: its own stop flag (under _threadLock) and wake-up, so that a stop and a
  // restart never act on each other's thread.
  struct Writer {
    std::thread thread;
    bool running = true;
    Threading::AutoResetEvent wake{true};
  };

  std::shared_ptr<Writer> StartWriterLocked();
  void WriterLoop(Writer& p_writer);
  // Takes the buffered lines and writes them; takes and writes under the file lock, so that batches
  // of two writers reach the file in buffer order.
  void WriteBuffered();
  void WriteBatch(const std::vector<std::string>& p_lines);
  void Report(const std::string& p_text);

  std::atomic<LogLevel> m_level{LogLevel::Off};
  std::atomic<bool> m_outputInConsole{true};
  std::atomic<bool> m_outputInLogFile{true};
  mutable std::mutex _logPathLock;
  std::string m_logFilePath;
  mutable std::mutex _backupLogPathLock;
  std::string m_backupLogFilePath;
  std::atomic<std::int64_t> m_maxLogSizeInBytes{0};

  mutable std::mutex _threadLock;
  std::shared_ptr<Writer> m_thread;  // the current writer, none when stopped

  std::mutex _logBufferLock;
  std::vector<std::string> m_logBuffer;

  std::mutex _consoleLock;
  std::ostream* m_console;
  bool m_consoleIsTerminal;
  Clock m_clock;
  // Held while a batch is taken and written, so that a writer started right after a stop never
  // interleaves with, or overtakes, the last batch of the one that is ending.
  std::mutex m_fileLock;
  bool m_reportedFailure = false;  // under m_fileLock

  // Values set in scene files, applied at Awake (the live values above are atomics or locked).
  LogLevel m_savedLevel = LogLevel::Off;
  bool m_savedOutputInConsole = true;
  bool m_savedOutputInLogFile = true;
  std::string m_savedLogFilePath;
  std::string m_savedBackupLogFilePath;
  std::int64_t m_savedMaxLogSizeInBytes = 0;
};

}  // namespace Zelmor
