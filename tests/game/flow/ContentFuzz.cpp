// Any text as a content file, with every type of the game registered (foundation, model, record, flow,
// match control, brains, trace configuration): the load gives a result, never a crash or an escaping
// exception, and every game-step machine that loads passes through the graph check and its tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/logging/TraceConfig.h"
#include "game/flow/GameStep.h"
#include "game/flow/tools/FlowContent.h"
#include "match/ai/BrainBase.h"
#include "match/ai/BrainIA.h"
#include "match/control/PlayerController.h"
#include "platform/engine/AssetDatabase.h"

namespace {

using Check = Zelmor::StateMachineGraphCheck<Zelmor::Event, Tarvo::GameStepStateSO, Zelmor::ActionSO,
                                             Tarvo::GameStepTransitionSO, Tarvo::GameStepMachineSO>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  static const bool s_registered = [] {
    Tarvo::RegisterContentTypes();
    Tarvo::RegisterMatchControlTypes();
    Tarvo::RegisterMatchAiTypes();
    Tarvo::RegisterScoringBrainTypes();
    Zelmor::TraceConfig::RegisterType();
    return true;
  }();
  (void)s_registered;
  Zelmor::Engine::AssetDatabase db;
  const auto result = db.LoadText(std::string_view(reinterpret_cast<const char*>(p_data), p_size), "fuzz.json");
  if (result.ok) {
    for (Tarvo::GameStepMachineSO* machine : db.All<Tarvo::GameStepMachineSO>()) {
      (void)Check::PrintTree(*machine);
      (void)Check::Check(*machine, machine->GraphAssets(), Tarvo::GameStepCheckRules());
    }
  }
  db.UnloadAll();
  return 0;
}
