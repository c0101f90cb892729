// Costs of a rated match result: the Elo arithmetic, the check that a match is counted once (with the
// key table full), and counting a result in the in-memory statistics store as it grows.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "rating/EloSystem.h"
#include "server/stats/MatchResultKeys.h"
#include "server/stats/NoDBStatisticsDatabase.h"

namespace {

void BM_CalculateElo(benchmark::State& p_state) {
  const Tarvo::EloSystem elo;
  std::int32_t games = 0;
  for (auto _ : p_state) {
    std::int32_t player = 1500;
    std::int32_t opponent = 1300;
    elo.CalculateELO(player, opponent, games, 400 - games, Tarvo::EloSystem::GameOutcome::Win);
    benchmark::DoNotOptimize(player);
    benchmark::DoNotOptimize(opponent);
    games = (games + 1) % 400;
  }
}
BENCHMARK(BM_CalculateElo);

// Claims of new matches while the table holds its full 100,000 keys (each claim drops the oldest).
void BM_ClaimNewMatchFullTable(benchmark::State& p_state) {
  Zelmor::Engine::ManualClock clock;
  Zelmor::Server::MatchResultKeys keys(&clock);
  const Zelmor::IO::Guid a = Zelmor::IO::Guid::NewGuid();
  const Zelmor::IO::Guid b = Zelmor::IO::Guid::NewGuid();
  std::int64_t n = 0;
  for (; n < static_cast<std::int64_t>(Zelmor::Server::MatchResultKeys::k_defaultCapacity); ++n)
    keys.TryClaim("match-" + std::to_string(n), a, b);
  for (auto _ : p_state) benchmark::DoNotOptimize(keys.TryClaim("match-" + std::to_string(n++), a, b));
}
BENCHMARK(BM_ClaimNewMatchFullTable);

// A replayed record: the key is found.
void BM_ClaimReplayedMatch(benchmark::State& p_state) {
  Zelmor::Engine::ManualClock clock;
  Zelmor::Server::MatchResultKeys keys(&clock);
  const Zelmor::IO::Guid a = Zelmor::IO::Guid::NewGuid();
  const Zelmor::IO::Guid b = Zelmor::IO::Guid::NewGuid();
  keys.TryClaim("L1", a, b);
  for (auto _ : p_state) benchmark::DoNotOptimize(keys.TryClaim("L1", b, a));
}
BENCHMARK(BM_ClaimReplayedMatch);

// One counted result between two known players of a store holding range(0) players (the in-memory
// store finds players by scanning its list).
void BM_CountResultNoDB(benchmark::State& p_state) {
  Zelmor::Server::NoDBStatisticsDatabase store;
  std::vector<Zelmor::IO::Guid> players;
  for (std::int64_t i = 0; i < p_state.range(0); ++i) {
    players.push_back(Zelmor::IO::Guid::NewGuid());
    store.UpdatePlayerStats(players.back(), Zelmor::IO::Guid(), true, false, "quickmatch", "X", nullptr);
  }
  std::size_t at = 0;
  for (auto _ : p_state) {
    const Zelmor::IO::Guid& player = players[at % players.size()];
    const Zelmor::IO::Guid& opponent = players[(at * 7 + 3) % players.size()];
    store.UpdatePlayerStats(player, opponent, false, false, "quickmatch", "X", nullptr);
    ++at;
  }
}
BENCHMARK(BM_CountResultNoDB)->Arg(100)->Arg(10000);

}  // namespace
