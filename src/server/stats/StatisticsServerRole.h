#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "server/ServerRoleBehaviour.h"
#include "server/auth/GuardedEvent.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/stats/IStatisticsDatabase.h"

namespace Zelmor::Server {

class AuthServerRole;

struct StatisticsServerSettings : DatabaseSettings {
  static void Describe(Engine::FieldList<StatisticsServerSettings>& p_fields) {
    DescribeDatabaseFields(p_fields, "Configuration Stat DB.(nodb, mongo)");
  }
};

// Keeps the end-of-match records the players' devices send (228), counts victories, defeats and ties
// per game type and end reason, and answers a player's counters (229). Each stored record with values
// raises onUpdatePlayerStats, whose listener (the game's user role) decides what is counted.
class StatisticsServerRole : public ServerRoleBehaviour, public DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "StatisticsServerRole";
  static constexpr const char* k_sectionName = "StatisticsServerSettings";
  // The record keys this role reads.
  static constexpr const char* k_opponentKey = "opponent";

  // (player, opponent or the empty GUID, the record's values)
  GuardedEvent<void(const IO::Guid&, const IO::Guid&, const IO::StringMap&)> onUpdatePlayerStats;

  static void Describe(Engine::FieldList<StatisticsServerRole>& p_fields);

  std::string RoleName() const override { return "STAT"; }
  void Initialize(IServer& p_server) override;
  const StatisticsServerSettings& Settings() const { return m_settings; }

  // Counts one result through the store; the outcome is logged.
  void UpdatePlayerStats(const IO::Guid& p_player, const IO::Guid& p_opponent, bool p_playerWin, bool p_opponentWin,
                         const std::string& p_gameType, const std::string& p_endReason);

  // Kept once found; none (logged) while there is none.
  AuthServerRole* AuthRole();
  std::shared_ptr<IStatisticsDatabase> StatsDatabase();

  // Whether a record key (or a game type or end reason, which become counter names) can be stored
  // as a document field: not empty, no leading "$", no "." and no NUL.
  static bool IsStorableName(std::string_view p_name);

 protected:
  void RegisterProtocolDelegates() override;
  virtual void HandleAddGameEntry(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetPlayerStats(const Networking::IncommingMessagePtr& p_message);
  // Not registered: 230 gets the host's answer to a code without a handler.
  virtual void HandleGetFriendsVersusStats(const Networking::IncommingMessagePtr& p_message);

 private:
  StatisticsServerSettings DefaultSettings() const;
  // The opponent's account GUID from the record's "opponent", or the empty GUID.
  IO::Guid ResolveOpponent(const std::string& p_senderName, const IO::StringMap& p_values);
  void LogLine(LogLevel p_level, const Networking::LogTextProducer& p_text) { Log(p_level, k_tag, p_text); }

  StatisticsServerSettings m_settings;
  AuthServerRole* m_authRole = nullptr;
  KeptStore<IStatisticsDatabase> m_database;
};

}  // namespace Zelmor::Server
