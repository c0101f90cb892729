#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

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

// A file of the test process's own folder (kept apart from test programs run side by side), which
// goes when the process ends.
inline std::string ProcessPath(const std::string& p_name) {
  static const ZlmTest::TempFolder s_folder("tarvo_match_cli_");
  return (s_folder / p_name).string();
}

// Writes a script of the given lines, then p_ones lines "1" (the first legal move, whatever the order).
inline std::string Script(const std::string& p_name, const std::vector<std::string>& p_lines, int p_ones = 300) {
  const std::string path = ProcessPath(p_name);
  std::ofstream out(path);
  out << "# a scripted seat\n";
  for (const auto& line : p_lines) out << line << "\n";
  for (int i = 0; i < p_ones; ++i) out << "1\n";
  return path;
}

inline int Count(const std::string& p_text, const std::string& p_what) {
  int count = 0;
  for (auto at = p_text.find(p_what); at != std::string::npos; at = p_text.find(p_what, at + 1)) ++count;
  return count;
}

}  // namespace MatchCli
