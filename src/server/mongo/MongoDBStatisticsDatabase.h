#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/logging/LogLevel.h"
#include "platform/mongo/MongoClient.h"
#include "server/stats/IStatisticsDatabase.h"

namespace Zelmor::Server {

// The statistics store on MongoDB: "gameStats" (one document per received record), "playerStats"
// (one document per player, unique "userid") and the read-only head-to-head "gameStatsVsFriend".
// Main thread only.
class MongoDBStatisticsDatabase : public IStatisticsDatabase {
 public:
  static constexpr const char* k_tag = "MongoDBStatisticsDatabase";
  using LogFunction = std::function<void(LogLevel, const std::string&)>;

  // A counters document as read back: the entries by game type.
  class PlayerStatsDataMongo : public PlayerStatisticsData {
   public:
    using PlayerStatisticsData::PlayerStatisticsData;
  };
  using GameTypePlayerDataMongo = GameTypePlayerData;

  // Opens the collections and makes the index: the first contact with the server, which raises when
  // it cannot be reached. With no log function the process log is used.
  MongoDBStatisticsDatabase(const Mongo::ConnectionSettings& p_settings, LogFunction p_log = nullptr);

  void InitializeDatabase() override {}

  // Failed when the write is refused; a driver failure is logged and reported DataBaseException.
  void AddGameEntry(const IO::Guid& p_sender, const IO::StringMap& p_values, ErrorCallback p_callback) override;
  // Failed when a write is refused (a new player's insert too). Driver failures leave as
  // Mongo::MongoException.
  void UpdatePlayerStats(const IO::Guid& p_player, const IO::Guid& p_opponent, bool p_playerWin, bool p_opponentWin,
                         const std::string& p_gameType, const std::string& p_endReason,
                         ErrorCallback p_callback) override;
  // Writes nothing; a driver failure is logged and reported DataBaseException without an entry.
  void GetPlayerStats(const IO::Guid& p_player, const std::string& p_gameType, PlayerStatsCallback p_callback) override;
  // The first document whose "userids" holds both, or none.
  void GetFriendsStats(const IO::Guid& p_playerA, const IO::Guid& p_playerB, FriendsStatsCallback p_callback) override;

  // The "playerStats" document of a record (without "_id") and back.
  static Mongo::BsonDocument ToDocument(const IPlayerStatisticsData& p_record);
  static Mongo::BsonDocument MatchTypesDocument(const IPlayerStatisticsData& p_record);
  static PlayerStatsDataMongo FromDocument(const Mongo::BsonDocument& p_document);

 private:
  // The stored record of the player, or a new one (p_isNew); none for the empty GUID.
  std::optional<PlayerStatsDataMongo> FindOrNew(const IO::Guid& p_player, bool& o_isNew);
  // Inserts a new record or sets "matchTypes" of the stored one; false when the write is refused.
  bool Store(const PlayerStatsDataMongo& p_record, bool p_isNew);
  void Log(LogLevel p_level, const std::string& p_text) const;

  LogFunction m_log;
  Mongo::MongoClient m_client;
  Mongo::MongoCollection m_gameStats;
  Mongo::MongoCollection m_playerStats;
  Mongo::MongoCollection m_gameStatsVsFriend;
};

}  // namespace Zelmor::Server
