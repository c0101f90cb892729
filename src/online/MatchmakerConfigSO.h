#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/events/Delegate.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The matchmaking values: editor defaults, replaced by the server's settings after each log-in.
// Main thread only.
class MatchmakerConfigSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "MatchmakerConfigSO";

  // Raised at the end of every LoadFromSettings, changed or not.
  Zelmor::MulticastDelegate<void()> SettingsLoaded;

  std::int32_t DefaultELO() const { return m_defaultELO; }
  std::int32_t MaxResearch() const { return m_maxResearchCount; }
  void MaxResearch(std::int32_t p_value) { m_maxResearchCount = p_value; }
  std::int32_t EloToleranceGrowth() const { return m_eloToleranceGrowth; }
  void EloToleranceGrowth(std::int32_t p_value) { m_eloToleranceGrowth = p_value; }
  // None while no blacklist was ever loaded.
  const std::optional<std::vector<std::string>>& BlacklistedNetIds() const { return m_blacklistedNetIds; }

  // Each integer key present with a 32-bit decimal value replaces its field; the blacklist key, when
  // present, replaces the list with its text split at every ';' (empty pieces kept).
  void LoadFromSettings(const std::map<std::string, std::string>& p_settings);
  // False while no blacklist was loaded; else whether the list holds exactly this id.
  bool IsBlacklisted(const std::string& p_id) const;

  static void Describe(Zelmor::Engine::FieldList<MatchmakerConfigSO>& p_fields);

 private:
  std::int32_t m_defaultELO = 1300;
  std::int32_t m_maxResearchCount = 100;
  std::int32_t m_eloToleranceGrowth = 3;
  std::string m_keyDefaultElo = "mm_defaultElo";
  std::string m_keyMaxResearchCount = "mm_maxResearchCount";
  std::string m_keyEloToleranceGrowth = "mm_eloToleranceGrowth";
  std::string m_blacklistedMatches = "mm_blacklistedMatchs";
  std::optional<std::vector<std::string>> m_blacklistedNetIds;
};

}  // namespace Tarvo
