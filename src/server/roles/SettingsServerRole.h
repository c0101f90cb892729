#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "io/SerializationExtensions.h"
#include "server/ServerRoleBehaviour.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/roles/SettingsDatabase.h"

namespace Zelmor::Server {

struct SettingsServerSettings : DatabaseSettings {
  static void Describe(Engine::FieldList<SettingsServerSettings>& p_fields) {
    DescribeDatabaseFields(p_fields, "Configuration Settings DB.(nodb, mongo)");
  }
};

// Serves the server-side settings: to any client with code 248 (no log-in needed), and to the other
// roles through TryGetSetting. Nothing here writes a setting.
class SettingsServerRole : public ServerRoleBehaviour, public DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "SettingsServerRole";
  static constexpr const char* k_sectionName = "SettingsServerSettings";

  static void Describe(Engine::FieldList<SettingsServerRole>& p_fields);

  std::string RoleName() const override { return "SETTINGS"; }
  void Initialize(IServer& p_server) override;

  // The values of the names found, each name once.
  IO::StringMap GetSettings(const IO::StringList& p_names);
  bool TryGetSetting(const std::string& p_name, std::string& o_value);
  // The registered store, kept once found; none (logged) while there is none.
  std::shared_ptr<ISettingsDatabase> SettingsDatabase();
  const SettingsServerSettings& Settings() const { return m_settings; }

 protected:
  void RegisterProtocolDelegates() override;
  virtual void HandleReceivedGetSettings(const Networking::IncommingMessagePtr& p_message);

 private:
  SettingsServerSettings DefaultSettings() const;

  SettingsServerSettings m_settings;
  KeptStore<ISettingsDatabase> m_settingsDatabase;
};

}  // namespace Zelmor::Server
