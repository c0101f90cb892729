#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/ZlmDataAsset.h"
#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "io/SerializationExtensions.h"
#include "online/achievements/Achievement.h"

namespace Tarvo {

// The achievement catalogue: the achievements matches validate and the screens list, the meta
// achievements (found by id only), and the points of the completed ones. Progress from the server is
// absolute: a load replaces every count, an answer's totals are merged per id.
class AchievementsSO : public Zelmor::ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "Achievements";
  static constexpr const char* k_cachePrefix = "hf_";

  // Raised with [std::vector<Achievement*>]: the achievements an answer has just completed.
  Zelmor::Event* m_onAchievementDone = nullptr;
  std::vector<Achievement*> m_achievements;
  std::vector<MetaAchievementsSO*> m_metaAchievements;
  Zelmor::IntVariable* m_achievementPoints = nullptr;
  AchievementRewardType* m_pointsReward = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AchievementsSO>& p_fields);

  const std::vector<Achievement*>& Achievements() const { return m_achievements; }
  const std::vector<MetaAchievementsSO*>& MetaAchievements() const { return m_metaAchievements; }

  // Every count of the main list from the map (0 for an absent id), uncapped, and the points again.
  void LoadData(const std::optional<Zelmor::IO::IntIntMap>& p_achievementsProgress);
  // Each total onto its achievement (meta ones too), capped at the objective, unless equal or already
  // completed; the done event carries those completed now.
  void AbsoluteProgressData(const std::optional<Zelmor::IO::IntIntMap>& p_achievementsProgress);
  Achievement* GetAchievementById(std::int32_t p_ID) const;
  // Points to 0; the counts stay.
  void ResetProgress();
  void CleanDirty();
  void DeleteCachedData();
  void PrintCachedData() const;

 private:
  void AddPoints(const Achievement& p_achievement);
};

}  // namespace Tarvo
