#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <stdexcept>

#include "networking/payloads/SettingsData.h"
#include "server/support/MasterServerProcess.h"
#include "server/support/ScriptedClient.h"
#include "server/support/ServerTestEngine.h"
#include "support/HeldPort.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace ZlmTest;
using namespace std::chrono_literals;

namespace {

std::string ReadTestData(const std::string& p_name) {
  std::ifstream in(std::string(ZLM_TEST_DATA_DIR) + "/server/" + p_name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string k_settingsSection = SettingsSection();
// A whole "AuthServerSettings" section on the in-memory store.
const std::string k_authSection =
    "[AuthServerSettings]\nSmtpHost = \"\"\nSmtpPort = 587\nSmtpUsername = \"\"\nSmtpPassword = \"\"\n"
    "SmtpEnableSsl = true\nSenderEmail = \"\"\nSenderDisplayName = \"\"\nResetPasswordSubject = \"Reset Password\"\n"
    "EmailConfirmationSubject = \"Email Confirmation\"\nDatabaseType = \"nodb\"\nDatabaseHost = \"\"\n"
    "DatabasePort = 0\nDatabaseName = \"\"\nDatabaseUser = \"\"\nDatabasePwd = \"\"\nUsernamesMinChars = 2\n"
    "UsernamesMaxChars = 20\n";

Bytes Int32Bytes(std::int32_t p_value) {
  return {static_cast<std::uint8_t>(p_value >> 24), static_cast<std::uint8_t>(p_value >> 16),
          static_cast<std::uint8_t>(p_value >> 8), static_cast<std::uint8_t>(p_value)};
}

TEST(MasterServerProcessTest, AFreshFolderGainsBothSectionsWithTheirCommentsAndTheServerStarts) {
  MasterServerProcess::Options options;
  options.ip.clear();
  MasterServerProcess server(options);
  const std::string output = server.Output();
  EXPECT_NE(output.find("Utilisation d'une base de donnée NoDB"), std::string::npos) << output;
  ASSERT_NE(server.Port(), 0) << output;
  EXPECT_NE(output.find("Serveur démarré 0.0.0.0:" + std::to_string(server.Port()) + "."), std::string::npos) << output;
  EXPECT_EQ(server.ReadFile("Config.toml"), ReadTestData("fresh_config.toml"));
}

TEST(MasterServerProcessTest, TheStoreTypeChoosesTheSettingsStoreAndFallsBackToMemory) {
  const struct {
    const char* type;
    std::vector<std::string> lines;
  } cases[] = {
      {"MONGO",
       {"Utilisation d'une base de donnée Mongo", "Erreur de connection a la base : No database name.",
        "Utilisation d'une base de donnée NoDB"}},
      {"sqlite", {"Type de base de donnée sqlite non supporté.", "Utilisation d'une base de donnée NoDB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    MasterServerProcess::Options options;
    options.config = SettingsSection(c.type);
    MasterServerProcess server(options);
    const std::string output = server.Output();
    std::size_t at = 0;
    for (const auto& line : c.lines) {
      const auto found = output.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << output;
      if (found != std::string::npos) at = found;
    }
    // The unsupported type is an Error line.
    const auto line = output.rfind('\n', output.find("non supporté."));
    if (std::string(c.type) == "sqlite") {
      EXPECT_EQ(output.compare(line + 1, 7, "[Error]"), 0) << output;
    }
  }
}

TEST(MasterServerProcessTest, APartialSectionServesOnItsPortWithTheLogsOffAndStaysByteIdentical) {
  const std::uint16_t port = MasterServerProcess::FreePort();
  const std::string config = "[ServerSettings]\nPort = " + std::to_string(port) + "\n\n" + k_settingsSection + "\n" +
                             k_authSection + "\n[SpawnMasterSettings]\nSecret = \"partial-secret\"\n\n" +
                             StoreSection("StatisticsServerSettings") + "\n" + StoreSection("SocialServerSettings") +
                             "\n" + StoreSection("AchievementsServerSettings") + "\n" +
                             StoreSection("TarvoUsersSettings");
  MasterServerProcess::Options options;
  options.config = config;
  options.port = -1;
  options.waitForStart = false;
  MasterServerProcess server(options);

  ServerTestEngine engine;
  ScriptedClient client(engine);
  // Nothing is logged: the server is ready once it answers.
  ScriptedClient::Answer ping;
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (!ping.arrived && std::chrono::steady_clock::now() < giveUp && server.IsRunning()) {
    if (!client.IsConnected() && !client.Connect("127.0.0.1", port, 1000ms)) continue;
    ping = client.Request(48, std::nullopt, 1000ms);
  }
  ASSERT_TRUE(ping.arrived) << server.Output();
  EXPECT_EQ(ping.status, ResponseStatus::Success);
  // The transport's key pool writes through its own trace, which the server's log settings do not
  // govern: on a loaded machine the first connection can come before the first key pair is ready.
  std::string output = server.Output();
  static const std::regex k_keyPoolLine(R"(\[warning\] \[[0-9:]+\] <RsaKeyPairPool> No ready RSA key pair[^\n]*\n)");
  output = std::regex_replace(output, k_keyPoolLine, "");
  EXPECT_EQ(output, "");
  EXPECT_EQ(server.ReadFile("Config.toml"), config);
  EXPECT_FALSE(std::filesystem::exists(server.Folder() / "server.log"));
}

class ServedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MasterServerProcess::Options options;
    options.config = k_settingsSection;
    server = std::make_unique<MasterServerProcess>(options);
    ASSERT_TRUE(client.Connect("127.0.0.1", server->Port())) << server->Output();
  }

  ServerTestEngine engine;
  ScriptedClient client{engine};
  std::unique_ptr<MasterServerProcess> server;
};

TEST_F(ServedTest, BaseRequestsAndTheKeyExchange) {
  const struct {
    const char* name;
    std::int16_t code;
    std::optional<Bytes> body;
    ResponseStatus status;
  } cases[] = {
      {"ping", 48, std::nullopt, ResponseStatus::Success},
      {"version 1", 49, Int32Bytes(1), ResponseStatus::Success},
      {"version 2", 49, Int32Bytes(2), ResponseStatus::Error},
      {"version without body", 49, std::nullopt, ResponseStatus::Error},
      {"an unknown code", 777, std::nullopt, ResponseStatus::NotHandled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptedClient::Answer answer = client.Request(c.code, c.body);
    ASSERT_TRUE(answer.arrived);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_FALSE(answer.HasPayload());
  }

  ASSERT_TRUE(client.Secure());
  const std::string key = client.SessionKey();
  EXPECT_EQ(key.size(), 64u);
  // A secured connection still serves.
  EXPECT_EQ(client.Request(48).status, ResponseStatus::Success);
  ASSERT_EQ(server->Terminate(), std::optional<int>(0));
  EXPECT_EQ(server->Output().find(key), std::string::npos);
  EXPECT_EQ(server->ReadFile("server.log").find(key), std::string::npos);
}

TEST_F(ServedTest, SettingsRequests) {
  GetSettingsData all;
  const ScriptedClient::Answer everything = client.Request(248, all);
  ASSERT_TRUE(everything.arrived);
  EXPECT_EQ(everything.status, ResponseStatus::Success);
  EXPECT_EQ(everything.As<SettingsData>().settingsValues->size(), 19u);

  GetSettingsData two;
  two.settingsKeys = IO::StringList{"RankReference15", "nope", "RankReference15"};
  const ScriptedClient::Answer some = client.Request(248, two);
  EXPECT_EQ(some.status, ResponseStatus::Success);
  EXPECT_EQ(some.As<SettingsData>().settingsValues, (IO::StringMap{{"RankReference15", "2400"}}));
  EXPECT_TRUE(server->WaitForOutput("Settings not found : nope")) << server->Output();

  const ScriptedClient::Answer unreadable = client.Request(248, Bytes{0, 0, 0, 3, 0});
  EXPECT_EQ(unreadable.status, ResponseStatus::Error);
  EXPECT_EQ(unreadable.ResultCode(), 5);
}

TEST(MasterServerProcessTest, SigtermEndsWithCodeZeroAndAWholeLogFile) {
  MasterServerProcess::Options options;
  options.config = k_settingsSection;
  MasterServerProcess server(options);
  EXPECT_EQ(server.Terminate(), std::optional<int>(0));
  const std::string log = server.ReadFile("server.log");
  const auto started = log.find("Serveur démarré 127.0.0.1:" + std::to_string(server.Port()) + ".");
  const auto stopped = log.find("Serveur arrêté.");
  EXPECT_NE(started, std::string::npos) << log;
  EXPECT_NE(stopped, std::string::npos) << log;
  EXPECT_LT(started, stopped);
  EXPECT_EQ(log.back(), '\n');
}

TEST(MasterServerProcessTest, AServerThatCannotStartEndsWithCodeOne) {
  {
    SCOPED_TRACE("a duplicate role");
    MasterServerProcess::Options options;
    options.config = k_settingsSection;
    options.waitForStart = false;
    options.environment = {{"ZLM_DATA_PATH", std::string(ZLM_TEST_DATA_DIR) + "/server/duplicate_role"}};
    MasterServerProcess server(options);
    EXPECT_EQ(server.WaitForExit(20s), std::optional<int>(1)) << server.Output();
    EXPECT_NE(server.Output().find("A role already exists in the server: Zelmor::Server::SettingsServerRole"),
              std::string::npos)
        << server.Output();
    EXPECT_EQ(server.Output().find("Serveur démarré"), std::string::npos);
  }
  {
    SCOPED_TRACE("a taken port");
    ZlmTest::HeldPort held;
    MasterServerProcess::Options options;
    options.config = k_settingsSection;
    options.port = held.Port();
    options.waitForStart = false;
    MasterServerProcess server(options);
    EXPECT_EQ(server.WaitForExit(20s), std::optional<int>(1)) << server.Output();
    EXPECT_NE(server.Output().find("Echec d'écoute sur 127.0.0.1:" + std::to_string(held.Port())), std::string::npos)
        << server.Output();
  }
}

TEST(MasterServerProcessTest, AnIdleServerWithoutAFrameCapSleeps) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "processor time is not a measure under a sanitizer";
#endif
  MasterServerProcess::Options options;
  options.config = k_settingsSection;
  MasterServerProcess server(options);
  const auto before = server.CpuTime();
  std::this_thread::sleep_for(3s);
  const auto used = server.CpuTime() - before;
  EXPECT_LT(used.count(), 0.5) << used.count() << " s used; a spinning loop uses about 3 s";
  EXPECT_TRUE(server.IsRunning());
}

}  // namespace
