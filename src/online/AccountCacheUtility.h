#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

// The account values kept in the stored preferences between runs. Every change is saved at once.
class AccountCacheUtility {
 public:
  static constexpr const char* k_cacheAvatarID = "cacheAvatarID";
  static constexpr const char* k_cacheElo = "cacheElo";
  static constexpr const char* k_cachePlayername = "cachePlayername";

  // The avatar id, Elo and user name of the account; nothing for none.
  static void SaveCacheData(const Zelmor::Networking::TarvoAccountInfoData* p_account);
  // Deletes the three account values.
  static void ResetCache();
  // False and the empty text (or 0) when the value is not stored.
  static bool GetCachedUsername(std::string& o_username);
  static bool GetCachedElo(std::int32_t& o_elo);
  static bool GetCachedAvatar(std::int32_t& o_avatar);

  // A rank threshold under its own key.
  static void SaveEloRef(std::string_view p_key, std::int32_t p_elo);
  // False and 0 when the key holds no integer.
  static bool GetCachedEloRef(std::string_view p_key, std::int32_t& o_elo);
  static void ResetEloRef(std::string_view p_key);

  // While one lives, changes are kept in memory and written once when the last one ends (a settings
  // answer may change every threshold at once).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

 private:
  static void Changed();
  static inline int s_batchDepth = 0;
};

}  // namespace Tarvo
