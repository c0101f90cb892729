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
  EXPECT_FALSE(IndexOf(alice, 0, ClientProcess::LogContaining("dropped 506")));
}

}  // namespace
