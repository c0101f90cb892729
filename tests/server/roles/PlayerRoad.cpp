#include "server/roles/PlayerRoad.h"

#include "networking/ProtocolFamilies.h"
#include "networking/payloads/AuthOperationResult.h"
#include "networking/payloads/AuthRequestData.h"
#include "server/support/AuthTestData.h"

namespace ZlmTest {

using namespace Zelmor::Networking;

namespace {

constexpr auto code = [](AuthProtocol p_code) { return static_cast<std::int16_t>(p_code); };

std::string Section(const std::string& p_name, StoreKind p_kind, std::uint16_t p_mongoPort) {
  if (p_kind == StoreKind::NoDB) {
    return "[" + p_name +
           "]\nDatabaseType = \"nodb\"\nDatabaseHost = \"\"\nDatabasePort = 0\nDatabaseName = \"\"\n"
           "DatabaseUser = \"\"\nDatabasePwd = \"\"\n";
  }
  return "[" + p_name +
         "]\nDatabaseType = \"mongo\"\nDatabaseHost = \"127.0.0.1\"\nDatabasePort = " + std::to_string(p_mongoPort) +
         "\nDatabaseName = \"tarvo\"\nDatabaseUser = \"\"\nDatabasePwd = \"\"\n";
}

}  // namespace

std::string PlayerRoad::StoreSections(StoreKind p_kind, std::uint16_t p_mongoPort) {
  // The two username limits have to follow this section directly: a key belongs to the last header
  // above it, so after another section they would no longer apply to the authentication server.
  std::string sections =
      Section("AuthServerSettings", p_kind, p_mongoPort) + "UsernamesMinChars = 2\nUsernamesMaxChars = 20\n\n";
  for (const char* name : {"SettingsServerSettings", "StatisticsServerSettings", "SocialServerSettings",
                           "AchievementsServerSettings", "TarvoUsersSettings"})
    sections += Section(name, p_kind, p_mongoPort) + "\n";
  return sections;
}

void PlayerRoad::SetUp() {
  if (GetParam() == StoreKind::MongoStandin) standin = std::make_unique<MongoStandinProcess>();
  MasterServerProcess::Options options;
  options.config = QuietServerSection() + "\n" + StoreSections(GetParam(), standin ? standin->Port() : 0);
  server = std::make_unique<MasterServerProcess>(options);
  // Every role opened the store the section names.
  if (standin) {
    EXPECT_EQ(server->Output().find("Utilisation d'une base de donnée NoDB"), std::string::npos) << server->Output();
  }
}

Zelmor::Mongo::ConnectionSettings PlayerRoad::StandinDatabase() const {
  Zelmor::Mongo::ConnectionSettings connection;
  connection.databaseName = "tarvo";
  connection.host = "127.0.0.1";
  connection.port = standin ? standin->Port() : 0;
  return connection;
}

PlayerRoad::Player PlayerRoad::Join(const std::string& p_name) {
  Player player;
  player.name = p_name;
  player.email = p_name + "@example.org";
  player.client = std::make_unique<ScriptedClient>(engine);
  EXPECT_TRUE(player.client->Connect("127.0.0.1", server->Port())) << server->Output();
  EXPECT_TRUE(player.client->Secure()) << server->Output();
  PlayerRegistrationData registration;
  registration.SetEmail(player.email);
  registration.password = "road-secret";
  registration.username = p_name;
  EXPECT_EQ(player.client->Request(code(AuthProtocol::RegisterAccount), registration).ResultCode(),
            static_cast<int>(AuthOperationResult::Success))
      << server->Output();
  LogIn(player);
  return player;
}

// Returns void because ASSERT_EQ needs that. After a refused log-in the account keeps its former
// value, and Join still returns the player.
void PlayerRoad::LogIn(Player& p_player) {
  const auto answer = p_player.client->Request(code(AuthProtocol::LogIn), ByEmail(p_player.email, "road-secret"));
  ASSERT_EQ(answer.status, ResponseStatus::Success) << server->Output();
  p_player.account = answer.As<AccountInfoData>();
}

void PlayerRoad::LogOut(Player& p_player) {
  // Connection and account data stay as they are, so the player's UUID remains usable and LogIn
  // can follow on the same client.
  EXPECT_EQ(p_player.client->Request(code(AuthProtocol::LogOut)).ResultCode(),
            static_cast<int>(AuthOperationResult::Success));
}

}  // namespace ZlmTest
