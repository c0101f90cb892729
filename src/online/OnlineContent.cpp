/*
 * Makes the online asset and component types known to the engine and turns a folder of JSON files
 * into one asset load. Load registers the types, gathers and sorts the files, then checks them one
 * by one and appends their list entries to a single array, which reaches the database as one
 * document. Bad files are collected over the whole folder before the load is given up, so the
 * database is called only when every file had a usable list.
 */
#include "online/OnlineContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "game/flow/FlowTypes.h"
#include "online/AutoConnectController.h"
#include "online/MatchmakerConfigSO.h"
#include "online/DefiData.h"
#include "online/NetworkNotifier.h"
#include "online/NetworkStateSO.h"
#include "online/RankingReferenceSO.h"
#include "online/S_Network.h"
#include "online/TarvoAccountDataSO.h"
#include "online/TarvoAuthModule.h"
#include "online/TarvoSocialModule.h"
#include "online/TarvoStatsModule.h"
#include "online/TarvoUserClientModule.h"
#include "online/TarvoGameModule.h"
#include "online/TarvoNetSeats.h"
#include "online/TarvoMatchClientModule.h"
#include "online/TarvoMatchmaking.h"
#include "online/TarvoSettingsModule.h"
#include "online/achievements/AchievementConditions.h"
#include "online/achievements/AchievementScreens.h"
#include "online/achievements/AchievementValidator.h"
#include "online/achievements/AchievementsSO.h"
#include "online/achievements/TarvoAchievementsModule.h"
#include "common/CommonTypes.h"
#include "ui/events/UIEventsTypes.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The string is the registered name and does not follow the C++ name: renaming a class leaves it
// unchanged.
void RegisterAchievementTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<AchievementCategory>("Tarvo.AchievementCategory");
  TypeRegistry::Register<AchievementType>("Tarvo.AchievementType");
  TypeRegistry::Register<AchievementRewardType>("Tarvo.AchievementRewardType");
  TypeRegistry::Register<SyncSymbolSO>("Tarvo.SyncSymbolSO");
  TypeRegistry::Register<Achievement>("Tarvo.Achievement");
  TypeRegistry::Register<MetaAchievementsSO>("Tarvo.MetaAchievementsSO");
  TypeRegistry::Register<AchievementsSO>("Tarvo.AchievementsSO");
  TypeRegistry::Register<AC_CardsSO>("Tarvo.AC_CardsSO");
  TypeRegistry::Register<AC_GameModeSO>("Tarvo.AC_GameModeSO");
  TypeRegistry::Register<AC_IntVariableCompareSO>("Tarvo.AC_IntVariableCompareSO");
  TypeRegistry::Register<AC_LastActionSO>("Tarvo.AC_LastActionSO");
  TypeRegistry::Register<AC_MilitarySO>("Tarvo.AC_MilitarySO");
  TypeRegistry::Register<AC_ProgressSO>("Tarvo.AC_ProgressSO");
  TypeRegistry::Register<AC_SymbolsSO>("Tarvo.AC_SymbolsSO");
  TypeRegistry::Register<AC_VictorySO>("Tarvo.AC_VictorySO");
  TypeRegistry::Register<AC_ObelonSO>("Tarvo.AC_ObelonSO");
  TypeRegistry::Register<AchievementValidator>("Tarvo.AchievementValidator");
  TypeRegistry::Register<TarvoAchievementsModule>("Tarvo.TarvoAchievementsModule");
  TypeRegistry::Register<AchievementTextView>("Tarvo.AchievementTextView");
  TypeRegistry::Register<AchievementParticles>("Tarvo.AchievementParticles");
  TypeRegistry::Register<AchievementsPhysicalView>("Tarvo.AchievementsPhysicalView");
  TypeRegistry::Register<Achievement_Element>("Tarvo.Achievement_Element");
  TypeRegistry::Register<AchievementsViewController>("Tarvo.AchievementsViewController");
  TypeRegistry::Register<AchievementsDoneView>("Tarvo.AchievementsDoneView");
  TypeRegistry::Register<AchievementsList>("Tarvo.AchievementsList");
}

