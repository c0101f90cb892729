#pragma once

#include <cstdint>
#include <string>

#include "common/ZlmDataAsset.h"
#include "common/variables/SynchVariable.h"
#include "game/model/ScientificSymbol.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The comparisons of the achievement conditions; values as stored in the assets.
enum class IfCondition : std::int32_t {
  LessThan = 0,
  LessThanOrEqualTo = 1,
  EqualTo = 2,
  MoreThan = 3,
  MoreThanOrEqualTo = 4
};
enum class ListMode : std::int32_t { WhiteList = 0, BlackList = 1 };
enum class CompareMode : std::int32_t { Constant = 0, IntVar = 1 };

namespace AC_Utility {
// The measured value p_value1 against the configured p_value2; an operator outside the five is false.
bool IsValidCondition(IfCondition p_condition, std::int32_t p_value1, std::int32_t p_value2);
}  // namespace AC_Utility

// The tab of the achievements screen an achievement is listed under.
class AchievementCategory : public Zelmor::ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "AchievementCategory";
};

// A kind of achievement; the screen hides the uncompleted ones of one configured kind.
class AchievementType : public Zelmor::ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "AchievementType";
};

// A kind of reward; one of them counts as achievement points.
class AchievementRewardType : public Zelmor::ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "AchievementRewardType";

  // A picture name; empty for none.
  std::string m_iconImage;

  const std::string& Icon() const { return m_iconImage; }

  static void Describe(Zelmor::Engine::FieldList<AchievementRewardType>& p_fields) {
    p_fields.Field("m_iconImage", &AchievementRewardType::m_iconImage);
  }
};

// The last scientific symbol the local player earned in the match; none before the first.
class SyncSymbolSO : public Zelmor::SynchVariable<ScientificSymbol*> {
 public:
  static constexpr const char* k_tag = "SyncSymbolSO";
  static void Describe(Zelmor::Engine::FieldList<SyncSymbolSO>& p_fields) {
    p_fields.Base<Zelmor::SynchVariable<ScientificSymbol*>>();
  }
};

}  // namespace Tarvo
