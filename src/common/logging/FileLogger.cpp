#include "common/logging/FileLogger.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/logging/TextAlign.h"

namespace Zelmor {

namespace {

const char* HtmlColor(ConsoleColor p_color) {
  switch (static_cast<int>(p_color)) {
    case 0:
      return "#000000";
    case 1:
      return "#000080";
    case 2:
      return "#008000";
    case 3:
      return "#008080";
    case 4:
      return "#800000";
    case 5:
      return "#800080";
    case 6:
      return "#808000";
    case 7:
      return "#808080";
    case 8:
      return "#404040";
    case 9:
      return "#0000ff";
    case 10:
      return "#00ff00";
    case 11:
      return "#00ffff";
    case 12:
      return "#ff0000";
    case 13:
      return "#ff00ff";
    case 14:
      return "#ffff00";
    default:
      return "#ffffff";
  }
}

// ANSI SGR code of a console colour as text colour; the background code is 10 more.
int AnsiColor(ConsoleColor p_color) {
  static constexpr int k_codes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int n = static_cast<int>(p_color);
  return n >= 0 && n < 16 ? k_codes[n] : 97;
}

std::string LevelTag(LogLevel p_level) { return "[" + std::string(LogLevelName(p_level)) + "]"; }

}  // namespace

FileLogger::FileLogger()
    : m_console(&std::cout),
      m_consoleIsTerminal(::isatty(::fileno(stdout)) == 1),
      m_clock([] { return std::chrono::system_clock::now(); }) {}

FileLogger::~FileLogger() { StopThread(); }

void FileLogger::Describe(Engine::FieldList<FileLogger>& p_fields) {
  p_fields.Field("m_level", &FileLogger::m_savedLevel);
  p_fields.Field("m_outputInConsole", &FileLogger::m_savedOutputInConsole);
  p_fields.Field("m_outputInLogFile", &FileLogger::m_savedOutputInLogFile);
  p_fields.Field("m_logFilePath", &FileLogger::m_savedLogFilePath);
  p_fields.Field("m_backupLogFilePath", &FileLogger::m_savedBackupLogFilePath);
  p_fields.Field("m_maxLogSizeInBytes", &FileLogger::m_savedMaxLogSizeInBytes);
}

void FileLogger::Awake() {
  SetLevel(m_savedLevel);
  SetOutputInConsole(m_savedOutputInConsole);
  SetOutputInLogFile(m_savedOutputInLogFile);
  SetLogFilePath(m_savedLogFilePath);
  SetBackupLogFilePath(m_savedBackupLogFilePath);
  SetMaxLogSizeInBytes(m_savedMaxLogSizeInBytes);
  CreateLogFolder();
}

void FileLogger::OnDestroy() { StopThread(); }

bool FileLogger::OutputInConsole() const { return m_outputInConsole.load(); }
void FileLogger::SetOutputInConsole(bool p_value) { m_outputInConsole.store(p_value); }
bool FileLogger::OutputInLogFile() const { return m_outputInLogFile.load(); }
void FileLogger::SetOutputInLogFile(bool p_value) { m_outputInLogFile.store(p_value); }
std::int64_t FileLogger::MaxLogSizeInBytes() const { return m_maxLogSizeInBytes.load(); }
void FileLogger::SetMaxLogSizeInBytes(std::int64_t p_bytes) { m_maxLogSizeInBytes.store(p_bytes); }

std::string FileLogger::LogFilePath() const {
  std::lock_guard lock(_logPathLock);
  return m_logFilePath;
}
void FileLogger::SetLogFilePath(std::string p_path) {
  std::lock_guard lock(_logPathLock);
  m_logFilePath = std::move(p_path);
}
std::string FileLogger::BackupLogFilePath() const {
  std::lock_guard lock(_backupLogPathLock);
  return m_backupLogFilePath;
}
void FileLogger::SetBackupLogFilePath(std::string p_path) {
  std::lock_guard lock(_backupLogPathLock);
  m_backupLogFilePath = std::move(p_path);
}

void FileLogger::SetClock(Clock p_clock) { m_clock = std::move(p_clock); }

void FileLogger::SetConsole(std::ostream* p_console, bool p_isTerminal) {
  std::lock_guard lock(_consoleLock);
  m_console = p_console;
  m_consoleIsTerminal = p_isTerminal;
}

std::string FileLogger::LocalDateTime(std::chrono::system_clock::time_point p_time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(p_time);
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%d/%m/%Y %H:%M:%S", &local);
  return text;
}

std::string FileLogger::ConsoleLine(LogLevel p_level, std::string_view p_message) {
  return AlignLeft(LevelTag(p_level), 20) + " " + AlignLeft(p_message, 20);
}

std::string FileLogger::FileLine(std::chrono::system_clock::time_point p_now, LogLevel p_level,
                                 std::string_view p_message) {
  return AlignLeft(LocalDateTime(p_now), 10) + " " + AlignLeft(LevelTag(p_level), 10) + " " + AlignLeft(p_message, 20);
}

ConsoleColor FileLogger::ColorOf(LogLevel p_level) {
  switch (p_level) {
    case LogLevel::Fatal:
      return ConsoleColor::Red;
    case LogLevel::Error:
      return ConsoleColor::DarkRed;
    case LogLevel::Warning:
      return ConsoleColor::DarkYellow;
    case LogLevel::Info:
      return ConsoleColor::White;
    case LogLevel::Debug:
      return ConsoleColor::Gray;
    case LogLevel::Trace:
      return ConsoleColor::DarkGray;
    default:
      return ConsoleColor::White;
  }
}

void FileLogger::Log(LogLevel p_level, std::string_view p_message) {
  if (Level() < p_level) return;
  if (OutputInConsole()) OutputToConsole(ConsoleLine(p_level, p_message), ColorOf(p_level), ConsoleColor::Black);
  if (OutputInLogFile()) OutputToFile(FileLine(m_clock(), p_level, p_message));
}

void FileLogger::TLog(LogLevel p_level, std::string_view p_tag, std::string_view p_message) {
  if (Level() < p_level) return;
  Log(p_level, AlignLeft("<" + std::string(p_tag) + ">", 20) + " " + AlignLeft(p_message, 20));
}

void FileLogger::OutputToConsole(std::string_view p_text, ConsoleColor p_textColor, ConsoleColor p_backgroundColor) {
  std::lock_guard lock(_consoleLock);
  if (m_console == nullptr) return;
  // Colours only on a terminal: a redirected console (a service log, CI) gets plain lines.
  if (m_consoleIsTerminal)
    *m_console << fmt::format("\x1b[{};{}m{}\x1b[0m\n", AnsiColor(p_textColor), AnsiColor(p_backgroundColor) + 10,
                              p_text);
  else
    *m_console << p_text << '\n';
  m_console->flush();
}

std::string FileLogger::ColoredText(std::string_view p_text, ConsoleColor p_color) {
  std::string out;
  std::size_t start = 0;
  while (start <= p_text.size()) {
    std::size_t end = p_text.find_first_of("\r\n", start);
    const std::string_view line =
        p_text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    out += " <color=" + std::string(HtmlColor(p_color)) + ">" + std::string(line) + "</color>\n";
    if (end == std::string_view::npos) break;
    start = end + ((p_text[end] == '\r' && end + 1 < p_text.size() && p_text[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}

void FileLogger::CreateLogFolder() {
  const std::string path = LogFilePath();
  try {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
  } catch (const std::exception& e) {
    Report("Failed to create Directory '" + path + "'. " + e.what());
  }
}

void FileLogger::OutputToFile(std::string p_line) {
  {
    std::lock_guard lock(_logBufferLock);
    m_logBuffer.push_back(std::move(p_line));
  }
  // The line is buffered before a writer is woken, so whichever writer takes it writes it, also one
  // that is being stopped (it drains the buffer before it ends).
  std::lock_guard lock(_threadLock);
  StartWriterLocked()->wake.Set();
}

void FileLogger::StartThreadIfNeeded() {
  std::lock_guard lock(_threadLock);
  StartWriterLocked();
}

std::shared_ptr<FileLogger::Writer> FileLogger::StartWriterLocked() {
  if (!m_thread) {
    auto writer = std::make_shared<Writer>();
    // The thread holds its own share: a writer detached by a stop from its own thread outlives it.
    writer->thread = std::thread([this, writer] { WriterLoop(*writer); });
    m_thread = std::move(writer);
  }
  return m_thread;
}

bool FileLogger::IsThreadRunning() const {
  std::lock_guard lock(_threadLock);
  return m_thread != nullptr && m_thread->running;
}

void FileLogger::StopThread() {
  std::shared_ptr<Writer> writer;
  {
    std::lock_guard lock(_threadLock);
    writer = std::move(m_thread);
    if (writer == nullptr) return;
    writer->running = false;
  }
  writer->wake.Set();
  if (writer->thread.get_id() == std::this_thread::get_id())
    writer->thread.detach();
  else
    writer->thread.join();
}

void FileLogger::WriterLoop(Writer& p_writer) {
  for (;;) {
    p_writer.wake.Wait();
    bool running;
    {
      std::lock_guard lock(_threadLock);
      running = p_writer.running;
    }
    // Lines buffered before a stop are written too: the last lines before a shutdown matter most.
    WriteBuffered();
    if (!running) return;
  }
}

void FileLogger::WriteBuffered() {
  std::lock_guard fileLock(m_fileLock);
  std::vector<std::string> lines;
  {
    std::lock_guard lock(_logBufferLock);
    lines.swap(m_logBuffer);
  }
  if (!lines.empty()) WriteBatch(lines);
}

// Called with m_fileLock held.
void FileLogger::WriteBatch(const std::vector<std::string>& p_lines) {
  const std::int64_t limit = MaxLogSizeInBytes();
  const std::string path = LogFilePath();
  namespace fs = std::filesystem;
  try {
    std::error_code ec;
    if (limit > 0 && fs::exists(path, ec)) {
      const auto size = fs::file_size(path, ec);
      if (!ec && size >= static_cast<std::uintmax_t>(limit)) {
        const std::string backup = BackupLogFilePath();
        if (backup.find_first_not_of(" \t") == std::string::npos) {
          // No backup wanted: the full log is dropped and a new one starts.
          fs::remove(path);
        } else {
          if (fs::exists(backup, ec)) fs::remove(backup);
          fs::rename(path, backup);
        }
      }
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error("cannot open the file");
    for (const auto& line : p_lines) out << line << '\n';
    out.close();
    if (!out) throw std::runtime_error("cannot write the file");
    m_reportedFailure = false;
  } catch (const std::exception& e) {
    // Reported once per run of failures; the thread goes on and retries with the next batch.
    if (!m_reportedFailure)
      Report(fmt::format("Failed to write the log file '{0}': {1} ({2} lines lost)", path, e.what(), p_lines.size()));
    m_reportedFailure = true;
  }
}

void FileLogger::Report(const std::string& p_text) {
  std::lock_guard lock(_consoleLock);
  if (m_console == nullptr) return;
  *m_console << p_text << '\n';
  m_console->flush();
}

}  // namespace Zelmor
