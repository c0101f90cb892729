// tarvo_client's achievements against a real master server: the upload raised as a match's game over
// raises it, the totals merged, the done events and the pop-up, the list by category, the load at the
// next log-in, and the refusal of an upload without an account.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/support/ClientProcess.h"
#include "client/support/FacadeFlows.h"
#include "server/support/MasterServerProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::MasterServerProcess;
using ZlmTest::RunFlow;
using Json = ClientProcess::Json;

std::string EnglishTerm(const std::string& p_path) {
  std::ifstream in(std::string(ZLM_CONTENT_DIR) + "/localization/en.json");
  const auto table = nlohmann::json::parse(in);
  return table["terms"][nlohmann::json::json_pointer("/" + p_path)].get<std::string>();
}

class AchievementsClientIT : public ::testing::Test {
 protected:
  ~AchievementsClientIT() override {
    m_client.reset();
    m_server.reset();
  }

  void Start() {
    m_server = std::make_unique<MasterServerProcess>();
    ClientProcess::Options options;
    options.arguments = {"--master",   "127.0.0.1:" + std::to_string(m_server->Port()),
                         "--data-dir", (m_root / "data").string(),
                         "--key-dir",  (m_root / "keys").string()};
    m_client = std::make_unique<ClientProcess>(options);
  }

  // The done events' achievement ids from line p_from on, one list per event.
  std::vector<std::vector<int>> DoneFrom(std::size_t p_from) const {
    std::vector<std::vector<int>> out;
    const auto lines = m_client->Lines();
    for (std::size_t i = p_from; i < lines.size(); ++i) {
      if (lines[i].value("ev", "") != "achievementsDone") continue;
      out.emplace_back();
      for (const auto& a : lines[i]["achievements"]) out.back().push_back(a.value("id", 0));
    }
    return out;
  }
  // Uploads the id and waits for the module's summary of the answer.
  void Upload(int p_id) {
    const std::size_t from = m_client->LineCount();
    ASSERT_TRUE(m_client->Run("achievements upload " + std::to_string(p_id), "AchievementsUpload"))
        << m_client->Output();
    ASSERT_TRUE(
        m_client->WaitFor(ClientProcess::LogContaining("[TarvoAchievementsModule] AchievementsProgress : "), from, 15s))
        << m_client->Output();
  }
  // The list's rows by category, and the points.
  struct Listing {
    std::map<std::string, std::vector<Json>> rows;
    int points = -1;
  };
  Listing List() {
    const std::size_t from = m_client->LineCount();
    const auto result = m_client->Run("achievements list", "AchievementsList");
    EXPECT_TRUE(result) << m_client->Output();
    Listing listing;
    if (!result) return listing;
    listing.points = result->value("points", -1);
    const auto lines = m_client->Lines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].value("ev", "") == "achievements")
        for (const auto& row : lines[i]["rows"]) listing.rows[lines[i].value("category", "")].push_back(row);
    return listing;
  }
  static std::vector<int> Ids(const std::vector<Json>& p_rows) {
    std::vector<int> ids;
    ids.reserve(p_rows.size());
    for (const auto& row : p_rows) ids.push_back(row.value("id", 0));
    return ids;
  }
  Json Next() {
    const std::size_t from = m_client->LineCount();
    m_client->Send("achievements next");
    const auto line =
        m_client->WaitFor([](const Json& j) { return j.value("ev", "") == "achievementsPopUp"; }, from, 10s);
    EXPECT_TRUE(line) << m_client->Output();
    return line ? *line : Json::object();
  }
  // Waits for a done event naming p_id from line p_from on.
  void WaitForDone(int p_id, std::size_t p_from) {
    const auto line = m_client->WaitFor(
        [p_id](const Json& j) {
          if (j.value("ev", "") != "achievementsDone") return false;
          for (const auto& a : j["achievements"])
            if (a.value("id", 0) == p_id) return true;
          return false;
        },
        p_from, 10s);
    ASSERT_TRUE(line) << m_client->Output();
  }

  ZlmTest::TempFolder m_root{"zlm_achievements_it_"};  // outlives the processes that write in it
  std::unique_ptr<MasterServerProcess> m_server;
  std::unique_ptr<ClientProcess> m_client;
};

