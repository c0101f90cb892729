/*
 * Checks how the price of a list of resources is worked out, first through the static functions
 * with hand-made counts and prices, then through the object a player owns. A unit costs its base
 * price plus what the opponent produces of it, unless its price is fixed. Own production pays
 * first, then wildcards and the reduction remove the dearest units they can, and the rest is
 * bought. The last tests check that the instance reads the live containers of both players.
 */
#include "game/model/PlayerResources.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/model/RulesFixture.h"

namespace Tarvo {
namespace {

using Testing::RulesWorld;

// One expected purchase entry; the table compares these by position, so their order counts.
struct Bought {
  ResourceElement* resource;
  int cost;
};

struct CostCase {
  const char* name;
  std::vector<std::pair<ResourceElement*, int>> playerProduction;
  std::vector<std::pair<ResourceElement*, int>> opponentProduction;
  // Resources without an entry here cost the default base of 2. The flag beside an entry's price
  // marks it as fixed, so {1, true} against three opposing wood costs 1 and {1, false} costs 1 + 3
  // = 4.
  std::vector<std::pair<ResourceElement*, PlayerResources::ResourceCost>> prices;
  std::vector<ResourceElement*> cost;
  int goldCost;
  // Number of missing units waived, not coins. It does not touch goldCost: with an empty cost
  // list, 4 coins and a reduction of 2, the total is still 4.
  int reduction;
  // Units of equal price are listed from the end of the cost list backwards, so glass then papyrus
  // in the cost gives papyrus then glass here.
  std::vector<Bought> expectedBought;
};

// Assigns and does not add, so a resource named twice in the entries would keep only its last
// count.
PlayerResources::CountMap Counts(const std::vector<std::pair<ResourceElement*, int>>& p_entries) {
  PlayerResources::CountMap counts;
  for (const auto& [resource, count] : p_entries) {
    counts[resource] = count;
  }
  return counts;
}

class PlayerResourcesTest : public ::testing::Test {
 protected:
  RulesWorld w;

