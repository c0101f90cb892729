/*
 * Puts the statistics role on an in-memory host together with a store whose input can be read
 * back. The store is registered with DatabaseUtility, and the settings and statistics roles become
 * children of the root beside those of the base fixture. Tests get players from LoggedInPlayer,
 * then talk to the role over a player's connection: Send turns a payload into bytes and asks, and
 * SendRecord and StatsOf build their requests on top of it. Records that reach the store show up
 * in recorded->entries.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "networking/ProtocolFamilies.h"
#include "networking/payloads/StatisticsData.h"
#include "server/auth/AuthRoleFixture.h"
#include "server/roles/SettingsServerRole.h"
#include "server/stats/NoDBStatisticsDatabase.h"
#include "server/stats/StatisticsServerRole.h"

namespace ZlmTest {

// The in-memory statistics store, with every record it was given.
class RecordingStatisticsDatabase : public Zelmor::Server::NoDBStatisticsDatabase {
 public:
  struct Entry {
    Zelmor::IO::Guid sender;
    Zelmor::IO::StringMap values;
  };
  std::vector<Entry> entries;

  void AddGameEntry(const Zelmor::IO::Guid& p_sender, const Zelmor::IO::StringMap& p_values,
                    ErrorCallback p_callback) override {
    // Copied before the base call, so a record is listed here even if the base then reports an
    // error.
    entries.push_back({p_sender, p_values});
    NoDBStatisticsDatabase::AddGameEntry(p_sender, p_values, std::move(p_callback));
  }
};

// The authentication, settings and statistics roles on an in-memory host, and players who register
// and log in over in-memory connections.
class StatisticsRoleFixture : public AuthRoleFixture {
 public:
  struct Player {
    Pair pair;
    Zelmor::IO::Guid uuid;
    std::string name;
  };

 protected:
  void BeforeStart() override {
    // The fixture keeps its own reference, so tests look into the same object that was registered.
    recorded = std::make_shared<RecordingStatisticsDatabase>();
    Zelmor::Server::DatabaseUtility::AddDataProvider(recorded);
  }
  void AddRoles(Zelmor::Engine::SceneObject& p_root) override {
    settings = AddChildComponent<Zelmor::Server::SettingsServerRole>(p_root, "settings");
    stats = AddChildComponent<Zelmor::Server::StatisticsServerRole>(p_root, "stats");
  }

 public:
  // A new account of that name, logged in on its own connection.
  Player LoggedInPlayer(const std::string& p_name) {
    Player player;
    player.pair = Connect();
    player.name = p_name;
    const std::string email = p_name + "@example.org";
    EXPECT_EQ(Register(player.pair, email, "secret-" + p_name, p_name).Code(),
              Code(Zelmor::Networking::AuthOperationResult::Success));
    const Answer login = LogIn(player.pair, email, "secret-" + p_name);
    EXPECT_EQ(login.status, Zelmor::Networking::ResponseStatus::Success);
    // EXPECT does not end the test, so the account is read only from a successful answer that
    // carries a message. Otherwise uuid keeps its default and the player is returned all the same.
    if (login.message && login.status == Zelmor::Networking::ResponseStatus::Success)
      player.uuid = login.Account().UserUUID();
    return player;
  }

  Answer Send(const Pair& p_pair, Zelmor::Networking::StatisticsProtocol p_code,
              const Zelmor::Networking::ISerializableData& p_payload) {
    return Ask(p_pair, static_cast<std::int16_t>(p_code),
               std::optional<Zelmor::Networking::Bytes>(p_payload.ToBytes()));
  }
  Answer SendRecord(const Player& p_player, Zelmor::IO::StringMap p_values) {
    Zelmor::Networking::GameEntryData entry;
    entry.StringValues = Zelmor::IO::OrderedStringMap(p_values.begin(), p_values.end());
    return Send(p_player.pair, Zelmor::Networking::StatisticsProtocol::AddGameEntry, entry);
  }
  Zelmor::Networking::PlayerStatsData StatsOf(const Player& p_player, const std::string& p_gameType) {
    Zelmor::Networking::PlayerStatsRequestData request;
    request.uuid = p_player.uuid;
    request.gameMode = p_gameType;
    const Answer answer = Send(p_player.pair, Zelmor::Networking::StatisticsProtocol::GetPlayerStats, request);
    EXPECT_EQ(answer.status, Zelmor::Networking::ResponseStatus::Success);
    // Without a message the caller gets default statistics, and the test is already marked as
    // failed if the status was wrong.
    if (!answer.message) return {};
    return *answer.message->Deserialize<Zelmor::Networking::PlayerStatsData>();
  }

  std::shared_ptr<RecordingStatisticsDatabase> recorded;
  // Both stay null until AddRoles has run.
  Zelmor::Server::SettingsServerRole* settings = nullptr;
  Zelmor::Server::StatisticsServerRole* stats = nullptr;
};

}  // namespace ZlmTest
