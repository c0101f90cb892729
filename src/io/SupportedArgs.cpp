/*
 * Keeps the process-wide list of command-line options and defines the five built-in ones.
 * RegisterDefaults feeds those through SetSupportedArg, which updates a matching entry or appends
 * a new one, and Args exposes the list itself. The list and the once-only flag are function-local
 * statics, built on first use, and Clear resets both together.
 */
#include "io/SupportedArgs.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace Zelmor {

namespace {
std::vector<SupportedArgument>& Registered() {
  static std::vector<SupportedArgument> s_args;
  return s_args;
}
bool& DefaultsRegistered() {
  static bool s_done = false;
  return s_done;
}
}  // namespace

const SupportedArgument SupportedArgs::Help("-h", "Show this help", "--help");
const SupportedArgument SupportedArgs::NoLog("-nolog", "Do not produce an output log.");
const SupportedArgument SupportedArgs::ConfigFile("-c", "Config file (default : Config.toml)", "--config");
const SupportedArgument SupportedArgs::Port(
    "-p", fmt::format("Port number for the master server (default : {0})", SupportedArgs::k_defaultPort), "--port");
const SupportedArgument SupportedArgs::Ip("-ip", "Listen address for the master server (default : 0.0.0.0)",
                                          "--adress");

const std::vector<SupportedArgument>& SupportedArgs::Args() { return Registered(); }

// An updated entry keeps its place, so registration order holds. Appending may reallocate the
// vector, so references to its elements must not be kept across this call.
void SupportedArgs::SetSupportedArg(const SupportedArgument& p_option) {
  for (auto& existing : Registered()) {
    if (existing.IsEqual(p_option.ShortArg)) {
      Engine::Log::Warning(fmt::format(
          "L'argument de ligne de commande {0}, est définit plusieurs fois une seule définition serra prise en compte.",
          p_option.ShortArg));
      existing.UpdateArgument(p_option.ShortArg, p_option.ShortDesc, p_option.LongArg, p_option.Help,
                              p_option.IsMandatory);
      return;
    }
  }
  Registered().push_back(p_option);
}

void SupportedArgs::RegisterDefaults() {
  if (DefaultsRegistered()) return;
  DefaultsRegistered() = true;
  for (const SupportedArgument* option : {&Help, &NoLog, &ConfigFile, &Port, &Ip}) SetSupportedArg(*option);
}

void SupportedArgs::Clear() {
  Registered().clear();
  // Without this reset, RegisterDefaults would return at once after a clear and leave the list
  // empty.
  DefaultsRegistered() = false;
}

}  // namespace Zelmor
