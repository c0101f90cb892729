// Online matches between two tarvo_client processes through the master server and the hosted services'
// relay: the quick match's handshake, from the search to both devices synchronised, twice in the same
// processes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/MatchClients.h"

namespace {

using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::English;
using ZlmTest::Match;
using ZlmTest::Notice;
using Json = ClientProcess::Json;

std::function<bool(const Json&)> Online(const std::string& p_event) {
  return [p_event](const Json& j) { return j.value("ev", "") == "online" && j.value("event", "") == p_event; };
}

// An engine log line (the match layer's) containing p_text.
std::function<bool(const Json&)> EngineLog(const std::string& p_text) {
  return [p_text](const Json& j) {
    return j.value("ev", "") == "engineLog" && j.value("text", "").find(p_text) != std::string::npos;
  };
}

std::string Swapped(std::string p_digest) {
  for (auto [from, to] : {std::pair{"first:player", "first:opponent"}, std::pair{"first:opponent", "first:player"}})
    if (const auto at = p_digest.find(from); at != std::string::npos)
      return p_digest.replace(at, std::string(from).size(), to);
  return p_digest;
}

class OnlineMatchIT : public ZlmTest::MatchClients {
 protected:
  static std::size_t Count(const ClientProcess& p_client, std::size_t p_from,
                           const std::function<bool(const Json&)>& p_match) {
    const auto lines = p_client.Lines();
    std::size_t count = 0;
    for (std::size_t i = p_from; i < lines.size(); ++i) count += p_match(lines[i]) ? 1 : 0;
    return count;
  }
  // The index of the first line from p_from that matches, or none.
  static std::optional<std::size_t> IndexOf(const ClientProcess& p_client, std::size_t p_from,
                                            const std::function<bool(const Json&)>& p_match) {
    const auto lines = p_client.Lines();
    for (std::size_t i = p_from; i < lines.size(); ++i)
      if (p_match(lines[i])) return i;
    return std::nullopt;
  }

