#pragma once

#include <iosfwd>
#include <string>

namespace Tarvo {

// Where the console stand-ins of the tutorial dialogs and the tips print, and where they read the
// Enter that continues them. No output prints nothing; no input never waits (scripted runs, tests).
// Main thread only.
class ConsoleStandIn {
 public:
  static void SetOutput(std::ostream* p_out) { s_out = p_out; }
  static void SetInput(std::istream* p_in) { s_in = p_in; }
  static std::ostream* Output() { return s_out; }
  static std::istream* Input() { return s_in; }

  static void Print(const std::string& p_line);
  // Prints the prompt and reads one line; false without input or at its end.
  static bool Prompt(const std::string& p_prompt, std::string& o_line);

 private:
  static inline std::ostream* s_out = nullptr;
  static inline std::istream* s_in = nullptr;
};

}  // namespace Tarvo
