/*
 * Supplies the store back ends that the typed contract suites run on. Each kind offers the same
 * static Skip and k_mongo and the same factory methods, so a fixture can ask Skip first, then
 * build the kind and take one store from it. The Mongo kinds own a server object and a database
 * name, and their factories turn both into connection settings through ParseTestUri, so stores
 * made by one object share a database. StoreKinds lists the kinds to run and StoreNames labels
 * them in the test output.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mongo/MongoClient.h"
#include "server/auth/NoDBAuthDatabase.h"
#include "server/mongo/MongoDBAuthDatabase.h"
#include "server/mongo/MongoDBSettingsDatabase.h"
#include "server/mongo/MongoDBStatisticsDatabase.h"
#include "server/mongo/MongoDBTarvoUsersDatabase.h"
#include "server/roles/SettingsDatabase.h"
#include "server/stats/NoDBStatisticsDatabase.h"
#include "server/tarvo/NoDBTarvoUsersDatabase.h"
#include "server/support/MongoTestServer.h"

namespace ZlmTest {

// "mongodb://[user:password@]host[:port][/...][?...]" into connection arguments (the test URIs hold
// no percent-encoding).
inline Zelmor::Mongo::ConnectionSettings ParseTestUri(const std::string& p_uri, const std::string& p_database) {
  Zelmor::Mongo::ConnectionSettings settings;
  settings.databaseName = p_database;
  std::string rest = p_uri.substr(std::string("mongodb://").size());
  rest = rest.substr(0, rest.find_first_of("/?"));
  // Credentials go first, or with no port given the colon between user and password would be taken
  // for the port separator. Splitting at the last '@' and then at the first ':' lets a password
  // contain both characters.
  if (const auto at = rest.rfind('@'); at != std::string::npos) {
    const std::string credentials = rest.substr(0, at);
    const auto colon = credentials.find(':');
    settings.user = credentials.substr(0, colon);
    settings.password = colon == std::string::npos ? "" : credentials.substr(colon + 1);
    rest = rest.substr(at + 1);
  }
  // Without a colon the port keeps the default from ConnectionSettings. A port that doesn't start
  // with a number makes std::stoi throw.
  if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
    settings.port = std::stoi(rest.substr(colon + 1));
    rest = rest.substr(0, colon);
  }
  settings.host = rest;
  return settings;
}

// One kind of store, for the typed contract suite: the in-memory store, MongoDB over the stand-in, or
// the real server MONGO_TEST_URI names (skipped without it). Each test gets a fresh database.
struct NoDBStores {
  // A compile-time constant, so tests can use it in if constexpr to choose the behaviour expected
  // of this kind.
  static constexpr bool k_mongo = false;
  static bool Skip() { return false; }
  std::vector<std::string> log;

  std::shared_ptr<Zelmor::Server::IAuthDatabase> Auth() { return std::make_shared<Zelmor::Server::NoDBAuthDatabase>(); }
  std::shared_ptr<Zelmor::Server::IStatisticsDatabase> Statistics() {
    return std::make_shared<Zelmor::Server::NoDBStatisticsDatabase>();
  }
  std::shared_ptr<Tarvo::ITarvoUsersDatabase> TarvoUsers() { return std::make_shared<Tarvo::NoDBTarvoUsersDatabase>(); }
};

template <MongoTestServer::Mode M>
struct MongoStores {
  static constexpr bool k_mongo = true;
  static bool Skip() { return M == MongoTestServer::Mode::Real && !MongoTestServer::RealServerUri(); }
  std::vector<std::string> log;

  MongoStores() : server(std::make_unique<MongoTestServer>(M)), database(server->NewDatabaseName()) {}

  Zelmor::Mongo::ConnectionSettings Connection() const { return ParseTestUri(server->Uri(), database); }
  // The log callback captures this, so the MongoStores object has to outlive the stores it hands
  // out and must not be moved while they're in use.
  std::shared_ptr<Zelmor::Server::MongoDBAuthDatabase> Auth() {
    return std::make_shared<Zelmor::Server::MongoDBAuthDatabase>(
        Connection(), [this](Zelmor::LogLevel, const std::string& p_text) { log.push_back(p_text); });
  }
  std::shared_ptr<Zelmor::Server::IStatisticsDatabase> Statistics() {
    return std::make_shared<Zelmor::Server::MongoDBStatisticsDatabase>(
        Connection(), [this](Zelmor::LogLevel, const std::string& p_text) { log.push_back(p_text); });
  }
  std::shared_ptr<Tarvo::ITarvoUsersDatabase> TarvoUsers() {
    return std::make_shared<Tarvo::MongoDBTarvoUsersDatabase>(Connection());
  }

  // Declared before the database name because members are initialised in declaration order and the
  // name is asked of the server.
  std::unique_ptr<MongoTestServer> server;
  std::string database;
};

using StandinStores = MongoStores<MongoTestServer::Mode::Standin>;
using RealMongoStores = MongoStores<MongoTestServer::Mode::Real>;

// The kinds every contract suite runs on, and their names in the test names.
using StoreKinds = testing::Types<NoDBStores, StandinStores, RealMongoStores>;

// GoogleTest calls GetName once per listed type to build the suite names. A type that matches
// neither check falls through to "MongoReal", so a new kind in StoreKinds needs its own branch
// here.
class StoreNames {
 public:
  template <class T>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<T, NoDBStores>) return "NoDB";
    if constexpr (std::is_same_v<T, StandinStores>) return "MongoStandin";
    return "MongoReal";
  }
};

}  // namespace ZlmTest
