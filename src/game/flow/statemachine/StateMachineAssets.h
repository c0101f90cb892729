/*
 * Describes a machine as a graph of assets joined by raw pointers, which nothing here deletes.
 * Untyped bases serve code that does not know the concrete types, while the templates store the
 * data and give typed access to it. The runtime machine copies the tree of states and transitions
 * when it is built, but reads events, guards, actions and persistence from the assets at each use.
 */
#pragma once

// Definition assets of the hierarchical state machine: actions, guards, states, transitions and
// the machine itself. They are shared data and never changed by a running machine.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "common/events/Args.h"
#include "common/events/Event.h"
#include "common/logging/LogLevel.h"
#include "platform/engine/DataAsset.h"

namespace Zelmor {

// Picks the substate to resume when a state is a target. With substates A and B, B entered last,
// None gives A and first substates from there down. The others give B; below it FirstSubstate lets
// B's own setting decide, while AllSubstates keeps to the last ones.
enum class PersistenceType : int32_t { None = 0, FirstSubstate = 1, AllSubstates = 2 };

const char* ToString(PersistenceType p_persistence);
bool TryParsePersistence(const std::string& p_text, PersistenceType& o_persistence);

class ActionBaseSO : public Engine::DataAsset {
 public:
  virtual void Execute(const Args& p_args) = 0;
};

class ActionSO : public ActionBaseSO {
 public:
  void Execute(const Args& p_args) override;
};

class TraceAction : public ActionSO {
 public:
  void Execute(const Args& p_args) override;

  std::string m_traceTag = "ZLM_TraceAction";
  std::string m_traceMessage;
  LogLevel m_logLevel = LogLevel::Info;

  static void Describe(Engine::FieldList<TraceAction>& p_fields) {
    p_fields.Field("m_traceTag", &TraceAction::m_traceTag);
    p_fields.Field("m_traceMessage", &TraceAction::m_traceMessage);
    p_fields.Field("m_logLevel", &TraceAction::m_logLevel);
  }
};

class EventBaseSO : public Engine::DataAsset {};

class GuardBaseSO : public Engine::DataAsset {
 public:
  virtual bool Authorize(const Args& p_args) = 0;
};

class GuardSO : public GuardBaseSO {
 public:
  bool Authorize(const Args& p_args) override;

  // Bound at run time by whoever owns the rule; not saved.
  std::function<bool(const Args&)> funcGuard;
};

class StateBaseSO;
class TransitionBaseSO;

class MachineBaseSO : public Engine::DataAsset {
 public:
  virtual std::vector<StateBaseSO*> States() const = 0;
};

class StateBaseSO : public Engine::DataAsset {
 public:
  virtual ActionSO* EnterAction() const = 0;
  virtual ActionSO* ExitAction() const = 0;
  virtual std::vector<TransitionBaseSO*> Transitions() const = 0;
  virtual std::vector<StateBaseSO*> Substates() const = 0;
  virtual PersistenceType Persistence() const = 0;
};

class TransitionBaseSO : public Engine::DataAsset {
 public:
  virtual Zelmor::Event* EventObject() const = 0;
  virtual StateBaseSO* Origin() const = 0;
  virtual void Origin(StateBaseSO* p_origin) = 0;
  virtual StateBaseSO* Target() const = 0;
  virtual std::vector<GuardSO*> Guards() const = 0;
  virtual std::vector<ActionBaseSO*> Actions() const = 0;
};

template <class E, class S, class A, class T>
class MachineSO : public MachineBaseSO {
 public:
  // Builds a new vector on each call to convert the pointers; TypedStates returns the stored list
  // without a copy.
  std::vector<StateBaseSO*> States() const override { return {m_states.begin(), m_states.end()}; }
  const std::vector<S*>& TypedStates() const { return m_states; }

  // Order matters: the front state is entered when the machine is built. A null entry makes that
  // construction throw.
  std::vector<S*> m_states;
};

template <class E, class S, class A, class T>
class StateSO : public StateBaseSO {
 public:
  ActionSO* EnterAction() const override { return m_enterAction; }
  ActionSO* ExitAction() const override { return m_exitAction; }
  std::vector<TransitionBaseSO*> Transitions() const override { return {m_transitions.begin(), m_transitions.end()}; }
  std::vector<StateBaseSO*> Substates() const override { return {m_substates.begin(), m_substates.end()}; }
  PersistenceType Persistence() const override { return m_persistence; }

  const std::vector<T*>& TypedTransitions() const { return m_transitions; }
  const std::vector<S*>& TypedSubstates() const { return m_substates; }

  // Runs once the state's transitions are listening, so an event it raises can queue one of them;
  // null means no action.
  ActionSO* m_enterAction = nullptr;
  ActionSO* m_exitAction = nullptr;
  std::vector<T*> m_transitions;
  std::vector<S*> m_substates;
  PersistenceType m_persistence = PersistenceType::None;
};

template <class E, class S, class A, class T>
class TransitionSO : public TransitionBaseSO {
  // Transition casts the raised Event back to E with static_cast, which needs this base.
  static_assert(std::is_base_of_v<Zelmor::Event, E>, "machine events are event channels");

 public:
  E* Event() const { return m_event; }
  Zelmor::Event* EventObject() const override { return m_event; }
  StateBaseSO* Origin() const override { return m_origin; }
  // Null clears the origin; an asset of another type throws and leaves the old origin in place.
  void Origin(StateBaseSO* p_origin) override {
    if (p_origin == nullptr) {
      m_origin = nullptr;
      return;
    }
    auto* typed = dynamic_cast<S*>(p_origin);
    if (typed == nullptr) throw std::bad_cast();
    m_origin = typed;
  }
  StateBaseSO* Target() const override { return m_target; }
  std::vector<GuardSO*> Guards() const override { return m_guards; }
  std::vector<ActionBaseSO*> Actions() const override { return {m_actions.begin(), m_actions.end()}; }

  S* TypedOrigin() const { return m_origin; }
  S* TypedTarget() const { return m_target; }
  const std::vector<A*>& TypedActions() const { return m_actions; }

  E* m_event = nullptr;
  S* m_origin = nullptr;
  // Null means only the actions run and no state is left or entered. Otherwise the origin must be
  // set too, and both must belong to the machine, or the run throws.
  S* m_target = nullptr;
  // All must agree, and a null entry counts as a refusal; an empty list lets the transition run.
  std::vector<GuardSO*> m_guards;
  // Run in order, skipping nulls. A throw skips the rest, but the target is still entered before
  // the error is reported.
  std::vector<A*> m_actions;
};

}  // namespace Zelmor
