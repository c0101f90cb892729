/*
 * Guards the price computation against heap use by running the cost and affordability queries a
 * hundred times under an allocation counter. The world is arranged so that own production, both
 * wildcards, a fixed price, a reduction and the opponent's production all take part.
 */
#include <gtest/gtest.h>

#include "game/model/PlayerResources.h"
#include "game/model/RulesFixture.h"
#include "support/CountingAllocator.h"

namespace Tarvo {
namespace {

using CountAllocations = Zelmor::Testing::AllocationScope;

TEST(PlayerResourcesTest, CostComputationAllocatesNothing) {
  Testing::RulesWorld w;
  w.InitPlayers();
  w.a.player.AddResource(&w.wood);
  w.a.player.AddResource(&w.anyRaw);
  w.a.player.AddResource(&w.anyManufactured);
  w.b.player.AddResource(&w.stone);
  w.b.player.AddResource(&w.glass);
  w.a.player.SetResourceCost(&w.clay, 1, true);
  w.a.player.AddCostReduction(&w.blue, 1);
  CardElement* card = w.MakeCard("Aqueduct", &w.blue, {&w.stone, &w.stone, &w.wood, &w.glass, &w.papyrus, &w.clay}, 2);
  ObelonElement* monument = w.MakeObelon("Hanging Gardens", {&w.wood, &w.wood, &w.glass, &w.papyrus});
  w.a.player.AddObelon(monument);
  const PlayerResources::CountMap& mine = w.a.player.ResourcesList();
  const PlayerResources::CountMap& theirs = w.b.player.ResourcesList();
  const PlayerResources::CostMap& prices = w.a.player.Resources()->ResourcesCost();
  // Built before the counting scope opens, since the vector's own buffer would be counted too.
  const std::vector<ResourceElement*> cost = {&w.glass, &w.stone, &w.wood, &w.clay, &w.papyrus};

  int total = 0;
  long allocations = 0;
  {
    CountAllocations counting;
    for (int i = 0; i < 100; ++i) {
      total += PlayerResources::ComputeCost(cost, 1, mine, theirs, prices, 2, 1).GetTotalGoldCost();
      total += w.a.player.ComputeCardCost(card).GetTotalGoldCost();
      total += w.a.player.ComputeObelonCost(monument).GetTotalGoldCost();
      total += w.a.player.CanPay(card) ? 1 : 0;
      total += w.a.player.CanBuildObelon(monument) ? 1 : 0;
    }
    // Read before the checks, so nothing they allocate can enter the count.
    allocations = counting.Count();
  }
  EXPECT_EQ(allocations, 0);
  // The coin prices alone, 1 for the list and 2 for the card, make this positive, so a zero would
  // mean the queries returned empty purchases.
  EXPECT_GT(total, 0);

  // The counter sees allocations at all.
  {
    CountAllocations counting;
    std::vector<int>* list = new std::vector<int>(3);
    allocations = counting.Count();
    delete list;
  }
  EXPECT_GE(allocations, 1);
}

}  // namespace
}  // namespace Tarvo
