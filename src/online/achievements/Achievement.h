#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/achievements/AchievementTypes.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class AchievementConditionSO;

// The framework's view of an achievement: its id and its progress.
class IAchievement {
 public:
  virtual ~IAchievement() = default;
  virtual std::int32_t ID() const = 0;
  virtual std::int32_t CurrentCount() const = 0;
  virtual std::int32_t ObjectiveCount() const = 0;
};

// An achievement whose count the server derives from others.
class IMetaAchievement {
 public:
  virtual ~IMetaAchievement() = default;
  virtual const std::vector<std::int32_t>& AchievementsDependances() = 0;
};

// One achievement: its id is the key of the player's counter on the server; its count is run-time
// state only (never saved with the asset) and follows the server's totals.
class Achievement : public Zelmor::ZlmDataAsset, public IAchievement {
 public:
  static constexpr const char* k_tag = "Achievement";
  static constexpr const char* k_titleTerm = "achievement/titre/";
  static constexpr const char* k_descriptionTerm = "achievement/description/";

  std::int32_t m_id = 0;
  std::string m_nameID;
  AchievementCategory* m_category = nullptr;
  AchievementType* m_type = nullptr;
  std::int32_t m_objectiveCount = 1;
  std::vector<Achievement*> m_dependances;
  AchievementRewardType* m_rewardType = nullptr;
  std::int32_t m_rewardCount = 0;
  // A picture name; empty for none.
  std::string m_iconImage;
  std::vector<AchievementConditionSO*> m_achievementConditions;
  // Editor value; nothing writes it.
  std::string m_achieveTime;

  static void Describe(Zelmor::Engine::FieldList<Achievement>& p_fields);

  std::int32_t ID() const override { return m_id; }
  std::int32_t CurrentCount() const override { return m_currentCount; }
  std::int32_t ObjectiveCount() const override { return m_objectiveCount; }
  const std::string& NameID() const { return m_nameID; }
  AchievementCategory* Category() const { return m_category; }
  AchievementType* Type() const { return m_type; }
  const std::vector<Achievement*>& Dependances() const { return m_dependances; }
  AchievementRewardType* RewardType() const { return m_rewardType; }
  std::int32_t RewardCount() const { return m_rewardCount; }
  const std::string& AchieveTime() const { return m_achieveTime; }
  // The own picture, else the reward kind's, else empty.
  std::string Icon() const;

  // Every dependency is completed (empty entries skipped).
  bool IsAvailable() const;
  bool IsCompleted() const { return m_currentCount >= m_objectiveCount; }
  bool IsDirty() const { return m_isDirty; }
  void IsDirty(bool p_value) { m_isDirty = p_value; }

  // current / objective; 1 for an objective of 0.
  float Completion() const;
  // "3/10"; empty for an objective of 0 or less.
  std::string CompletionString() const;
  // "30%"; 100% for an objective of 0.
  std::string CompletionPercentString() const;
  std::string LocalizedName() const;
  std::string LocalizedDesc() const;

  void InitProgress(std::int32_t p_count);
  // Adds to the count, capped at the objective; false (and nothing changed) once completed.
  bool Progress(std::int32_t p_count);
  // Replaces the count, capped at the objective; false when equal or once completed.
  bool AbsoluteProgress(std::int32_t p_count);
  void ResetDirtyFlag() { m_isDirty = false; }
  // Every condition holds; an achievement without conditions never does.
  bool IsValidated() const;
  void ResetProgress();

 private:
  std::int32_t m_currentCount = 0;
  bool m_isDirty = false;
};

// An achievement completed on the server from others; the device never evaluates its dependencies, it
// only lists their ids.
class MetaAchievementsSO : public Achievement, public IMetaAchievement {
 public:
  static constexpr const char* k_tag = "MetaAchievementsSO";

  std::vector<Achievement*> m_achievementsDependances;

  static void Describe(Zelmor::Engine::FieldList<MetaAchievementsSO>& p_fields);

  // The ids of the dependencies in list order, built on the first request.
  const std::vector<std::int32_t>& AchievementsDependances() override;
  void BuildIDsDependance();

 private:
  std::optional<std::vector<std::int32_t>> m_dependancesIDs;
};

}  // namespace Tarvo
