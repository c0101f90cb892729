// The game's statistics module in two tarvo_client processes against one master server: a rated
// record, the Elo push reaching both accounts, per-mode counters and the head-to-head request.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/support/ClientProcess.h"
#include "server/support/MasterServerProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::MasterServerProcess;
using Json = ClientProcess::Json;

class StatsModuleIT : public ::testing::Test {
 protected:
  ~StatsModuleIT() override {
    ann.reset();
    bob.reset();
    m_server.reset();
  }

  std::unique_ptr<ClientProcess> Player(const std::string& p_name) {
    ClientProcess::Options options;
    options.arguments = {"--master",         "127.0.0.1:" + std::to_string(m_server->Port()),
                         "--data-dir",       (m_root / p_name / "data").string(),
                         "--key-dir",        (m_root / p_name / "keys").string(),
                         "--no-auto-connect"};
    auto client = std::make_unique<ClientProcess>(options);
    EXPECT_EQ(ZlmTest::SignUp(*client, p_name), "");
    return client;
  }

  static std::optional<Json> Stats(ClientProcess& p_client, const std::string& p_event, std::size_t p_from) {
    auto line = p_client.WaitFor(
        [&](const Json& j) { return j.value("ev", "") == "stats" && j.value("event", "") == p_event; }, p_from);
    EXPECT_TRUE(line) << p_event << "\n" << p_client.Output();
    return line;
  }

  ZlmTest::TempFolder m_root{"zlm_stats_module_it_"};  // outlives the processes that write in it
  std::unique_ptr<MasterServerProcess> m_server;
  std::unique_ptr<ClientProcess> ann;
  std::unique_ptr<ClientProcess> bob;
};

TEST_F(StatsModuleIT, ARatedRecordPushesEachRatingAndCountsForBothPlayers) {
  m_server = std::make_unique<MasterServerProcess>();
  ann = Player("ann");
  bob = Player("bob");
  const std::size_t annFrom = ann->LineCount();
  const std::size_t bobFrom = bob->LineCount();
  // The record the winner's device sends after a quick match against bob.
  ann->Send(
      "stats record gameType=quickmatch brainType=distantHuman winner=Player gameOverType=CivilianVictory "
      "player=ann opponent=bob isServer=true matchID=lobby-1");

  // One push to each, shown by the account, its record and the module's event.
  auto annElo = Stats(*ann, "EloUpdated", annFrom);
  auto bobElo = Stats(*bob, "EloUpdated", bobFrom);
  ASSERT_TRUE(annElo && bobElo);
  EXPECT_EQ(annElo->value("elo", 0), 1320) << annElo->dump();
  EXPECT_EQ(annElo->value("accountElo", 0), 1320);
  EXPECT_EQ(annElo->value("recordElo", 0), 1320);
  EXPECT_EQ(bobElo->value("elo", 0), 1280) << bobElo->dump();
  EXPECT_EQ(bobElo->value("accountElo", 0), 1280);
  EXPECT_EQ(bobElo->value("recordElo", 0), 1280);

  auto annStats = ann->Run("stats user me quickmatch", "GetUserStats");
  ASSERT_TRUE(annStats) << ann->Output();
  EXPECT_EQ(annStats->at("victories").value("CivilianVictory", 0), 1) << annStats->dump();
  EXPECT_TRUE(annStats->at("defeats").empty());
  auto bobStats = bob->Run("stats user me quickmatch", "GetUserStats");
  ASSERT_TRUE(bobStats) << bob->Output();
  EXPECT_EQ(bobStats->at("defeats").value("CivilianVictory", 0), 1) << bobStats->dump();
  EXPECT_TRUE(bobStats->at("victories").empty());

  // The same match reported again is not rated again: no second push.
  const std::size_t again = bob->LineCount();
  ann->Send(
      "stats record gameType=quickmatch brainType=distantHuman winner=Player gameOverType=CivilianVictory "
      "player=ann opponent=bob isServer=true matchID=lobby-1");
  ASSERT_TRUE(ann->Run("stats user me quickmatch", "GetUserStats"));
  EXPECT_FALSE(bob->WaitFor(
      [](const Json& j) { return j.value("ev", "") == "stats" && j.value("event", "") == "EloUpdated"; }, again, 1s));

  // Head to head: no role answers; the statistics client logs it and no result event is raised.
  std::size_t from = ann->LineCount();
  ann->Send("stats versus me 6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
  EXPECT_TRUE(ann->WaitFor(ClientProcess::LogContaining("GetFriendsStats : Status.NotHandled"), from));
  EXPECT_FALSE(ann->WaitFor(
      [](const Json& j) { return j.value("ev", "") == "stats" && j.value("event", "") == "VersusReceived"; }, from,
      1s));

  // A bad line is refused with a message and raises nothing.
  // "stats get" knows the modes of the game-mode tables only.
  for (const char* bad : {"stats get nosuchmode", "stats versus me not-a-uuid", "stats get", "stats versus me"}) {
    from = ann->LineCount();
    ann->Send(bad);
    EXPECT_TRUE(ann->WaitFor(ClientProcess::ErrorLine(), from)) << bad;
  }
  EXPECT_TRUE(m_server->IsRunning());
}

}  // namespace
