#pragma once

#include <memory>

#include "platform/mongo/MongoClient.h"
#include "server/roles/SocialDatabase.h"

namespace Zelmor::Server {

// A "friendslists" document: "_id", "userid", then the three lists "received_request",
// "sent_request" and "friendlist", each an array of UUIDs. Other elements are ignored.
class FriendsListMongo : public FriendsListRecord {
 public:
  FriendsListMongo(const IO::Guid& p_uuid, Mongo::BsonDocument p_id)
      : FriendsListRecord(p_uuid), m_id(std::move(p_id)) {}

  static std::shared_ptr<FriendsListMongo> FromDocument(const Mongo::BsonDocument& p_document);
  // The whole document, "_id" first.
  Mongo::BsonDocument ToDocument() const;
  // {"_id": the stored id}.
  const Mongo::BsonDocument& Id() const { return m_id; }

 private:
  Mongo::BsonDocument m_id;
};

// The friends-list store on MongoDB: one document per player with a relation in "friendslists",
// unique on "userid". A list is stored as a $set of that one array, an accepted request as both
// documents replaced whole, an emptied record is removed. A write the server refuses fails the
// operation; driver failures leave it as Mongo::MongoException. Main thread only.
class MongoDBSocialDatabase : public SocialDatabaseBase {
 public:
  static constexpr const char* k_collection = "friendslists";
  static constexpr const char* k_tag = "MongoDBSocialDatabase";

  // Opens the collection and makes its index: the first contact with the server, which raises when
  // it cannot be reached.
  explicit MongoDBSocialDatabase(const Mongo::ConnectionSettings& p_settings);

 protected:
  RecordPtr Find(const IO::Guid& p_uuid) override;
  RecordPtr Create(const IO::Guid& p_uuid) override;
  bool StoreList(const FriendsListRecord& p_record, List p_list) override;
  bool StoreWhole(const FriendsListRecord& p_record) override;
  bool Delete(const IO::Guid& p_uuid) override;

 private:
  Mongo::MongoClient m_client;
  Mongo::MongoCollection m_friendsLists;
};

}  // namespace Zelmor::Server
