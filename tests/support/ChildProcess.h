#pragma once

// Programs started by tests: run one to its end with its output, or start one and kill it.

#include <sys/types.h>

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

}  // namespace ZlmTest