  struct Handshake {
    Json hostSynched;
    Json guestSynched;
  };
  // The host searches in vain and hosts, then the guest searches and joins; both synchronise. The lines
  // each side prints come in the order of the handshake.
  Handshake QuickMatch(ClientProcess& p_host, ClientProcess& p_guest) {
    Handshake result;
    std::size_t hostFrom = p_host.LineCount();
    const auto requested = p_host.Run("match quick", "MatchRequest", 10s);
    EXPECT_TRUE(requested) << p_host.Output();
    Wait(p_host, Match("m_onQuickMatchCreated"), hostFrom, "hosted", 60s);
    const std::size_t guestFrom = p_guest.LineCount();
    EXPECT_TRUE(p_guest.Run("match quick", "MatchRequest", 10s)) << p_guest.Output();
    result.guestSynched = Wait(p_guest, Online("Synched"), guestFrom, "guest synched", 60s);
    result.hostSynched = Wait(p_host, Online("Synched"), hostFrom, "host synched", 30s);

    // The host: the guest's 500, client-ready, the deal's 501, the answers to seven 502 and one 505, the
    // guest's 503, synched.
    std::size_t at = 0;
    Wait(p_host, ClientProcess::LogContaining("[TARVO] Client prêt !"), hostFrom, "host: client ready log", 5s, &at);
    Wait(p_host, Online("m_onClientReady"), at, "host: client-ready", 5s, &at);
    Wait(p_host, Online("m_sendServerReady"), at, "host: 501", 5s, &at);
    const std::size_t answersFrom = at;
    Wait(p_host, ClientProcess::LogContaining("Client synchronisé !"), at, "host: 503", 5s, &at);
    // Each 502 is logged as asked, then as answered.
    EXPECT_EQ(Count(p_host, answersFrom, ClientProcess::LogContaining("HandleSyncContainer - Container ID")), 14u);
    EXPECT_EQ(Count(p_host, answersFrom, ClientProcess::LogContaining("SUCCESS")), 7u);
    EXPECT_EQ(Count(p_host, answersFrom, ClientProcess::LogContaining("HandleRequestFirstPlayer")), 1u);
    Wait(p_host, Online("m_onGameSynched"), at, "host: synched", 5s, &at);

    // The guest: 501, server-ready, the preparing notice, seven copies and the first player, synched, 503.
    at = guestFrom;
    Wait(p_guest, Online("m_onServerReady"), at, "guest: server-ready", 5s, &at);
    Wait(p_guest, Notice("Info", English("networkMsg/game/preparingGame")), at, "guest: preparing", 5s, &at);
    const std::size_t copiesFrom = at;
    Wait(p_guest, Online("m_onGameSynched"), at, "guest: synched", 5s, &at);
    EXPECT_EQ(Count(p_guest, copiesFrom, ClientProcess::LogContaining("[SYNC] Container #")), 7u);
    Wait(p_guest, Online("m_sendClientSynched"), at, "guest: 503", 5s, &at);
    return result;
  }
};

TEST_F(OnlineMatchIT, AQuickMatchSynchronisesBothDevicesTwiceInTheSameProcesses) {
  ClientProcess& alice = Player("alice");
  ClientProcess& bob = Player("bob");
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE("match " + std::to_string(match));
    const Handshake shake = QuickMatch(alice, bob);
    const Json& host = shake.hostSynched;
    const Json& guest = shake.guestSynched;
    ASSERT_TRUE(host.is_object() && guest.is_object());
    EXPECT_TRUE(host.value("isHost", false));
    EXPECT_FALSE(guest.value("isHost", true));
    const std::string digest = host.value("digest", "");
    EXPECT_NE(digest.find("#"), std::string::npos) << digest;
    EXPECT_EQ(guest.value("digest", ""), Swapped(digest));
    // The host names its opponent from the 500, the guest from the lobby's host and Elo.
    EXPECT_EQ(host.value("opponent", ""), "bob");
    EXPECT_EQ(guest.value("opponent", ""), "alice");
    EXPECT_EQ(guest.value("opponentElo", 0), 1300);

    // The whole model, seen from the host's side, is the same on both devices once both have laid out
    // the draft (each at its own pace).
    std::optional<Json> hostModel, guestModel;
    for (int attempt = 0; attempt < 50; ++attempt) {
      hostModel = alice.Run("match digest", "MatchDigest");
      guestModel = bob.Run("match digest", "MatchDigest");
      ASSERT_TRUE(hostModel && guestModel);
      if (hostModel->value("hash", "a") == guestModel->value("hash", "b")) break;
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(hostModel->value("digest", "a"), guestModel->value("digest", "b"));

    // Both leave, the guest first: the next match starts afresh.
    ASSERT_TRUE(bob.Run("match leave", "LeavingGameScene", 15s)) << bob.Output();
    ASSERT_TRUE(alice.Run("match leave", "LeavingGameScene", 15s)) << alice.Output();
  }
  EXPECT_FALSE(IndexOf(alice, 0, EngineLog("dropped 506")));
}

// Both seats random, fixed seeds: a whole quick match through the relay to game over.
TEST_F(OnlineMatchIT, AWholeQuickMatchOfTwoRandomSeatsEndsAlikeOnBothDevices) {
  ClientProcess& alice = Player("alice", 0, {"--seat", "random", "--seed", "7"});
  ClientProcess& bob = Player("bob", 0, {"--seat", "random", "--seed", "8"});
  QuickMatch(alice, bob);
  const auto data = alice.Run("match data", "MatchData");
  ASSERT_TRUE(data);
  const std::string lobbyId = data->value("matchId", "");
  EXPECT_FALSE(lobbyId.empty());
  const Json host = Wait(alice, Online("GameOver"), 0, "host: game over", 120s);
  const Json guest = Wait(bob, Online("GameOver"), 0, "guest: game over", 30s);
  ASSERT_TRUE(host.is_object() && guest.is_object());
  EXPECT_NE(host.value("victory", "none"), "none") << host.dump();
  EXPECT_EQ(host.value("victory", "a"), guest.value("victory", "b"));
  EXPECT_EQ(host.value("winner", "a"), guest.value("winner", "b"));
  EXPECT_EQ(host["scores"], guest["scores"]);
  EXPECT_EQ(host.value("digest", "a"), guest.value("digest", "b"));
  EXPECT_EQ(host.value("hash", "a"), guest.value("hash", "b"));

  // One 506 to the guest per accepted result: as many as the host's history holds, and the guest's
  // history is made of them only.
  auto actions = [](const std::string& p_direction) {
    return [p_direction](const Json& j) { return j.value("ev", "") == "action" && j.value("dir", "") == p_direction; };
  };
  const std::size_t moves = host.value("moves", 0u);
  EXPECT_GT(moves, 20u);
  EXPECT_EQ(Count(alice, 0, actions("sent")), moves);
  EXPECT_EQ(Count(bob, 0, actions("received")), moves);
  EXPECT_EQ(guest.value("moves", 0u), moves);
  // The guest sent its own moves, each echoed by the host as the guest's.
  EXPECT_GT(Count(bob, 0, actions("sent")), 0u);
  EXPECT_EQ(Count(alice, 0, actions("received")), Count(bob, 0, actions("sent")));
  for (ClientProcess* client : {&alice, &bob}) EXPECT_FALSE(IndexOf(*client, 0, EngineLog("dropped 506")));

  // At game over: the winner's device alone sends the record, the server pushes the new ratings to
  // both, and each logged-in device uploads what it achieved.
  const std::string winnerSide = host.value("winner", "none");
  ASSERT_NE(winnerSide, "none") << "these seeds decide the match";
  ClientProcess& winner = winnerSide == "host" ? alice : bob;
  ClientProcess& loser = winnerSide == "host" ? bob : alice;
  const std::string loserName = winnerSide == "host" ? "bob" : "alice";
  auto stats = [](const std::string& p_event) {
    return [p_event](const Json& j) { return j.value("ev", "") == "stats" && j.value("event", "") == p_event; };
  };
  const Json record = Wait(winner, stats("RecordSent"), 0, "winner: 228", 10s);
  ASSERT_TRUE(record.contains("record")) << record.dump();
  EXPECT_EQ(record["record"].value("gameType", ""), "quickmatch");
  EXPECT_EQ(record["record"].value("winner", ""), "Player");
  EXPECT_EQ(record["record"].value("opponent", ""), loserName);
  EXPECT_EQ(record["record"].value("matchID", ""), lobbyId);
  EXPECT_EQ(Wait(winner, stats("EloUpdated"), 0, "winner: 555", 10s).value("elo", 0), 1320);
  EXPECT_EQ(Wait(loser, stats("EloUpdated"), 0, "loser: 555", 10s).value("elo", 0), 1280);
  // Play a quick match (1) on both, win one (2) on the winner's; the catalogue's other feats may come too.
  auto progress = [](const Json& j) { return j.value("ev", "") == "achievementsProgress"; };
  const Json won = Wait(winner, progress, 0, "winner: uploads", 10s)["counts"];
  const Json lost = Wait(loser, progress, 0, "loser: uploads", 10s)["counts"];
  EXPECT_EQ(won.value("1", 0), 1) << won.dump();
  EXPECT_EQ(won.value("2", 0), 1) << won.dump();
  EXPECT_EQ(lost.value("1", 0), 1) << lost.dump();
  EXPECT_FALSE(lost.contains("2")) << lost.dump();
  EXPECT_EQ(Count(winner, 0, progress), 1u);
  EXPECT_EQ(Count(loser, 0, progress), 1u);

  // The quick-match counters of each, as the server keeps them.
  auto sum = [](const Json& p_counts) {
    int total = 0;
    for (const auto& [kind, count] : p_counts.items()) total += count.get<int>();
    return total;
  };
  for (ClientProcess* client : {&winner, &loser}) {
    const std::size_t from = client->LineCount();
    client->Send("stats get quickmatch");
    const Json got = Wait(*client, stats("StatsReceived"), from, "stats get quickmatch", 10s);
    EXPECT_EQ(got.value("mode", ""), "quickmatch") << got.dump();
    EXPECT_EQ(sum(got.value("won", Json::object())), client == &winner ? 1 : 0) << got.dump();
    EXPECT_EQ(sum(got.value("lost", Json::object())), client == &winner ? 0 : 1) << got.dump();
  }
  EXPECT_EQ(Count(winner, 0, stats("RecordSent")), 1u);
  EXPECT_EQ(Count(loser, 0, stats("RecordSent")), 0u);
  EXPECT_EQ(Count(winner, 0, stats("EloUpdated")), 1u);
  EXPECT_EQ(Count(loser, 0, stats("EloUpdated")), 1u);
}

// Turn timers of 2 s and a guest that leaves its third build-or-sell order unanswered: the host's timer
// runs out, the automatic play sells a card for the guest's seat and relays it; the guest makes no move
// of its own on its expiry. A 506 the guest sends meanwhile with a passed action order is dropped.
TEST_F(OnlineMatchIT, TheHostsTimerSellsForAStalledGuestAndTheSaleIsRelayed) {
  ClientProcess& alice = Player("alice", 0, {"--seat", "random", "--seed", "21", "--turn-time", "2"});
  ClientProcess& bob = Player("bob", 0, {"--seat", "random", "--seed", "22", "--turn-time", "2", "--stall-turn", "3"});
  QuickMatch(alice, bob);
  std::size_t stalledAt = 0;
  Wait(bob, EngineLog("build-or-sell order 3 left unanswered"), 0, "guest: stall", 60s, &stalledAt);
  // A sale at order 0 of the guest's own: long passed.
  const std::size_t hostBefore = alice.LineCount();
  ASSERT_TRUE(bob.Run("match send-action 130", "SendAction")) << bob.Output();
  Wait(alice, EngineLog("dropped 506 130"), hostBefore, "host: stale 506 dropped", 10s);

  std::size_t elapsedAt = 0;
  Wait(
      alice, [](const Json& j) { return j.value("ev", "") == "timer"; }, hostBefore, "host: timer", 10s, &elapsedAt);
  const Json forced = Wait(
      alice, [](const Json& j) { return j.value("ev", "") == "action" && j.value("dir", "") == "sent"; }, elapsedAt,
      "host: forced move relayed", 5s);
  EXPECT_EQ(forced.value("action", ""), "SellCard") << forced.dump();
  EXPECT_FALSE(forced.value("own", true)) << "the sale is the guest's";
  const Json relayed = Wait(
      bob,
      [&](const Json& j) {
        return j.value("ev", "") == "action" && j.value("dir", "") == "received" &&
               j.value("code", 0) == forced.value("code", -1);
      },
      stalledAt, "guest: sale received", 10s);
  // The guest's timer only shows the time (its own expiry, if the sale comes later, decides nothing).
  EXPECT_FALSE(IndexOf(bob, 0, [](const Json& j) { return j.value("ev", "") == "timer"; }));

  const Json host = Wait(alice, Online("GameOver"), 0, "host: game over", 60s);
  const Json guest = Wait(bob, Online("GameOver"), 0, "guest: game over", 30s);
  EXPECT_EQ(host.value("hash", "a"), guest.value("hash", "b"));
  EXPECT_EQ(host.value("moves", 0u), Count(alice, 0, [](const Json& j) {
              return j.value("ev", "") == "action" && j.value("dir", "") == "sent";
            }));
}

TEST_F(OnlineMatchIT, BadSeatAndTimerOptionsEndWithExitCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--seat", "fly"},      {"--seat", "scoring:"}, {"--seat", "scoring:a b"}, {"--seat"},
      {"--stall-turn", "0"},  {"--stall-turn", "x"},  {"--turn-time", "0"},      {"--turn-time", "-1"},
      {"--turn-time", "abc"}, {"--turn-time", "2s"}};
  for (const auto& arguments : cases) {
    ClientProcess::Options options;
    options.waitForReady = false;
    options.arguments = arguments;
    ClientProcess client(options);
    std::string shown;
    for (const auto& argument : arguments) shown += argument + " ";
    EXPECT_EQ(client.WaitForExit(10s), 2) << shown << client.Output();
    EXPECT_NE(client.Output().find("tarvo_client: "), std::string::npos) << shown << client.Output();
  }
}

