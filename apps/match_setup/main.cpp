// match_setup: runs the set-up of a match headless and prints the deal.
//
//   match_setup [--seed N] [--tutorial] <content folder>...

#include <iostream>
#include <string>

#include "MatchSetup.h"
#include "common/text/NumberText.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

int main(int argc, char** argv) {
  Tarvo::MatchSetupOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      long long seed = 0;
      if (!Zelmor::ParseWholeNumber(argv[++i], 0, 0xffffffffLL, seed)) {
        std::cerr << "match_setup: --seed needs a number from 0 to 4294967295\n";
        return 2;
      }
      options.seed = static_cast<std::uint32_t>(seed);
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
  // Headless, on a clock of our own: the set-up only needs the dispatcher's frame passes.
  Zelmor::Engine::ManualClock clock;
  Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("match_setup");
  config.clock = &clock;
  Zelmor::Engine::Engine::Boot(std::move(config), argc, argv);
  int code = Tarvo::RunMatchSetup(options, std::cout, std::cerr, [&clock] {
    clock.AdvanceSeconds(1.0 / 60.0);
    Zelmor::Engine::Engine::RunFrame();
  });
  Zelmor::Engine::Engine::Shutdown();
  return code;
}
