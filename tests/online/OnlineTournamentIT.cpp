// A tournament of the scoring brain against the random one, each seat on a tarvo_client of its own,
// through the master server and the hosted services' relay: every match ends in game over alike on both
// devices, without a stall and without a dropped action.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "online/OnlineMatchClients.h"

namespace {

using namespace std::chrono_literals;
using ZlmTest::Action;
using ZlmTest::ClientProcess;
using ZlmTest::EngineLog;
using ZlmTest::Online;
using Json = ClientProcess::Json;

// One block of seeds played with the scoring seat as host or as guest.
struct Round {
  bool scoringHosts;
  std::uint32_t firstSeed;
};

// Names the round in test listings (and so in ctest's test names).
void PrintTo(const Round& p_round, std::ostream* p_out) {
  *p_out << (p_round.scoringHosts ? "scoring hosts" : "scoring joins") << " from seed " << p_round.firstSeed;
}

// The seeds of a round; under a sanitizer only the first, the stage's time budget being for all its tests.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t k_seedsPerRound = 1;
#else
constexpr std::uint32_t k_seedsPerRound = 5;
#endif

class OnlineTournamentIT : public ZlmTest::OnlineMatchClients, public ::testing::WithParamInterface<Round> {
 protected:
  // The host hosts after two listings in vain (the guest searches once the lobby is made): the
  // matches, not the search, take the time.
  OnlineTournamentIT() { m_settings["mm_maxResearchCount"] = "2"; }

  struct Outcome {
    std::string victory;
    std::string winner;
  };

  // One match of fresh players on seat brains and seeds of their own, to game over; both leave after.
  Outcome PlayMatch(std::uint32_t p_seed, bool p_scoringHosts) {
    const std::string seed = std::to_string(p_seed);
    const std::vector<std::string> scoring = {"--seat", "scoring", "--seed", seed};
    const std::vector<std::string> random = {"--seat", "random", "--seed", std::to_string(p_seed + 1000)};
    ClientProcess& host = Player("host" + seed, 0, p_scoringHosts ? scoring : random);
    ClientProcess& guest = Player("guest" + seed, 0, p_scoringHosts ? random : scoring);
    QuickMatch(host, guest);
    const Json hostOver = Wait(host, Online("GameOver"), 0, "host: game over", 120s);
    const Json guestOver = Wait(guest, Online("GameOver"), 0, "guest: game over", 30s);
    ExpectSameEnd(host, guest, hostOver, guestOver);
    // No turn ran out (a stall), and both graphs kept the same action order.
    EXPECT_FALSE(IndexOf(host, 0, ZlmTest::TimerElapsed)) << host.Output();
    for (ClientProcess* client : {&host, &guest})
      EXPECT_FALSE(IndexOf(*client, 0, EngineLog("dropped 506"))) << client->Output();

    EXPECT_TRUE(guest.Run("match leave", "LeavingGameScene", 15s)) << guest.Output();
    EXPECT_TRUE(host.Run("match leave", "LeavingGameScene", 15s)) << host.Output();
    m_players.clear();
    const std::string winner = hostOver.value("winner", "none");
    const bool scoringWon = winner == (p_scoringHosts ? "host" : "guest");
    return {hostOver.value("victory", "none"), winner == "none" ? "tie" : scoringWon ? "scoring" : "random"};
  }
};

TEST_P(OnlineTournamentIT, ScoringAgainstRandomEndsAlikeOnBothDevices) {
  const Round round = GetParam();
  for (std::uint32_t seed = round.firstSeed; seed < round.firstSeed + k_seedsPerRound; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Outcome outcome = PlayMatch(seed, round.scoringHosts);
    std::cout << "seed " << seed << (round.scoringHosts ? ", scoring hosts: " : ", scoring joins: ") << outcome.winner
              << " wins, " << outcome.victory << std::endl;
    if (HasFailure()) return;
  }
}

std::string RoundName(const ::testing::TestParamInfo<Round>& p_info) {
  return std::string(p_info.param.scoringHosts ? "ScoringHosts" : "ScoringJoins") + "Seeds" +
         std::to_string(p_info.param.firstSeed) + "To" + std::to_string(p_info.param.firstSeed + k_seedsPerRound - 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TwentySeedsBothSeatOrders, OnlineTournamentIT,
                         ::testing::Values(Round{true, 1}, Round{true, 6}, Round{true, 11}, Round{true, 16},
                                           Round{false, 1}, Round{false, 6}, Round{false, 11}, Round{false, 16}),
                         RoundName);
// clang-format on

}  // namespace
