// Whole online matches between two tarvo_client players, every in-match byte through the relay.
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/OnlineHarness.h"

// Inside the harness's namespace: its process and line helpers need no qualification.
namespace ZlmTest {
namespace {

using namespace std::chrono_literals;

class OnlinePlayIT : public OnlineHarness {
 protected:
  static Match Action(const std::string& p_direction) {
    return [p_direction](const Json& j) { return j.value("ev", "") == "action" && j.value("dir", "") == p_direction; };
  }
  static Match EngineLog(const std::string& p_text) {
    return [p_text](const Json& j) {
      return j.value("ev", "") == "engineLog" && j.value("text", "").find(p_text) != std::string::npos;
    };
  }
  static std::size_t Count(const ClientProcess& p_client, const Match& p_match) {
    return From(p_client, 0, p_match).size();
  }
  // The sum of a 229 answer's counters.
  static int Total(const Json& p_counters) {
    int total = 0;
    for (const auto& [key, count] : p_counters.items()) total += count.get<int>();
    return total;
  }
  // The achievements the device's done events named, in order.
  static std::vector<int> Done(const ClientProcess& p_client) {
    std::vector<int> ids;
    for (const Json& line : From(p_client, 0, [](const Json& j) { return j.value("ev", "") == "achievementsDone"; }))
      for (const Json& achievement : line["achievements"]) ids.push_back(achievement.value("id", 0));
    return ids;
  }
};

// A quick match played to its end by two random seats with 2 s turns. The guest leaves one of its
// orders unanswered: the host's timer sells for it and the sale is relayed; a stale 506 the guest
// sends meanwhile is dropped. The guest's model changes only with what it receives.
TEST_F(OnlinePlayIT, AQuickMatchIsPlayedToItsEndThroughTheRelay) {
  ClientProcess& alice = Player("alice", Seat(7));
  ClientProcess& bob = Player("bob", Seat(8, {"--stall-turn", "3"}));
  const Json lobby = QuickMatch("alice", "bob");
  ASSERT_TRUE(lobby.is_object());

  std::size_t stalledAt = 0;
  Wait(bob, EngineLog("build-or-sell order 3 left unanswered"), 0, "the guest's stalled order", 90s, &stalledAt);
  const std::size_t hostBefore = alice.LineCount();
  ASSERT_TRUE(bob.Run("match send-action 130", "SendAction"));
  Wait(alice, EngineLog("dropped 506 130"), hostBefore, "the host dropped the stale 506", 10s);
  std::size_t elapsedAt = 0;
  Wait(
      alice, [](const Json& j) { return j.value("ev", "") == "timer"; }, hostBefore, "the host's timer", 10s,
      &elapsedAt);
  const Json forced = Wait(alice, Action("sent"), elapsedAt, "the forced move relayed", 5s);
  EXPECT_EQ(forced.value("action", ""), "SellCard") << forced.dump();
  EXPECT_FALSE(forced.value("own", true)) << "the sale is the guest's";
  Wait(
      bob, [&](const Json& j) { return Action("received")(j) && j.value("code", 0) == forced.value("code", -1); },
      stalledAt, "the guest received the sale", 10s);
  EXPECT_TRUE(From(bob, 0, [](const Json& j) { return j.value("ev", "") == "timer"; }).empty())
      << "the guest's timer decides nothing";

  const Ending ending = PlayedToTheEnd(alice, bob);
  ASSERT_FALSE(HasFailure());
  // One 506 per accepted move reached the guest, and its history holds those only.
  const std::size_t moves = ending.host.value("moves", 0u);
  EXPECT_GT(moves, 20u);
  EXPECT_EQ(Count(alice, Action("sent")), moves);
  EXPECT_EQ(Count(bob, Action("received")), moves);
  EXPECT_EQ(ending.guest.value("moves", 0u), moves);
  // The guest's own moves reached the host, and the stale one injected besides.
  EXPECT_EQ(Count(alice, Action("received")), Count(bob, Action("sent")) + 1);
  // Every one of them went through the relay, both ways.
  for (const Json& player : lobby["players"]) {
    const Json allocation = Allocation(player.value("allocationId", ""));
    EXPECT_GT(allocation.value("forwarded", 0), static_cast<int>(moves) / 2) << allocation.dump();
  }
}

// After a decisive quick match only the winner reports it; both are rated, count one quick match in
// their own statistics and upload their achievements, which the winner's next log-in loads again.
TEST_F(OnlinePlayIT, OnlyTheWinnerReportsAQuickMatchAndBothAreRatedAndRewarded) {
  ClientProcess& alice = Player("alice", Seat(7));
  ClientProcess& bob = Player("bob", Seat(8));
  const Json lobby = QuickMatch("alice", "bob");
  ASSERT_TRUE(lobby.is_object());
  const Ending ending = PlayedToTheEnd(alice, bob);
  ASSERT_FALSE(HasFailure());
  const bool hostWon = ending.host.value("winner", "") == "host";
  ClientProcess& winner = hostWon ? alice : bob;
  ClientProcess& loser = hostWon ? bob : alice;
  const std::string winnerName = hostWon ? "alice" : "bob";
  const std::string loserName = hostWon ? "bob" : "alice";
  const Json record = Wait(winner, StatsEvent("RecordSent"), 0, "the winner's record", 30s)["record"];
  EXPECT_EQ(record.value("gameType", ""), "quickmatch") << record.dump();
  EXPECT_EQ(record.value("winner", ""), "Player");
  EXPECT_EQ(record.value("opponent", ""), loserName);
  EXPECT_EQ(record.value("matchID", ""), lobby.value("id", "-"));
  const Json winnerElo = Wait(winner, StatsEvent("EloUpdated"), 0, "the winner's rating", 30s);
  const Json loserElo = Wait(loser, StatsEvent("EloUpdated"), 0, "the loser's rating", 30s);
  EXPECT_EQ(winnerElo.value("elo", 0), 1320);
  EXPECT_EQ(loserElo.value("elo", 0), 1280);
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(From(loser, 0, StatsEvent("RecordSent")).empty()) << "the loser sends no record";
  EXPECT_EQ(Count(winner, StatsEvent("EloUpdated")), 1u);
  EXPECT_EQ(Count(loser, StatsEvent("EloUpdated")), 1u);

  // Each one's own 229: one victory, one defeat.
  const auto won = winner.Run("stats user me quickmatch", "GetUserStats");
  const auto lost = loser.Run("stats user me quickmatch", "GetUserStats");
  ASSERT_TRUE(won && lost);
  EXPECT_EQ(Total((*won)["victories"]), 1) << won->dump();
  EXPECT_EQ(Total((*won)["defeats"]), 0) << won->dump();
  EXPECT_EQ(Total((*lost)["victories"]), 0) << lost->dump();
  EXPECT_EQ(Total((*lost)["defeats"]), 1) << lost->dump();

  // Achievements: 1 (play a quick match) for both, 2 (win one) for the winner only, each done once; the
  // game's catalogue completes others along with them.
  std::map<std::string, Json> uploaded;
  for (ClientProcess* client : {&winner, &loser}) {
    const bool isWinner = client == &winner;
    const std::string name = isWinner ? winnerName : loserName;
    Wait(
        *client, [](const Json& j) { return j.value("ev", "") == "achievementsDone"; }, 0, name + "'s done event", 30s);
    const std::vector<int> done = Done(*client);
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 1) << name;
    EXPECT_EQ(std::count(done.begin(), done.end(), 2), isWinner ? 1 : 0) << name;
    const auto progress = client->Run("achievements get", "GetAchievementProgress");
    ASSERT_TRUE(progress) << name;
    const Json& counts = (*progress)["achievements"];
    EXPECT_EQ(counts.value("1", 0), 1) << name << " " << counts.dump();
    EXPECT_EQ(counts.value("2", 0), isWinner ? 1 : 0) << name << " " << counts.dump();
    uploaded[name] = counts;
  }
  // The winner's next log-in loads the same through its own 269.
  Kill(winnerName);
  ClientProcess& again = Start(winnerName);
  Wait(again, ClientProcess::Event("PlayerLoggedIn"), 0, "the winner's next log-in", 30s);
  Wait(again, ClientProcess::LogContaining("GetAchievementProgress ok"), 0, "the achievements loaded", 30s);
  const auto loaded = again.Run("achievements get", "GetAchievementProgress");
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)["achievements"], uploaded[winnerName]);
}

}  // namespace
}  // namespace ZlmTest
