#pragma once

#include <memory>
#include <string>

#include "server/ServerRoleBehaviour.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/roles/AchievementsDatabase.h"

namespace Zelmor::Server {

struct AchievementsServerSettings : DatabaseSettings {
  static void Describe(Engine::FieldList<AchievementsServerSettings>& p_fields) {
    DescribeDatabaseFields(p_fields, "Configuration Achievements DB.(nodb, mongo)");
  }
};

// Keeps each account's achievement counters: 269 reads them all, 268 adds increments and answers the
// new totals of the ids it names. What an achievement is belongs to the client.
class AchievementsServerRole : public ServerRoleBehaviour, public DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "AchievementsServerRole";
  static constexpr const char* k_sectionName = "AchievementsServerSettings";

  static void Describe(Engine::FieldList<AchievementsServerRole>& p_fields);

  std::string RoleName() const override { return "ACHIEVEMENTS"; }
  void Initialize(IServer& p_server) override;

  const AchievementsServerSettings& Settings() const { return m_settings; }
  // The registered store, kept once found; none (logged) while there is none.
  std::shared_ptr<IAchievementsDatabase> AchievementsDatabase();

 protected:
  void RegisterProtocolDelegates() override;
  virtual void HandleGetAchievements(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleProgressAchievements(const Networking::IncommingMessagePtr& p_message);

 private:
  AchievementsServerSettings m_settings;
  KeptStore<IAchievementsDatabase> m_database;
};

}  // namespace Zelmor::Server
