#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Zelmor::Platform {

// A program started by path, without a shell, in its own process group with default signal handling
// and no descriptor above 2 inherited. It is held by a pidfd, so a kill never reaches another process
// that reused the pid after the reap.
class ChildProcess {
 public:
  // Starts p_path with argv = {p_path, p_arguments...}. Gives nullptr and fills o_error (the errno text)
  // when the program cannot be started, a missing file included.
  static std::unique_ptr<ChildProcess> Start(const std::string& p_path, const std::vector<std::string>& p_arguments,
                                             std::string& o_error);

  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  // Blocks until the program ends and reaps it; the wait status as waitpid gives it. Call once.
  int Wait();
  bool HasExited() const { return m_exited.load(); }
  // Sends SIGTERM; a Wait in progress sends SIGKILL when the program has not ended after p_grace.
  // False when the program had already been reaped (nothing is signalled) or the signal failed.
  // Safe from another thread than Wait's.
  bool RequestStop(std::chrono::milliseconds p_grace);
  // A readable description of a wait status: "exit code N" or "signal N".
  static std::string DescribeStatus(int p_status);

 private:
  ChildProcess(pid_t p_pid, int p_pidfd) : m_pid(p_pid), m_pidfd(p_pidfd) {}
  bool Signal(int p_signal);

  const pid_t m_pid;
  const int m_pidfd;
  std::atomic<bool> m_exited{false};
  std::mutex m_signalLock;
  // steady_clock ticks after which a stop requested turns into SIGKILL; 0 while none was asked.
  std::atomic<std::int64_t> m_killAt{0};
};

}  // namespace Zelmor::Platform
