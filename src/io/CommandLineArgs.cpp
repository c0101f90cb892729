/*
 * Parses the command line once into a static map from short option name to value, and answers
 * typed queries from it. Queries parse on first use, so they work before or after the launch hook
 * runs. An unsupported token stops the parsing, asks the application to quit and sets a flag that
 * the launch step respects; otherwise that step handles the help option.
 */
#include "io/CommandLineArgs.h"

#include <fmt/format.h>

#include <charconv>
#include <iostream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Zelmor {

std::map<std::string, std::string> CommandLineArgs::s_args;
bool CommandLineArgs::s_needToQuit = false;
bool CommandLineArgs::s_isInitialized = false;
bool CommandLineArgs::s_parsed = false;

void CommandLineArgs::EnsureParsed() {
  if (s_parsed) return;
  std::vector<std::string> args = Engine::Application::CommandLine();
  // The first element is the program itself, not an option, and would be rejected as an
  // unsupported token.
  if (!args.empty()) args.erase(args.begin());
  ParseArguments(args);
}

void CommandLineArgs::ParseArguments(const std::vector<std::string>& p_args) {
  SupportedArgs::RegisterDefaults();
  // Set before the loop so that the early return below also counts as parsed; otherwise each later
  // query would parse again and repeat the error and the quit request.
  s_parsed = true;
  s_args.clear();
  s_needToQuit = false;
  for (std::size_t i = 0; i < p_args.size(); ++i) {
    const std::string& token = p_args[i];
    std::string shortArg;
    if (!TryGetSupportedShortArg(token, shortArg)) {
      std::cout << fmt::format("Invalid command line argument : {0} Use {1} --help for supported list.", token,
                               ExecutableName())
                << std::endl;
      s_needToQuit = true;
      Engine::Application::Quit(k_usageExitCode);
      return;
    }
    std::string value;
    // The next token becomes the value unless it looks like an option, and ++i keeps the loop from
    // reading it again. An option without a value is stored with an empty one, which still marks
    // it as present.
    if (i + 1 < p_args.size() && !IsArgument(p_args[i + 1])) value = p_args[++i];
    if (s_args.contains(shortArg))
      Engine::Log::Warning(fmt::format(
          "L'argument de ligne de commande {0}, est définit plusieurs fois une seule définition serra prise en compte.",
          shortArg));
    s_args[shortArg] = std::move(value);  // the last one wins
  }
}

void CommandLineArgs::Reset() {
  s_args.clear();
  s_needToQuit = false;
  s_isInitialized = false;
  s_parsed = false;
}

bool CommandLineArgs::NeedToQuit() {
  EnsureParsed();
  return s_needToQuit;
}

bool CommandLineArgs::TryGetValue(std::string_view p_shortArg, std::string& o_value) {
  EnsureParsed();
  const auto it = s_args.find(std::string(p_shortArg));
  if (it == s_args.end()) return false;
  o_value = it->second;
  return true;
}

// The default applies only when the option is absent; one given without a value returns an empty
// string.
std::string CommandLineArgs::ExtractValue(const SupportedArgument& p_option, std::string_view p_default) {
  std::string value;
  if (TryGetValue(p_option.ShortArg, value)) return value;
  return std::string(p_default);
}

int CommandLineArgs::ExtractValueInt(const SupportedArgument& p_option, int p_default) {
  std::string value;
  if (!TryGetValue(p_option.ShortArg, value)) return p_default;
  std::string_view digits = value;
  // from_chars accepts a leading minus but no plus, so "+5" is stripped to "5" first.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int result = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  // The whole text must be consumed: "12abc" stops early and "99999999999" overflows a 32-bit int,
  // and both throw instead of falling back to p_default.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    throw CommandLineFormatException(
        fmt::format("Invalid value '{0}' for the command line argument {1}: a whole "
                    "number is expected. Use {2} --help for supported list.",
                    value, p_option.ShortArg, ExecutableName()));
  return result;
}

bool CommandLineArgs::TryGetSupportedShortArg(std::string_view p_token, std::string& o_shortArg) {
  if (p_token.empty()) return false;  // a blank token is unsupported
  SupportedArgs::RegisterDefaults();
  for (const auto& option : SupportedArgs::Args()) {
    if (option.IsEqual(p_token)) {
      o_shortArg = option.ShortArg;
      return true;
    }
  }
  return false;
}

std::string CommandLineArgs::ExecutableName() { return Engine::Application::ExecutableName(); }

std::string CommandLineArgs::HelpToConsoleString() {
  SupportedArgs::RegisterDefaults();
  const auto& options = SupportedArgs::Args();
  std::string text = "\n";
  text += ExecutableName() + " " + Engine::Application::Version() + "\n";
  text += "\n";
  text += fmt::format("Usage : {0}{1}\n", ExecutableName(), options.empty() ? "" : " [OPTIONS]...");
  text += "\n";
  if (!options.empty()) {
    text += "Options:\n";
    for (const auto& option : options) text += option.ConsoleQuickDescString() + "\n";
    text += "\n";
  }
  return text;
}

void CommandLineArgs::OnApplicationLaunch() {
  EnsureParsed();
  // After a rejected command line the help branch is skipped, so it cannot request exit code 0 on
  // top of the usage code. The initialized flag keeps a second launch call from printing the help
  // again.
  if (s_isInitialized || s_needToQuit) return;
  std::string unused;
  if (TryGetValue(SupportedArgs::Help.ShortArg, unused)) {
    std::cout << HelpToConsoleString() << std::flush;
    Engine::Application::Quit(0);
  }
  s_isInitialized = true;
}

void CommandLineArgs::RegisterLoadHook() {
  Engine::Application::AddLoadHook([] { OnApplicationLaunch(); });
}

}  // namespace Zelmor
