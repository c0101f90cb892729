#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace MongoStandin {

// Every database of the process, in memory only. Runs one command at a time: a command of one
// connection never sees half of another's.
class Database {
 public:
  static constexpr const char* k_tag = "Database";
  static constexpr std::int32_t k_maxBsonObjectSize = 16 * 1024 * 1024;
  static constexpr std::int32_t k_maxMessageSize = 48000000;
  static constexpr std::int32_t k_maxWriteBatchSize = 100000;
  static constexpr std::int32_t k_maxWireVersion = 13;

  // The reply to one command of database p_database; bad input gives an "ok: 0" reply, never an exception.
  Document Run(const Document& p_command, const std::string& p_database, std::int32_t p_connectionId);

  // Command names that may arrive as OP_QUERY: the first hello of a connection.
  static bool IsHello(std::string_view p_name);

 private:
  struct Index {
    std::string name;
    Document key;
    std::vector<std::vector<std::string>> paths;
    bool unique = false;
  };
  struct Collection {
    std::vector<Document> documents;  // natural order: insertion order
    std::vector<Index> indexes;       // "_id_" first
  };
  struct Context {
    const Document& command;
    std::string database;
    std::string collection;  // the command's first value, when it names one
    std::int32_t connectionId;
    std::string Namespace() const { return database + "." + collection; }
  };

  Document Dispatch(Context& p_context);
  Document Hello(const Context& p_context, bool p_legacyName);
  Document BuildInfo(const Context& p_context);
  Document Insert(const Context& p_context);
  Document Find(const Context& p_context);
  // The stages of Pipeline; a final $merge writes the results and answers an empty cursor.
  Document Aggregate(const Context& p_context);
  Document UpdateCommand(const Context& p_context);
  Document Delete(const Context& p_context);
  Document CreateIndexes(const Context& p_context);
  Document ListIndexes(const Context& p_context);
  Document Drop(const Context& p_context);
  Document DropDatabase(const Context& p_context);

  Collection* FindCollection(const Context& p_context);
  Collection& ObtainCollection(const Context& p_context, bool* o_created = nullptr);
  // Throws a duplicate-key error when p_document collides on a unique index with a document other
  // than the one at p_self.
  static void CheckUnique(const Context& p_context, const Collection& p_collection, const Document& p_document,
                          const Document* p_self);

  std::mutex m_mutex;
  std::map<std::string, std::map<std::string, Collection>> m_databases;
};

}  // namespace MongoStandin
