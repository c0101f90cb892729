#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "Value.h"

namespace MongoStandin {

// One line of canonical extended JSON per command received, flushed at once so that a test can read
// the file while the stand-in runs, and nothing is lost when it is killed.
class CommandLog {
 public:
  explicit CommandLog(const std::string& p_path);  // throws std::runtime_error
  ~CommandLog();
  CommandLog(const CommandLog&) = delete;
  CommandLog& operator=(const CommandLog&) = delete;

  void Write(const Document& p_command);

 private:
  std::mutex m_mutex;
  std::FILE* m_file = nullptr;
};

// Refusals and rejected writes go to standard error, one line each ("mongo_standin <Tag> text"):
// errors are never silent.
void LogLine(const char* p_tag, const std::string& p_text);

}  // namespace MongoStandin
