#pragma once

#include <memory>

#include "platform/mongo/MongoClient.h"
#include "server/tarvo/ITarvoUsersDatabase.h"

namespace Tarvo {

class TarvoUserMongo : public TarvoUserData {
 public:
  using TarvoUserData::TarvoUserData;
};

// The game-user store on MongoDB: collection "tarvousers", one document per account with a unique
// index on "userid". Driver failures leave an operation as Mongo::MongoException. Main thread only.
class MongoDBTarvoUsersDatabase : public ITarvoUsersDatabase {
 public:
  static constexpr const char* k_collection = "tarvousers";

  // Opens the collection and makes the index: the first contact with the server, which raises when it
  // cannot be reached.
  explicit MongoDBTarvoUsersDatabase(const Zelmor::Mongo::ConnectionSettings& p_settings);

  void InitializeDatabase() override {}
  using ITarvoUsersDatabase::CreateUserData;
  using ITarvoUsersDatabase::GetUserData;

  // Failed when the insert is refused (a record for the GUID exists already).
  void CreateUserData(const Zelmor::IO::Guid& p_uuid, UserCallback p_callback) override;
  void GetUserData(const Zelmor::IO::Guid& p_uuid, UserCallback p_callback) override;
  void SetUserAvatar(const Zelmor::IO::Guid& p_uuid, std::int32_t p_avatar, ErrorCallback p_callback) override;
  // A document without an Elo map reports UserNotFound.
  void GetUserElo(const Zelmor::IO::Guid& p_uuid, EloCallback p_callback) override;
  void SetUserElo(const Zelmor::IO::Guid& p_uuid, const EloMap& p_elo, ErrorCallback p_callback) override;

  // "userid", "avatar", "extra_avatars", "elo" (without "_id", which the driver adds).
  static Zelmor::Mongo::BsonDocument ToDocument(const ITarvoUserData& p_record);
  static std::shared_ptr<TarvoUserMongo> FromDocument(const Zelmor::Mongo::BsonDocument& p_document);
  // The rating keys first, in the order they are set ("elo", "elomax", "elocount", "hiden"), then the
  // others by name.
  static Zelmor::Mongo::BsonDocument EloDocument(const EloMap& p_elo);
  static EloMap EloFromDocument(const Zelmor::Mongo::BsonDocument& p_document);

 private:
  TarvoUsersDatabaseError SetOne(const Zelmor::IO::Guid& p_uuid, const Zelmor::Mongo::BsonDocument& p_fields);

  Zelmor::Mongo::MongoClient m_client;
  Zelmor::Mongo::MongoCollection m_users;
};

}  // namespace Tarvo
