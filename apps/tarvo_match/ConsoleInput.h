#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tarvo {

// Where a console seat's lines come from: a script file read at once, or a terminal (any file
// descriptor) read without blocking, so the frames, the clock and the turn timer go on while a person
// thinks. Seats on one terminal share one input.
class ConsoleInput {
 public:
  enum class Status { Line, NotYet, Ended };

  virtual ~ConsoleInput() = default;

  // The next line (without its line break) and its number from 1.
  virtual Status Next(std::string& o_line, int& o_lineNumber) = 0;
  // Waits up to p_seconds of real time for input; a script has it at once.
  virtual void WaitForInput(double p_seconds) = 0;
  // True for a person at a terminal: frames then follow real time.
  virtual bool Interactive() const = 0;
  // Where the lines come from, for messages: "line 4 of s.txt", "your input".
  virtual std::string Where(int p_lineNumber) const = 0;
  // Gives the line back: the next Next returns it again.
  virtual void Unread(const std::string& p_line) = 0;

  // A script's lines; nullptr with o_error set when the file cannot be read.
  static std::unique_ptr<ConsoleInput> FromScript(const std::filesystem::path& p_file, std::string& o_error);
  // The lines of a file descriptor (the terminal: 0), read without blocking.
  static std::unique_ptr<ConsoleInput> FromDescriptor(int p_descriptor);
};

}  // namespace Tarvo