  // A member function because the entries point at the elements of this test's own world.
  std::vector<CostCase> Cases() {
    // Tracing the first case: stone costs 2 + 2 = 4, wood and glass 2 each. The produced wood pays
    // one wood, the raw wildcard takes the stone as the dearest, and wood and glass are bought for
    // 4, which with the 3 coins makes 7. In the case of own production before the wildcard, stone
    // costs 5: if the wildcard took it, the produced stone could not pay the wood and 2 coins
    // would be due instead of none.
    return {
        // The player produces one wood and one raw wildcard; the opponent two stone.
        {"worked example",
         {{&w.wood, 1}, {&w.anyRaw, 1}},
         {{&w.stone, 2}},
         {},
         {&w.wood, &w.wood, &w.stone, &w.glass},
         3,
         0,
         {{&w.glass, 2}, {&w.wood, 2}}},
        {"empty cost list is the coin cost alone", {}, {{&w.stone, 2}}, {}, {}, 4, 2, {}},
        {"fixed price ignores the opponent",
         {},
         {{&w.wood, 3}},
         {{&w.wood, {1, true}}},
         {&w.wood},
         0,
         0,
         {{&w.wood, 1}}},
        {"non-fixed entry adds the opponent's production",
         {},
         {{&w.wood, 3}},
         {{&w.wood, {1, false}}},
         {&w.wood},
         0,
         0,
         {{&w.wood, 4}}},
        {"reduction of 2 over prices 4, 3, 2 buys the one at 2",
         {},
         {{&w.stone, 2}, {&w.clay, 1}},
         {},
         {&w.stone, &w.clay, &w.glass},
         0,
         2,
         {{&w.glass, 2}}},
        {"raw wildcard never pays glass or papyrus",
         {{&w.anyRaw, 2}},
         {},
         {},
         {&w.glass, &w.papyrus},
         0,
         0,
         {{&w.papyrus, 2}, {&w.glass, 2}}},
        {"manufactured wildcard never pays wood, clay or stone",
         {{&w.anyManufactured, 3}},
         {},
         {},
         {&w.wood, &w.clay, &w.stone},
         0,
         0,
         {{&w.stone, 2}, {&w.clay, 2}, {&w.wood, 2}}},
        {"each wildcard pays its own family",
         {{&w.anyRaw, 1}, {&w.anyManufactured, 1}},
         {},
         {},
         {&w.papyrus, &w.clay},
         0,
         0,
         {}},
        {"own production before the wildcard, whatever the price",
         {{&w.stone, 1}, {&w.anyRaw, 1}},
         {{&w.stone, 3}},
         {},
         {&w.stone, &w.wood},
         0,
         0,
         {}},
        {"own production before the reduction", {{&w.glass, 1}}, {{&w.glass, 4}}, {}, {&w.glass, &w.wood}, 0, 1, {}},
        {"wildcards and reduction go to the dearest missing units",
         {{&w.anyRaw, 1}},
         {{&w.glass, 2}, {&w.stone, 1}},
         {},
         {&w.glass, &w.wood, &w.stone},
         0,
         1,
         {{&w.wood, 2}}},
        {"units beyond the own production are bought",
         {{&w.clay, 1}},
         {{&w.clay, 1}},
         {},
         {&w.clay, &w.clay, &w.clay},
         0,
         0,
         {{&w.clay, 3}, {&w.clay, 3}}},
        {"the opponent's wildcards raise no price",
         {},
         {{&w.anyRaw, 2}, {&w.anyManufactured, 2}},
         {},
         {&w.wood, &w.glass},
         0,
         0,
         {{&w.glass, 2}, {&w.wood, 2}}},
    };
  }
};

TEST_F(PlayerResourcesTest, CostRuleTable) {
  for (const CostCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const PlayerResources::CountMap player = Counts(c.playerProduction);
    const PlayerResources::CountMap opponent = Counts(c.opponentProduction);
    PlayerResources::CostMap prices;
    for (const auto& [resource, price] : c.prices) {
      prices[resource] = price;
    }
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a snapshot, to see the input is kept
    const PlayerResources::CountMap playerBefore = player;

    const Purchase purchase =
        PlayerResources::ComputeCost(c.cost, c.goldCost, player, opponent, prices, 2, c.reduction);

    int expectedResourceCost = 0;
    // Stops this test on a length mismatch, because the loop below indexes the purchase by the
    // expected size.
    ASSERT_EQ(purchase.ResourcesToBuy().size(), c.expectedBought.size());
    for (std::size_t i = 0; i < c.expectedBought.size(); ++i) {
      EXPECT_EQ(purchase.ResourcesToBuy()[i].Resource, c.expectedBought[i].resource) << "entry " << i;
      EXPECT_EQ(purchase.ResourcesToBuy()[i].Cost, c.expectedBought[i].cost) << "entry " << i;
      expectedResourceCost += c.expectedBought[i].cost;
    }
    EXPECT_EQ(purchase.GoldCost(), c.goldCost);
    EXPECT_EQ(purchase.GetResourceCost(), expectedResourceCost);
    EXPECT_EQ(purchase.GetTotalGoldCost(), c.goldCost + expectedResourceCost);
    // The static computation knows nothing of cards, so no chain link can be reported.
    EXPECT_EQ(purchase.ChainLink(), nullptr);
    // The inputs are worked on as copies.
    EXPECT_EQ(player, playerBefore);
  }
}

TEST_F(PlayerResourcesTest, WorkedExampleCostsFour) {
  const PlayerResources::CountMap player = Counts({{&w.wood, 1}, {&w.anyRaw, 1}});
  const PlayerResources::CountMap opponent = Counts({{&w.stone, 2}});
  const std::vector<ResourceElement*> cost = {&w.wood, &w.wood, &w.stone, &w.glass};
  const Purchase purchase = PlayerResources::ComputeCost(cost, 0, player, opponent, {}, 2, 0);
  EXPECT_EQ(purchase.GetResourceCost(), 4);
  EXPECT_EQ(purchase.GetTotalGoldCost(), 4);
}

TEST_F(PlayerResourcesTest, LongCostListsAreCountedWhole) {
  const PlayerResources::CountMap player = Counts({{&w.wood, 3}, {&w.anyManufactured, 1}});
  const PlayerResources::CountMap opponent = Counts({{&w.wood, 1}});
  // 22 units in all. Wood costs 2 + 1 = 3 and is the dearest, so the reduction must go to a wood
  // and not to the glass or papyrus left at 2.
  std::vector<ResourceElement*> cost(20, &w.wood);
  cost.push_back(&w.glass);
  cost.push_back(&w.papyrus);
  const Purchase purchase = PlayerResources::ComputeCost(cost, 0, player, opponent, {}, 2, 1);
  // 3 wood produced, 1 left unpaid, 16 bought at 3; the wildcard pays one of glass and papyrus.
  EXPECT_EQ(purchase.ResourcesToBuy().size(), 17u);
  EXPECT_EQ(purchase.GetResourceCost(), 16 * 3 + 2);
}

TEST_F(PlayerResourcesTest, PriceRule) {
  const PlayerResources::CountMap opponent = Counts({{&w.stone, 2}, {&w.anyRaw, 1}});
  PlayerResources::CostMap prices;
  EXPECT_EQ(PlayerResources::GetResourceCost(&w.stone, opponent, prices, 2), 4);
  // The opponent's raw wildcard is not counted as wood, so only the base price remains.
  EXPECT_EQ(PlayerResources::GetResourceCost(&w.wood, opponent, prices, 2), 2);
  prices[&w.stone] = {1, true};
  EXPECT_EQ(PlayerResources::GetResourceCost(&w.stone, opponent, prices, 2), 1);
  prices[&w.stone] = {1, false};
  // The entry replaces the default base and not the whole price: 1 + 2 opposing stone.
  EXPECT_EQ(PlayerResources::GetResourceCost(&w.stone, opponent, prices, 2), 3);
  EXPECT_EQ(PlayerResources::GetRessourceCount(&w.stone, opponent), 2);
  EXPECT_EQ(PlayerResources::GetRessourceCount(&w.clay, opponent), 0);
}

TEST_F(PlayerResourcesTest, InstanceReadsTheOpponentsProduction) {
  w.InitPlayers();
  PlayerResources* mine = w.a.player.Resources();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->DefaultCost(), 2);
  EXPECT_EQ(mine->GetResourceCost(&w.glass), 2);
  w.b.player.AddResource(&w.glass);
  w.b.player.AddResource(&w.glass);
  // The opponent's containers are read at the time of the call: two glass added after Init raise
  // the price from 2 to 4 with no refresh.
  EXPECT_EQ(mine->GetResourceCost(&w.glass), 4);
  EXPECT_EQ(w.a.player.GetResourceCost(&w.glass), 4);
  // My own production never raises my prices.
  w.a.player.AddResource(&w.glass);
  EXPECT_EQ(mine->GetResourceCost(&w.glass), 4);
  EXPECT_EQ(mine->GetRessourceCount(&w.glass), 1);

