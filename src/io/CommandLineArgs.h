#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/IOExceptions.h"
#include "io/SupportedArgs.h"

namespace Zelmor {

// A value given on the command line that is not of the option's type ("-p abc").
class CommandLineFormatException : public IO::FormatException {
 public:
  using IO::FormatException::FormatException;
};

// The command-line options of a server process, parsed once, on first use, from the process
// arguments after the executable's path. Main thread only.
//
// Each token must name a supported option by its short or long form; the next token is its value
// unless it begins with "-" (the value is then empty). An unsupported token prints
// "Invalid command line argument : {0} Use {1} --help for supported list.", asks the engine to quit
// with k_usageExitCode and stops parsing. An option given twice keeps its last value and warns on the
// engine log.
class CommandLineArgs {
 public:
  static constexpr int k_usageExitCode = 2;

  static bool TryGetValue(std::string_view p_shortArg, std::string& o_value);
  // The stored value (the empty text for an option given without one), else the default.
  static std::string ExtractValue(const SupportedArgument& p_option, std::string_view p_default);
  // The stored value as a decimal 32-bit integer, else (option absent) the default. A value that is
  // not one, the empty text included, throws CommandLineFormatException with a message for the
  // operator: callers report it and quit with k_usageExitCode rather than run on a wrong number.
  static int ExtractValueInt(const SupportedArgument& p_option, int p_default);

  static bool IsArgument(std::string_view p_token) { return !p_token.empty() && p_token[0] == '-'; }
  static bool TryGetSupportedShortArg(std::string_view p_token, std::string& o_shortArg);
  static std::string ExecutableName();
  static std::string HelpToConsoleString();

  // The start-up hook (before the first scene): prints the help and quits for "-h".
  static void OnApplicationLaunch();
  // Adds OnApplicationLaunch to the engine's load hooks.
  static void RegisterLoadHook();

  static bool IsInitialized() { return s_isInitialized; }
  static bool NeedToQuit();

  // Parses p_args (the arguments after the executable's path) instead of the process's; tests and
  // tools. Resets what an earlier parse stored.
  static void ParseArguments(const std::vector<std::string>& p_args);
  // Forgets the parse so that the next use parses again (tests).
  static void Reset();

 private:
  static void EnsureParsed();

  static std::map<std::string, std::string> s_args;
  static bool s_needToQuit;
  static bool s_isInitialized;
  static bool s_parsed;
};

}  // namespace Zelmor
