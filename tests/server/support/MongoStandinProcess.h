#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace ZlmTest {

// A mongo_standin process of this build on 127.0.0.1 and a port it picked itself. The constructor
// returns once the process has printed its port (it listens by then); the destructor kills it by
// pid and reaps it, so a failing test leaves no process behind. The process also dies with the
// thread that started it.
class MongoStandinProcess {
 public:
  struct Options {
    std::string logCommandsPath;  // empty: no command log
    std::vector<std::string> extraArguments;
    std::chrono::milliseconds startTimeout{15000};
  };

  MongoStandinProcess() : MongoStandinProcess(Options{}) {}
  explicit MongoStandinProcess(const Options& p_options);  // throws std::runtime_error when it does not start
  ~MongoStandinProcess();
  MongoStandinProcess(const MongoStandinProcess&) = delete;
  MongoStandinProcess& operator=(const MongoStandinProcess&) = delete;

  static std::string ExecutablePath();

  struct RunResult {
    int exitCode = -1;   // -1 when it did not exit by itself within the time-out
    std::string output;  // standard output and error together
  };
  // Runs the stand-in with these arguments to its end (options that make it exit, such as --help).
  static RunResult Run(const std::vector<std::string>& p_arguments,
                       std::chrono::milliseconds p_timeout = std::chrono::milliseconds(10000));

  pid_t Pid() const { return m_pid; }
  std::uint16_t Port() const { return m_port; }
  // "mongodb://127.0.0.1:PORT" with short time-outs, so a broken test fails instead of hanging.
  std::string Uri() const;
  // What the process wrote to standard error so far (its refusal lines).
  std::string ErrorOutput() const;
  // Kills the process (SIGKILL) and reaps it; the exit status as waitpid gave it. Idempotent.
  int Stop();

 private:
  // Starts the executable with p_arguments, its output and error on these descriptors.
  static pid_t Spawn(const std::vector<std::string>& p_arguments, int p_output, int p_error);

  pid_t m_pid = -1;
  std::uint16_t m_port = 0;
  TempFolder m_errorFolder{"mongo_standin_"};  // holds m_errorPath, so it comes first
  std::string m_errorPath;
  int m_status = 0;
};

}  // namespace ZlmTest
