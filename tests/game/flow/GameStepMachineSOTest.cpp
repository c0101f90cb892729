/*
 * Loads small JSON asset texts into a fresh database and checks what the game-step types make of
 * them: states with their transitions, step actions, the messages of the static graph check and
 * the errors kept for a bad graph. The first test also runs a machine over its loaded graph and
 * raises an event through it. A test loads its text first and then fetches assets by id, because
 * references inside the text resolve to the same objects that the database hands out.
 */
#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameStep.h"
#include "game/flow/tools/FlowContent.h"
#include "game/flow/setup/CommonActions.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"

namespace {

class GameStepMachineSOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both registrations run before a test loads its text, since the "type" strings in the JSON
    // name types from both sets.
    Zelmor::RegisterCommonTypes();
    Tarvo::RegisterGameFlowTypes();
  }
  // gtest builds a new fixture for each test, so the id "machine" can be reused from test to test
  // without a clash.
  Zelmor::Engine::AssetDatabase m_db;
};

TEST_F(GameStepMachineSOTest, TheGraphOfAContentFileBecomesTheMachineStates) {
  auto result = m_db.LoadText(R"({"assets": [
    {"id": "ev/go", "type": "Tarvo.GameStepEvent"},
    {"id": "act/hello", "type": "Zelmor.ActionSO", "name": "Hello"},
    {"id": "guard/turn", "type": "Zelmor.GuardSO"},
    {"id": "machine", "type": "Tarvo.GameStepMachineSO", "name": "GameStep", "m_graph": [
      {"name": "Idle", "transitions": [
        {"on": {"$ref": "ev/go"}, "to": "Play", "guards": [{"$ref": "guard/turn"}], "do": [{"$ref": "act/hello"}]}]},
      {"name": "Play", "persistence": "FirstSubstate", "enter": {"$ref": "act/hello"},
       "substates": [{"name": "Wait"}]}]}]})",
                              "machine.json");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* machineSO = m_db.Get<Tarvo::GameStepMachineSO>("machine");
  ASSERT_NE(machineSO, nullptr);
  EXPECT_TRUE(machineSO->GraphErrors().empty());
  ASSERT_EQ(machineSO->m_states.size(), 2u);
  Tarvo::GameStepStateSO* idle = machineSO->m_states[0];
  EXPECT_EQ(idle->Name(), "Idle");
  ASSERT_EQ(idle->m_transitions.size(), 1u);
  // The name joins the state's name and the last part of the event's id: "Idle" and "ev/go" give
  // "Idle.go".
  EXPECT_EQ(idle->m_transitions[0]->Name(), "Idle.go");
  // "Play" stands after "Idle" in the graph, so a target may name a state that is listed later.
  EXPECT_EQ(idle->m_transitions[0]->m_target, machineSO->m_states[1]);
  EXPECT_EQ(idle->m_transitions[0]->TypedOrigin(), idle);
  EXPECT_EQ(machineSO->m_states[1]->m_persistence, Zelmor::PersistenceType::FirstSubstate);

  auto* guard = m_db.Get<Zelmor::GuardSO>("guard/turn");
  // The asset carries no test of its own in the JSON, so one is set here, before the event is
  // raised; the transition from Idle to Play lists this guard.
  guard->funcGuard = [](const Zelmor::Args&) { return true; };
  Tarvo::GameStepMachine machine(machineSO);
  Zelmor::Engine::ScopedLogCapture log;
  m_db.Get<Zelmor::Event>("ev/go")->Raise({});
  // The transition names "Play", yet the current state is its substate: entering Play goes on down
  // to "Wait", the first one.
  EXPECT_EQ(machine.CurrentState()->StateName(), "Wait");
  // The plain action writes its name to the engine log, once as a transition action and once on enter.
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Message, "Executing action Hello"), 2);
}