TEST_F(AchievementsClientIT, UploadsMergeTotalsRaiseEachCompletionOnceAndALoginLoadsThemAgain) {
  Start();
  RunFlow(*m_client, "account register ann ann@x.io secret1");
  ASSERT_TRUE(m_client->WaitFor(ClientProcess::LogContaining("GetAchievementProgress ok"), 0, 15s))
      << m_client->Output();

  // A new account: the hidden and the locked ones are not listed.
  Listing listing = List();
  EXPECT_EQ(listing.points, 0);
  EXPECT_EQ(Ids(listing.rows["matches"]), (std::vector<int>{1, 2, 4}));
  for (const auto& [category, rows] : listing.rows) {
    const std::vector<int> ids = Ids(rows);
    for (int hidden : {3, 8, 14, 20}) EXPECT_EQ(std::count(ids.begin(), ids.end(), hidden), 0) << category;
  }

  std::size_t from = m_client->LineCount();
  Upload(1);
  Upload(1);  // a total of 2 for a completed achievement: nothing more
  Upload(2);
  WaitForDone(2, from);
  EXPECT_EQ(DoneFrom(from), (std::vector<std::vector<int>>{{1}, {2}})) << m_client->Output();

  // The pop-up shows the two one after the other, then hides.
  std::vector<std::string> counts;
  counts.reserve(3);
  for (int i = 0; i < 3; ++i) counts.push_back(Next().value("count", "?"));
  EXPECT_EQ(counts, (std::vector<std::string>{"1/2", "2/2", ""}));

  listing = List();
  EXPECT_EQ(listing.points, 30);
  EXPECT_EQ(Ids(listing.rows["matches"]), (std::vector<int>{1, 2, 3, 4}));
  const Json ten = listing.rows["matches"][2];
  EXPECT_EQ(ten.value("completion", ""), "0/10");
  EXPECT_TRUE(listing.rows["matches"][0].value("completed", false));
  EXPECT_TRUE(listing.rows["matches"][0].value("new", false));
  EXPECT_EQ(listing.rows["matches"][0].value("title", ""), EnglishTerm("achievement/titre/playQuickMatch"));

  // After a new log-in the server's totals are loaded again: the same counts and points.
  ZlmTest::LogOut(*m_client);
  ASSERT_FALSE(HasFailure());
  from = m_client->LineCount();
  RunFlow(*m_client, "account login ann@x.io secret1");
  ASSERT_TRUE(m_client->WaitFor(ClientProcess::LogContaining("GetAchievementProgress ok"), from, 15s))
      << m_client->Output();
  const auto all = m_client->Run("achievements get", "GetAchievementProgress");
  ASSERT_TRUE(all);
  EXPECT_EQ((*all)["achievements"], (Json{{"1", 2}, {"2", 1}}));
  Listing again = List();
  EXPECT_EQ(again.points, 30);
  EXPECT_EQ(Ids(again.rows["matches"]), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(again.rows["matches"][0].value("new", true));
  EXPECT_TRUE(DoneFrom(from).empty());
}

TEST_F(AchievementsClientIT, AnUploadWithoutAnAccountIsRefusedWithItsNotice) {
  Start();
  ASSERT_TRUE(m_client->Run("connect", "Connect")) << m_client->Output();
  const std::size_t from = m_client->LineCount();
  Upload(1);
  const auto notice = m_client->WaitFor([](const Json& j) { return j.value("ev", "") == "notice"; }, from, 10s);
  ASSERT_TRUE(notice) << m_client->Output();
  EXPECT_EQ(notice->value("type", ""), "Error");
  std::string expected = EnglishTerm("networkMsg/achievements/progressAchievementsError");
  expected.replace(expected.find("{error}"), 7, EnglishTerm("errors/shared/notLogged"));
  EXPECT_EQ(notice->value("text", ""), expected);
  EXPECT_TRUE(DoneFrom(from).empty());
  // A malformed id raises nothing.
  const std::size_t before = m_client->LineCount();
  m_client->Send("achievements upload x");
  ASSERT_TRUE(m_client->WaitFor(ClientProcess::ErrorLine(), before, 5s));
}

}  // namespace
