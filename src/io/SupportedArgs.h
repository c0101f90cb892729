#pragma once

#include <vector>

#include "io/SupportedArgument.h"

namespace Zelmor {

// The supported command-line options. The library's own (Help, NoLog, ConfigFile) and the master
// server's (Port, Ip) are declared here together and registered, in that order, before parsing.
class SupportedArgs {
 public:
  static constexpr int k_defaultPort = 8000;
  static constexpr const char* k_defaultIp = "0.0.0.0";

  static const SupportedArgument Help;
  static const SupportedArgument NoLog;  // accepted and listed; nothing reads it
  static const SupportedArgument ConfigFile;
  static const SupportedArgument Port;
  static const SupportedArgument Ip;

  // The registered options, in registration order.
  static const std::vector<SupportedArgument>& Args();

  // Appends the option, or, when one already matches its short form (by its short or long form),
  // warns on the engine log and gives that entry all the new option's values.
  static void SetSupportedArg(const SupportedArgument& p_option);

  // Registers the five options above once.
  static void RegisterDefaults();
  // Forgets every registration (tests).
  static void Clear();
};

}  // namespace Zelmor
