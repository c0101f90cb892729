#include "server/support/MongoStandinProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/SpawnChild.h"

namespace ZlmTest {

namespace {

constexpr std::string_view k_listening = "listening on 127.0.0.1:";

}  // namespace

std::string MongoStandinProcess::ExecutablePath() { return std::string(ZLM_BIN_DIR) + "/mongo_standin"; }

pid_t MongoStandinProcess::Spawn(const std::vector<std::string>& p_arguments, int p_output, int p_error) {
  ChildStart start;
  start.arguments = {ExecutablePath()};
  start.arguments.insert(start.arguments.end(), p_arguments.begin(), p_arguments.end());
  start.output = p_output;
  start.error = p_error;
  const SpawnedChild spawned = SpawnChild(start);
  // Callers get only the negative pid, so the reason is printed here.
  if (spawned.pid < 0) std::fprintf(stderr, "%s\n", spawned.error.c_str());
  return spawned.pid;
}

MongoStandinProcess::RunResult MongoStandinProcess::Run(const std::vector<std::string>& p_arguments,
                                                        std::chrono::milliseconds p_timeout) {
  RunResult result;
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return result;
  const pid_t pid = Spawn(p_arguments, output[1], output[1]);
  ::close(output[1]);
  const auto deadline = std::chrono::steady_clock::now() + p_timeout;
  while (pid > 0) {
    // Worked out anew each round against one deadline, so a program that keeps printing cannot
    // stretch the time-out.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{output[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
      ::kill(pid, SIGKILL);  // still running after the time-out
      break;
    }
    char buffer[4096];
    const ssize_t got = ::read(output[0], buffer, sizeof buffer);
    // The end of the output is taken as the end of the run; the waitpid below then waits for the
    // exit itself.
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(output[0]);
  int status = 0;
  if (pid > 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child killed at the time-out did not exit normally, so exitCode keeps its -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  return result;
}

MongoStandinProcess::MongoStandinProcess(const Options& p_options)
    : m_errorPath((m_errorFolder / "errors.txt").string()) {
  std::vector<std::string> arguments{"--port", "0"};
  if (!p_options.logCommandsPath.empty()) {
    arguments.push_back("--log-commands");
    arguments.push_back(p_options.logCommandsPath);
  }
  arguments.insert(arguments.end(), p_options.extraArguments.begin(), p_options.extraArguments.end());

  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // A file, unlike a pipe, needs no reader: the child cannot block on it however much it writes.
  const int errorFile = ::open(m_errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (errorFile < 0) {
    ::close(output[0]);
    ::close(output[1]);
    throw std::runtime_error("cannot create " + m_errorPath);
  }
  m_pid = Spawn(arguments, output[1], errorFile);
  ::close(output[1]);
  ::close(errorFile);
  if (m_pid < 0) {
    ::close(output[0]);
    throw std::runtime_error("mongo_standin did not start");  // the reason is on our standard error
  }

  // Read standard output until the port line, within the time-out.
  const auto deadline = std::chrono::steady_clock::now() + p_options.startTimeout;
  std::string seen;
  while (m_port == 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{output[0], POLLIN, 0};
    // Nothing ready or an interrupted poll goes back to the deadline test, which alone ends the
    // wait.
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    const ssize_t got = ::read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;  // the process ended or closed its output
    seen.append(buffer, static_cast<std::size_t>(got));
    const auto at = seen.find(k_listening);
    if (at != std::string::npos) {
      const auto end = seen.find('\n', at);
      if (end == std::string::npos) continue;
      m_port =
          static_cast<std::uint16_t>(std::stoul(seen.substr(at + k_listening.size(), end - at - k_listening.size())));
    }
  }
  ::close(output[0]);
  if (m_port == 0) {
    // A program whose output has closed is about to end: how it ended, unless it still runs.
    const std::optional<int> ended = EndedWithin(m_pid, std::chrono::seconds(2));
    // Keeps Stop from signalling the pid of a process that has ended; one that still runs is
    // killed by it. The call is needed because a throwing constructor gets no destructor, and it
    // comes before ErrorOutput so that the message holds all the process wrote.
    if (ended) m_pid = -1;
    Stop();
    throw std::runtime_error("mongo_standin did not report a port (" +
                             (ended ? "it ended with " + EndOf(*ended) : std::string("it still runs")) +
                             "); output: " + seen + " errors: " + ErrorOutput());
  }
}

MongoStandinProcess::~MongoStandinProcess() { Stop(); }

std::string MongoStandinProcess::Uri() const {
  return "mongodb://127.0.0.1:" + std::to_string(m_port) +
         "/?serverSelectionTimeoutMS=5000&connectTimeoutMS=5000&socketTimeoutMS=20000";
}

std::string MongoStandinProcess::ErrorOutput() const {
  std::ifstream in(m_errorPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value is the raw wait status, not an exit code: read it with WIFEXITED or WIFSIGNALED. A
// second call finds m_pid at -1 and returns the same status.
int MongoStandinProcess::Stop() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
  }
  return m_status;
}

}  // namespace ZlmTest
