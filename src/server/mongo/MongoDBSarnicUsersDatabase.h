#pragma once

#include "platform/mongo/MongoClient.h"
#include "server/family/SarnicUsersDatabase.h"

namespace Zelmor::Server {

// The family user store on MongoDB: collection "users", one {userid, avatar, currentGameId,
// extra_avatars} document per account, a unique index on "userid". Driver failures leave an operation
// as Mongo::MongoException (a duplicate user id on insert is a write error: Failed). Main thread only.
class MongoDBSarnicUsersDatabase : public ISarnicUsersDatabase {
 public:
  static constexpr const char* k_tag = "MongoDBSarnicUsersDatabase";

  // Opens the collection and makes its index: the first contact with the server, which raises when
  // it cannot be reached.
  explicit MongoDBSarnicUsersDatabase(const Mongo::ConnectionSettings& p_settings);

  void InitializeDatabase() override {}
  void CreateUserData(const IO::Guid& p_userId, UserCallback p_callback) override;
  SarnicUsersDatabaseError CreateUserData(const IO::Guid& p_userId, UserPtr& o_user) override;
  void GetUserData(const IO::Guid& p_userId, UserCallback p_callback) override;
  SarnicUsersDatabaseError GetUserData(const IO::Guid& p_userId, UserPtr& o_user) override;
  void SetUserAvatar(const IO::Guid& p_userId, std::int32_t p_avatar, ErrorCallback p_callback) override;
  void SetUserGame(const IO::Guid& p_userId, const std::string& p_gameId, ErrorCallback p_callback) override;

  // The document of a record, elements in stored order (without "_id", which the driver adds).
  static Mongo::BsonDocument ToDocument(const ISarnicUserData& p_record);
  static std::shared_ptr<SarnicUserData> FromDocument(const Mongo::BsonDocument& p_document);

 private:
  SarnicUsersDatabaseError SetOne(const IO::Guid& p_userId, const Mongo::BsonDocument& p_fields);

  Mongo::MongoClient m_client;
  Mongo::MongoCollection m_users;
};

}  // namespace Zelmor::Server
