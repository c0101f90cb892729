#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/AssetDatabase.h"

namespace Tarvo {

// The data assets of the online layer (rank divisions, the headless client's statuses and channels).
//
// Their files sit in content/online/ but hold their list under "onlineAssets" instead of "assets":
// the game's tools and tests load every asset file of the content folder with the game's types only,
// and would refuse the online types. A file: { "onlineAssets": [ { "id": ..., "type": ... }, ... ] }.
class OnlineContent {
 public:
  static constexpr const char* k_tag = "OnlineContent";
  static constexpr const char* k_listKey = "onlineAssets";

  // Every "*.json" file of the folder, in path order, as one load into the database (the online
  // types registered first). Any fault fails the whole load, as an asset load does.
  static Zelmor::Engine::AssetDatabase::LoadResult Load(const std::filesystem::path& p_folder,
                                                        Zelmor::Engine::AssetDatabase& p_database);
};

// Registers the online layer's component and asset types (idempotent).
void RegisterOnlineTypes();
// The achievement assets and components (part of RegisterOnlineTypes).
void RegisterAchievementTypes();

}  // namespace Tarvo
