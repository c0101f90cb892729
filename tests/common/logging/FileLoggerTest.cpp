#include "common/logging/FileLogger.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using namespace Zelmor;
namespace fs = std::filesystem;

namespace {

// A folder of the test alone; a file of it as a text path.
class TempFolder {
 public:
  std::string operator/(const std::string& p_name) const { return (m_folder / p_name).string(); }

 private:
  ZlmTest::TempFolder m_folder{"zlm_log_"};
};

std::string ReadText(const std::string& p_path) {
  std::ifstream in(p_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& p_path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(p_path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 26/12/2026 10:05:07 local time.
std::chrono::system_clock::time_point FixedTime() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 26;
  local.tm_hour = 10;
  local.tm_min = 5;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

class FileLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_logger.SetConsole(&m_console, false);
    m_logger.SetClock([] { return FixedTime(); });
    m_logger.SetLogFilePath(m_dir / "logs/server.log");
    m_logger.SetBackupLogFilePath(m_dir / "logs/server.last.log");
    m_logger.CreateLogFolder();
  }
  TempFolder m_dir;
  std::ostringstream m_console;
  FileLogger m_logger;
};

}  // namespace

TEST_F(FileLoggerTest, LineFormatsAndLevelFilter) {
  m_logger.SetLevel(LogLevel::Warning);
  m_logger.Log(LogLevel::Info, "hidden");
  m_logger.Log(LogLevel::Warning, "x");
  m_logger.SetLevel(LogLevel::Info);
  m_logger.TLog(LogLevel::Info, "Server", "started");
  EXPECT_FALSE(m_logger.IsLoggingLevel(LogLevel::Debug));
  EXPECT_TRUE(m_logger.IsLoggingLevel(LogLevel::Fatal));
  m_logger.StopThread();

  const std::string warning = std::string("[Warning]") + std::string(11, ' ') + " x" + std::string(19, ' ');
  const std::string tagged = "<Server>" + std::string(12, ' ') + " started" + std::string(13, ' ');
  EXPECT_EQ(m_console.str(), warning + "\n" + "[Info]" + std::string(14, ' ') + " " + tagged + "\n");
  EXPECT_EQ(Lines(m_dir / "logs/server.log"),
            (std::vector<std::string>{"26/12/2026 10:05:07 [Warning]  x" + std::string(19, ' '),
                                      "26/12/2026 10:05:07 [Info]     " + tagged}));

  FileLogger off;  // a logger left at Off writes nothing
  off.SetConsole(&m_console, false);
  off.Log(LogLevel::Fatal, "nothing");
  EXPECT_FALSE(off.IsThreadRunning());
}

TEST_F(FileLoggerTest, ConsoleColoursOnlyOnATerminal) {
  m_logger.SetLevel(LogLevel::Trace);
  m_logger.SetOutputInLogFile(false);
  m_logger.SetConsole(&m_console, true);
  m_logger.Log(LogLevel::Warning, "w");
  EXPECT_EQ(m_console.str(), "\x1b[33;40m" + FileLogger::ConsoleLine(LogLevel::Warning, "w") + "\x1b[0m\n");
  EXPECT_EQ(FileLogger::ColorOf(LogLevel::Fatal), ConsoleColor::Red);
  EXPECT_EQ(FileLogger::ColorOf(LogLevel::Trace), ConsoleColor::DarkGray);
  EXPECT_EQ(FileLogger::ColoredText("a\r\nb", ConsoleColor::DarkYellow),
            " <color=#808000>a</color>\n <color=#808000>b</color>\n");
  EXPECT_FALSE(m_logger.IsThreadRunning());  // no file line, no writer thread
}

TEST_F(FileLoggerTest, RollsOverPastTheLimit) {
  m_logger.SetLevel(LogLevel::Info);
  m_logger.SetOutputInConsole(false);
  m_logger.SetMaxLogSizeInBytes(100);
  std::ofstream(m_dir / "logs/server.log") << std::string(149, 'o') << "\n";
  std::ofstream(m_dir / "logs/server.last.log") << "older backup\n";
  m_logger.Log(LogLevel::Info, "after");
  m_logger.StopThread();
  EXPECT_EQ(ReadText(m_dir / "logs/server.last.log").size(), 150u);
  EXPECT_EQ(Lines(m_dir / "logs/server.log").size(), 1u);

  // A blank backup path: the full log is dropped and starts again.
  m_logger.SetBackupLogFilePath(" ");
  std::ofstream(m_dir / "logs/server.log", std::ios::app) << std::string(150, 'o') << "\n";
  m_logger.Log(LogLevel::Info, "fresh");
  m_logger.StopThread();
  EXPECT_EQ(Lines(m_dir / "logs/server.log").size(), 1u);
  EXPECT_EQ(ReadText(m_dir / "logs/server.last.log").size(), 150u);  // the backup is untouched
}

TEST_F(FileLoggerTest, ALimitOfZeroNeverRolls) {
  m_logger.SetLevel(LogLevel::Info);
  m_logger.SetOutputInConsole(false);
  m_logger.SetMaxLogSizeInBytes(0);
  std::ofstream(m_dir / "logs/server.log") << std::string(1000, 'o') << "\n";
  for (int i = 0; i < 20; ++i) {
    m_logger.Log(LogLevel::Info, "line " + std::to_string(i));
    m_logger.StopThread();
  }
  EXPECT_EQ(Lines(m_dir / "logs/server.log").size(), 21u);
  EXPECT_FALSE(fs::exists(m_dir / "logs/server.last.log"));
}

TEST_F(FileLoggerTest, LinesFromEightThreadsKeepTheirBufferOrder) {
  m_logger.SetLevel(LogLevel::Info);
  m_logger.SetOutputInConsole(false);
  std::mutex order;
  int next = 0;
  constexpr int k_perThread = 500;
  std::vector<std::thread> threads;
  threads.reserve(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < k_perThread; ++i) {
        // Taking the number and logging under one lock makes the number the buffer order.
        std::lock_guard lock(order);
        m_logger.Log(LogLevel::Info, std::to_string(next++));
      }
    });
  for (auto& thread : threads) thread.join();
  m_logger.StopThread();
  const auto lines = Lines(m_dir / "logs/server.log");
  ASSERT_EQ(lines.size(), 8u * k_perThread);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string number = lines[i].substr(lines[i].find("] ") + 2);
    ASSERT_EQ(std::stoi(number), static_cast<int>(i));
  }
}

