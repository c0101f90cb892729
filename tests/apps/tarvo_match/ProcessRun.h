#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace MatchCli {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

inline std::string Quoted(const std::string& p_text) { return "'" + p_text + "'"; }

// Runs build/bin/tarvo_match with the arguments (a shell word list) and standard input from /dev/null.
inline RunResult RunMatch(const std::string& p_arguments) {
  const std::string command = std::string(ZLM_BIN_DIR) + "/tarvo_match " + p_arguments + " </dev/null 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), count);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace MatchCli
