/*
 * Loads a match's rules from a JSON asset file and plays a short run of builds for two players,
 * checking the figures after each step. The fixture registers the asset types, loads the file and
 * points a local SOManagers at the registries found in it. The test works on shared state
 * throughout: gold, points, shields and built cards carry over from one step to the next, so later
 * expectations rest on earlier steps and their order matters.
 */
#include "game/model/PowerTypes.h"

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/ModelTypes.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerCounter.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerProc.h"
#include "game/model/ResourceElement.h"
#include "game/model/ProgressElement.h"
#include "game/model/SOManagers.h"
#include "game/model/TargetManager.h"
#include "game/model/TriggerLoops.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {
namespace {

class PowerTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types are registered before the load that reads assets of those types. A failed load
    // ends SetUp at the ASSERT, and GoogleTest then skips the test body.
    Zelmor::RegisterCommonTypes();
    RegisterGameModelTypes();
    RegisterPowerAndPlayerTypes();
    const auto result = db.LoadFile(std::string(ZLM_TEST_DATA_DIR) + "/game/rules/match.json");
    ASSERT_TRUE(result.ok) << result.ErrorText();
    managers.m_elementManager = Get<ElementManager>("registry/elements");
    managers.m_powerConditionsManager = Get<ConditionManager>("registry/conditions");
    managers.m_targetManager = Get<TargetManager>("registry/targets");
  }

  template <class T>
  T* Get(std::string_view p_id) {
    // A missing id fails the test but still returns null and lets it run on, so the two players
    // are asserted again before use.
    T* asset = db.Get<T>(p_id);
    EXPECT_NE(asset, nullptr) << p_id;
    return asset;
  }

  // Declared before managers, so it is destroyed after the SOManagers that points at its assets.
  Zelmor::Engine::AssetDatabase db;
  SOManagers managers;
};

TEST_F(PowerTypesTest, APlayerPlaysFromContent) {
  PlayerSO* player = Get<PlayerSO>("players/player");
  PlayerSO* opponent = Get<PlayerSO>("players/opponent");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(opponent, nullptr);
  EXPECT_EQ(player->Pseudo(), "Ada");
  EXPECT_EQ(player->Opponant(), opponent);
  EXPECT_FALSE(player->m_forceOperations);
  EXPECT_TRUE(opponent->m_forceOperations);
  auto* proc = Get<PowerProc>("powers/shieldOnRed");
  EXPECT_EQ(proc->GetPower(), Get<Power>("powers/oneShield"));
  EXPECT_EQ(proc->m_conditionElementCount, 0);
  // The count acts as a divisor: at 2, three brown cards would pay 3 / 2 = 1 coin.
  EXPECT_EQ(Get<Power>("powers/coinPerTwoBrown")->m_conditionElementCount, 2);
  EXPECT_NE(dynamic_cast<Remove*>(Get<Effect>("effects/remove")), nullptr);
  EXPECT_EQ(Get<Remove>("effects/remove")->m_removeBrownCardEvent, Get<Zelmor::Event>("events/destroyBrown"));

  // Init sets the starting gold and points, so it runs before any card adds to them.
  player->Init();
  opponent->Init();
  EXPECT_EQ(player->Gold(), 7);
  EXPECT_EQ(player->VictoryPoints(), 2);
  EXPECT_EQ(Get<PlayerCounter>("player/gold")->Owner(), player);

  player->AddBuiltCard(Get<CardElement>("cards/sawmill"));
  player->AddBuiltCard(Get<CardElement>("cards/clayPit"));
  opponent->AddBuiltCard(Get<CardElement>("cards/clayPit"));
  EXPECT_EQ(player->GetResourceCount(Get<ResourceElement>("resources/wood")), 2);
  EXPECT_TRUE(player->HasChainLink(Get<ChainLinkElement>("chains/saw")));

  // One coin per two brown cards of each player: 2 / 2 + 1 / 2; one point per own yellow card.
  player->AddBuiltCard(Get<CardElement>("cards/exchange"));
  // The opponent's single brown card adds nothing, as 1 / 2 is 0 in whole numbers, so gold goes
  // from 7 to 8.
  EXPECT_EQ(player->Gold(), 8);
  // The exchange is already among the built cards when its power counts the yellow ones, so it
  // scores for itself.
  EXPECT_EQ(player->VictoryPoints(), 2 + 1);

  // Own wood pays both wood; stone at 2 + 2 and glass at 2 are bought; the chain link makes it payable
  // anyway.
  opponent->AddResource(Get<ResourceElement>("resources/stone"));
  opponent->AddResource(Get<ResourceElement>("resources/stone"));
  CardElement* observatory = Get<CardElement>("cards/observatory");
  const Purchase cost = player->ComputeCardCost(observatory);
  EXPECT_EQ(cost.GetResourceCost(), 6);
  // The 6 for resources plus the card's own coin cost of 1.
  EXPECT_EQ(cost.GetTotalGoldCost(), 7);
  EXPECT_TRUE(player->CanPay(observatory));

  // A triggered token: each red card built gives one more shield.
  player->AddProgress(Get<ProgressElement>("progress/strategy"));
  ASSERT_EQ(player->PowerProcs().size(), 1u);
  CardElement* watchtower = Get<CardElement>("cards/watchtower");
  player->AddBuiltCard(watchtower);
  // The trigger pass is a separate call made after the card is added; the card's own shield and
  // the token's make 2.
  Testing::CheckPowersOnElementBuilt(*player, player, watchtower);
  EXPECT_EQ(player->Shields(), 2);

  // A monument built by the opponent: the player has a brown card to destroy, the builder gains coins.
  ObelonElement* colossus = Get<ObelonElement>("monuments/colossus");
  opponent->AddObelon(colossus);
  opponent->BuildObelon(colossus, Get<CardElement>("cards/watchtower"));
  EXPECT_EQ(opponent->GetObelonsBuiltCount(), 1);
  // The destroy event is left waiting as the builder's next action, and it is the same object that
  // effects/remove refers to above.
  EXPECT_EQ(opponent->NextAction(), Get<Zelmor::Event>("events/destroyBrown"));
  EXPECT_EQ(opponent->Gold(), 10);
}

}  // namespace
}  // namespace Tarvo
