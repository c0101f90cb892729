// tarvo_match: plays whole matches headless between computer seats and prints them.
//
//   tarvo_match --seat1 KIND --seat2 KIND --seed N [--games M] [--quiet] [--content DIR]...
//   KIND: random | delayed:INNER[:SECONDS]

#include <iostream>
#include <string>

#include "MatchRunner.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace {

void Usage(std::ostream& p_out) {
  p_out << "usage: tarvo_match --seat1 KIND --seat2 KIND --seed N [--games M] [--quiet] [--content DIR]...\n"
           "  KIND: random | delayed:INNER[:SECONDS] (INNER: random)\n"
           "  exit codes: 0 every match over, 2 usage, 3 a stall, 4 a content fault\n";
}

bool ParseNumber(const char* p_text, long long p_min, long long p_max, long long& o_value) {
  try {
    std::size_t used = 0;
    const std::string text(p_text);
    o_value = std::stoll(text, &used);
    return used == text.size() && o_value >= p_min && o_value <= p_max;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Tarvo::MatchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long long number = 0;
    if (arg == "--seat1" && hasValue) {
      options.seat1 = argv[++i];
    } else if (arg == "--seat2" && hasValue) {
      options.seat2 = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 0xffffffffLL, number)) {
        std::cerr << "tarvo_match: --seed needs a number from 0 to 4294967295\n";
        return Tarvo::k_exitUsage;
      }
      options.seed = static_cast<std::uint32_t>(number);
    } else if (arg == "--games" && hasValue) {
      if (!ParseNumber(argv[++i], 1, 1000000, number)) {
        std::cerr << "tarvo_match: --games needs a number from 1 to 1000000\n";
        return Tarvo::k_exitUsage;
      }
      options.games = static_cast<int>(number);
    } else if (arg == "--content" && hasValue) {
      options.roots.emplace_back(argv[++i]);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage(std::cout);
      return 0;
    } else {
      std::cerr << "tarvo_match: bad option " << arg << "\n";
      Usage(std::cerr);
      return Tarvo::k_exitUsage;
    }
  }
  if (options.roots.empty()) options.roots.emplace_back(TARVO_MATCH_CONTENT_DIR);
  options.scene = TARVO_MATCH_SCENE_FILE;

  // Headless, on a clock of our own: simulated frames of 1/60 s, as fast as they run.
  Zelmor::Engine::ManualClock clock;
  Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("tarvo_match");
  config.clock = &clock;
  Zelmor::Engine::Engine::Boot(std::move(config), argc, argv);
  const int code = Tarvo::RunMatches(options, std::cout, std::cerr, [&clock] {
    clock.AdvanceSeconds(1.0 / 60.0);
    Zelmor::Engine::Engine::RunFrame();
  });
  Zelmor::Engine::Engine::Shutdown();
  return code;
}
