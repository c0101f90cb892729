/*
 * Loads two players and their brains from JSON text, lets the players controller create one
 * PlayerController for each, and checks that each controller is tied to its own player, its brain
 * and the other controller. Types have to be registered before the text is loaded, and the
 * template set before the players are created. A second test pins down what the plain BrainBase
 * does by itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "game/model/CardElement.h"
#include "game/model/ModelTypes.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/PowerTypes.h"
#include "match/ai/BrainBase.h"
#include "match/control/PlayerController.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneFile.h"

namespace Tarvo {
namespace {

TEST(PlayerControllerTest, TheMatchPlayersMakeTwoControllersWithTheirBrains) {
  // The JSON names its types as strings, so these registrations must run before LoadText can
  // create the objects.
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  RegisterMatchControlTypes();
  RegisterMatchAiTypes();
  Zelmor::Engine::EngineHarness harness;
  Zelmor::Engine::AssetDatabase database;
  // The two players refer to each other, so the first reference points to an asset that stands
  // later in the text. Brain types 1 and 2 must come out as LocalHuman and DistantHuman.
  const auto result = database.LoadText(R"({ "assets": [
        { "id": "brains/human", "type": "Tarvo.BrainBase", "BrainType": 1 },
        { "id": "brains/other", "type": "Tarvo.BrainBase", "BrainType": 2 },
        { "id": "players/player", "type": "Tarvo.PlayerSO", "m_opponant": { "$ref": "players/opponent" } },
        { "id": "players/opponent", "type": "Tarvo.PlayerSO", "m_opponant": { "$ref": "players/player" } },
        { "id": "players/controller", "type": "Tarvo.PlayersControllerSO",
          "m_player": { "$ref": "players/player" }, "m_opponent": { "$ref": "players/opponent" },
          "m_playerBrain": { "$ref": "brains/human" }, "m_opponantBrain": { "$ref": "brains/other" } } ] })",
                                        "players.json");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto tmpl = Zelmor::Engine::SceneTemplate::FromJson(
      R"({"name": "Controller", "components": [{"type": "Tarvo.PlayerController"}]})");
  ASSERT_NE(tmpl, nullptr);
  auto* players = database.Get<PlayersControllerSO>("players/controller");
  ASSERT_NE(players, nullptr);
  // Only the raw pointer is handed over, so tmpl has to stay alive while the players are created
  // from it.
  players->m_playerTemplate = tmpl.get();
  players->CreatePlayers();
  players->FixFirstPlayer(players->Player());

  auto* current = players->CurrentPlayerCtrlAs<PlayerController>();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Player(), players->Player());
  auto* brain = dynamic_cast<BrainBase*>(current->Brain());
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->CtrlType(), ControllerType::LocalHuman);
  auto* other = dynamic_cast<PlayerController*>(current->OpponentCtrl());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Player(), players->Opponent());
  EXPECT_EQ(dynamic_cast<BrainBase*>(other->Brain())->CtrlType(), ControllerType::DistantHuman);
  players->SetCurrentPlayer(nullptr);
}

// PlayCard accepts a null player here and leaves the list as it was. Names are joined with a line
// break between them and none at the end, so an empty list gives an empty text.
TEST(PlayerControllerTest, ABaseBrainDoesNothingAndListsNames) {
  BrainBase brain;
  EXPECT_EQ(brain.CtrlType(), ControllerType::Unknow);
  CardElement a, b;
  a.SetName("Quarry");
  b.SetName("Kiln");
  std::vector<CardElement*> cards{&a, &b};
  brain.PlayCard(nullptr, cards);
  EXPECT_EQ(cards.size(), 2u);
  EXPECT_EQ(BrainBase::CardListToString(cards), "Quarry\nKiln");
  EXPECT_EQ(BrainBase::CardListToString({}), "");
}

}  // namespace
}  // namespace Tarvo
