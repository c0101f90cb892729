#pragma once

// Whole online matches between tarvo_client players: the quick match's handshake from the search to
// both devices synchronised, and matchers of the lines the match prints.
#include <functional>
#include <optional>
#include <string>

#include "online/MatchClients.h"

namespace ZlmTest {

// An in-match line of the online match ({"ev":"online","event":p_event}).
inline std::function<bool(const Json&)> Online(const std::string& p_event) {
  return [p_event](const Json& j) { return j.value("ev", "") == "online" && j.value("event", "") == p_event; };
}

// An engine log line (the match layer's) containing p_text.
inline std::function<bool(const Json&)> EngineLog(const std::string& p_text) {
  return [p_text](const Json& j) {
    return j.value("ev", "") == "engineLog" && j.value("text", "").find(p_text) != std::string::npos;
  };
}

// A 506 the client sent or received ("sent" or "received").
inline std::function<bool(const Json&)> Action(const std::string& p_direction) {
  return [p_direction](const Json& j) { return j.value("ev", "") == "action" && j.value("dir", "") == p_direction; };
}

// A turn timer that ran out and decided a move.
inline bool TimerElapsed(const Json& p_line) { return p_line.value("ev", "") == "timer"; }

class OnlineMatchClients : public MatchClients {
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

  // Both devices ended the same match, and every result the host accepted reached the guest once: the
  // host's history is the 506s it sent, the guest's the ones it received; the host echoed each guest move.
  // Gives the number of moves.
  static std::size_t ExpectSameEnd(const ClientProcess& p_host, const ClientProcess& p_guest, const Json& p_hostOver,
                                   const Json& p_guestOver) {
    EXPECT_NE(p_hostOver.value("victory", "none"), "none") << p_hostOver.dump();
    for (const char* key : {"victory", "winner", "digest", "hash"})
      EXPECT_EQ(p_hostOver.value(key, "a"), p_guestOver.value(key, "b")) << key;
    EXPECT_EQ(p_hostOver.value("scores", Json()), p_guestOver.value("scores", Json()));
    const std::size_t moves = p_hostOver.value("moves", 0u);
    EXPECT_GT(moves, 20u);
    EXPECT_EQ(Count(p_host, 0, Action("sent")), moves);
    EXPECT_EQ(Count(p_guest, 0, Action("received")), moves);
    EXPECT_EQ(p_guestOver.value("moves", 0u), moves);
    EXPECT_EQ(Count(p_host, 0, Action("received")), Count(p_guest, 0, Action("sent")));
    return moves;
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

}  // namespace ZlmTest
