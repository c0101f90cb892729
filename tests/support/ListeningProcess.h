#pragma once

// A program that prints a line once it listens ("PORT <n>", ...), started for a test or a benchmark
// and killed by pid when its owner goes, whatever way it goes; it also dies with the thread that
// started it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/SpawnChild.h"

namespace ZlmTest {

class ListeningProcess {
 public:
  // p_args[0] is the program's path; p_environment ("NAME=value") is added to ours for it. Throws
  // std::runtime_error when it does not print its first line within the time-out.
  explicit ListeningProcess(const std::vector<std::string>& p_args,
                            std::chrono::milliseconds p_timeout = std::chrono::seconds(10),
                            const std::vector<std::string>& p_environment = {}) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    ChildStart start;
    start.arguments = p_args;
    for (const std::string& entry : p_environment) {
      const auto equals = entry.find('=');
      start.environment.emplace_back(entry.substr(0, equals),
                                     equals == std::string::npos ? "" : entry.substr(equals + 1));
    }
    start.output = out[1];
    const SpawnedChild spawned = SpawnChild(start);
    close(out[1]);
    if (spawned.pid < 0) {
      close(out[0]);
      throw std::runtime_error(spawned.error);
    }
    m_pid = spawned.pid;
    m_output = out[0];
    m_line = ReadLine(p_timeout);
    if (m_line.empty()) {
      const std::optional<int> ended = EndedWithin(m_pid, std::chrono::seconds(2));
      if (ended) m_pid = -1;
      Kill();
      throw std::runtime_error(p_args.at(0) + " printed nothing" +
                               (ended ? " (it ended with " + EndOf(*ended) + ")" : std::string()));
    }
  }
  ~ListeningProcess() {
    Kill();
    if (m_output >= 0) close(m_output);
  }
  ListeningProcess(const ListeningProcess&) = delete;
  ListeningProcess& operator=(const ListeningProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  // The first line it printed, without its end.
  const std::string& FirstLine() const { return m_line; }
  // The port of a first line "PORT <n>"; throws when the line is another.
  std::uint16_t Port() const {
    unsigned port = 0;
    if (std::sscanf(m_line.c_str(), "PORT %u", &port) != 1 || port == 0 || port > 65535)
      throw std::runtime_error("no port in: " + m_line);
    return static_cast<std::uint16_t>(port);
  }
  // Kills it (SIGKILL) and reaps it. Idempotent.
  void Kill() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  std::string ReadLine(std::chrono::milliseconds p_timeout) {
    std::string line;
    const auto giveUp = std::chrono::steady_clock::now() + p_timeout;
    while (std::chrono::steady_clock::now() < giveUp && line.find('\n') == std::string::npos) {
      pollfd waiting{m_output, POLLIN, 0};
      if (poll(&waiting, 1, 100) <= 0) continue;
      char c = 0;  // byte by byte: nothing after the line is taken from the pipe
      if (read(m_output, &c, 1) != 1) break;
      line.push_back(c);
    }
    if (line.find('\n') == std::string::npos) return {};
    line.pop_back();
    return line;
  }

  pid_t m_pid = -1;
  int m_output = -1;
  std::string m_line;
};

}  // namespace ZlmTest