TEST_F(FileLoggerTest, NothingIsLostAtShutdown) {
  {
    FileLogger logger;
    logger.SetLevel(LogLevel::Info);
    logger.SetConsole(nullptr, false);
    logger.SetLogFilePath(m_dir / "logs/last.log");
    for (int i = 0; i < 20000; ++i) logger.Log(LogLevel::Info, "l");
  }  // destroyed at once: every buffered line is written first
  EXPECT_EQ(Lines(m_dir / "logs/last.log").size(), 20000u);
}

TEST_F(FileLoggerTest, TheWriterSurvivesFileErrors) {
  m_logger.SetLevel(LogLevel::Info);
  m_logger.SetOutputInConsole(false);
  fs::create_directories(m_dir / "logs/blocked.log");  // a folder where the file should be
  m_logger.SetLogFilePath(m_dir / "logs/blocked.log");
  m_logger.Log(LogLevel::Info, "lost");
  m_logger.Log(LogLevel::Info, "lost too");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  m_logger.SetLogFilePath(m_dir / "logs/sub/ok.log");  // its folder is made when it is opened
  m_logger.Log(LogLevel::Info, "kept");
  m_logger.StopThread();
  EXPECT_EQ(Lines(m_dir / "logs/sub/ok.log").size(), 1u);
  EXPECT_NE(m_console.str().find("Failed to write the log file"), std::string::npos);
}

