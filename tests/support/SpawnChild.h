#pragma once

// Starts a program of this build for a test and returns once it runs or could not be run: a pipe that
// exec closes tells the two apart, so a program that could not be started is reported with the reason
// at once instead of looking like one that printed nothing. A busy executable (being written, e.g. by a
// link) or a transient shortage of memory or processes is retried until the time-out.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

extern char** environ;

namespace ZlmTest {

struct ChildStart {
  std::vector<std::string> arguments;  // [0] is the program's path
  // Set in the child's environment, over ours.
  std::vector<std::pair<std::string, std::string>> environment;
  static constexpr int k_ours = -2;  // the child keeps our stream
  // The child's standard input, output and error: a descriptor of ours, -1 for /dev/null, or k_ours.
  int input = k_ours;
  int output = k_ours;
  int error = k_ours;
  std::string folder;  // its working folder; ours when empty
  std::chrono::milliseconds timeout{30000};
};

struct SpawnedChild {
  pid_t pid = -1;     // running the program, killed when the thread that started it ends
  std::string error;  // why it did not start, when pid is -1
};

// How a waitpid status ended a process, for messages.
inline std::string EndOf(int p_status) {
  if (WIFEXITED(p_status)) return "exit code " + std::to_string(WEXITSTATUS(p_status));
  if (WIFSIGNALED(p_status)) return std::string("signal ") + ::strsignal(WTERMSIG(p_status));
  return "status " + std::to_string(p_status);
}

// Reaps p_pid if it ends within p_timeout: its status, or none while it runs on.
inline std::optional<int> EndedWithin(pid_t p_pid, std::chrono::milliseconds p_timeout) {
  const auto deadline = std::chrono::steady_clock::now() + p_timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(p_pid, &status, WNOHANG);
    if (done == p_pid) return status;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline SpawnedChild SpawnChild(const ChildStart& p_start) {
  // Everything the child needs is made before the fork: only async-signal-safe calls may follow it.
  std::vector<std::string> arguments = p_start.arguments;
  std::vector<char*> argv = CStringArray(arguments);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : p_start.environment) replaced = replaced || text.rfind(name + "=", 0) == 0;
    if (!replaced) environment.push_back(text);
  }
  for (const auto& [name, value] : p_start.environment) environment.push_back(name + "=" + value);
  std::vector<char*> envp = CStringArray(environment);
  const char* folder = p_start.folder.empty() ? nullptr : p_start.folder.c_str();
  const int streams[3] = {p_start.input, p_start.output, p_start.error};

  // The stages a child reports its errno for.
  enum Stage : int { k_streams = 1, k_folder = 2, k_exec = 3 };
  constexpr long long k_execWaitMs = 10000;
  const auto deadline = std::chrono::steady_clock::now() + p_start.timeout;
  SpawnedChild spawned;
  for (;;) {
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) return {-1, std::string("pipe: ") + std::strerror(errno)};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
      auto fail = [&](int p_stage) {
        const int report[2] = {p_stage, errno};
        [[maybe_unused]] const ssize_t ignored = ::write(status[1], report, sizeof report);
        ::_exit(127);
      };
      // Each stream is first copied above 2, so a descriptor of ours that is itself 0, 1 or 2 is neither
      // overwritten before it is used nor left to close at exec.
      int copies[3];
      for (int i = 0; i < 3; ++i) {
        copies[i] = ChildStart::k_ours;
        if (streams[i] == ChildStart::k_ours) continue;
        const int from = streams[i] >= 0 ? streams[i] : ::open("/dev/null", (i == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
        copies[i] = from < 0 ? -1 : ::fcntl(from, F_DUPFD_CLOEXEC, 3);
        if (copies[i] < 0) fail(k_streams);
      }
      for (int i = 0; i < 3; ++i)
        if (copies[i] != ChildStart::k_ours && ::dup2(copies[i], i) < 0) fail(k_streams);
      if (folder != nullptr && ::chdir(folder) != 0) fail(k_folder);
      ::execve(argv[0], argv.data(), envp.data());
      fail(k_exec);
    }
    ::close(status[1]);
    if (pid < 0) {
      const int error = errno;
      ::close(status[0]);
      spawned = {-1, std::string("fork: ") + std::strerror(error)};
      if (error != EAGAIN && error != ENOMEM) return spawned;
    } else {
      int report[2] = {0, 0};
      std::size_t got = 0;
      bool answered = true;
      while (got < sizeof report) {
        // The child execs or fails at once, however little of the time-out is left; a loaded machine may
        // take a while to schedule it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{status[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(std::max<long long>(left.count(), k_execWaitMs)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
          answered = false;
          break;
        }
        const ssize_t n = ::read(status[0], reinterpret_cast<char*>(report) + got, sizeof report - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      ::close(status[0]);
      if (answered && got == 0) return {pid, {}};  // exec closed the pipe: the program runs
      ::kill(pid, SIGKILL);
      int ended = 0;
      while (::waitpid(pid, &ended, 0) < 0 && errno == EINTR) {}
      if (!answered) return {-1, "cannot start " + p_start.arguments.at(0) + ": no exec within the time-out"};
      if (got != sizeof report)
        return {-1, "cannot start " + p_start.arguments.at(0) + ": the child ended (" + EndOf(ended) + ")"};
      const char* stage = report[0] == k_streams ? "its streams" : report[0] == k_folder ? "chdir" : "exec";
      spawned = {-1, "cannot start " + p_start.arguments.at(0) + ": " + stage + ": " + std::strerror(report[1])};
      if (report[0] != k_exec || (report[1] != ETXTBSY && report[1] != EAGAIN && report[1] != ENOMEM)) return spawned;
    }
    if (std::chrono::steady_clock::now() >= deadline) return spawned;
    // A transient failure: the writer of the file or the shortage goes away; try again shortly.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace ZlmTest
