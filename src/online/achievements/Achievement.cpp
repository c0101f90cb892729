/*
 * Tracks an achievement's counter against its objective and formats it for the screens.
 * InitProgress sets a starting count and leaves it clean, while Progress and AbsoluteProgress move
 * it until the objective is reached and mark it dirty, so a caller can tell which counts changed.
 * Availability depends on other achievements being completed and validation on the attached
 * conditions; neither touches the counter. The meta kind adds a cached list of dependency ids.
 */
#include "online/achievements/Achievement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "online/ScriptLocalization.h"
#include "online/achievements/AchievementConditions.h"

namespace Tarvo {

void Achievement::Describe(Zelmor::Engine::FieldList<Achievement>& p_fields) {
  p_fields.Field("m_id", &Achievement::m_id);
  p_fields.Field("m_nameID", &Achievement::m_nameID);
  p_fields.Field("m_category", &Achievement::m_category);
  p_fields.Field("m_type", &Achievement::m_type);
  p_fields.Field("m_objectiveCount", &Achievement::m_objectiveCount);
  p_fields.Field("m_dependances", &Achievement::m_dependances);
  p_fields.Field("m_rewardType", &Achievement::m_rewardType);
  p_fields.Field("m_rewardCount", &Achievement::m_rewardCount);
  p_fields.Field("m_iconImage", &Achievement::m_iconImage);
  p_fields.Field("m_achievementConditions", &Achievement::m_achievementConditions);
  p_fields.Field("m_achieveTime", &Achievement::m_achieveTime);
}

std::string Achievement::Icon() const {
  if (!m_iconImage.empty()) return m_iconImage;
  return m_rewardType != nullptr ? m_rewardType->Icon() : std::string();
}

bool Achievement::IsAvailable() const {
  // Only direct dependencies are asked, and an achievement without any is available.
  return std::none_of(m_dependances.begin(), m_dependances.end(), [](const Achievement* p_dependency) {
    return p_dependency != nullptr && !p_dependency->IsCompleted();
  });
}

float Achievement::Completion() const {
  if (m_objectiveCount == 0) return 1.0f;
  return static_cast<float>(m_currentCount) / static_cast<float>(m_objectiveCount);
}

std::string Achievement::CompletionString() const {
  if (m_objectiveCount <= 0) return {};
  return fmt::format("{0}/{1}", m_currentCount, m_objectiveCount);
}

std::string Achievement::CompletionPercentString() const {
  // A count of 1 for an objective of 8 gives 12.5, shown as "13%".
  const float percent = m_objectiveCount == 0 ? 100.0f : Completion() * 100.0f;
  // Halves round away from zero, as the screens have always shown them.
  return fmt::format("{0}%", static_cast<long long>(std::round(percent)));
}

std::string Achievement::LocalizedName() const { return ScriptLocalization::Get(k_titleTerm + m_nameID); }
std::string Achievement::LocalizedDesc() const { return ScriptLocalization::Get(k_descriptionTerm + m_nameID); }

void Achievement::InitProgress(std::int32_t p_count) {
  m_isDirty = false;
  // Stored as given, without the cap that the two progress methods apply.
  m_currentCount = p_count;
}

bool Achievement::Progress(std::int32_t p_count) {
  if (IsCompleted()) return false;
  // Adding in 64 bits keeps a large step from overflowing before the cap. At 8 of 10, a step of 5
  // gives 13, stored as 10.
  const std::int64_t sum = static_cast<std::int64_t>(m_currentCount) + p_count;
  m_currentCount = static_cast<std::int32_t>(std::min<std::int64_t>(sum, m_objectiveCount));
  m_isDirty = true;
  return true;
}

bool Achievement::AbsoluteProgress(std::int32_t p_count) {
  // An equal count returns early so that the dirty flag is not raised for nothing.
  if (p_count == m_currentCount || IsCompleted()) return false;
  m_currentCount = std::min(p_count, m_objectiveCount);
  m_isDirty = true;
  return true;
}

bool Achievement::IsValidated() const {
  // all_of is true for an empty list, so without this check an achievement with no conditions
  // would validate at once.
  if (m_achievementConditions.empty()) return false;
  return std::all_of(m_achievementConditions.begin(), m_achievementConditions.end(),
                     [](const AchievementConditionSO* p_condition) {
                       // A null entry fails the whole achievement, whereas IsAvailable skips null
                       // dependencies.
                       return p_condition != nullptr && p_condition->IsConditionMet();
                     });
}

void Achievement::ResetProgress() {
  m_currentCount = 0;
  m_isDirty = false;
}

void MetaAchievementsSO::Describe(Zelmor::Engine::FieldList<MetaAchievementsSO>& p_fields) {
  p_fields.Base<Achievement>();
  p_fields.Field("m_achievementsDependances", &MetaAchievementsSO::m_achievementsDependances);
}

const std::vector<std::int32_t>& MetaAchievementsSO::AchievementsDependances() {
  // Later edits to m_achievementsDependances show only after another call to BuildIDsDependance,
  // which also replaces the list behind references already returned.
  if (!m_dependancesIDs) BuildIDsDependance();
  return *m_dependancesIDs;
}

void MetaAchievementsSO::BuildIDsDependance() {
  // Starts from a new empty list, so a rebuild does not append to the old ids.
  m_dependancesIDs.emplace();
  for (const Achievement* dependency : m_achievementsDependances)
    if (dependency != nullptr) m_dependancesIDs->push_back(dependency->ID());
}

}  // namespace Tarvo
