// Whole random-vs-random matches in one process, against only dealing a match in the same run:
// the difference is the cost of the machine, the events and the moves.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/BenchMatch.h"

namespace {

constexpr int k_games = 200;

void Play(benchmark::State& p_state, bool p_dealOnly) {
  BenchSupport::BootEngine("match_bench");
  Tarvo::MatchOptions options = BenchSupport::SceneOptions();
  options.games = k_games;
  options.dealOnly = p_dealOnly;
  std::uint32_t seed = 1;
  long moves = 0;
  for (auto _ : p_state) {
    options.seed = seed;
    seed += k_games;
    std::vector<Tarvo::MatchResult> results;
    if (!BenchSupport::PlayMatches(p_state, options, &results)) break;
    for (const auto& result : results) moves += result.moves;
  }
  p_state.SetItemsProcessed(p_state.iterations() * k_games);
  p_state.counters["moves_per_match"] =
      benchmark::Counter(static_cast<double>(moves) / static_cast<double>(p_state.iterations() * k_games));
}

// Includes one content load per 200 matches, as BM_DealOnly does.
void BM_RandomMatch(benchmark::State& p_state) { Play(p_state, false); }
void BM_DealOnly(benchmark::State& p_state) { Play(p_state, true); }

BENCHMARK(BM_RandomMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealOnly)->Unit(benchmark::kMillisecond);

}  // namespace