// Load runs this on each call, so anything added here must bear being registered again.
void RegisterOnlineTypes() {
  Zelmor::RegisterCommonTypes();
  RegisterGameFlowTypes();
  RegisterUIEventsTypes();
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<RankLeagueSO>("Tarvo.RankLeagueSO");
  TypeRegistry::Register<RankDivisionSO>("Tarvo.RankDivisionSO");
  TypeRegistry::Register<RankingReferenceSO>("Tarvo.RankingReferenceSO");
  TypeRegistry::Register<TarvoAccountDataSO>("Tarvo.TarvoAccountDataSO");
  TypeRegistry::Register<NetworkNotifier>("Tarvo.NetworkNotifier");
  TypeRegistry::Register<TarvoAuthModule>("Tarvo.TarvoAuthModule");
  TypeRegistry::Register<NetworkStateSO>("Tarvo.NetworkStateSO");
  TypeRegistry::Register<S_Network>("Tarvo.S_Network");
  TypeRegistry::Register<AutoConnectController>("Tarvo.AutoConnectController");
  TypeRegistry::Register<TarvoSocialModule>("Tarvo.TarvoSocialModule");
  TypeRegistry::Register<DefiVariable>("Tarvo.DefiVariable");
  TypeRegistry::Register<TarvoUserClientModule>("Tarvo.TarvoUserClientModule");
  TypeRegistry::Register<OnlineDataMatchSO>("Tarvo.OnlineDataMatchSO");
  TypeRegistry::Register<TarvoMatchClientModule>("Tarvo.TarvoMatchClientModule");
  TypeRegistry::Register<TarvoStatsModule>("Tarvo.TarvoStatsModule");
  TypeRegistry::Register<MatchmakerConfigSO>("Tarvo.MatchmakerConfigSO");
  TypeRegistry::Register<TarvoSettingsModule>("Tarvo.TarvoSettingsModule");
  RegisterAchievementTypes();
  TypeRegistry::Register<TarvoGameModule>("Tarvo.TarvoGameModule");
  TypeRegistry::Register<TarvoNetSeats>("Tarvo.TarvoNetSeats");
}

Zelmor::Engine::AssetDatabase::LoadResult OnlineContent::Load(const std::filesystem::path& p_folder,
                                                              Zelmor::Engine::AssetDatabase& p_database) {
  using Json = nlohmann::json;
  RegisterOnlineTypes();
  // Nothing below sets ok to true, so a new result has to start out that way to get past the check
  // after the loop.
  Zelmor::Engine::AssetDatabase::LoadResult result;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing: a failed open or
  // step sets ec, which ends the walk. Subfolders are entered too, and the extension must match
  // exactly, so "a.JSON" is passed over.
  for (auto it = std::filesystem::recursive_directory_iterator(p_folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // A step that fails midway also lands here, and the files found so far are dropped instead of
  // loaded in part.
  if (ec) {
    result.ok = false;
    result.errors.push_back(fmt::format("{}: the folder cannot be read: {}", p_folder.string(), ec.message()));
    return result;
  }
  // Directory iteration has no specified order; sorting gives the same order of assets and errors
  // on each run.
  std::sort(files.begin(), files.end());
  // One load of every file's list, so that references cross files.
  Json assets = Json::array();
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const Json document = Json::parse(text.str(), nullptr, false);
    const auto list = document.is_object() ? document.find(k_listKey) : document.end();
    // The order of the tests matters: list may be dereferenced only once it is known not to be
    // end(). An empty array passes and adds nothing, while a file with its list under "assets" is
    // refused.
    if (!in || document.is_discarded() || list == document.end() || !list->is_array()) {
      result.ok = false;
      result.errors.push_back(fmt::format("{}: expected an object with an \"{}\" array", file.string(), k_listKey));
      continue;
    }
    // Entries are copied as they stand, without a look at their ids; two files with 2 and 3
    // entries give one array of 5.
    for (const auto& entry : *list) assets.push_back(entry);
  }
  if (!result.ok) return result;
  // In nlohmann a braced list of pairs that start with a string becomes an object, so the text is
  // {"assets": [...]} and no longer uses k_listKey.
  return p_database.LoadText(Json{{"assets", assets}}.dump(), p_folder.string());
}

}  // namespace Tarvo
