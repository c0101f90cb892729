// fsm_check: loads content folders or files, then checks every game-step machine asset in them and
// prints its tree. Exit code 0 when every graph is sound, 1 when a check fails, 2 when the content
// cannot be loaded or the options are wrong.
//
//   fsm_check [--machine <asset id>] <folder or file>...

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/flow/GameStep.h"
#include "game/flow/tools/FlowContent.h"
#include "platform/engine/AssetDatabase.h"
#include "match/ai/BrainIA.h"

namespace {

using Check = Zelmor::StateMachineGraphCheck<Zelmor::Event, Tarvo::GameStepStateSO, Zelmor::ActionSO,
                                             Tarvo::GameStepTransitionSO, Tarvo::GameStepMachineSO>;

int Usage() {
  std::cerr << "usage: fsm_check [--machine <asset id>] <folder or file>...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> roots;
  std::string machineId;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--machine" && i + 1 < argc) {
      machineId = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      roots.emplace_back(arg);
    }
  }
  if (roots.empty()) return Usage();

  Tarvo::RegisterContentTypes();
  // The brain presets of the content.
  Tarvo::RegisterScoringBrainTypes();
  std::vector<std::string> errors;
  auto files = Tarvo::FindAssetFiles(roots, errors);
  for (const auto& e : errors) std::cerr << "fsm_check: " << e << "\n";
  if (!errors.empty()) return 2;
  Zelmor::Engine::AssetDatabase db;
  auto result = db.LoadFiles(files);
  if (!result.ok) {
    std::cerr << "fsm_check: the content does not load:\n" << result.ErrorText() << "\n";
    return 2;
  }

  std::vector<Tarvo::GameStepMachineSO*> machines;
  if (!machineId.empty()) {
    if (auto* machine = db.Get<Tarvo::GameStepMachineSO>(machineId))
      machines.push_back(machine);
    else {
      std::cerr << "fsm_check: no game-step machine \"" << machineId << "\"\n";
      return 2;
    }
  } else {
    machines = db.All<Tarvo::GameStepMachineSO>();
  }
  if (machines.empty()) {
    std::cerr << "fsm_check: no game-step machine in the content\n";
    return 2;
  }

  int failures = 0;
  for (Tarvo::GameStepMachineSO* machine : machines) {
    std::cout << Check::PrintTree(*machine);
    auto problems = Check::Check(*machine, machine->GraphAssets(), Tarvo::GameStepCheckRules());
    for (const auto& problem : problems) std::cout << "error: " << machine->Id() << ": " << problem << "\n";
    std::cout << machine->Id() << ": " << (problems.empty() ? "ok" : std::to_string(problems.size()) + " error(s)")
              << "\n";
    failures += problems.empty() ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}
