// The game's settings module in tarvo_client: every log-in fetches the server's settings, the rank
// thresholds change first and the matchmaking configuration follows, on the in-memory settings store
// and on a seeded MongoDB settings collection changed between log-ins.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/support/ClientProcess.h"
#include "client/support/FacadeFlows.h"
#include "client/support/SeededSettingsServer.h"
#include "server/support/MasterServerProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::RunFlow;
using ZlmTest::SeededSettingsServer;
using Json = ClientProcess::Json;

const Json k_defaultThresholds = {0,    1000, 1100, 1200, 1300, 1400, 1500, 1600,
                                  1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400};

class GameSettingsIT : public ::testing::Test {
 protected:
  ~GameSettingsIT() override { m_client.reset(); }

  void StartClient(std::uint16_t p_port) {
    ClientProcess::Options options;
    options.arguments = {"--master",   "127.0.0.1:" + std::to_string(p_port),
                         "--data-dir", (m_root / "data").string(),
                         "--key-dir",  (m_root / "keys").string()};
    m_client = std::make_unique<ClientProcess>(options);
  }

  static std::function<bool(const Json&)> Update(const std::string& p_asset) {
    return [p_asset](const Json& j) { return j.value("ev", "") == "update" && j.value("asset", "") == p_asset; };
  }
  // The matchmaking line after p_from, and whether a thresholds line came before it (after p_from).
  Json Configuration(std::size_t p_from, bool* o_ranksFirst = nullptr, Json* o_ranks = nullptr) {
    std::size_t at = 0;
    auto line = m_client->WaitFor(Update("MatchmakerConfigSO"), p_from, 20s, &at);
    EXPECT_TRUE(line) << m_client->Output();
    if (!line) return Json::object();
    const auto lines = m_client->Lines();
    bool ranksFirst = false;
    for (std::size_t i = p_from; i < at && i < lines.size(); ++i)
      if (Update("RankingReferenceSO")(lines[i])) {
        ranksFirst = true;
        if (o_ranks) *o_ranks = lines[i];
      }
    if (o_ranksFirst) *o_ranksFirst = ranksFirst;
    return *line;
  }
  std::size_t Relog() {
    ZlmTest::LogOut(*m_client);
    return RunFlow(*m_client, "account login ann@x.io secret1");
  }

  const ZlmTest::TempFolder m_root{"zlm_game_settings_it_"};
  std::unique_ptr<ClientProcess> m_client;
};

TEST_F(GameSettingsIT, TheInMemoryStoreGivesTheDefaultThresholdsAndMatchmakingValues) {
  ZlmTest::MasterServerProcess server;
  StartClient(server.Port());
  const std::size_t from = RunFlow(*m_client, "account register ann ann@x.io secret1");
  bool ranksFirst = true;
  const Json config = Configuration(from, &ranksFirst);
  EXPECT_EQ(config.value("defaultElo", 0), 1300);
  EXPECT_EQ(config.value("maxResearchCount", 0), 50);
  EXPECT_EQ(config.value("eloToleranceGrowth", 0), 50);
  EXPECT_TRUE(config["blacklist"].is_null());
  EXPECT_EQ(config["thresholds"], k_defaultThresholds);
  // The editor's thresholds are the store's: nothing changed.
  EXPECT_FALSE(ranksFirst);

  // A plain fetch answers its one key and prints the configuration it leaves unchanged.
  const std::size_t fetchFrom = m_client->LineCount();
  const auto fetched = m_client->Run("settings fetch mm_maxResearchCount", "FetchSettings");
  ASSERT_TRUE(fetched) << m_client->Output();
  EXPECT_EQ((*fetched)["settings"], (Json{{"mm_maxResearchCount", "50"}}));
  EXPECT_EQ(Configuration(fetchFrom).value("maxResearchCount", 0), 50);
}

TEST_F(GameSettingsIT, TheSeededCollectionIsReadAtEveryLogInTokensIncluded) {
  SeededSettingsServer settings;
  EXPECT_EQ(settings.StoredSettings().size(), 19u);
  StartClient(settings.Port());
  std::size_t from = RunFlow(*m_client, "account register ann ann@x.io secret1");
  Json config = Configuration(from);
  EXPECT_EQ(config.value("maxResearchCount", 0), 5);
  EXPECT_EQ(config.value("eloToleranceGrowth", 0), 15);
  EXPECT_EQ(config.value("defaultElo", 0), 1300);

  // Changed in the collection between two log-ins: the second shows it, thresholds first.
  settings.SetSetting("RankReference01", "1050");
  settings.SetSetting("mm_maxResearchCount", "7");
  settings.SetSetting("mm_blacklistedMatchs", "a;;b");
  from = Relog();
  bool ranksFirst = false;
  Json ranks;
  config = Configuration(from, &ranksFirst, &ranks);
  EXPECT_TRUE(ranksFirst) << m_client->Output();
  EXPECT_EQ(ranks["thresholds"][1], 1050);
  EXPECT_EQ(config.value("maxResearchCount", 0), 7);
  EXPECT_EQ(config["blacklist"], (Json{"a", "", "b"}));
  EXPECT_EQ(config["thresholds"][1], 1050);

  // A key gone from the collection keeps the list.
  settings.RemoveSetting("mm_blacklistedMatchs");
  settings.SetSetting("mm_eloToleranceGrowth", "20");
  from = Relog();
  config = Configuration(from);
  EXPECT_EQ(config["blacklist"], (Json{"a", "", "b"}));
  EXPECT_EQ(config.value("eloToleranceGrowth", 0), 20);

  // After a restart the automatic token log-in fetches too.
  settings.SetSetting("mm_maxResearchCount", "9");
  m_client->Send("quit");
  ASSERT_EQ(m_client->WaitForExit(), 0);
  StartClient(settings.Port());
  ASSERT_TRUE(m_client->WaitFor(ClientProcess::Event("PlayerLoggedIn"), 0, 20s)) << m_client->Output();
  config = Configuration(0);
  EXPECT_EQ(config.value("maxResearchCount", 0), 9);
  EXPECT_EQ(config["thresholds"][1], 1050);
}

}  // namespace
