/*
 * Finds the division for an Elo in a list of thresholds and replaces thresholds from settings,
 * preferences or a direct call. A new threshold swaps in an entry with the same key and division,
 * at the same place.
 */
#include "online/RankingReferenceSO.h"

#include "common/text/NumberText.h"
#include "online/AccountCacheUtility.h"

namespace Tarvo {

bool RankingReferenceSO::GetDivision(std::int32_t p_elo, RankDivisionSO*& o_division) const {
  o_division = nullptr;
  // The early stop relies on ascending thresholds: with 0, 100 and 200, an Elo of 100 or 150 gives
  // the second division and -5 gives none.
  for (const auto& reference : m_eloReferences) {
    if (reference.Elo() > p_elo) break;
    o_division = reference.Division();
  }
  return o_division != nullptr;
}

void RankingReferenceSO::UpdateEloReferences(const std::map<std::string, std::string>& p_settings) {
  AccountCacheUtility::Batch batch;
  bool changed = false;
  for (auto& reference : m_eloReferences) {
    const auto found = p_settings.find(reference.RefKey());
    std::int32_t elo = 0;
    if (found == p_settings.end() || !Zelmor::ParseSettingInt32(found->second, elo) || elo == reference.Elo()) continue;
    reference = EloReference(reference, elo);
    AccountCacheUtility::SaveEloRef(reference.RefKey(), elo);
    changed = true;
  }
  if (changed) EloReferencesUpdate();
}

void RankingReferenceSO::LoadFromCache() {
  bool changed = false;
  for (auto& reference : m_eloReferences) {
    std::int32_t elo = 0;
    if (!AccountCacheUtility::GetCachedEloRef(reference.RefKey(), elo) || elo == reference.Elo()) continue;
    reference = EloReference(reference, elo);
    changed = true;
  }
  if (changed) EloReferencesUpdate();
}

void RankingReferenceSO::ClearEloRef() {
  AccountCacheUtility::Batch batch;
  // Only the stored values go; the thresholds in memory stay in use.
  for (const auto& reference : m_eloReferences) AccountCacheUtility::ResetEloRef(reference.RefKey());
}

bool RankingReferenceSO::UpdateEloReference(const RankDivisionSO* p_division, std::int32_t p_elo) {
  for (auto& reference : m_eloReferences) {
    // An equal threshold is skipped and the search goes on: a division listed at 100 and 200 and
    // set to 100 changes its second entry.
    if (reference.Division() != p_division || reference.Elo() == p_elo) continue;
    reference = EloReference(reference, p_elo);
    AccountCacheUtility::SaveEloRef(reference.RefKey(), p_elo);
    return true;
  }
  return false;
}

}  // namespace Tarvo
