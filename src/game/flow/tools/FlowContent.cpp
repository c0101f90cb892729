/*
 * Gathers what the tools need to load and check match content: the asset types, the files to read
 * and the rules for the step graph. GameStepCheckRules ties the graph part together, since its
 * callbacks recognise a try event by its class and then pass the event's name to
 * LegalityGuardsFor. Problems with input paths are collected as text instead of stopping the
 * search.
 */
#include "game/flow/tools/FlowContent.h"

#include <algorithm>
#include <map>

#include "common/CommonTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/status/PlayerAction.h"
#include "game/model/LayoutTypes.h"
#include "game/model/ModelTypes.h"
#include "game/model/PowerTypes.h"
#include "game/record/RecordTypes.h"
#include "platform/engine/AssetDatabase.h"
#include "ui/events/UIEventsTypes.h"

namespace Tarvo {

void RegisterContentTypes() {
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  RegisterLayoutTrackAndPlayersTypes();
  RegisterRecordTypes();
  RegisterGameFlowTypes();
  // The content holds UI events too (the end of a replay's synchronisation).
  RegisterUIEventsTypes();
}

std::vector<std::filesystem::path> FindAssetFiles(const std::vector<std::filesystem::path>& p_roots,
                                                  std::vector<std::string>& o_errors) {
  std::vector<std::filesystem::path> files;
  // A bad root adds a message and the loop goes on, so one run reports them all. Results follow
  // the order of the roots, and a file reached through two roots is listed twice.
  for (const auto& root : p_roots) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(root, ec)) {
      files.push_back(root);
      continue;
    }
    if (!std::filesystem::is_directory(root, ec)) {
      o_errors.push_back(root.string() + ": no such file or folder");
      continue;
    }
    const auto found = Zelmor::Engine::AssetDatabase::AssetFiles(root, &o_errors);
    if (found.empty()) o_errors.push_back(root.string() + ": no content files");
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

std::vector<std::string> LegalityGuardsFor(const std::string& p_tryEventName) {
  static const std::map<std::string, std::vector<std::string>> k_byEvent = {
      {"tryToDraftObelon", {"IsPickableObelon"}},
      {"tryToSellCard", {"IsDiscardableCardBoard"}},
      {"tryToBuildCard", {"IsBuildableCard"}},
      {"tryToBuildObelon", {"IsBuildableObelon"}},
      {"tryToDestroy", {"IsDestroyableGreyCard", "IsDestroyableBrownCard"}},
      {"tryToPickProgress", {"IsPickableProgress", "IsPickableOutProgress"}},
      {"tryToBuildFromDiscard", {"IsBuildableFromDiscard"}},
      {"tryToChooseNextPlayer", {"IsChoosablePlayer"}},
  };
  auto it = k_byEvent.find(p_tryEventName);
  if (it != k_byEvent.end()) return it->second;
  // An unknown name yields the ten guards of the table in key order, from IsBuildableCard to
  // IsDiscardableCardBoard.
  std::vector<std::string> all;
  for (const auto& [name, guards] : k_byEvent) all.insert(all.end(), guards.begin(), guards.end());
  return all;
}

Zelmor::GraphCheckRules<Zelmor::Event> GameStepCheckRules() {
  Zelmor::GraphCheckRules<Zelmor::Event> rules;
  rules.turnGuard = k_turnGuard;
  // The cast also accepts classes derived from PlayerAction and gives false for null; the next
  // callback needs a non-null event because it reads the name.
  rules.isTryEvent = [](const Zelmor::Event* p_event) { return dynamic_cast<const PlayerAction*>(p_event) != nullptr; };
  rules.legalityGuards = [](const Zelmor::Event* p_event) { return LegalityGuardsFor(p_event->Name()); };
  return rules;
}

}  // namespace Tarvo
