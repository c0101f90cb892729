/*
 * These tests drive a state machine through its events and compare the journal that its actions
 * write. Each test builds a small graph from text, which creates the machine and enters its first
 * state; raised events then run guards, exits, transition actions and enters in that order. A
 * journal entry holds the action's name and the arguments it received in brackets, or the state
 * current at that moment after an @. The last tests load graphs without running them and check the
 * errors that the loader and the static check report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/StateMachineTestSupport.h"

using FlowTest::World;
using Strings = std::vector<std::string>;

TEST(StateMachineTest, MachineWithoutStatesHasNoCurrentState) {
  World w;
  w.Build(R"({"machine": "Empty", "states": []})");
  EXPECT_EQ(w.machine->CurrentState(), nullptr);
  EXPECT_EQ(w.machine->MachineName(), "Empty");
}

// Construction does not go down into substates: A1 is not entered, although a transition into a
// state with substates does go on to one of them.
TEST(StateMachineTest, ConstructionEntersOnlyTheFirstTopLevelStateWithNoArguments) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "enter": "rec.enterA", "substates": [{"name": "A1", "enter": "rec.enterA1"}]},
    {"name": "B", "enter": "rec.enterB"}]})");
  EXPECT_EQ(w.Current(), "A");
  EXPECT_EQ(w.journal, Strings({"enterA[]"}));
}

TEST(StateMachineTest, MissingAssetsAreRefusedWithTheirMessages) {
  try {
    // The null machine is refused in the constructor, so no half-built machine exists.
    FlowTest::TestMachine machine(nullptr);
    FAIL();
  } catch (const Zelmor::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_machineSO");
    EXPECT_EQ(e.Message(), "Impossible to create a state machine with a null machine.");
  }
  FlowTest::TestMachineSO machineSO;
  FlowTest::TestStateSO top;
  // The null sits one level down under a valid state, so the check has to cover substates and not
  // just the top level.
  top.m_substates.push_back(nullptr);
  machineSO.m_states.push_back(&top);
  try {
    FlowTest::TestMachine machine(&machineSO);
    FAIL();
  } catch (const Zelmor::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_stateSO");
    EXPECT_EQ(e.Message(), "Impossible to create a state with a null state.");
  }
}

// Out -in-> P; P has P1 and P2 (P2 has Q1, Q2, persistence None). After visiting Q2 and leaving,
// re-entering P lands where its persistence says.
TEST(StateMachineTest, PersistenceChoosesTheSubstateOnReEntry) {
  struct Case {
    const char* persistence;
    const char* expected;
  };
  // With None, P forgets everything and starts at P1. With FirstSubstate it remembers its direct
  // substate P2, but P2 has no persistence of its own and starts at Q1. With AllSubstates the
  // whole path down to Q2 is restored.
  for (const Case& c : {Case{"None", "P1"}, Case{"FirstSubstate", "Q1"}, Case{"AllSubstates", "Q2"}}) {
    World w;
    // The persistence name is spliced in between two pieces of raw text, and the quotes around it
    // belong to those pieces.
    w.Build(std::string(R"({"machine": "M", "states": [
      {"name": "Out", "transitions": [{"on": "ev.in", "to": "P"}]},
      {"name": "P", "persistence": ")") +
            c.persistence + R"(",
       "transitions": [{"on": "ev.out", "to": "Out"}],
       "substates": [
         {"name": "P1", "transitions": [{"on": "ev.next", "to": "P2"}]},
         {"name": "P2", "substates": [
           {"name": "Q1", "transitions": [{"on": "ev.step", "to": "Q2"}]},
           {"name": "Q2"}]}]}]})");
    w.Raise("ev.in");
    EXPECT_EQ(w.Current(), "P1") << c.persistence;
    w.Raise("ev.next");
    EXPECT_EQ(w.Current(), "Q1") << c.persistence;
    w.Raise("ev.step");
    EXPECT_EQ(w.Current(), "Q2") << c.persistence;
    // The transition belongs to P while the machine stands in Q2, two levels below: a state's
    // transitions stay open while any of its substates is current.
    w.Raise("ev.out");
    EXPECT_EQ(w.Current(), "Out") << c.persistence;
    w.Raise("ev.in");
    EXPECT_EQ(w.Current(), c.expected) << c.persistence;
  }
}

TEST(StateMachineTest, SelfTransitionExitsRunsActionsThenEntersWithTheEventArguments) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "enter": "rec.enterA", "exit": "rec.exitA",
     "transitions": [{"on": "ev.self", "to": "A", "do": ["rec.act"]}]}]})");
  // Removes the entry written when the machine was built, which had no arguments.
  w.journal.clear();
  w.Raise("ev.self", {7});
  // A transition to the state itself is a full one: A is left and entered again, with the action
  // in between.
  EXPECT_EQ(w.journal, Strings({"exitA[7]", "act[7]", "enterA[7]"}));
  EXPECT_EQ(w.Current(), "A");
}

// A transition without a "to" stays where it is, so neither the exit nor the enter action of A may
// appear.
TEST(StateMachineTest, InternalTransitionOnlyRunsItsActions) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "enter": "rec.enterA", "exit": "rec.exitA",
     "transitions": [{"on": "ev.internal", "do": ["rec.act1", "rec.act2"]}]}]})");
  w.journal.clear();
  w.Raise("ev.internal", {1, 2});
  // The second raise has no arguments, which checks that those of the first are not kept.
  w.Raise("ev.internal");
  EXPECT_EQ(w.journal, Strings({"act1[1,2]", "act2[1,2]", "act1[]", "act2[]"}));
  EXPECT_EQ(w.Current(), "A");
}

TEST(StateMachineTest, LeavingFromAGrandchildExitsTheClimbWithEmptyArguments) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "Start", "transitions": [{"on": "ev.in", "to": "P"}]},
    {"name": "P", "enter": "rec.enterP", "exit": "rec.exitP",
     "transitions": [{"on": "ev.go", "to": "Other", "do": ["rec.act"]}],
     "substates": [{"name": "C", "enter": "rec.enterC", "exit": "rec.exitC",
                    "substates": [{"name": "G", "enter": "rec.enterG", "exit": "rec.exitG"}]}]},
    {"name": "Other", "enter": "rec.enterOther"}]})");
  w.Raise("ev.in", {1});
  // Entering P goes on through its first substates down to G, and each level on the way gets the
  // arguments of the event.
  EXPECT_EQ(w.journal, Strings({"enterP[1]", "enterC[1]", "enterG[1]"}));
  EXPECT_EQ(w.Current(), "G");
  w.journal.clear();
  w.Raise("ev.go", {42});
  // The transition starts at P, so G and C are first left to climb up to it, and these exits get
  // no arguments. From P on, the exit, the action and the enter all receive 42.
  EXPECT_EQ(w.journal, Strings({"exitG[]", "exitC[]", "exitP[42]", "act[42]", "enterOther[42]"}));
  EXPECT_EQ(w.Current(), "Other");
}

// The target lies inside the source, so P stays active and its exit action does not run.
TEST(StateMachineTest, TransitionToADescendantExitsNothing) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "P", "exit": "rec.exitP", "transitions": [{"on": "ev.down", "to": "G", "do": ["rec.act"]}],
     "substates": [{"name": "C", "enter": "rec.enterC", "substates": [
       {"name": "G0"}, {"name": "G", "enter": "rec.enterG"}]}]}]})");
  w.Raise("ev.down", {3});
  // The path goes through C straight to G; C's first substate G0 is not entered because the target
  // names another one.
  EXPECT_EQ(w.journal, Strings({"act[3]", "enterC[3]", "enterG[3]"}));
  EXPECT_EQ(w.Current(), "G");
  EXPECT_TRUE(w.machine->CurrentState()->IsChildOf(w.graph->FindState("P")));
  EXPECT_TRUE(w.machine->CurrentState()->IsStateOrChildOf(w.graph->FindState("G")));
  // A state is not its own child; only IsStateOrChildOf includes the state itself.
  EXPECT_FALSE(w.machine->CurrentState()->IsChildOf(w.graph->FindState("G")));
  // GetState finds a state that has never been entered, and gives null for null.
  EXPECT_EQ(w.machine->GetState(w.graph->FindState("G0"))->StateName(), "G0");
  EXPECT_EQ(w.machine->GetState(nullptr), nullptr);
}

TEST(StateMachineTest, SiblingsAcrossBranchesExitUpToTheCommonLevel) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "Start", "transitions": [{"on": "ev.in", "to": "A1"}]},
    {"name": "A", "exit": "rec.exitA", "substates": [
      {"name": "A1", "exit": "rec.exitA1", "transitions": [{"on": "ev.cross", "to": "B1", "do": ["rec.act"]}]}]},
    {"name": "B", "enter": "rec.enterB", "substates": [
      {"name": "B0"}, {"name": "B1", "enter": "rec.enterB1"}]}]})");
  w.Raise("ev.in");
  EXPECT_EQ(w.Current(), "A1");
  w.journal.clear();
  w.Raise("ev.cross", {5});
  // A1 and B1 share no parent, so both A1 and A are left before the action runs. B is then entered
  // on the way to B1, and its first substate B0 is passed over.
  EXPECT_EQ(w.journal, Strings({"exitA1[5]", "exitA[5]", "act[5]", "enterB[5]", "enterB1[5]"}));
  EXPECT_EQ(w.Current(), "B1");
}

TEST(StateMachineTest, GuardsShortCircuitAndUnboundGuardsRefuse) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [
      {"on": "ev.first", "to": "B", "guards": ["guard.no", "guard.count.second"], "do": ["rec.act"]},
      {"on": "ev.unbound", "to": "B", "guards": ["guard.unbound"]},
      {"on": "ev.both", "to": "B", "guards": ["guard.count.one", "guard.count.two"], "do": ["rec.act"]}]},
    {"name": "B"}]})");
  // The first guard refuses, so the second is never asked; otherwise it would have left "second?"
  // in the journal.
  w.Raise("ev.first");
  // A guard name with nothing bound behind it counts as a refusal, not as an error.
  w.Raise("ev.unbound");
  EXPECT_TRUE(w.journal.empty());
  EXPECT_EQ(w.Current(), "A");
  w.Raise("ev.both", {9});
  // Both guards are asked in the order listed, and all of them before the action.
  EXPECT_EQ(w.journal, Strings({"one?", "two?", "act[9]"}));
  EXPECT_EQ(w.Current(), "B");
}

TEST(StateMachineTest, AFailingActionSkipsTheRestButTheMachineReachesTheTarget) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "exit": "rec.exitA",
     "transitions": [{"on": "ev.go", "to": "B", "do": ["rec.a1", "throw.a2", "rec.a3"]}]},
    {"name": "B", "enter": "rec.enterB"}]})");
  // The error is held back until B has been entered and only then reaches the code that raised the
  // event, wrapped in the machine's own exception.
  try {
    w.Raise("ev.go", {1});
    FAIL() << "no error reached the raiser";
  } catch (const Zelmor::StateMachineException& e) {
    EXPECT_STREQ(e.what(), "Exception occurred in state machine.");
    EXPECT_EQ(e.InnerMessage(), "a2 failed");
  }
  // The action a3 is missing because the failure of a2 skips the rest of the list, but not the
  // entry into B.
  EXPECT_EQ(w.journal, Strings({"exitA[1]", "a1[1]", "a2!", "enterB[1]"}));
  EXPECT_EQ(w.Current(), "B");
}

TEST(StateMachineTest, AFailingEnterActionIsNotCaughtAndTheStateIsNotUpdated) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B"}]},
    {"name": "B", "enter": "throw.enterB"}]})");
  // Unlike a failing transition action, a failing enter action breaks off the transition, so the
  // error comes straight through.
  EXPECT_THROW(w.Raise("ev.go"), std::runtime_error);
  // The current state is only updated after the enter actions, so the machine still reports A.
  EXPECT_EQ(w.Current(), "A");
}

TEST(StateMachineTest, ARaiseInsideAnEnterActionIsDeliveredAfterTheTransition) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B", "do": ["rec.goAction"]}]},
    {"name": "B", "enter": "raise.ev.next", "exit": "probe.exitB",
     "transitions": [{"on": "ev.next", "to": "C", "do": ["probe.nextAction"]}]},
    {"name": "C", "enter": "probe.enterC"}]})");
  // Another listener of the same event is called at once, while the machine is still entering B.
  struct Listener {
    // Notes the state that the machine reports at the moment of the call.
    World* world;
    void OnRaised(Zelmor::Event&, const Zelmor::Args&) { world->journal.push_back("listener@" + world->Current()); }
  } listener{&w};
  // This listener does not belong to the machine, so the machine's queue does not delay it: it
  // still sees A, while the machine's own reaction to the same raise waits until B is current.
  w.Event("ev.next")->Register(nullptr, Zelmor::OnRaiseDelegate(&listener, &Listener::OnRaised));
  w.Raise("ev.go", {4});
  // The follow-up ran once the machine stood in B, with the arguments of its own raise.
  EXPECT_EQ(w.journal, Strings({"goAction[4]", "listener@A", "exitB@B", "nextAction@B", "enterC@B"}));
  // While C was being entered the machine still reported B; C becomes current only once its enter
  // action is done.
  EXPECT_EQ(w.Current(), "C");
}

TEST(StateMachineTest, AQueuedTransitionWhoseStateWasLeftIsIgnored) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "Start", "transitions": [{"on": "ev.go", "to": "A"}]},
    {"name": "A", "enter": "raise.ev.x+ev.y", "transitions": [
      {"on": "ev.x", "to": "B"},
      {"on": "ev.y", "to": "C"}]},
    {"name": "B", "enter": "rec.enterB"},
    {"name": "C", "enter": "rec.enterC"}]})");
  // Entering A queues x and then y. The first moves the machine to B, and the second is a
  // transition of A, which is no longer active, so C is never entered.
  w.Raise("ev.go");
  EXPECT_EQ(w.journal, Strings({"enterB[]"}));
  EXPECT_EQ(w.Current(), "B");
}

TEST(StateMachineTest, AQueuedTransitionStillRunsWhenTheOuterTransitionsActionFailed) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B", "do": ["throw.bad"]}]},
    {"name": "B", "enter": "raise.ev.next", "transitions": [{"on": "ev.next", "to": "C"}]},
    {"name": "C", "enter": "rec.enterC"}]})");
  // The error of the first transition still reaches the raiser, although a queued transition ran
  // successfully after it.
  EXPECT_THROW(w.Raise("ev.go"), Zelmor::StateMachineException);
  // B is entered despite the failure, its enter action raises ev.next, and the queued transition
  // then goes on to C.
  EXPECT_EQ(w.journal, Strings({"bad!", "enterC[]"}));
  EXPECT_EQ(w.Current(), "C");
}

TEST(StateMachineTest, AFailingEnterActionDropsWhatWasQueued) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B"}]},
    {"name": "B", "enter": "raise.ev.next", "transitions": [{"on": "ev.next", "to": "C"}]},
    {"name": "C", "enter": "throw.enterC", "transitions": [{"on": "ev.more", "to": "D"}]},
    {"name": "D", "enter": "rec.enterD"}]})");
  // The transition to B succeeds and the queued one to C fails in its enter action, so one raise
  // causes both.
  EXPECT_THROW(w.Raise("ev.go"), std::runtime_error);
  EXPECT_EQ(w.journal, Strings({"enterC!"}));
  // The entry into C did not finish, so the state reported is still the last one that was fully
  // entered.
  EXPECT_EQ(w.Current(), "B");
  // The next raise is delivered at once, not held behind the failed one.
  w.Raise("ev.more");
  // The transition on ev.more belongs to C, so the entry into D means that C was already listening
  // when its enter action failed.
  EXPECT_EQ(w.journal, Strings({"enterC!", "enterD[]"}));
}

TEST(StateMachineTest, TheFirstEnterActionsRaisesWaitForTheMachineToBeBuilt) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "enter": "raise.ev.start", "transitions": [{"on": "ev.start", "to": "B"}]},
    {"name": "B", "enter": "probe.enterB"}]})");
  // A raises the event while the machine is still being constructed; the transition waits and has
  // run by the time Build returns.
  EXPECT_EQ(w.Current(), "B");
}

TEST(StateMachineTest, ASecondTransitionOfTheSameRaiseFindsItsStateLeftAndIsIgnored) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "Start", "transitions": [{"on": "ev.in", "to": "P"}]},
    {"name": "P", "transitions": [{"on": "ev.z", "to": "Y", "do": ["rec.parent"]}],
     "substates": [{"name": "C", "transitions": [{"on": "ev.z", "to": "X", "do": ["rec.child"]}]}]},
    {"name": "X"}, {"name": "Y"}]})");
  w.Raise("ev.in");
  // P and its active substate C both listen to this event. P's transition runs first and leads to
  // Y; by then C has been left, so its own transition and its action are dropped.
  w.Raise("ev.z");
  EXPECT_EQ(w.journal, Strings({"parent[]"}));
  EXPECT_EQ(w.Current(), "Y");
}

TEST(StateMachineTest, OnlyTheActiveStatesListenToTheirEvents) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B"}]},
    {"name": "B", "transitions": [{"on": "ev.back", "to": "A"}]}]})");
  // The registrations move with the current state: the count is 1 for the event of the active
  // state and 0 for the other.
  EXPECT_EQ(w.Event("ev.go")->onRaise.Count(), 1u);
  EXPECT_EQ(w.Event("ev.back")->onRaise.Count(), 0u);
  // Nothing listens to this event while A is active, so the raise has no effect.
  w.Raise("ev.back");
  EXPECT_EQ(w.Current(), "A");
  w.Raise("ev.go");
  EXPECT_EQ(w.Event("ev.go")->onRaise.Count(), 0u);
  EXPECT_EQ(w.Event("ev.back")->onRaise.Count(), 1u);
  w.machine->Dispose();
  // Disposing removes the registration of the active state, so the event keeps no reference to a
  // machine that is gone.
  EXPECT_EQ(w.Event("ev.back")->onRaise.Count(), 0u);
  EXPECT_THROW(w.machine->Send(w.Event("ev.back"), {}), Zelmor::ObjectDisposedException);
}

TEST(StateMachineTest, StateChangeCallbacksSeeEveryNewState) {
  World w;
  w.Build(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "B"}, {"on": "ev.stay", "do": ["rec.x"]}]},
    {"name": "B"}]})");
  Strings seen;
  int key = 0;
  // The handler is added after construction, so the entry into A is not reported to it.
  w.machine->AddStateChangeHandler(&key, [&](Zelmor::StateBase* p_state) { seen.push_back(p_state->StateName()); });
  // An internal transition changes no state and therefore causes no callback.
  w.Raise("ev.stay");
  w.Raise("ev.go");
  EXPECT_EQ(seen, Strings({"B"}));
}

// Graph files: references, names and static checks.

TEST(StateMachineTest, GraphErrorsNameThePathOfEachFault) {
  World w;
  // The text holds five separate mistakes, and loading goes on after each one so that a single run
  // reports them all.
  auto graph = FlowTest::TestGraph::LoadText(R"({"machine": "M", "states": [
    {"name": "A", "enter": "nope.x", "transitions": [{"on": "ev.go", "to": "Missing", "guards": ["bad"]}]},
    {"name": "A", "persistence": "Sometimes"}]})",
                                             w.Resolver());
  EXPECT_FALSE(graph->IsValid());
  // A graph with errors gives no machine, so callers have to look at IsValid first.
  EXPECT_EQ(graph->Machine(), nullptr);
  Strings expected = {"/states/0/enter: no action \"nope.x\"", "/states/0/transitions/0/guards/0: no guard \"bad\"",
                      "/states/1/name: the state name \"A\" is used twice",
                      "/states/1/persistence: expected None, FirstSubstate or AllSubstates",
                      "/states/0/transitions/0/to: no state is named \"Missing\""};
  // The missing target comes last although it stands early in the text: targets can only be
  // resolved once the names of all states are known.
  EXPECT_EQ(graph->Errors(), expected);
}

TEST(StateMachineTest, GraphCheckRefusesATryTransitionWithoutItsGuards) {
  World w;
  auto graph = FlowTest::TestGraph::LoadText(R"({"machine": "M", "states": [
    {"name": "Wait", "transitions": [
      {"on": "try.build", "to": "Done", "guards": ["guard.turn"]},
      {"on": "try.sell", "to": "Done", "guards": ["guard.turn", "guard.canSell"]},
      {"on": "try.draft", "guards": ["guard.canDraft"]}]},
    {"name": "Done"}]})",
                                             w.Resolver());
  // The graph has to load without errors first, because the rules below go beyond what the loader
  // checks.
  ASSERT_TRUE(graph->IsValid());
  Zelmor::GraphCheckRules<FlowTest::TestEvent> rules;
  rules.turnGuard = "guard.turn";
  // Searching backwards from position 0 can only match at the very start, so this tests for the
  // prefix "try.".
  rules.isTryEvent = [](const FlowTest::TestEvent* e) { return e->Name().rfind("try.", 0) == 0; };
  // Names the guards that each event needs in addition to the turn guard. An error is expected for
  // try.build, which lacks its legality guard, and for try.draft, which lacks the turn guard;
  // try.sell has both and is not reported.
  rules.legalityGuards = [](const FlowTest::TestEvent* e) {
    if (e->Name() == "try.build") return Strings{"guard.canBuild"};
    if (e->Name() == "try.sell") return Strings{"guard.canSell"};
    return Strings{"guard.canDraft"};
  };
  Strings errors = FlowTest::TestGraphCheck::Check(*graph, rules);
  Strings expected = {"transition Wait.try.build of Wait: a try transition needs its legality guard guard.canBuild",
                      "transition Wait.try.draft of Wait: a try transition needs the guard guard.turn"};
  EXPECT_EQ(errors, expected);
}

TEST(StateMachineTest, GraphCheckFindsUnreachableStatesAndSharedEvents) {
  World w;
  auto graph = FlowTest::TestGraph::LoadText(R"({"machine": "M", "states": [
    {"name": "A", "transitions": [{"on": "ev.go", "to": "P"}]},
    {"name": "P", "transitions": [{"on": "ev.z", "to": "A"}], "substates": [
      {"name": "P1", "transitions": [{"on": "ev.z", "to": "P2"}, {"on": "ev.n", "to": "P2"}]},
      {"name": "P2"},
      {"name": "P3"}]},
    {"name": "Island", "transitions": [{"on": "ev.go", "to": "A"}]}]})",
                                             w.Resolver());
  ASSERT_TRUE(graph->IsValid());
  // With default rules no event counts as a try event, so only the general checks report here.
  Strings errors = FlowTest::TestGraphCheck::Check(*graph, {});
  // P2 is reached from P1, but no transition leads to P3. Island has a transition going out and
  // none coming in.
  Strings expected = {"state P3 is unreachable", "state Island is unreachable",
                      "transition P1.ev.z of P1: its event is also taken by P"};
  // P1 and its parent P both take ev.z, which is reported. A and Island both take ev.go but are
  // never active together, so that is not.
  EXPECT_EQ(errors, expected);
  std::string tree = FlowTest::TestGraphCheck::PrintTree(*graph);
  // Each level is indented by two more spaces, and a state's transitions come one level below its
  // name.
  EXPECT_NE(tree.find("M\n  A\n    ev.go -> P\n  P\n"), std::string::npos) << tree;
  // P1 is a substate of P and therefore starts one level deeper than P does.
  EXPECT_NE(tree.find("    P1\n      ev.z -> P2\n"), std::string::npos) << tree;
}
