#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mongo/Bson.h"

namespace Zelmor::Mongo {

// A driver or server-selection failure (server unreachable, connection lost, refused credentials).
class MongoException : public std::runtime_error {
 public:
  MongoException(const std::string& p_message, std::int32_t p_code) : std::runtime_error(p_message), m_code(p_code) {}
  std::int32_t Code() const { return m_code; }

 private:
  std::int32_t m_code;
};

// What the server acknowledged of a write; an error read from the reply is not an exception.
struct WriteResult {
  static constexpr std::int32_t k_duplicateKey = 11000;

  std::int64_t matched = 0;
  std::int64_t modified = 0;
  std::int64_t upserted = 0;
  std::int64_t inserted = 0;
  std::int64_t deleted = 0;
  std::optional<std::int32_t> errorCode;
  std::string errorMessage;

  bool Failed() const { return errorCode.has_value(); }
};

// The opening arguments of a store. Validate raises std::invalid_argument with the texts the server
// logs ("No database name.", "No host.", "User connection without password").
struct ConnectionSettings {
  std::string databaseName;
  std::string host;
  std::int32_t port = 0;
  std::string user;
  std::string password;

  void Validate() const;
  // "mongodb://{user:password@}host{:port}", user and password percent-encoded. Holds the password:
  // never log it.
  std::string ConnectionString() const;
};

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string PercentEncode(std::string_view p_text);

class MongoClient;

// One collection of a client's database; valid while its client lives.
class MongoCollection {
 public:
  ~MongoCollection();
  MongoCollection(MongoCollection&& p_other) noexcept;
  MongoCollection& operator=(MongoCollection&&) = delete;
  MongoCollection(const MongoCollection&) = delete;

  const std::string& Name() const { return m_name; }

  // A unique ascending index on one element, through the createIndexes command (harmless when it exists).
  void CreateUniqueIndex(const std::string& p_element);
  std::optional<BsonDocument> FindOne(const BsonDocument& p_filter);
  std::vector<BsonDocument> Find(const BsonDocument& p_filter);
  WriteResult InsertOne(const BsonDocument& p_document);
  WriteResult UpdateOne(const BsonDocument& p_filter, const BsonDocument& p_update, bool p_upsert);
  // Runs an aggregation and reads its cursor to the end (a final $merge writes only then); the
  // documents it gave.
  std::vector<BsonDocument> Aggregate(const BsonArray& p_pipeline, const BsonDocument& p_options);
  // The first matching document replaced by p_replacement (which keeps the stored "_id").
  WriteResult ReplaceOne(const BsonDocument& p_filter, const BsonDocument& p_replacement);
  WriteResult DeleteMany(const BsonDocument& p_filter);

 private:
  friend class MongoClient;
  MongoCollection(void* p_collection, std::string p_name);
  // Every document of a driver cursor, which it destroys; raises the cursor's error.
  static std::vector<BsonDocument> Drain(void* p_cursor);

  void* m_collection;
  std::string m_name;
};

// A single-threaded client on one database, opened on the connection string of the settings with
// short time-outs (connect 3 s, server selection 5 s, socket 10 s). Opening contacts no server; the
// first command does. Use it from one thread only.
class MongoClient {
 public:
  // Validates the settings first; raises std::invalid_argument or MongoException.
  explicit MongoClient(const ConnectionSettings& p_settings);
  ~MongoClient();
  MongoClient(const MongoClient&) = delete;
  MongoClient& operator=(const MongoClient&) = delete;

  MongoCollection Collection(const std::string& p_name);
  const std::string& DatabaseName() const { return m_databaseName; }

 private:
  void* m_client = nullptr;
  std::string m_databaseName;
};

}  // namespace Zelmor::Mongo
