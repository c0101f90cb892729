// match_setup: runs the set-up of a match headless and prints the deal.
//
//   match_setup [--seed N] [--tutorial] <content folder>...

#include <iostream>
#include <string>

#include "MatchSetup.h"

int main(int argc, char** argv) {
  Tarvo::MatchSetupOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      try {
        options.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      } catch (const std::exception&) {
        std::cerr << "match_setup: --seed needs a number\n";
        return 2;
      }
    } else if (arg == "--tutorial") {
      options.tutorial = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << "usage: match_setup [--seed N] [--tutorial] <content folder>...\n";
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "match_setup: unknown option " << arg << "\n";
      return 2;
    } else {
      options.roots.emplace_back(arg);
    }
  }
  if (options.roots.empty()) {
    std::cerr << "usage: match_setup [--seed N] [--tutorial] <content folder>...\n";
    return 2;
  }
  return Tarvo::RunMatchSetup(options, std::cout, std::cerr);
}
