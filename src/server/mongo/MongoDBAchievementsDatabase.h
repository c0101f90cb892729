#pragma once

#include "platform/mongo/MongoClient.h"
#include "server/roles/AchievementsDatabase.h"

namespace Zelmor::Server {

// An "achievements" document: "_id", "userid", then "achievements", an array of {"k", "v"} (int32
// id and total). Other elements are ignored.
class PlayerAchievementsDataMongo : public PlayerAchievementsRecord {
 public:
  using PlayerAchievementsRecord::PlayerAchievementsRecord;
  static std::shared_ptr<PlayerAchievementsDataMongo> FromDocument(const Mongo::BsonDocument& p_document);
  static std::vector<Mongo::BsonDocument> ToArray(const IO::IntIntMap& p_data);
};

// The achievements store on MongoDB: one document per account in "achievements", unique on
// "userid"; the totals are written whole at each progress. A write the server refuses fails the
// operation; driver failures leave it as Mongo::MongoException. Main thread only.
class MongoDBAchievementsDatabase : public AchievementsDatabaseBase {
 public:
  static constexpr const char* k_collection = "achievements";
  static constexpr const char* k_tag = "MongoDBAchievementsDatabase";

  // Opens the collection and makes its index (the first contact with the server).
  explicit MongoDBAchievementsDatabase(const Mongo::ConnectionSettings& p_settings);

 protected:
  RecordPtr GetOrCreate(const IO::Guid& p_uuid) override;
  bool StoreTotals(const PlayerAchievementsRecord& p_record) override;

 private:
  Mongo::MongoClient m_client;
  Mongo::MongoCollection m_achievements;
};

}  // namespace Zelmor::Server
