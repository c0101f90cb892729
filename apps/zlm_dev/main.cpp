// Developer actions from the terminal or a script, one command per program:
//   zlm_dev relay [--services URL]
//   zlm_dev echo-server [--bind ADDRESS] [--port 9000], zlm_dev echo-client [--address 127.0.0.1]
//     [--port 9000] [--framerate 2]: the sample echo server and client (until SIGINT or SIGTERM)
//   zlm_dev famstats-role add|print --user UUID [--Name VALUE]... [--config Config.toml]: the family
//     statistics role panel
// reads "allocate", "joincode", "regions", "join CODE" and "reset", one per line, and prints each
// reason and result. A line's result is there for the next line (the join code of the allocation).
// An unknown line gets a message and the script goes on; an unknown command or option ends the
// program with exit code 2.

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DevCommands.h"
#include "networking/relay/EngineRelayCtrl.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "threading/ZLMThread.h"

using Zelmor::Networking::EngineRelayCtrl;

namespace {

constexpr auto k_answerLimit = std::chrono::seconds(30);

// Steps the engine until p_done holds (the answers arrive on its main thread), at most k_answerLimit.
bool StepUntil(Zelmor::Engine::EngineHarness& p_engine, const std::function<bool()>& p_done) {
  const auto giveUp = std::chrono::steady_clock::now() + k_answerLimit;
  while (!p_done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    p_engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string Reason(std::int32_t p_reason) { return "reason " + std::to_string(p_reason); }

int RunRelay(const std::vector<std::string>& p_arguments) {
  std::string services = "http://127.0.0.1:7350";
  for (std::size_t i = 0; i < p_arguments.size(); ++i) {
    if (p_arguments[i] == "--services" && i + 1 < p_arguments.size()) {
      services = p_arguments[++i];
    } else {
      std::cerr << "zlm_dev relay: unknown option '" << p_arguments[i] << "'\nusage: zlm_dev relay [--services URL]\n";
      return 2;
    }
  }
  Zelmor::Engine::EngineConfig config;
  config.loadHooks.push_back(&Zelmor::Threading::ZLMThread::CreateOnMainThread);
  Zelmor::Engine::EngineHarness engine(std::move(config), {"zlm_dev"});
  auto* relay = Zelmor::Engine::SceneObject::Create("Relay")->AddComponent<EngineRelayCtrl>();
  relay->SetServicesUrl(services);

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    std::string argument;
    words >> command >> argument;
    if (command.empty() || command[0] == '#') continue;
    bool done = false;
    if (command == "allocate") {
      relay->RequestAllocation(EngineRelayCtrl::k_developerConnections, [&](std::int32_t p_reason) {
        std::cout << "allocate: " << Reason(p_reason);
        if (relay->Allocation() && p_reason == EngineRelayCtrl::k_noError)
          std::cout << " allocation " << relay->AllocationID().ToString() << " region " << relay->AllocationRegion();
        std::cout << std::endl;
        done = true;
      });
    } else if (command == "joincode") {
      relay->RequestJoinCode([&](const std::string& p_code, std::int32_t p_reason) {
        std::cout << "joincode: " << Reason(p_reason) << " code " << (p_code.empty() ? "(none)" : p_code) << std::endl;
        done = true;
      });
    } else if (command == "regions") {
      relay->RequestRegions([&](const std::vector<Zelmor::Services::RelayRegion>& p_regions, std::int32_t p_reason) {
        std::cout << "regions: " << Reason(p_reason);
        for (const auto& region : p_regions) std::cout << " " << region.id << " (" << region.description << ")";
        std::cout << std::endl;
        done = true;
      });
    } else if (command == "join" && !argument.empty()) {
      relay->SetJoinCode(argument);
      relay->JoinAllocation(argument, [&](std::int32_t p_reason) {
        std::cout << "join: " << Reason(p_reason);
        if (p_reason == EngineRelayCtrl::k_noError && relay->JoinedAllocation())
          std::cout << " allocation " << relay->JoinedAllocation()->allocationId.ToString() << " region "
                    << relay->JoinedAllocation()->region;
        std::cout << std::endl;
        done = true;
      });
    } else if (command == "reset") {
      relay->Reset();
      std::cout << "reset: done" << std::endl;
      continue;
    } else {
      std::cout << "unknown command '" << line << "': use allocate, joincode, regions, join CODE or reset" << std::endl;
      continue;
    }
    if (!StepUntil(engine, [&] { return done; })) {
      std::cout << command << ": no answer" << std::endl;
      return 1;
    }
  }
  return 0;
}

struct Command {
  const char* summary;
  std::function<int(const std::vector<std::string>&)> run;
};

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"relay", {"drive the relay service: allocate, joincode, regions, join CODE, reset (one per line)", RunRelay}},
      {"echo-server",
       {"the sample echo server on the datagram transport [--bind ADDRESS] [--port 9000]", RunEchoServer}},
      {"echo-client",
       {"the sample client of the echo server [--address 127.0.0.1] [--port 9000] [--framerate 2]", RunEchoClient}},
      {"famstats-role",
       {"the family statistics role panel: add|print --user UUID [--ScoreMilitaire -3 ...] [--config FILE]",
        RunFamStatsRole}},
  };
  return commands;
}

void Usage(std::ostream& p_out) {
  p_out << "usage: zlm_dev COMMAND [options]\n";
  for (const auto& [name, command] : Commands()) p_out << "  " << name << "  " << command.summary << "\n";
}

}  // namespace

int main(int p_argc, char** p_argv) {
  if (p_argc < 2) {
    Usage(std::cerr);
    return 2;
  }
  const auto found = Commands().find(p_argv[1]);
  if (found == Commands().end()) {
    std::cerr << "zlm_dev: unknown command '" << p_argv[1] << "'\n";
    Usage(std::cerr);
    return 2;
  }
  return found->second.run(std::vector<std::string>(p_argv + 2, p_argv + p_argc));
}
