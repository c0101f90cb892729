/*
 * Checks how PlayersControllerSO tracks whose turn it is, builds the two player controllers and
 * takes its brains from content. The fixture links two players as opponents, while a fake
 * controller and a fake brain record wiring without playing. Turn state is split: the current
 * player sits in one slot shared by the whole class, but the next player belongs to the instance.
 * The template and brains are set before CreatePlayers, which hands them on to the controllers it
 * makes.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "game/model/IBrain.h"
#include "game/model/IPlayerController.h"
#include "game/model/ModelTypes.h"
#include "game/model/PlayerCounter.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/PowerTypes.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::EngineHarness;
using Zelmor::Engine::LogType;
using Zelmor::Engine::ScopedLogCapture;

// Being both a scene component and an IPlayerController lets a template create it by its
// registered type name and lets the players asset reach it through the interface. It only stores
// what it is given, so a test can read the wiring back.
class FakeController : public Zelmor::Engine::Component, public IPlayerController {
 public:
  PlayerSO* Player() const override { return m_player; }
  void SetPlayer(PlayerSO* p_player) override { m_player = p_player; }
  IBrain* Brain() const override { return m_brain; }
  void SetBrain(IBrain* p_brain) override { m_brain = p_brain; }
  IPlayerController* OpponentCtrl() const override { return m_opponent; }
  void SetOpponentCtrl(IPlayerController* p_opponent) override { m_opponent = p_opponent; }

  PlayerSO* m_player = nullptr;
  IBrain* m_brain = nullptr;
  IPlayerController* m_opponent = nullptr;
};

// The moves are empty because the tests compare only which brain ended up where. Deriving from
// DataAsset as well lets JSON content create it by type name.
class FakeBrain : public Zelmor::Engine::DataAsset, public IBrain {
 public:
  void DraftObelon(PlayerController*, std::vector<ObelonElement*>&) override {}
  void PlayCard(PlayerController*, std::vector<CardElement*>&) override {}
  void BuildCardFromDiscard(PlayerController*, std::vector<CardElement*>&) override {}
  void DestroyCard(PlayerController*, std::vector<CardElement*>&) override {}
  void PickProgress(PlayerController*, std::vector<ProgressElement*>&) override {}
  void ChooseNextPlayer(PlayerController*) override {}
};

class PlayersControllerSOTest : public ::testing::Test {
 protected:
  PlayerSO player, opponent, stranger;
  PlayersControllerSO players;

  void SetUp() override {
    player.SetName("P");
    opponent.SetName("O");
    player.m_opponant = &opponent;
    opponent.m_opponant = &player;
    players.m_player = &player;
    players.m_opponent = &opponent;
    // The current player outlives every instance: start each test without one.
    players.SetCurrentPlayer(nullptr);
  }
  // Clears the shared slot while the fixture's players still exist, so no pointer to them is
  // carried into a later test.
  void TearDown() override { players.SetCurrentPlayer(nullptr); }
};

TEST_F(PlayersControllerSOTest, ForcedFirstPlayerAndTurnsAfterMoves) {
  players.FixFirstPlayer(&opponent);
  EXPECT_EQ(players.FirstPlayer(), &opponent);
  EXPECT_EQ(players.CurrentPlayer(), &opponent);
  EXPECT_EQ(players.NextPlayer(), &player);
  EXPECT_TRUE(players.IsCurrentPlayer(&opponent));
  EXPECT_FALSE(players.IsCurrentPlayer(&player));

  players.SwapPlayerToNext();
  EXPECT_EQ(players.CurrentPlayer(), &player);
  EXPECT_EQ(players.NextPlayer(), &opponent);
  players.SwapPlayerToNext();
  EXPECT_EQ(players.CurrentPlayer(), &opponent) << "two moves give the turn back to the first player";

  // A replay: the current player is its own next player once.
  players.SetNextPlayer(players.CurrentPlayer());
  players.SetReplayNextTurn(true);
  // Opponent follows opponent here, and the next player then becomes player again, so the repeat
  // lasts one turn.
  players.SwapPlayerToNext();
  EXPECT_EQ(players.CurrentPlayer(), &opponent);
  EXPECT_EQ(players.NextPlayer(), &player);
  EXPECT_TRUE(players.ReplayNextTurn()) << "the new-turn step clears it, not the swap";

  // The swap hands the turn to player, which gives the reset something to change: it returns the
  // slot to opponent, the first player fixed above.
  players.SwapPlayerToNext();
  players.ResetCurrentPlayer();
  EXPECT_EQ(players.CurrentPlayer(), &opponent);
}

TEST_F(PlayersControllerSOTest, DraftSwapsAndTheClassWideCurrentPlayer) {
  // The slot is empty at this point, yet asking about null must still answer false.
  EXPECT_FALSE(players.IsCurrentPlayer(nullptr));
  players.SwapCurrentPlayer();
  EXPECT_EQ(players.CurrentPlayer(), &player) << "with nobody current the player side starts";
  players.SetNextPlayer(&player);
  players.SwapCurrentPlayer();
  EXPECT_EQ(players.CurrentPlayer(), &opponent);
  EXPECT_EQ(players.NextPlayer(), &player) << "the draft swap leaves the next player";
  EXPECT_FALSE(players.IsCurrentPlayer(nullptr));

  // Every instance reads the same slot.
  PlayersControllerSO other;
  EXPECT_EQ(other.CurrentPlayer(), &opponent);
  // Writes the shared slot but only other's next player, so the two instances agree on who is
  // current and differ on who is next.
  other.SetFirstAgePlayer(&player);
  EXPECT_EQ(players.CurrentPlayer(), &player);
  EXPECT_EQ(other.NextPlayer(), &opponent);
  EXPECT_EQ(players.NextPlayer(), &player) << "the next player is the instance's own";

  // The slot forgets a player asset that is destroyed.
  auto gone = std::make_unique<PlayerSO>();
  // A player on the heap can be destroyed in mid-test. The slot must then read as null instead of
  // keeping the old address.
  players.SetCurrentPlayer(gone.get());
  gone.reset();
  EXPECT_EQ(players.CurrentPlayer(), nullptr);
}

TEST_F(PlayersControllerSOTest, TheDrawnFirstPlayerIsEachSideAboutHalfTheTime) {
  // A fixed seed repeats the same draws on each run, so the count checked below does not vary.
  Zelmor::Engine::Random::InitState(20261226u);
  int playerFirst = 0;
  constexpr int k_matches = 2000;
  for (int i = 0; i < k_matches; ++i) {
    players.FixFirstPlayer();
    // An assert, because the lines below dereference FirstPlayer() to reach its opponent.
    ASSERT_TRUE(players.FirstPlayer() == &player || players.FirstPlayer() == &opponent);
    EXPECT_EQ(players.CurrentPlayer(), players.FirstPlayer());
    EXPECT_EQ(players.NextPlayer(), players.FirstPlayer()->Opponant());
    playerFirst += players.FirstPlayer() == &player ? 1 : 0;
  }
  // The bounds are exclusive: in 2000 draws player must come first 901 to 1099 times. A fair draw
  // has a standard deviation of about 22, so the limits lie more than four deviations from 1000.
  EXPECT_GT(playerFirst, k_matches * 45 / 100);
  EXPECT_LT(playerFirst, k_matches * 55 / 100);
}

TEST_F(PlayersControllerSOTest, ControllersAreMadeFromTheTemplateAndKnowEachOther) {
  // The template refers to its component by this string, so the type is registered before the JSON
  // is read.
  Zelmor::Engine::TypeRegistry::Register<FakeController>("Test.FakePlayerController");
  EngineHarness harness;
  auto tmpl = Zelmor::Engine::SceneTemplate::FromJson(
      R"({"name": "PlayerCtrl", "components": [{"type": "Test.FakePlayerController"}]})");
  ASSERT_NE(tmpl, nullptr);
  FakeBrain playerBrain, opponentBrain;
  players.m_playerTemplate = tmpl.get();
  players.FixBrain(&playerBrain, &opponentBrain);
  EXPECT_EQ(players.CurrentPlayerCtrl(), nullptr);

  players.CreatePlayers();
  auto* mine = dynamic_cast<FakeController*>(players.GetPlayerController(&player));
  auto* theirs = dynamic_cast<FakeController*>(players.GetPlayerController(&opponent));
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(mine->GetSceneObject(), theirs->GetSceneObject());
  EXPECT_EQ(mine->Player(), &player);
  EXPECT_EQ(theirs->Player(), &opponent);
  EXPECT_EQ(mine->Brain(), &playerBrain);
  EXPECT_EQ(theirs->Brain(), &opponentBrain);
  // Each controller needs a pointer to the other, so this link can be complete only once both have
  // been made.
  EXPECT_EQ(mine->OpponentCtrl(), theirs);
  EXPECT_EQ(theirs->OpponentCtrl(), mine);
  EXPECT_EQ(players.GetPlayerController(&stranger), nullptr);
  EXPECT_EQ(players.GetPlayerController(nullptr), nullptr);

  players.FixFirstPlayer(&opponent);
  EXPECT_EQ(players.CurrentPlayerCtrl(), theirs);
  EXPECT_EQ(players.CurrentPlayerCtrlAs<FakeController>(), theirs);
  players.SwapPlayerToNext();
  EXPECT_EQ(players.CurrentPlayerCtrl(), mine);

  // A new match makes a new pair; the old ones go with their scene objects.
  Zelmor::Engine::DestroyImmediate(mine->GetSceneObject());
  // The controller is destroyed with its scene object, so mine dangles from here on and the lookup
  // has to report null.
  EXPECT_EQ(players.GetPlayerController(&player), nullptr);
  players.CreatePlayers();
  EXPECT_NE(players.GetPlayerController(&player), nullptr);
}

TEST_F(PlayersControllerSOTest, ATemplateWithoutAControllerMakesNone) {
  EngineHarness harness;
  ScopedLogCapture capture;
  // No template is set yet. The error comes once per side, hence 2, so a failure on the first side
  // does not stop the second.
  players.CreatePlayers();
  EXPECT_EQ(capture.Count(LogType::Error, "no player template"), 2);
  auto tmpl = Zelmor::Engine::SceneTemplate::FromJson(R"({"name": "Empty"})");
  players.m_playerTemplate = tmpl.get();
  players.CreatePlayers();
  // Now there is a template, but its object has no component that is a controller. Again there is
  // one error per side, and the lookup finds nothing afterwards.
  EXPECT_EQ(capture.Count(LogType::Error, "carries no player controller"), 2);
  EXPECT_EQ(players.GetPlayerController(&player), nullptr);
}

TEST_F(PlayersControllerSOTest, InitPlayersInitialisesTheSidesThatAreSet) {
  PlayerCounter playerGold, opponentGold;
  player.m_gold = &playerGold;
  opponent.m_gold = &opponentGold;
  players.InitPlayers();
  EXPECT_EQ(player.Gold(), 7);
  EXPECT_EQ(opponent.Gold(), 7);
  // With one side missing the other is still initialised: player goes from 7 to 8 and back to 7.
  players.m_opponent = nullptr;
  player.AddGold(1);
  players.InitPlayers();
  EXPECT_EQ(player.Gold(), 7);
}

TEST_F(PlayersControllerSOTest, BrainsAreBoundFromContent) {
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  Zelmor::Engine::TypeRegistry::Register<FakeBrain>("Test.FakeBrain");
  Zelmor::Engine::AssetDatabase database;
  auto result = database.LoadText(R"({ "assets": [
        { "id": "brains/a", "type": "Test.FakeBrain" },
        { "id": "players/p", "type": "Tarvo.PlayerSO" },
        { "id": "players/controller", "type": "Tarvo.PlayersControllerSO", "m_player": { "$ref": "players/p" },
          "m_playerBrain": { "$ref": "brains/a" }, "m_opponantBrain": null } ] })",
                                  "players.json");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* loaded = database.Get<PlayersControllerSO>("players/controller");
  ASSERT_NE(loaded, nullptr);
  // The field is read as the interface, so the loaded asset is converted to IBrain before the
  // pointers are compared.
  EXPECT_EQ(loaded->PlayerBrain(), dynamic_cast<IBrain*>(database.Get<FakeBrain>("brains/a")));
  EXPECT_EQ(loaded->OpponantBrain(), nullptr);
  EXPECT_EQ(loaded->Player(), database.Get<PlayerSO>("players/p"));

  Zelmor::Engine::AssetDatabase refused;
  // The reference points to an asset that exists but is no brain. The load has to fail, and its
  // error must name both the expected kind and the field.
  result = refused.LoadText(R"({ "assets": [
        { "id": "events/x", "type": "Zelmor.Event" },
        { "id": "players/controller", "type": "Tarvo.PlayersControllerSO", "m_playerBrain": { "$ref": "events/x" } } ] })",
                            "bad.json");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.ErrorText().find("expected a brain"), std::string::npos) << result.ErrorText();
  EXPECT_NE(result.ErrorText().find("m_playerBrain"), std::string::npos) << result.ErrorText();
}

}  // namespace
}  // namespace Tarvo
