/*
 * Asks the tutorial controller's guards about single moves against a small script of turns, draft
 * positions and ages, and checks that leaving the match switches the controller off. The guards
 * are called directly on a controller outside any scene: they read the counters and the script at
 * the moment of the call, so a case just sets a counter, builds the arguments and compares the
 * answer. A move passes when the ordinary rules allow it and the script, if it has an entry for
 * that moment, names it. The last test uses a live scene object instead, since it is about
 * enabling and disabling.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Guard.h"
#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/RulesFixture.h"
#include "match/control/tutorial/TutoGameController.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

using CardAction = HumanOrder::CardAction;

// A small table: a layout of three slots (slot 2 covers slot 0) holding cheap, free and dear cards,
// two monuments held by PlayerA, board monuments and tokens, and the tutorial controller's script:
// turn 1 builds the free card, turn 2 sells it, turn 3 builds the first monument with it, turn 4
// builds the covered card, turn 5 the dear one; the draft asks for the first board monument at
// position 0, nothing at 1; turn 6 asks for the first token; PlayerA must start age II.
struct Table {
  Testing::RulesWorld world;
  // The inner lists name the slots each slot covers: the third is {0}, so slot 2 lies on slot 0
  // and the others cover nothing.
  std::unique_ptr<CardsPyramid> layout = TestSupport::MakeLayout({{}, {}, {0}, {}}, {false, false, false, false});
  BoardCardsContainer board;
  CardsContainer discard;
  ObelonsContainer boardObelons;
  ProgressContainer boardProgress;
  PlayersControllerSO players;
  Zelmor::IntVariable draft, turn, age;
  // A plain member that is never enabled, which is enough for calling guards. It stands after the
  // containers and counters it points to and is destroyed before them.
  TutoGameController ctrl;
  CardElement* covered = world.MakeCard("covered", &world.blue);
  CardElement* free = world.MakeCard("free", &world.blue);
  CardElement* other = world.MakeCard("other", &world.blue);
  // The last argument puts the card beyond PlayerA's means, so the script can ask for it and the
  // ordinary rules still refuse.
  CardElement* dear = world.MakeCard("dear", &world.blue, {}, 40);
  ObelonElement* first = world.MakeObelon("first");
  ObelonElement* second = world.MakeObelon("second");
  ObelonElement* onBoard = world.MakeObelon("onBoard");
  ObelonElement* alsoOnBoard = world.MakeObelon("alsoOnBoard");
  ProgressElement* token = world.MakeProgress("token");
  ProgressElement* otherToken = world.MakeProgress("otherToken");

  Table() {
    world.InitPlayers();
    board.m_cardsPyramidsPerAge = {layout.get()};
    // Needs the layouts assigned just above, and must come before the cards are added.
    board.InitPyramid(1);
    // Keep this order: covered goes first into slot 0 and other third into slot 2, on top of it.
    // The cases on the covered card rest on that.
    for (CardElement* card : {covered, free, other, dear}) board.Add(card, true);
    boardObelons.Add(onBoard, true);
    boardObelons.Add(alsoOnBoard, true);
    boardProgress.Add(token, true);
    boardProgress.Add(otherToken, true);
    world.accessors.m_boardsCards = &board;
    world.accessors.m_discard = &discard;
    world.accessors.m_boardObelons = &boardObelons;
    world.accessors.m_boardProgress = &boardProgress;
    A()->AddObelon(first);
    A()->AddObelon(second);
    players.m_player = A();
    players.m_opponent = B();
    players.SetCurrentPlayer(A());
    ctrl.m_playersCtrl = &players;
    ctrl.m_draftCounter = &draft;
    ctrl.m_turnCounter = &turn;
    ctrl.m_ageCounter = &age;
    // The draft counter is the index. Position 0 asks for onBoard, the null at position 1 leaves
    // the pick free, and position 2 is past the end and free as well.
    ctrl.m_draftOrder = {onBoard, nullptr};
    // An entry is turn, action, card and monument. Turn 1 stands twice on purpose: the search
    // stops at the first match, so the sale of other never applies.
    ctrl.m_actionsWithCards = {{1, CardAction::BuildCard, free, nullptr}, {2, CardAction::Sell, free, nullptr},
                               {3, CardAction::BuildObelon, free, first}, {4, CardAction::BuildCard, covered, nullptr},
                               {5, CardAction::BuildCard, dear, nullptr}, {1, CardAction::Sell, other, nullptr}};
    // Two entries for turn 6: the first one counts, so otherToken is refused there.
    ctrl.m_progressToChoose = {{6, token}, {6, otherToken}};
    ctrl.m_playerWhoMustStartAgeII = A();
  }
  // The body runs while the world still exists, so the current player is cleared before the player
  // it names is destroyed.
  ~Table() { players.SetCurrentPlayer(nullptr); }

  PlayerSO* A() { return &world.a.player; }
  PlayerSO* B() { return &world.b.player; }
};

using Guard = bool (TutoGameController::*)(const Zelmor::Args&);

// Setup and arguments are functions of the table because the cards and players they name exist
// only once a case has built its own.
struct Case {
  const char* name;
  std::function<void(Table&)> at;  // sets the counters
  Guard guard;
  std::function<Zelmor::Args(Table&)> args;
  bool accepted;
};

void Turn(Table& t, int p_turn) { t.turn.Value(p_turn); }

// A refusal proves something about the script only if the move is otherwise legal, so refused
// moves return at turn 7, which has no entry. Building other is refused at turn 1 and accepted at
// turn 7. The covered and dear cards test the reverse: being scripted does not lift the ordinary
// rules.
TEST(TutoGameControllerTest, TheScriptNarrowsWhatTheOrdinaryGuardsAccept) {
  const Guard build = &TutoGameController::IsBuildableCard;
  const Guard sell = &TutoGameController::IsDiscardableCardBoard;
  const Guard monument = &TutoGameController::IsBuildableObelon;
  const Guard draft = &TutoGameController::IsPickableObelon;
  const Guard token = &TutoGameController::IsPickableProgress;
  const Guard choose = &TutoGameController::IsChoosablePlayer;
  // Each of these three returns a setup function that holds its number by value and touches a
  // single counter; the other counters keep their initial value.
  auto turn = [](int p_turn) { return [p_turn](Table& t) { Turn(t, p_turn); }; };
  auto drafting = [](int p_position) { return [p_position](Table& t) { t.draft.Value(p_position); }; };
  auto age = [](int p_age) { return [p_age](Table& t) { t.age.Value(p_age); }; };
  const std::vector<Case> cases = {
      {"scripted build", turn(1), build,
       [](Table& t) {
         // Arguments start with the acting player. The malformed try further down leaves the
         // player out and must be refused, although its card is the scripted one.
         return Zelmor::Args{t.A(), t.free};
       },
       true},
      {"another buildable card", turn(1), build,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.other};
       },
       false},
      {"selling the card to build", turn(1), sell,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.free};
       },
       false},
      {"the first entry of the turn wins", turn(1), sell,
       [](Table& t) {
         // This sale matches the second entry of turn 1 exactly, and is refused because the first
         // entry asks for a build.
         return Zelmor::Args{t.A(), t.other};
       },
       false},
      {"the scripted card under a monument", turn(1), monument,
       [](Table& t) {
         // Monument moves take the player, then the monument, then the card placed under it.
         return Zelmor::Args{t.A(), t.first, t.free};
       },
       false},
      {"either seat plays the entry", turn(1), build,
       [](Table& t) {
         // An entry names a turn and a move but no seat, so PlayerB may make it too, even with
         // PlayerA set as the current player.
         return Zelmor::Args{t.B(), t.free};
       },
       true},
      {"scripted sale", turn(2), sell,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.free};
       },
       true},
      {"building the card to sell", turn(2), build,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.free};
       },
       false},
      {"scripted monument", turn(3), monument,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.first, t.free};
       },
       true},
      {"another monument", turn(3), monument,
       [](Table& t) {
         // PlayerA holds this monument as well and may build it at turn 7, so the refusal comes
         // from the script.
         return Zelmor::Args{t.A(), t.second, t.free};
       },
       false},
      {"another card under it", turn(3), monument,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.first, t.other};
       },
       false},
      {"the monument's card built", turn(3), build,
       [](Table& t) {
         // Card and turn match the entry, but its action is to build a monument, and the action
         // must match too.
         return Zelmor::Args{t.A(), t.free};
       },
       false},
      {"scripted but covered", turn(4), build,
       [](Table& t) {
         // Matches the entry of turn 4 in full; the card lying on it in slot 2 makes the ordinary
         // rule refuse.
         return Zelmor::Args{t.A(), t.covered};
       },
       false},
      {"scripted but too dear", turn(5), build,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.dear};
       },
       false},
      {"no entry: any buildable card", turn(7), build,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.other};
       },
       true},
      {"no entry: any sale", turn(7), sell,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.free};
       },
       true},
      {"no entry: any monument", turn(7), monument,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.second, t.other};
       },
       true},
      {"no entry: still the ordinary rules", turn(7), build,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.covered};
       },
       false},
      {"a malformed try", turn(1), build, [](Table& t) { return Zelmor::Args{t.free}; }, false},
      {"scripted draft", drafting(0), draft,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.onBoard};
       },
       true},
      {"another monument drafted", drafting(0), draft,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.alsoOnBoard};
       },
       false},
      {"an empty draft entry", drafting(1), draft,
       [](Table& t) {
         // Position 1 is within the script but holds null, which must not be read as a demand for
         // no monument at all.
         return Zelmor::Args{t.A(), t.alsoOnBoard};
       },
       true},
      {"past the draft script", drafting(2), draft,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.alsoOnBoard};
       },
       true},
      {"past the draft script, still the rules", drafting(2), draft,
       [](Table& t) {
         // This monument is already PlayerA's and not on the board, so it cannot be drafted even
         // where the script is silent.
         return Zelmor::Args{t.A(), t.first};
       },
       false},
      {"scripted token", turn(6), token,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.token};
       },
       true},
      {"another token", turn(6), token,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.otherToken};
       },
       false},
      {"no token scripted", turn(7), token,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.otherToken};
       },
       true},
      {"age II: the scripted starter", age(2), choose,
       [](Table& t) {
         // The chooser comes first and the chosen starter second. Only the second is compared with
         // the script, so PlayerB may choose PlayerA.
         return Zelmor::Args{t.B(), t.A()};
       },
       true},
      {"age II: the other one", age(2), choose,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.B()};
       },
       false},
      {"age III: anyone", age(3), choose,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.B()};
       },
       true},
      {"age I: anyone", age(1), choose,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.B()};
       },
       true},
      {"age II without a scripted starter",
       [](Table& t) {
         // Age II is the one age the script restricts. With no starter set, that restriction goes
         // as well.
         t.age.Value(2);
         t.ctrl.m_playerWhoMustStartAgeII = nullptr;
       },
       choose,
       [](Table& t) {
         return Zelmor::Args{t.A(), t.B()};
       },
       true},
  };
  for (const Case& c : cases) {
    // A fresh table for each case, so counters and the changed starter cannot leak into the next
    // one.
    Table t;
    c.at(t);
    EXPECT_EQ((t.ctrl.*c.guard)(c.args(t)), c.accepted) << c.name;
  }
}

// Leaving must do three things: set the leaving status, deactivate the controller's object and
// withdraw the guard function it had installed.
TEST(TutoGameControllerTest, LeavingTheMatchSwitchesTheTutorialControllerOff) {
  Zelmor::Engine::EngineHarness harness;
  GameStatusSO playing, leaving;
  CurrentGameStatusSO status;
  status.m_notInGame = nullptr;
  status.Value(&playing);
  Zelmor::Event leave;
  Zelmor::GuardSO buildGuard;
  auto* object = Zelmor::Engine::SceneObject::Create("Tutorial");
  // Inactive while the component is added and wired. Active, it would be enabled before its events
  // and guards were set and would have nothing to register with.
  object->SetActive(false);
  auto* ctrl = object->AddComponent<TutoGameController>();
  ctrl->m_gameStatus = &status;
  ctrl->m_leavingGameStatus = &leaving;
  ctrl->m_leaveGameEvent = &leave;
  ctrl->m_isBuildableCardGuard = &buildGuard;
  // Enables the controller with its fields in place; this is when it installs its function in the
  // build guard.
  object->SetActive(true);
  ASSERT_TRUE(static_cast<bool>(buildGuard.funcGuard)) << "enabled, the controller judges the builds";
  leave.Raise({});
  EXPECT_EQ(status.Value(), &leaving);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FALSE(static_cast<bool>(buildGuard.funcGuard)) << "switched off, it judges nothing any more";
  // Destroyed by hand while the statuses, event and guard, locals of this test, still exist.
  Zelmor::Engine::DestroyImmediate(object);
}

}  // namespace
}  // namespace Tarvo
