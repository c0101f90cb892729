#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/support/MasterServerProcess.h"
#include "server/support/MongoTestServer.h"

namespace ZlmTest {

// A master server whose settings role alone reads MongoDB: a MongoDB stand-in on a free port with a
// fresh database, its "settings" collection seeded with the in-memory store's defaults (with the
// overrides given) before the server starts; the other roles stay on memory. The server reads the
// collection at every settings request, so SetSetting and RemoveSetting show at the next one.
// Both processes are stopped by pid when the fixture goes, also when a test fails.
class SeededSettingsServer {
 public:
  using Settings = std::map<std::string, std::string>;

  struct Options {
    // Replace or add to the defaults.
    Settings overrides = TestOverrides();
    // Appended to the server's Config.toml (more sections).
    std::string extraConfig;
    // Set in the server's environment.
    std::vector<std::pair<std::string, std::string>> environment;
  };

  // The in-memory settings store's values (rank thresholds and matchmaking values).
  static Settings DefaultSettings();
  // What the client tests change: "mm_maxResearchCount" "5" and "mm_eloToleranceGrowth" "15".
  static Settings TestOverrides();

  SeededSettingsServer() : SeededSettingsServer(Options{}) {}
  // Throws std::runtime_error when either process does not start.
  explicit SeededSettingsServer(const Options& p_options);
  ~SeededSettingsServer();
  SeededSettingsServer(const SeededSettingsServer&) = delete;
  SeededSettingsServer& operator=(const SeededSettingsServer&) = delete;

  MasterServerProcess& Server() { return *m_server; }
  std::uint16_t Port() const { return m_server->Port(); }
  const std::string& DatabaseName() const { return m_database; }
  // The collection as it stands.
  Settings StoredSettings() const;

  // Inserts or replaces one setting, or removes it.
  void SetSetting(const std::string& p_name, const std::string& p_value);
  void RemoveSetting(const std::string& p_name);

 private:
  std::unique_ptr<MongoTestServer> m_mongo;
  std::string m_database;
  std::unique_ptr<MasterServerProcess> m_server;
};

}  // namespace ZlmTest