TEST_F(FileLoggerTest, StopEndsTheThreadAndALaterLineStartsAnother) {
  m_logger.SetLevel(LogLevel::Info);
  m_logger.SetOutputInConsole(false);
  m_logger.Log(LogLevel::Info, "one");
  EXPECT_TRUE(m_logger.IsThreadRunning());
  m_logger.StopThread();
  EXPECT_FALSE(m_logger.IsThreadRunning());
  m_logger.Log(LogLevel::Info, "two");
  EXPECT_TRUE(m_logger.IsThreadRunning());
  m_logger.StopThread();
  EXPECT_EQ(Lines(m_dir / "logs/server.log").size(), 2u);
}

TEST_F(FileLoggerTest, AFolderThatCannotBeMadeIsReportedAndLoggingGoesOn) {
  std::ofstream(m_dir / "plain") << "a file";
  m_logger.SetLogFilePath(m_dir / "plain/server.log");
  m_logger.CreateLogFolder();
  EXPECT_EQ(m_console.str().rfind("Failed to create Directory '" + (m_dir / "plain/server.log") + "'. ", 0), 0u)
      << m_console.str();
  m_logger.SetLevel(LogLevel::Info);
  m_logger.Log(LogLevel::Info, "still here");
  m_logger.StopThread();
  EXPECT_NE(m_console.str().find("still here"), std::string::npos);
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// Appends what the FIFO holds to o_text until p_done holds or the deadline passes.
bool DrainUntil(int p_fd, std::string& o_text, const std::function<bool()>& p_done,
                SteadyClock::time_point p_deadline) {
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(p_fd, chunk, sizeof(chunk));
    if (n > 0) {
      o_text.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (p_done()) return true;
    if (SteadyClock::now() >= p_deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool WaitUntil(const std::function<bool()>& p_condition, std::chrono::milliseconds p_limit) {
  const auto deadline = SteadyClock::now() + p_limit;
  while (!p_condition()) {
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace

// The log file is a FIFO whose reader does not read yet, so the writer stalls inside its batch; a
// stop is asked meanwhile and, while it waits, another line is logged (which starts a new writer).
// The stop must still end within a second once the sink moves again, and both lines reach the sink
// in the order they were logged.
TEST_F(FileLoggerTest, AStopWhileTheWriterIsStalledEndsEvenWhenALineComesDuringIt) {
  const std::string fifo = m_dir / "logs/stalled.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto logger = std::make_unique<FileLogger>();
    logger->SetConsole(nullptr, false);
    logger->SetLevel(LogLevel::Info);
    logger->SetOutputInConsole(false);
    logger->SetLogFilePath(fifo);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int pipeSize = ::fcntl(reader, F_GETPIPE_SZ);
    ASSERT_GT(pipeSize, 0);

    logger->Log(LogLevel::Info, "first " + std::string(static_cast<std::size_t>(3 * pipeSize), 'x'));
    // The pipe is full: the writer is blocked in the middle of its batch.
    ASSERT_TRUE(WaitUntil(
        [&] {
          int pending = 0;
          return ::ioctl(reader, FIONREAD, &pending) == 0 && pending >= pipeSize;
        },
        std::chrono::seconds(5)));

    std::promise<void> stopped;
    std::future<void> stopDone = stopped.get_future();
    std::thread stopper([&] {
      logger->StopThread();
      stopped.set_value();
    });
    // The stop has taken the writer and is waiting for it.
    ASSERT_TRUE(WaitUntil([&] { return !logger->IsThreadRunning(); }, std::chrono::seconds(5)));
    logger->Log(LogLevel::Info, "during");

    std::string text;
    const bool ended = DrainUntil(
        reader, text, [&] { return stopDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        SteadyClock::now() + std::chrono::seconds(1));
    if (!ended) {
      ADD_FAILURE() << "the stop did not end within a second";
      // Its writer never ends: leave it, the stopper and the reader (closing it would break the
      // writer's pipe) as they are.
      stopper.detach();
      logger.release();  // NOLINT(bugprone-unused-return-value): leaked on purpose, see above
      return;
    }
    stopper.join();
    logger->StopThread();  // the writer started by the second line
    DrainUntil(
        reader, text, [] { return true; }, SteadyClock::now());
    ::close(reader);

    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("first xxx"), std::string::npos);
    EXPECT_NE(lines[1].find("during"), std::string::npos);
  }
}
