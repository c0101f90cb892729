// The library's command line on arbitrary tokens (separated by NUL bytes): parsing stores values or
// asks to quit, and the integer reader gives a number or a CommandLineFormatException.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/CommandLineArgs.h"
#include "io/IOExceptions.h"
#include "io/SupportedArgs.h"

using namespace Zelmor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t i = 0; i < p_size; ++i) {
    if (p_data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(p_data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  CommandLineArgs::ParseArguments(args);
  for (const SupportedArgument* option : {&SupportedArgs::Port, &SupportedArgs::ConfigFile, &SupportedArgs::Ip}) {
    (void)CommandLineArgs::ExtractValue(*option, "default");
    try {
      (void)CommandLineArgs::ExtractValueInt(*option, 1);
    } catch (const CommandLineFormatException&) {}
  }
  (void)CommandLineArgs::HelpToConsoleString();
  return 0;
}
