#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/support/MongoStandinProcess.h"

namespace ZlmTest {

// What a MongoDB test talks to. Stand-in mode starts a mongo_standin process; real mode uses the
// server that MONGO_TEST_URI names. Either way each test takes fresh database names, and in real
// mode the databases it took are dropped at the end. No test starts a database any other way.
class MongoTestServer {
 public:
  enum class Mode { Standin, Real };
  static constexpr const char* k_uriVariable = "MONGO_TEST_URI";

  // Real mode needs MONGO_TEST_URI: test it first with RealServerUri() and GTEST_SKIP without it.
  explicit MongoTestServer(Mode p_mode = Mode::Standin,
                           const MongoStandinProcess::Options& p_options = MongoStandinProcess::Options{});
  ~MongoTestServer();
  MongoTestServer(const MongoTestServer&) = delete;
  MongoTestServer& operator=(const MongoTestServer&) = delete;

  static std::optional<std::string> RealServerUri();

  bool IsStandin() const { return m_standin != nullptr; }
  std::string Uri() const { return m_uri; }
  // A database name that no other test, process or earlier run uses.
  std::string NewDatabaseName();
  // The stand-in process; nullptr in real mode.
  MongoStandinProcess* Standin() const { return m_standin.get(); }

 private:
  std::unique_ptr<MongoStandinProcess> m_standin;
  std::string m_uri;
  std::vector<std::string> m_databases;
};

// The commands a stand-in wrote with --log-commands, for golden comparisons of what a store sends.
class MongoCommandLog {
 public:
  explicit MongoCommandLog(std::string p_path) : m_path(std::move(p_path)) {}

  // Canonical extended JSON of the element at p_path ("filter", "updates.0.u") of every logged
  // command p_command on collection p_collection, in the order received.
  std::vector<std::string> Elements(const std::string& p_command, const std::string& p_collection,
                                    const std::string& p_path) const;
  // Every logged line, as written.
  std::vector<std::string> Lines() const;

 private:
  std::string m_path;
};

}  // namespace ZlmTest