TEST_F(GameStepMachineSOTest, StepActionsLoadFromContentFiles) {
  auto result = m_db.LoadText(R"({"assets": [
    {"id": "ev/next", "type": "Tarvo.GameStepEvent"},
    {"id": "act/emit", "type": "Tarvo.EmitGameEventAction", "m_event": {"$ref": "ev/next"}, "m_delay": 0.25},
    {"id": "act/both", "type": "Tarvo.MultipleActionExecuterAction",
     "m_actionsToExecute": [{"$ref": "act/emit"}, {"$ref": "act/emit"}]}]})",
                              "actions.json");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* emit = m_db.Get<Tarvo::EmitGameEventAction>("act/emit");
  // 0.25 has an exact binary form, so comparing floats for equality holds here.
  EXPECT_EQ(emit->m_delay, 0.25f);
  EXPECT_EQ(emit->m_event, m_db.Get<Zelmor::Event>("ev/next"));
  // The same action is referenced twice and counts twice; the list is not reduced to distinct
  // entries.
  EXPECT_EQ(m_db.Get<Tarvo::MultipleActionExecuterAction>("act/both")->m_actionsToExecute.size(), 2u);
}

TEST_F(GameStepMachineSOTest, TryTransitionsNeedTheTurnGuardAndTheirLegalityGuard) {
  auto result = m_db.LoadText(R"({"assets": [
    {"id": "try/tryToBuildCard", "type": "Tarvo.PlayerAction"},
    {"id": "try/tryToSellCard", "type": "Tarvo.PlayerAction"},
    {"id": "ev/notATry", "type": "Tarvo.GameStepEvent"},
    {"id": "guards/VerifyPlayerTurn", "type": "Zelmor.GuardSO"},
    {"id": "guards/IsBuildableCard", "type": "Zelmor.GuardSO"},
    {"id": "machine", "type": "Tarvo.GameStepMachineSO", "m_graph": [
      {"name": "WaitPlay", "transitions": [
        {"on": {"$ref": "try/tryToBuildCard"}, "to": "MoveDone",
         "guards": [{"$ref": "guards/VerifyPlayerTurn"}, {"$ref": "guards/IsBuildableCard"}]},
        {"on": {"$ref": "try/tryToSellCard"}, "to": "MoveDone", "guards": [{"$ref": "guards/VerifyPlayerTurn"}]},
        {"on": {"$ref": "ev/notATry"}, "to": "MoveDone"}]},
      {"name": "MoveDone"}]}]})",
                              "try.json");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* machine = m_db.Get<Tarvo::GameStepMachineSO>("machine");
  using Check = Zelmor::StateMachineGraphCheck<Zelmor::Event, Tarvo::GameStepStateSO, Zelmor::ActionSO,
                                               Tarvo::GameStepTransitionSO, Tarvo::GameStepMachineSO>;
  // Of the three transitions, the build one has both guards, the sell one has just the turn guard,
  // and the last has none but is started by a plain event. Comparing the whole list shows that the
  // sell transition alone is reported.
  std::vector<std::string> expected = {
      "transition WaitPlay.tryToSellCard of WaitPlay: a try transition needs its legality guard "
      "IsDiscardableCardBoard"};
  EXPECT_EQ(Check::Check(*machine, machine->GraphAssets(), Tarvo::GameStepCheckRules()), expected);
}

TEST_F(GameStepMachineSOTest, GraphFaultsAreKeptAndLogged) {
  Zelmor::Engine::ScopedLogCapture log;
  auto result = m_db.LoadText(R"({"assets": [
    {"id": "machine", "type": "Tarvo.GameStepMachineSO", "m_graph": [
      {"name": "Idle", "transitions": [{"to": "Nowhere"}]}]}]})",
                              "bad.json");
  // A faulty graph does not make the load fail; its faults are read from the machine asset
  // instead.
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* machineSO = m_db.Get<Tarvo::GameStepMachineSO>("machine");
  // The indices in the paths count from zero. One transition yields two messages: the absent event
  // does not stop the check of its target.
  std::vector<std::string> expected = {"/m_graph/0/transitions/0/on: a transition needs an event",
                                       "/m_graph/0/transitions/0/to: no state is named \"Nowhere\""};
  EXPECT_EQ(machineSO->GraphErrors(), expected);
  EXPECT_TRUE(log.Contains("no state is named"));
}

}  // namespace
