#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "networking/payloads/SerializedPlayerSarnicStats.h"
#include "server/ServerRoleBehaviour.h"
#include "server/auth/AuthServerRole.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/family/SarnicStatisticsDatabase.h"

namespace Zelmor::Server {

struct SarnicStatisticsServerSettings : DatabaseSettings {
  static void Describe(Engine::FieldList<SarnicStatisticsServerSettings>& p_fields) {
    DescribeDatabaseFields(p_fields, "Configuration Stat DB.(nodb, mongo)");
  }
};

// The family's per-game statistics: code 700 stores a logged-in player's record of a finished game,
// code 701 answers any player's aggregate, which the store keeps up to date inside the database. The
// only store is MongoDB: without it the requests answer Failed.
class SarnicStatisticsServerRole : public ServerRoleBehaviour, public DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "SarnicStatisticsServer";
  static constexpr const char* k_sectionName = "SarnicStatisticsServerSettings";

  static void Describe(Engine::FieldList<SarnicStatisticsServerRole>& p_fields);

  std::string RoleName() const override { return "SarnicStats"; }
  void Initialize(IServer& p_server) override;
  const SarnicStatisticsServerSettings& Settings() const { return m_settings; }

  // The store's add and read; false (logged "Database manquante.", the callback not called) without a
  // store. The developer panel calls them directly.
  bool AddGameEntry(const IO::Guid& p_userUuid, const Networking::IGameSarnicStatisticsData& p_record,
                    const ISarnicStatisticsDatabase::AddCallback& p_callback);
  bool GetPlayerStats(const IO::Guid& p_userUuid, const ISarnicStatisticsDatabase::StatsCallback& p_callback);

  std::shared_ptr<ISarnicStatisticsDatabase> StatsDatabase();
  AuthServerRole* AuthRole();

  // The answer of 701: four tables (entries whose key does not convert are logged and skipped), the
  // sums, and the averages narrowed to single precision. None gives the empty tables and zeros.
  Networking::SerializedPlayerSarnicStats BuildSerializedPlayerStats(const IPlayerGameModeStatisticsData* p_stats);
  // "quickmatch" 0, "local" 1, "custom" 3; anything else false with -1.
  static bool TryGetGameModeFromString(const std::string& p_text, std::int32_t& o_mode);

 protected:
  void RegisterProtocolDelegates() override;
  virtual void HandleAddGameEntry(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetPlayerStats(const Networking::IncommingMessagePtr& p_message);

 private:
  SarnicStatisticsServerSettings DefaultSettings() const;
  void OwnLog(LogLevel p_level, const Networking::LogTextProducer& p_text) { Log(p_level, k_tag, p_text); }

  SarnicStatisticsServerSettings m_settings;
  KeptStore<ISarnicStatisticsDatabase> m_database;
  AuthServerRole* m_authRole = nullptr;
};

}  // namespace Zelmor::Server
