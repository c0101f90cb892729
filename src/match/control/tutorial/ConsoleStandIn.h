#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace Tarvo {

// Where the console stand-ins of the tutorial dialogs and the tips print, and where they read the
// Enter that continues them. No output prints nothing; no reader never waits (scripted runs, tests).
// Main thread only.
class ConsoleStandIn {
 public:
  // Reads one line, waiting for it; false when the input has ended.
  using LineReader = std::function<bool(std::string&)>;

  static void SetOutput(std::ostream* p_out) { s_out = p_out; }
  static void SetReader(LineReader p_reader) { s_reader = std::move(p_reader); }
  static std::ostream* Output() { return s_out; }

  static void Print(const std::string& p_line);
  // Prints the prompt and reads one line; false without a reader or once the input has ended.
  static bool Prompt(const std::string& p_prompt, std::string& o_line);

 private:
  static inline std::ostream* s_out = nullptr;
  static inline LineReader s_reader;
};

}  // namespace Tarvo
