// Cost rule of the players: runs for every card shown and inside every move evaluation of the brains.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/model/PlayerResources.h"
#include "game/model/RulesFixture.h"

namespace {

using Tarvo::PlayerResources;
using Tarvo::ResourceElement;

// Cost lists of 3 to 5 units, against a player with production, both wildcards and a reduction.
void BM_ComputeCost(benchmark::State& p_state) {
  Tarvo::Testing::RulesWorld w;
  w.InitPlayers();
  w.a.player.AddResource(&w.wood);
  w.a.player.AddResource(&w.anyRaw);
  w.a.player.AddResource(&w.anyManufactured);
  w.b.player.AddResource(&w.stone);
  w.b.player.AddResource(&w.stone);
  w.b.player.AddResource(&w.papyrus);
  w.a.player.SetResourceCost(&w.clay, 1, true);
  const std::vector<std::vector<ResourceElement*>> lists = {
      {&w.stone, &w.glass, &w.wood},
      {&w.stone, &w.stone, &w.clay, &w.papyrus},
      {&w.glass, &w.papyrus, &w.wood, &w.wood, &w.stone},
  };
  const std::vector<ResourceElement*>& cost = lists[static_cast<std::size_t>(p_state.range(0) - 3)];
  const PlayerResources::CountMap& mine = w.a.player.ResourcesList();
  const PlayerResources::CountMap& theirs = w.b.player.ResourcesList();
  const PlayerResources::CostMap& prices = w.a.player.Resources()->ResourcesCost();
  for (auto _ : p_state) {
    Tarvo::Purchase purchase = PlayerResources::ComputeCost(cost, 1, mine, theirs, prices, 2, 1);
    benchmark::DoNotOptimize(purchase);
  }
  p_state.SetLabel(std::to_string(cost.size()) + " units");
}
BENCHMARK(BM_ComputeCost)->DenseRange(3, 5);

// The same through the player, as the views and guards ask it.
void BM_ComputeCardCost(benchmark::State& p_state) {
  Tarvo::Testing::RulesWorld w;
  w.InitPlayers();
  w.a.player.AddResource(&w.anyRaw);
  w.b.player.AddResource(&w.glass);
  w.a.player.AddCostReduction(&w.blue, 1);
  Tarvo::CardElement* card = w.MakeCard("Senate", &w.blue, {&w.glass, &w.stone, &w.stone, &w.clay}, 1);
  for (auto _ : p_state) {
    Tarvo::Purchase purchase = w.a.player.ComputeCardCost(card);
    benchmark::DoNotOptimize(purchase);
  }
}
BENCHMARK(BM_ComputeCardCost);

}  // namespace
