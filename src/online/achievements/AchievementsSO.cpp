/*
 * Applies server progress to the achievement catalogue and keeps the points variable in step with
 * it. LoadData rebuilds the state from a full map without raising the done event, while
 * AbsoluteProgressData merges totals and announces what they completed. Both go through AddPoints,
 * so the reward rule sits in one place.
 */
#include "online/achievements/AchievementsSO.h"

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace Tarvo {

void AchievementsSO::Describe(Zelmor::Engine::FieldList<AchievementsSO>& p_fields) {
  p_fields.Field("m_onAchievementDone", &AchievementsSO::m_onAchievementDone);
  p_fields.Field("m_achievements", &AchievementsSO::m_achievements);
  p_fields.Field("m_metaAchievements", &AchievementsSO::m_metaAchievements);
  p_fields.Field("m_achievementPoints", &AchievementsSO::m_achievementPoints);
  p_fields.Field("m_pointsReward", &AchievementsSO::m_pointsReward);
}

// Only rewards of the points type count, matched by pointer to the same reward type object.
void AchievementsSO::AddPoints(const Achievement& p_achievement) {
  if (m_achievementPoints == nullptr || m_pointsReward == nullptr || p_achievement.RewardType() != m_pointsReward)
    return;
  m_achievementPoints->Value(m_achievementPoints->Value() + p_achievement.RewardCount());
}

void AchievementsSO::LoadData(const std::optional<Zelmor::IO::IntIntMap>& p_achievementsProgress) {
  // No map leaves everything as it was, whereas an empty map sets every listed achievement to 0.
  if (!p_achievementsProgress) return;
  // The sum restarts before the loop, otherwise each load would add the completed rewards again:
  // completed rewards of 10 and 20 must give 30 after a second load, not 60.
  if (m_achievementPoints != nullptr) m_achievementPoints->Value(0);
  for (Achievement* achievement : m_achievements) {
    if (achievement == nullptr) continue;
    const auto found = p_achievementsProgress->find(achievement->ID());
    achievement->InitProgress(found == p_achievementsProgress->end() ? 0 : found->second);
    if (achievement->IsCompleted()) AddPoints(*achievement);
  }
}

void AchievementsSO::AbsoluteProgressData(const std::optional<Zelmor::IO::IntIntMap>& p_achievementsProgress) {
  if (!p_achievementsProgress) return;
  std::vector<Achievement*> done;
  for (const auto& [id, total] : *p_achievementsProgress) {
    Achievement* achievement = GetAchievementById(id);
    // An unknown id or a total the achievement does not accept is skipped, so a repeated answer
    // does not pay the reward twice.
    if (achievement == nullptr || !achievement->AbsoluteProgress(total)) continue;
    if (total >= achievement->ObjectiveCount()) {
      done.push_back(achievement);
      AddPoints(*achievement);
    }
  }
  // Raised once, after the loop, so listeners find all totals and points of this answer already
  // applied.
  if (!done.empty() && m_onAchievementDone != nullptr) m_onAchievementDone->Raise({done});
}

// The main list is searched first, so it wins if a meta achievement has the same id. Null means no
// match.
Achievement* AchievementsSO::GetAchievementById(std::int32_t p_ID) const {
  for (Achievement* achievement : m_achievements)
    if (achievement != nullptr && achievement->ID() == p_ID) return achievement;
  for (MetaAchievementsSO* meta : m_metaAchievements)
    if (meta != nullptr && meta->ID() == p_ID) return meta;
  return nullptr;
}

void AchievementsSO::ResetProgress() {
  if (m_achievementPoints != nullptr) m_achievementPoints->Value(0);
}

void AchievementsSO::CleanDirty() {
  for (Achievement* achievement : m_achievements)
    if (achievement != nullptr) achievement->ResetDirtyFlag();
}

// Cache keys are built from the achievement's name, not its id, so renaming one leaves its old key
// behind.
void AchievementsSO::DeleteCachedData() {
  for (const Achievement* achievement : m_achievements)
    if (achievement != nullptr) Zelmor::Engine::Prefs::DeleteKey(k_cachePrefix + achievement->Name());
}

void AchievementsSO::PrintCachedData() const {
  for (const Achievement* achievement : m_achievements)
    if (achievement != nullptr) (void)Zelmor::Engine::Prefs::HasKey(k_cachePrefix + achievement->Name());
}

}  // namespace Tarvo
