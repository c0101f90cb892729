/*
 * Runs a state machine loaded from JSON text and keeps a journal of what its actions and guards
 * do. World makes events, actions and guards by string id, and Resolver lends those lookups to the
 * graph loader, so the graph and the test body share the same objects. Build loads the graph and
 * starts the machine, Raise feeds it events, and the journal lines can then be compared in order.
 * Actions and counting guards keep a raw pointer to their World, so it must stay at one address
 * while they can run.
 */
#pragma once

// Small machines for the state machine tests: events, and actions and guards made from their ids.
//   "rec.X"            journals "X[args]"
//   "throw.X"          journals "X!" and throws std::runtime_error("X failed")
//   "raise.E1+E2"      raises the events E1, E2 in order with the arguments it got
//   "probe.X"          journals "X@<current state>"
//   "guard.yes" / "guard.no" / "guard.unbound", "guard.count.N" (journals "N?" and accepts)

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/flow/statemachine/StateMachine.h"
#include "game/flow/statemachine/StateMachineGraph.h"
#include "game/flow/statemachine/StateMachineGraphCheck.h"

namespace FlowTest {

using Zelmor::Args;

using TestEvent = Zelmor::Event;

// Both names are declared first because the state and transition classes name each other in their
// base template arguments.
class TestStateSO;
class TestTransitionSO;
class TestStateSO : public Zelmor::StateSO<TestEvent, TestStateSO, Zelmor::ActionSO, TestTransitionSO> {};
class TestTransitionSO : public Zelmor::TransitionSO<TestEvent, TestStateSO, Zelmor::ActionSO, TestTransitionSO> {};
class TestMachineSO : public Zelmor::MachineSO<TestEvent, TestStateSO, Zelmor::ActionSO, TestTransitionSO> {};

using TestMachine = Zelmor::StateMachine<TestEvent, TestStateSO, Zelmor::ActionSO, TestTransitionSO>;
using TestGraph = Zelmor::StateMachineGraph<TestEvent, TestStateSO, Zelmor::ActionSO, TestTransitionSO, TestMachineSO>;
using TestGraphCheck =
    Zelmor::StateMachineGraphCheck<TestEvent, TestStateSO, Zelmor::ActionSO, TestTransitionSO, TestMachineSO>;

// Integers are printed and an item that does not read as an int becomes "?": the arguments 3 and
// "x" give "[3,?]", and no arguments give "[]".
inline std::string DescribeArgs(const Args& p_args) {
  std::string text = "[";
  for (size_t i = 0; i < p_args.size(); ++i) {
    if (i) text += ",";
    int value = 0;
    if (p_args[i].TryGet(value))
      text += std::to_string(value);
    else
      text += "?";
  }
  return text + "]";
}

class World;

// Execute is defined after World because its body uses World's members, and World is only declared
// at this point.
class JournalAction : public Zelmor::ActionSO {
 public:
  enum class Kind { Record, Throw, Raise, Probe };
  JournalAction(World* p_world, Kind p_kind, std::string p_label)
      : m_world(p_world), m_kind(p_kind), m_label(p_label) {}
  void Execute(const Args& p_args) override;

 private:
  World* m_world;
  Kind m_kind;
  std::string m_label;
};

class World {
 public:
  std::vector<std::string> journal;
  std::unique_ptr<TestGraph> graph;
  std::unique_ptr<TestMachine> machine;

  // The first request for an id creates the event and later ones return the same pointer, so a
  // mistyped id gives a new event with no listeners, not an error.
  TestEvent* Event(const std::string& p_id) {
    auto& slot = m_events[p_id];
    if (!slot) {
      slot = std::make_unique<TestEvent>();
      slot->SetName(p_id);
    }
    return slot.get();
  }

