#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/logging/LogLevel.h"
#include "platform/mongo/MongoClient.h"
#include "server/family/SarnicStatisticsDatabase.h"

namespace Zelmor::Server {

// The aggregate as the store keeps it (the "stats" element of a player document). A new one has four
// empty tables, zero sums and zero averages.
class PlayerSarnicStatsMongo : public IPlayerGameModeStatisticsData {
 public:
  static constexpr const char* k_discriminator = "PlayerSarnicStatsMongo";

  PlayerSarnicStatsMongo();

  // "Click for details", then one line per table entry, sum and average.
  std::string ToString() const override;

  // The aggregate a new player document starts with: the tables as empty {k, v} arrays, zeros.
  static Mongo::BsonDocument EmptyDocument();
  // Either form of the tables: embedded documents (the pipeline's) or arrays of {k, v}. A missing
  // element keeps the new aggregate's value; a null table is absent.
  static std::shared_ptr<PlayerSarnicStatsMongo> FromDocument(const Mongo::BsonDocument& p_document);
};

// The family statistics store on MongoDB: collection "stats", one document per player holding every
// game record ("gameList", each distinct document once) and the aggregate ("stats"), which one
// aggregation pipeline rebuilds inside the database after each add. Failures never leave an
// operation: they come back as Failed or DataBaseException. Main thread only.
class MongoDBSarnicStatisticsDatabase : public ISarnicStatisticsDatabase {
 public:
  static constexpr const char* k_tag = "MongoDBSarnicStatisticsDatabase";
  static constexpr const char* k_playerDiscriminator = "PlayerInfoStatsDataMongo";
  static constexpr const char* k_gameDiscriminator = "GameSarnicStatisticsData";
  using LogFunction = std::function<void(LogLevel, const std::string&)>;

  // Validates the settings, opens the collection and makes the unique index on "userid" (the first
  // contact with the server). Raises std::invalid_argument or Mongo::MongoException. With no log
  // function the process log is used.
  explicit MongoDBSarnicStatisticsDatabase(const Mongo::ConnectionSettings& p_settings, LogFunction p_log = nullptr);

  void InitializeDatabase() override {}
  void AddGameEntry(const IO::Guid& p_userUuid, const Networking::IGameSarnicStatisticsData& p_record,
                    AddCallback p_callback) override;
  void GetPlayerStats(const IO::Guid& p_userUuid, StatsCallback p_callback) override;
  // Rebuilds the player's aggregate from the whole game list, inside the database; raises on failure.
  void UpdatePlayerStat(const IO::Guid& p_userUuid);

  // A game record as stored: the elements in a fixed order, every number an int32 but the double
  // timestamp, null for a missing text (the add-to-set compares whole documents).
  static Mongo::BsonDocument GameDocument(const Networking::IGameSarnicStatisticsData& p_record);
  // The six stages that rebuild the aggregate of one player and merge it into its document.
  static Mongo::BsonArray StatsPipeline(const IO::Guid& p_userUuid, const std::string& p_databaseName);

 private:
  void Log(LogLevel p_level, const std::string& p_text) const;

  LogFunction m_log;
  Mongo::MongoClient m_client;
  Mongo::MongoCollection m_stats;
};

}  // namespace Zelmor::Server
