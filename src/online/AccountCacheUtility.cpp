#include "online/AccountCacheUtility.h"

#include "platform/engine/Prefs.h"

namespace Tarvo {

using Zelmor::Engine::Prefs;

namespace {

// True with the value when the key holds an integer (a text under the key is no integer).
bool GetStoredInt(std::string_view p_key, std::int32_t& o_value) {
  const int a = Prefs::GetInt(p_key, 0);
  if (a != Prefs::GetInt(p_key, 1)) return false;
  o_value = a;
  return true;
}

}  // namespace

AccountCacheUtility::Batch::Batch() { ++s_batchDepth; }

AccountCacheUtility::Batch::~Batch() {
  if (--s_batchDepth == 0) Prefs::Save();
}

void AccountCacheUtility::Changed() {
  if (s_batchDepth == 0) Prefs::Save();
}

void AccountCacheUtility::SaveEloRef(std::string_view p_key, std::int32_t p_elo) {
  Prefs::SetInt(p_key, p_elo);
  Changed();
}

bool AccountCacheUtility::GetCachedEloRef(std::string_view p_key, std::int32_t& o_elo) {
  o_elo = 0;
  return GetStoredInt(p_key, o_elo);
}

void AccountCacheUtility::ResetEloRef(std::string_view p_key) {
  Prefs::DeleteKey(p_key);
  Changed();
}

}  // namespace Tarvo