// The same match scene against the computer, logged in: one record told from the device's side, without
// the online keys, which the server then counts.
TEST_F(OnlineMatchIT, AnOfflineMatchSendsOneRecordFromTheDevicesSide) {
  ClientProcess& ann = Player("ann", 0, {"--seat", "random", "--seed", "5"});
  const auto loaded = ann.Run("match offline normal", "OnlineScene");
  ASSERT_TRUE(loaded) << ann.Output();
  EXPECT_TRUE(loaded->value("offline", false));
  const Json over = Wait(ann, Online("GameOver"), 0, "game over", 60s);
  const Json record = Wait(
      ann, [](const Json& j) { return j.value("ev", "") == "stats" && j.value("event", "") == "RecordSent"; }, 0,
      "record", 10s);
  ASSERT_TRUE(record.contains("record")) << record.dump();
  const std::string side = over.value("winner", "none");
  EXPECT_EQ(record["record"].value("winner", ""), side == "host" ? "Player" : side == "guest" ? "Opponent" : "None");
  EXPECT_EQ(record["record"].value("gameType", ""), "computer_normal");
  EXPECT_FALSE(record["record"].contains("matchID")) << record.dump();
  const std::size_t from = ann.LineCount();
  ann.Send("stats get computer_normal");
  const Json got = Wait(
      ann, [](const Json& j) { return j.value("ev", "") == "stats" && j.value("event", "") == "StatsReceived"; }, from,
      "stats get", 10s);
  int total = got.value("ties", 0);
  for (const char* part : {"won", "lost"}) {
    const Json counts = got.value(part, Json::object());
    for (const auto& [kind, count] : counts.items()) total += count.get<int>();
  }
  EXPECT_EQ(total, 1) << got.dump();
  for (const char* bad : {"match offline silly", "match offline normal now"}) {
    const std::size_t before = ann.LineCount();
    ann.Send(bad);
    EXPECT_TRUE(ann.WaitFor(ClientProcess::ErrorLine(), before, 5s)) << bad;
  }
}

}  // namespace
