/*
 * These tests check the scene component that owns a state machine and the component that shows or
 * hides its object by the machine's state. The fixture builds one graph, throws away the machine
 * that came with it and lets each test create its components on inactive objects. Raising the
 * graph's events then moves the component's machine, and the tests look at its current state, at
 * the registrations left on the events and at the object's active flag.
 */
#include <gtest/gtest.h>

#include "game/flow/StateMachineTestSupport.h"
#include "game/flow/statemachine/StateMachineBehaviour.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace {

using Zelmor::Engine::SceneObject;
using Strings = std::vector<std::string>;
using TestBehaviour = Zelmor::StateMachineBehaviour<FlowTest::TestEvent, FlowTest::TestStateSO, Zelmor::ActionSO,
                                                    FlowTest::TestTransitionSO, FlowTest::TestMachineSO>;

class StateMachineBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_world.Build(R"({"machine": "M", "states": [
      {"name": "Idle", "enter": "rec.enterIdle", "transitions": [{"on": "ev.play", "to": "Game"}]},
      {"name": "Game", "transitions": [{"on": "ev.end", "to": "Over"}], "substates": [
        {"name": "Draft", "transitions": [{"on": "ev.next", "to": "Turn"}]},
        {"name": "Turn"}]},
      {"name": "Over"}]})");
    // Build also starts a machine of its own. It is dropped so that only the component's machine
    // listens to the events, and the journal is cleared because that first machine had already
    // entered Idle.
    m_world.machine.reset();
    m_world.journal.clear();
  }

  // A behaviour on an object that wakes when activated, so that its fields are set first.
  TestBehaviour* MakeBehaviour(FlowTest::TestMachineSO* p_machineSO) {
    SceneObject* object = SceneObject::Create("Machine");
    object->SetActive(false);
    auto* behaviour = object->AddComponent<TestBehaviour>();
    behaviour->m_machineSO = p_machineSO;
    object->SetActive(true);
    return behaviour;
  }

  // Like the behaviour, the enabler is activated last, once its machine component and its states
  // are set.
  Zelmor::EnableOnState* MakeEnabler(Zelmor::StateMachineBehaviourBase* p_component, const char* p_state) {
    SceneObject* object = SceneObject::Create("Shown");
    object->SetActive(false);
    auto* enabler = object->AddComponent<Zelmor::EnableOnState>();
    enabler->m_machineComponent = p_component;
    enabler->m_states = {m_world.graph->FindState(p_state)};
    object->SetActive(true);
    return enabler;
  }

  // Declared before the world so that it is destroyed after it.
  Zelmor::Engine::EngineHarness m_harness;
  FlowTest::World m_world;
};

TEST_F(StateMachineBehaviourTest, ReInitialisingDisposesTheFirstMachineBeforeBuildingTheNext) {
  TestBehaviour* behaviour = MakeBehaviour(m_world.graph->Machine());
  ASSERT_NE(behaviour->CurrentMachine(), nullptr);
  EXPECT_EQ(behaviour->m_currentState, m_world.graph->FindState("Idle"));
  m_world.Raise("ev.play");
  // The transition names Game, but the machine goes on into Game's first substate.
  EXPECT_EQ(behaviour->m_currentState, m_world.graph->FindState("Draft"));
  behaviour->InitializeMachine();
  // One entry for each machine built. The second comes from InitializeMachine, which starts again
  // at Idle instead of keeping Draft.
  EXPECT_EQ(m_world.journal, Strings({"enterIdle[]", "enterIdle[]"}));
  EXPECT_EQ(behaviour->Machine()->CurrentState()->StateName(), "Idle");
  // Only the new machine listens: one registration, not a left-over one of the first machine.
  EXPECT_EQ(m_world.Event("ev.play")->onRaise.Count(), 1u);
  // The first machine stood in Draft and listened to this event, so a count of zero means that
  // disposing it took the registration away.
  EXPECT_EQ(m_world.Event("ev.next")->onRaise.Count(), 0u);
}

TEST_F(StateMachineBehaviourTest, WithoutAMachineAssetThereIsNoMachine) {
  TestBehaviour* behaviour = MakeBehaviour(nullptr);
  EXPECT_EQ(behaviour->Machine(), nullptr);
}

TEST_F(StateMachineBehaviourTest, EnableOnStateFollowsAParentStateAndItsSubstates) {
  TestBehaviour* behaviour = MakeBehaviour(m_world.graph->Machine());
  Zelmor::EnableOnState* enabler = MakeEnabler(behaviour, "Game");
  SceneObject* shown = enabler->GetSceneObject();
  m_harness.Step();  // Start applies the current state
  EXPECT_FALSE(shown->ActiveSelf());
  m_world.Raise("ev.play");
  EXPECT_TRUE(shown->ActiveSelf());
  // Draft gives way to Turn, but both lie inside Game, so the object stays shown.
  m_world.Raise("ev.next");
  EXPECT_TRUE(shown->ActiveSelf());
  m_world.Raise("ev.end");
  EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(StateMachineBehaviourTest, EnableOnStateStaysWithTheMachineTheComponentFinallyHolds) {
  TestBehaviour* behaviour = MakeBehaviour(m_world.graph->Machine());
  Zelmor::EnableOnState* enabler = MakeEnabler(behaviour, "Over");
  SceneObject* shown = enabler->GetSceneObject();
  // The enabler starts with the first machine, which the next line replaces. The object can only
  // appear in Over if the enabler then follows the new one.
  m_harness.Step();
  behaviour->InitializeMachine();
  m_world.Raise("ev.play");
  m_world.Raise("ev.end");
  EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(StateMachineBehaviourTest, AnEmptyStateListKeepsTheObjectHidden) {
  TestBehaviour* behaviour = MakeBehaviour(m_world.graph->Machine());
  Zelmor::EnableOnState* enabler = MakeEnabler(behaviour, "Game");
  // The list is emptied before the step in which Start reads it; with no state to match, even Game
  // does not show the object.
  enabler->m_states.clear();
  m_harness.Step();
  m_world.Raise("ev.play");
  EXPECT_FALSE(enabler->GetSceneObject()->ActiveSelf());
}

}  // namespace
