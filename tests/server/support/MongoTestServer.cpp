#include "server/support/MongoTestServer.h"

#include <mongoc/mongoc.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

namespace ZlmTest {

namespace {

// The driver must be initialised once before its other calls; the flag covers several servers and
// threads.
void InitDriver() {
  static std::once_flag once;
  std::call_once(once, [] { mongoc_init(); });
}

std::string Sanitized(std::string p_text) {
  for (auto& c : p_text) {
    // The cast matters: isalnum is undefined for a negative char, such as a byte of UTF-8 text.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return p_text;
}

}  // namespace

MongoTestServer::MongoTestServer(Mode p_mode, const MongoStandinProcess::Options& p_options) {
  InitDriver();
  if (p_mode == Mode::Real) {
    const auto uri = RealServerUri();
    if (!uri) throw std::runtime_error(std::string(k_uriVariable) + " is not set");
    m_uri = *uri;
  } else {
    m_standin = std::make_unique<MongoStandinProcess>(p_options);
    m_uri = m_standin->Uri();
  }
}

MongoTestServer::~MongoTestServer() {
  if (m_standin || m_databases.empty()) return;  // a stand-in's data ends with its process
  mongoc_client_t* client = mongoc_client_new(m_uri.c_str());
  if (client == nullptr) return;
  for (const auto& name : m_databases) {
    mongoc_database_t* database = mongoc_client_get_database(client, name.c_str());
    // With no error argument a failed drop goes unnoticed, and the loop goes on to the next name.
    mongoc_database_drop(database, nullptr);
    mongoc_database_destroy(database);
  }
  mongoc_client_destroy(client);
}

std::optional<std::string> MongoTestServer::RealServerUri() {
  const char* uri = std::getenv(k_uriVariable);
  // A variable set to nothing counts as not set.
  if (uri == nullptr || *uri == '\0') return std::nullopt;
  return std::string(uri);
}

std::string MongoTestServer::NewDatabaseName() {
  static std::atomic<int> counter{0};
  std::string test = "test";
  if (const auto* info = testing::UnitTest::GetInstance()->current_test_info()) test = Sanitized(info->name());
  std::string suffix = "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  // MongoDB names must stay below 64 bytes. The test name is cut, not the suffix that makes it
  // unique: "_1234_0" has 7 characters, which leaves 54, and 2 + 54 + 7 = 63.
  std::string name = "t_" + test.substr(0, 63 - 2 - suffix.size()) + suffix;
  m_databases.push_back(name);
  return name;
}

std::vector<std::string> MongoCommandLog::Lines() const {
  std::ifstream in(m_path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> MongoCommandLog::Elements(const std::string& p_command, const std::string& p_collection,
                                                   const std::string& p_path) const {
  std::vector<std::string> found;
  for (const auto& line : Lines()) {
    bson_t* command = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(line.data()),
                                         static_cast<ssize_t>(line.size()), nullptr);
    if (command == nullptr) continue;
    bson_iter_t iter;
    // A command's first key is its name and that key's value the collection: {"find": "accounts"}
    // matches "find" and "accounts".
    const bool named = bson_iter_init(&iter, command) && bson_iter_next(&iter) && p_command == bson_iter_key(&iter) &&
                       BSON_ITER_HOLDS_UTF8(&iter) && p_collection == bson_iter_utf8(&iter, nullptr);
    bson_iter_t element;
    // The iterator has moved past the start, so it is set up again for the path search.
    if (named && bson_iter_init(&iter, command) && bson_iter_find_descendant(&iter, p_path.c_str(), &element)) {
      bson_t holder;
      bson_t* value = nullptr;
      if (BSON_ITER_HOLDS_DOCUMENT(&element)) {
        std::uint32_t length = 0;
        const std::uint8_t* data = nullptr;
        bson_iter_document(&element, &length, &data);
        value = bson_new_from_data(data, length);
      } else {
        // JSON output needs a document, so other values are wrapped: the int32 5 becomes {"value":
        // {"$numberInt": "5"}}. An array is wrapped too.
        bson_init(&holder);
        bson_append_iter(&holder, "value", -1, &element);
        // The copy is on the heap like the other branch's value, so one bson_destroy serves both.
        value = bson_copy(&holder);
        bson_destroy(&holder);
      }
      char* json = bson_as_canonical_extended_json(value, nullptr);
      found.emplace_back(json);
      bson_free(json);
      bson_destroy(value);
    }
    bson_destroy(command);
  }
  return found;
}

}  // namespace ZlmTest
