#pragma once

// Programs started by tests: run one to its end with its output, or start one and kill it.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ZlmTest {

struct ProcessResult {
  int exitCode = -1;  // when it exited
  int signal = 0;     // the signal that ended it, 0 when it exited
  bool timedOut = false;
  std::string output;  // stdout and stderr together
};

// Runs the program (p_args[0] is its path) with stdin from /dev/null or p_stdinFile, waits at most
// p_timeoutSeconds (then kills it), and gives its output and how it ended.
ProcessResult RunProcess(const std::vector<std::string>& p_args, double p_timeoutSeconds = 60.0,
                         const std::string& p_stdinFile = "/dev/null");

// Starts the program with its output thrown away; -1 when it cannot be started.
pid_t StartProcess(const std::vector<std::string>& p_args);
// Waits for the process and gives its wait status.
int WaitProcess(pid_t p_pid);

// A server program started for a test: its standard output is read until p_ready holds for what it
// printed so far (e.g. its port line), the program closes its output, or the time-out. Its standard
// error goes to p_errorPath (thrown away when empty); it is killed when the thread that started it
// ends. ready false: the caller kills it.
struct StartedServer {
  pid_t pid = -1;
  bool ready = false;
  std::string output;
};
StartedServer StartServerProcess(const std::vector<std::string>& p_args, const std::string& p_errorPath,
                                 const std::function<bool(const std::string&)>& p_ready,
                                 std::chrono::milliseconds p_timeout);
// SIGKILL and reap; sets the pid to -1. Nothing for -1.
void KillProcess(pid_t& io_pid);

// The strings as an exec argument or environment array, ending with nullptr; it points into
// p_strings, which must outlive it.
inline std::vector<char*> CStringArray(std::vector<std::string>& p_strings) {
  std::vector<char*> array;
  array.reserve(p_strings.size() + 1);
  for (std::string& text : p_strings) array.push_back(text.data());
  array.push_back(nullptr);
  return array;
}

}  // namespace ZlmTest