  // A resource with no entry of its own reports the default price, not fixed.
  EXPECT_EQ(mine->GetResourceCostStruct(&w.clay), (PlayerResources::ResourceCost{2, false}));
  EXPECT_TRUE(mine->SetRessourceCost(&w.glass, 1, true));
  EXPECT_EQ(mine->GetResourceCostStruct(&w.glass), (PlayerResources::ResourceCost{1, true}));
  EXPECT_EQ(mine->GetResourceCost(&w.glass), 1);

  const std::vector<ResourceElement*> cost = {&w.glass, &w.glass, &w.clay};
  const Purchase purchase = mine->ComputeCost(cost, 1, 0);
  // One glass is produced, the other costs the fixed 1, clay the default 2.
  EXPECT_EQ(purchase.GetResourceCost(), 3);
  EXPECT_EQ(purchase.GetTotalGoldCost(), 4);
}

TEST_F(PlayerResourcesTest, ProductionGoesThroughTheContainer) {
  w.InitPlayers();
  PlayerResources* mine = w.a.player.Resources();
  EXPECT_EQ(mine->ResourceAdded(), w.a.resources.EventOnAdd());
  mine->AddRessource(&w.wood);
  mine->AddRessource(&w.wood);
  mine->RemoveRessource(&w.wood);
  // The map holds one key per resource with a count, so adding wood twice and removing it once
  // leaves one entry with count 1.
  EXPECT_EQ(mine->Resources().size(), 1u);
  EXPECT_EQ(mine->GetRessourceCount(&w.wood), 1);
  // Compares addresses: the player's view is the container's own map, not a copy that could go
  // stale.
  EXPECT_EQ(&mine->Resources(), &w.a.resources.Objects());

  // With no player behind it the object still answers: an empty map, no event, and the default
  // price because there is no opponent to raise it.
  PlayerResources orphan(nullptr, 2);
  EXPECT_TRUE(orphan.Resources().empty());
  EXPECT_EQ(orphan.ResourceAdded(), nullptr);
  EXPECT_EQ(orphan.GetResourceCost(&w.wood), 2);
}

}  // namespace
}  // namespace Tarvo
