/*
 * Checks what a Purchase reports and prints after resources have been added to it one by one. The
 * total is the coin cost plus the sum of the bought resources, and both text forms show those same
 * figures. The last test takes the resource list past its inline room and checks that copying,
 * moving and assigning keep it whole.
 */
#include "game/model/Purchase.h"

#include <gtest/gtest.h>

#include "game/model/ChainLinkElement.h"
#include "game/model/ResourceElement.h"

namespace Tarvo {
namespace {

// The mark that follows each amount in ToString; ToDetailString writes PO instead.
const std::string k_coin = "<color=yellow>\xE2\x97\x8F</color>";

class PurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both text forms print resource names, so the expected strings depend on these two.
    glass.SetName("Glass");
    wood.SetName("Wood");
  }

  ManufacturedResource glass;
  PrimaryResource wood;
};

TEST_F(PurchaseTest, TextForms) {
  struct Case {
    const char* name;
    int goldCost;
    std::vector<std::pair<ResourceElement*, int>> bought;
    std::string text;
    std::string detail;
  };
  // With no resource bought, ToString shows the total alone, even at a coin cost of 3; with
  // resources but a coin cost of 0, the middle bracket is left out. The detail text keeps its
  // three headings in each case. In the last case the resources come to 2 + 4 = 6 and the total to
  // 3 + 6 = 9.
  const Case cases[] = {
      {"nothing bought, no coin cost",
       0,
       {},
       "[Total : 0" + k_coin + "] ",
       "Co\xC3\xBBt Total : 0 PO\n\nCo\xC3\xBBt PO : 0 PO\n\nCo\xC3\xBBt d'achat des ressources : 0 PO\n"},
      {"nothing bought shows the total alone",
       3,
       {},
       "[Total : 3" + k_coin + "] ",
       "Co\xC3\xBBt Total : 3 PO\n\nCo\xC3\xBBt PO : 3 PO\n\nCo\xC3\xBBt d'achat des ressources : 0 PO\n"},
      {"bought without a coin cost",
       0,
       {{&glass, 2}},
       "[Total : 2" + k_coin + "] [ RSC : 2" + k_coin + " (Glass : 2" + k_coin + ")]",
       "Co\xC3\xBBt Total : 2 PO\n\nCo\xC3\xBBt PO : 0 PO\n\nCo\xC3\xBBt d'achat des ressources : 2 PO\n"
       "\n\tGlass : 2 PO"},
      {"bought with a coin cost",
       3,
       {{&glass, 2}, {&wood, 4}},
       "[Total : 9" + k_coin + "] [3" + k_coin + "] [ RSC : 6" + k_coin + " (Glass : 2" + k_coin + " | Wood : 4" +
           k_coin + ")]",
       "Co\xC3\xBBt Total : 9 PO\n\nCo\xC3\xBBt PO : 3 PO\n\nCo\xC3\xBBt d'achat des ressources : 6 PO\n"
       "\n\tGlass : 2 PO\n\tWood : 4 PO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Purchase purchase(c.goldCost);
    for (const auto& [resource, cost] : c.bought) {
      purchase.AddResourceBuyed(resource, cost);
    }
    EXPECT_EQ(purchase.ToString(), c.text);
    EXPECT_EQ(purchase.ToDetailString(), c.detail);
  }
}

TEST_F(PurchaseTest, CostsAndChainLink) {
  Purchase purchase(4);
  purchase.AddResourceBuyed(&wood, 3);
  purchase.AddResourceBuyed(&glass, 2);
  EXPECT_EQ(purchase.GoldCost(), 4);
  EXPECT_EQ(purchase.GetResourceCost(), 5);
  EXPECT_EQ(purchase.GetTotalGoldCost(), 9);
  ASSERT_EQ(purchase.ResourcesToBuy().size(), 2u);
  // Entries keep the order they were added in. The extra parentheses stop the macro from splitting
  // its arguments at the comma inside the braces.
  EXPECT_EQ(purchase.ResourcesToBuy()[0], (Purchase::RscAndCost{&wood, 3}));
  EXPECT_EQ(purchase.ChainLink(), nullptr);

  ChainLinkElement link;
  const Purchase chained(&link);
  EXPECT_EQ(chained.ChainLink(), &link);
  EXPECT_EQ(chained.GetTotalGoldCost(), 0);
  EXPECT_TRUE(chained.ResourcesToBuy().empty());
  EXPECT_EQ(Purchase().GetTotalGoldCost(), 0);
}

TEST_F(PurchaseTest, LongListsSpillAndCopyWhole) {
  Purchase purchase(1);
  for (int i = 0; i < 20; ++i) {
    // The two resource classes differ, so one branch is cast to the base to give the conditional a
    // common pointer type.
    purchase.AddResourceBuyed(i % 2 == 0 ? static_cast<ResourceElement*>(&wood) : &glass, i);
  }
  EXPECT_FALSE(purchase.ResourcesToBuy().IsInline());
  const Purchase copy = purchase;
  EXPECT_EQ(copy, purchase);
  // The sum of 0 to 19; the coin cost of 1 is not part of it.
  EXPECT_EQ(copy.GetResourceCost(), 190);
  Purchase moved = std::move(purchase);
  EXPECT_EQ(moved, copy);
  EXPECT_EQ(moved.ResourcesToBuy()[19].Cost, 19);
  Purchase small(2);
  small.AddResourceBuyed(&wood, 1);
  EXPECT_TRUE(small.ResourcesToBuy().IsInline());
  // Assigns a short inline list over one that had spilled, so none of the 20 old entries may
  // remain.
  moved = small;
  EXPECT_EQ(moved, small);
}

}  // namespace
}  // namespace Tarvo