  // The id is split at its first dot, so "rec.a.b" gives the kind "rec" and the label "a.b". An id
  // without a dot or with an unknown kind returns null.
  Zelmor::ActionSO* Action(const std::string& p_id) {
    auto& slot = m_actions[p_id];
    if (slot) return slot.get();
    auto dot = p_id.find('.');
    if (dot == std::string::npos) return nullptr;
    std::string kind = p_id.substr(0, dot), label = p_id.substr(dot + 1);
    if (kind == "rec")
      slot = std::make_unique<JournalAction>(this, JournalAction::Kind::Record, label);
    else if (kind == "throw")
      slot = std::make_unique<JournalAction>(this, JournalAction::Kind::Throw, label);
    else if (kind == "raise")
      slot = std::make_unique<JournalAction>(this, JournalAction::Kind::Raise, label);
    else if (kind == "probe")
      slot = std::make_unique<JournalAction>(this, JournalAction::Kind::Probe, label);
    else
      return nullptr;
    slot->SetName(p_id);
    return slot.get();
  }

  // An id that starts with "guard." but matches no known form is kept with no function set, just
  // like "guard.unbound". Other ids are erased again and return null.
  Zelmor::GuardSO* Guard(const std::string& p_id) {
    auto& slot = m_guards[p_id];
    if (slot) return slot.get();
    slot = std::make_unique<Zelmor::GuardSO>();
    slot->SetName(p_id);
    if (p_id == "guard.yes") {
      slot->funcGuard = [](const Args&) { return true; };
    } else if (p_id == "guard.no") {
      slot->funcGuard = [](const Args&) { return false; };
    } else if (p_id.rfind("guard.count.", 0) == 0) {
      std::string label = p_id.substr(12);
      slot->funcGuard = [this, label](const Args&) {
        journal.push_back(label + "?");
        return true;
      };
    } else if (p_id == "guard.unbound") {
    } else if (p_id.rfind("guard.", 0) != 0) {
      m_guards.erase(p_id);
      return nullptr;
    }
    return slot.get();
  }

  Zelmor::GraphResolver<TestEvent, Zelmor::ActionSO> Resolver() {
    Zelmor::GraphResolver<TestEvent, Zelmor::ActionSO> resolver;
    resolver.event = [this](const std::string& id) { return Event(id); };
    resolver.action = [this](const std::string& id) { return Action(id); };
    resolver.guard = [this](const std::string& id) { return Guard(id); };
    return resolver;
  }

  // Loads the graph and builds the machine (which enters its first state).
  void Build(const std::string& p_json) {
    graph = TestGraph::LoadText(p_json, Resolver());
    if (!graph->IsValid()) {
      std::string all;
      for (const auto& e : graph->Errors()) all += e + "\n";
      throw std::runtime_error("bad test graph:\n" + all);
    }
    machine = std::make_unique<TestMachine>(graph->Machine());
  }

  void Raise(const std::string& p_event, const Args& p_args = {}) { Event(p_event)->Raise(p_args); }

  // The machine pointer is assigned after the constructor returns, so a probe that runs while the
  // first Build is still constructing the machine journals "X@(none)".
  std::string Current() const {
    return machine && machine->CurrentState() ? machine->CurrentState()->StateName() : "(none)";
  }

 private:
  std::map<std::string, std::unique_ptr<TestEvent>> m_events;
  std::map<std::string, std::unique_ptr<Zelmor::ActionSO>> m_actions;
  std::map<std::string, std::unique_ptr<Zelmor::GuardSO>> m_guards;
};

inline void JournalAction::Execute(const Args& p_args) {
  switch (m_kind) {
    case Kind::Record:
      m_world->journal.push_back(m_label + DescribeArgs(p_args));
      break;
    case Kind::Throw:
      // The line is written before the throw, so the journal shows that the action ran.
      m_world->journal.push_back(m_label + "!");
      throw std::runtime_error(m_label + " failed");
    case Kind::Raise: {
      // For "E1+E2" the first pass finds '+' at 2, raises "E1" and sets start to 3; the second
      // finds no '+', raises "E2" and stops. An empty label still raises the event with the empty
      // id.
      size_t start = 0;
      while (start <= m_label.size()) {
        size_t plus = m_label.find('+', start);
        std::string id = m_label.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        m_world->Event(id)->Raise(p_args);
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
      break;
    }
    case Kind::Probe:
      m_world->journal.push_back(m_label + "@" + m_world->Current());
      break;
  }
}

}  // namespace FlowTest
