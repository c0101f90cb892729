/*
 * Converts achievement totals between a map in memory and an array in a MongoDB document.
 * GetOrCreate reads an account's document or inserts an empty one; StoreTotals later replaces the
 * array but never inserts, so the document must exist by then. The unique index made in the
 * constructor lets GetOrCreate take a refused insert as a possible sign of another writer.
 */
#include "server/mongo/MongoDBAchievementsDatabase.h"

#include <limits>

#include "server/mongo/MongoWrites.h"

namespace Zelmor::Server {

namespace {

constexpr const char* k_userid = "userid";
constexpr const char* k_achievements = "achievements";

Mongo::BsonDocument ByUser(const IO::Guid& p_uuid) { return Mongo::BsonDocument().Append(k_userid, p_uuid); }

// Tested on the 64-bit value, before the cast could change it: 2147483647 passes, 2147483648 does
// not.
bool IsInt32(std::int64_t p_value) {
  return p_value >= std::numeric_limits<std::int32_t>::min() && p_value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// When an id occurs twice the later entry wins: {k 5, v 1} followed by {k 5, v 3} gives 5 a total
// of 3.
std::shared_ptr<PlayerAchievementsDataMongo> PlayerAchievementsDataMongo::FromDocument(
    const Mongo::BsonDocument& p_document) {
  IO::IntIntMap data;
  for (const Mongo::BsonDocument& entry : p_document.GetDocumentArray(k_achievements)) {
    const auto id = entry.GetInt64("k");
    const auto total = entry.GetInt64("v");
    // An entry that is not a pair of 32-bit numbers was not written here: it is left out.
    if (id && total && IsInt32(*id) && IsInt32(*total))
      data.insert_or_assign(static_cast<std::int32_t>(*id), static_cast<std::int32_t>(*total));
  }
  return std::make_shared<PlayerAchievementsDataMongo>(p_document.GetGuid(k_userid).value_or(IO::Guid()),
                                                       std::move(data));
}

std::vector<Mongo::BsonDocument> PlayerAchievementsDataMongo::ToArray(const IO::IntIntMap& p_data) {
  std::vector<Mongo::BsonDocument> entries;
  entries.reserve(p_data.size());
  for (const auto& [id, total] : p_data) entries.push_back(Mongo::BsonDocument().Append("k", id).Append("v", total));
  return entries;
}

MongoDBAchievementsDatabase::MongoDBAchievementsDatabase(const Mongo::ConnectionSettings& p_settings)
    : m_client(p_settings), m_achievements(m_client.Collection(k_collection)) {
  // Without this index two writers could each insert a document for the same account.
  m_achievements.CreateUniqueIndex(k_userid);
}

AchievementsDatabaseBase::RecordPtr MongoDBAchievementsDatabase::GetOrCreate(const IO::Guid& p_uuid) {
  if (p_uuid.IsEmpty()) return nullptr;
  if (const auto document = m_achievements.FindOne(ByUser(p_uuid)))
    return PlayerAchievementsDataMongo::FromDocument(*document);
  const Mongo::WriteResult created =
      m_achievements.InsertOne(ByUser(p_uuid).AppendArray(k_achievements, std::vector<Mongo::BsonDocument>()));
  if (!created.Failed()) return std::make_shared<PlayerAchievementsDataMongo>(p_uuid);
  // Refused: made meanwhile by another writer (then it is read), or not made at all.
  if (const auto document = m_achievements.FindOne(ByUser(p_uuid)))
    return PlayerAchievementsDataMongo::FromDocument(*document);
  // Logged only once the second read has found nothing, so losing the race to another writer
  // leaves no error in the log.
  LogRefusedWrite(created, k_tag);
  return nullptr;
}

bool MongoDBAchievementsDatabase::StoreTotals(const PlayerAchievementsRecord& p_record) {
  const Mongo::BsonDocument set = Mongo::BsonDocument().AppendArray(
      k_achievements, PlayerAchievementsDataMongo::ToArray(p_record.AchievementsData()));
  // The test below uses the matched count, so writing unchanged totals still succeeds.
  const Mongo::WriteResult written =
      m_achievements.UpdateOne(ByUser(p_record.UUID()), Mongo::BsonDocument().Append("$set", set), false);
  LogRefusedWrite(written, k_tag);
  // No document matched: the totals went nowhere.
  return !written.Failed() && written.matched > 0;
}

}  // namespace Zelmor::Server
