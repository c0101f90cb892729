#pragma once

// Runtime side of the hierarchical state machine: one runtime state per state asset, one runtime
// transition per transition asset, built from a machine asset and driven by the raises of the
// transitions' event assets.
//
// Run to completion: a machine event raised while one of the machine's transitions runs (from an
// enter, exit or transition action, or from a listener called meanwhile) is not delivered at once.
// It is queued in the machine, with a copy of its arguments, and delivered when the running
// transition has completed, still inside the outer raise. A queued transition whose state has been
// left since is dropped. Other listeners of the same event are called at once as usual.

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/ClassCast.h"
#include "game/flow/statemachine/StateMachineAssets.h"
#include "game/flow/statemachine/StateMachineErrors.h"
#include "common/Guard.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeName.h"
#include "threading/ZLMThread.h"

namespace Zelmor {

class StateBase;
class MachineBase;

struct TransitionResult {
  bool m_hasFired = false;
  StateBase* m_source = nullptr;
  StateBase* m_target = nullptr;
  std::exception_ptr m_exception;

  bool HasFired() const { return m_hasFired; }
  bool HasExceptionOccurred() const { return static_cast<bool>(m_exception); }
  StateBase* Target() const { return m_target; }
  StateBase* Source() const { return m_source; }
  std::exception_ptr Exception() const { return m_exception; }
};

class StateBase {
 public:
  virtual ~StateBase() = default;
  virtual const std::string& StateName() const = 0;
  virtual StateBaseSO* StateSOBase() const = 0;
  virtual StateBase* ParentStateBase() const = 0;
  virtual int32_t HierarchyLevel() const = 0;
  virtual bool IsStateOrChildOf(const StateBaseSO* p_state) const = 0;
  virtual bool IsState(const StateBaseSO* p_state) const = 0;
  virtual bool IsChildOf(const StateBaseSO* p_state) const = 0;
  virtual StateBase* GetState(const StateBaseSO* p_state) = 0;
  virtual void SetLastSubState(StateBase* p_state) = 0;
  virtual StateBase* GetCurrentSubstate() = 0;
  virtual StateBase* GetCurrentSubstateWithPersistence(PersistenceType p_persistence) = 0;
  virtual void Dispose() = 0;
  virtual void RegisterTransitionsEvents() = 0;
  virtual void UnregisterTransitionsEvents() = 0;
  virtual void Enter(const Args& p_args) = 0;
  virtual void Exit(const Args& p_args) = 0;

  // Whether the state is entered now, and how many times it has been entered.
  bool IsEntered() const { return m_entered; }
  uint64_t EntryCount() const { return m_entryCount; }

 protected:
  bool m_entered = false;
  uint64_t m_entryCount = 0;
};

class MachineBase {
 public:
  using StateChangeCallback = std::function<void(StateBase*)>;

  virtual ~MachineBase() = default;
  virtual const std::string& MachineName() const = 0;
  virtual MachineBaseSO* MachineSOBase() const = 0;
  virtual StateBase* CurrentState() const = 0;
  virtual StateBase* GetState(const StateBaseSO* p_state) = 0;
  virtual void OnTransitionDone(const TransitionResult& p_result) = 0;

  // The state-change callbacks, in registration order; a key identifies a registration.
  void AddStateChangeHandler(const void* p_key, StateChangeCallback p_callback) {
    if (!p_callback) return;
    auto next = m_onStateChange ? std::make_shared<Handlers>(*m_onStateChange) : std::make_shared<Handlers>();
    next->push_back({p_key, std::move(p_callback)});
    m_onStateChange = std::move(next);
  }
  void RemoveStateChangeHandler(const void* p_key) {
    if (!m_onStateChange) return;
    for (auto it = m_onStateChange->rbegin(); it != m_onStateChange->rend(); ++it) {
      if (it->first == p_key) {
        auto next = std::make_shared<Handlers>(*m_onStateChange);
        next->erase(next->begin() + (std::distance(it, m_onStateChange->rend()) - 1));
        m_onStateChange = std::move(next);
        return;
      }
    }
  }
  bool HasStateChangeHandlers() const { return m_onStateChange && !m_onStateChange->empty(); }

 protected:
  using Handlers = std::vector<std::pair<const void*, StateChangeCallback>>;

  // Calls the handlers as they were when the notification started: a change makes a new list (handlers
  // come and go with components, notifications come with every state change), so the notification only
  // holds on to the list it started with.
  void NotifyStateChange(StateBase* p_state) {
    const std::shared_ptr<const Handlers> handlers = m_onStateChange;
    if (!handlers) return;
    for (const auto& [key, callback] : *handlers) callback(p_state);
  }

  std::shared_ptr<const Handlers> m_onStateChange;
};

class TransitionBase {
 public:
  virtual ~TransitionBase() = default;
  virtual const std::string& TransitionName() const = 0;
  virtual TransitionBaseSO* TransitionSOBase() const = 0;
  virtual void RegisterEvent() = 0;
  virtual void UnregisterEvent() = 0;
  virtual TransitionResult Run(StateBase* p_source, const Args& p_args) = 0;
};

template <class E, class S, class A, class T>
class StateMachine;

template <class E, class S, class A, class T>
class State;

template <class E, class S, class A, class T>
class Transition final : public TransitionBase {
 public:
  static constexpr const char* k_tag = "ZLM-SM-State";
  using MachineType = StateMachine<E, S, A, T>;
  using StateType = State<E, S, A, T>;

  Transition(MachineType* p_machine, T* p_transitionSO, StateType* p_owner) {
    if (p_machine == nullptr)
      throw ArgumentNullException("Impossible to create a transition with a null machine.", "p_machine");
    if (p_transitionSO == nullptr)
      throw ArgumentNullException("Impossible to create a transition with a null transition.", "p_transitionSO");
    m_transitionSO = p_transitionSO;
    m_machine = p_machine;
    m_transitionName = p_transitionSO->Name();
    m_owner = p_owner;
  }
  ~Transition() override { UnregisterEvent(); }
  // Its listener names it.
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  const std::string& TransitionName() const override { return m_transitionName; }
  TransitionBaseSO* TransitionSOBase() const override { return m_transitionSO; }
  T* TransitionSO() const { return m_transitionSO; }

  // A transition listens while its state is entered: it registers on every entry and unregisters on every
  // exit. The channel is kept in between, and taken again only when the asset names another one.
  void RegisterEvent() override {
    if (m_registered || m_transitionSO == nullptr) return;
    E* event = m_transitionSO->Event();
    if (event == nullptr) return;
    if (m_channel.Get() != event) m_channel = event;
    event->Register(nullptr, m_onRaised);
    m_registered = true;
  }
  void UnregisterEvent() override {
    if (!m_registered) return;
    m_registered = false;
    // The event asset may have been destroyed first (unloading at shutdown).
    if (E* event = m_channel.Get()) event->Unregister(nullptr, m_onRaised);
  }

  TransitionResult Run(StateBase* p_source, const Args& p_args) override {
    TransitionResult result;
    result.m_source = p_source;
    if (!ShouldRun(p_args)) return result;

    StateType* target = nullptr;
    if (m_transitionSO->TypedTarget() != nullptr) {
      auto* origin = Resolve(m_transitionSO->TypedOrigin(), m_origin);
      auto* targetState = Resolve(m_transitionSO->TypedTarget(), m_target);
      if (origin == nullptr || targetState == nullptr)
        throw std::logic_error("Transition " + m_transitionName + " names a state that is not in its machine.");
      target = static_cast<StateType*>(targetState->GetCurrentSubstate());
      // Climb from the current state to the origin; these exits never see the event's arguments.
      static const Args k_noArgs;
      for (auto* state = static_cast<StateType*>(p_source); state != nullptr && state != origin;
           state = state->TypedParent()) {
        state->Exit(k_noArgs);
      }
      Process(origin, target, target, p_args);
    } else {
      ExecuteActions(p_args);
    }
    result.m_hasFired = true;
    result.m_target = target;
    result.m_exception = m_exceptionResult;
    return result;
  }

  bool ShouldRun(const Args& p_args) {
    for (GuardSO* guard : m_transitionSO->m_guards) {
      if (guard == nullptr || !guard->Authorize(p_args)) return false;
    }
    return true;
  }

  void ExecuteActions(const Args& p_args) {
    m_exceptionResult = nullptr;
    for (A* action : m_transitionSO->TypedActions()) {
      if (action == nullptr) continue;
      try {
        action->Execute(p_args);
      } catch (...) {
        m_exceptionResult = std::current_exception();
        return;
      }
    }
  }

  void Process(StateType* p_origin, StateType* p_target, StateType* p_finalTarget, const Args& p_args) {
    if (p_origin == p_finalTarget) {
      p_origin->Exit(p_args);
      ExecuteActions(p_args);
      p_origin->Enter(p_args);
    } else if (p_origin == p_target) {
      ExecuteActions(p_args);
    } else if (p_origin->TypedParent() == p_target->TypedParent()) {
      p_origin->Exit(p_args);
      ExecuteActions(p_args);
      p_target->Enter(p_args);
    } else if (p_origin->HierarchyLevel() > p_target->HierarchyLevel()) {
      p_origin->Exit(p_args);
      Process(p_origin->TypedParent(), p_target, p_finalTarget, p_args);
    } else {
      StateType* origin = p_origin;
      if (origin->HierarchyLevel() == p_target->HierarchyLevel()) {
        origin->Exit(p_args);
        origin = origin->TypedParent();
      }
      Process(origin, p_target->TypedParent(), p_finalTarget, p_args);
      p_target->Enter(p_args);
    }
  }

  void OnTransitionEvent(E& p_event, const Args& p_args);

  void Dispose() {
    UnregisterEvent();
    m_channel.Reset();
    m_transitionSO = nullptr;
    m_machine = nullptr;
    m_origin = m_target = {};
    m_exceptionResult = nullptr;
    m_transitionName.clear();
    m_owner = nullptr;
  }

  StateType* Owner() const { return m_owner; }

 private:
  // A state of the machine found from its asset. The machine's states are made with it and live as long as
  // its transitions, so each is looked up once, not on every run.
  struct FoundState {
    const StateBaseSO* asset = nullptr;
    StateType* state = nullptr;
  };
  StateType* Resolve(const StateBaseSO* p_asset, FoundState& io_found) {
    if (io_found.state == nullptr || io_found.asset != p_asset) {
      io_found.asset = p_asset;
      io_found.state = m_machine->GetTypedState(p_asset);
    }
    return io_found.state;
  }

  void OnRaised(Zelmor::Event& p_event, const Args& p_args) { OnTransitionEvent(static_cast<E&>(p_event), p_args); }

  T* m_transitionSO = nullptr;
  MachineType* m_machine = nullptr;
  FoundState m_origin, m_target;
  std::exception_ptr m_exceptionResult;
  std::string m_transitionName;
  StateType* m_owner = nullptr;
  Engine::Ref<E> m_channel;
  bool m_registered = false;
  const OnRaiseDelegate m_onRaised{this, &Transition::OnRaised};
};

template <class E, class S, class A, class T>
class State final : public StateBase {
 public:
  static constexpr const char* k_tag = "ZLM-SM-State";
  using MachineType = StateMachine<E, S, A, T>;
  using TransitionType = Transition<E, S, A, T>;

  State(MachineType* p_machine, S* p_stateSO, State* p_parent, int32_t p_level) {
    if (p_machine == nullptr)
      throw ArgumentNullException("Impossible to create a state with a null machine.", "p_machine");
    if (p_stateSO == nullptr)
      throw ArgumentNullException("Impossible to create a state with a null state.", "p_stateSO");
    m_stateSO = p_stateSO;
    m_stateName = p_stateSO->Name();
    m_machine = p_machine;
    m_parentState = p_parent;
    for (T* transitionSO : p_stateSO->TypedTransitions()) {
      if (transitionSO == nullptr) continue;
      m_transitions.push_back(std::make_unique<TransitionType>(p_machine, transitionSO, this));
    }
    m_level = p_level;
    for (S* substateSO : p_stateSO->TypedSubstates())
      m_substates.push_back(std::make_unique<State>(p_machine, substateSO, this, p_level + 1));
  }
  ~State() override { UnregisterTransitionsEvents(); }

  const std::string& StateName() const override { return m_stateName; }
  StateBaseSO* StateSOBase() const override { return m_stateSO; }
  S* StateSO() const { return m_stateSO; }
  StateBase* ParentStateBase() const override { return m_parentState; }
  State* TypedParent() const { return m_parentState; }
  int32_t HierarchyLevel() const override { return m_level; }
  const std::vector<std::unique_ptr<State>>& Substates() const { return m_substates; }
  const std::vector<std::unique_ptr<TransitionType>>& Transitions() const { return m_transitions; }
  State* LastSubstate() const { return m_lastSubstate; }

  bool IsState(const StateBaseSO* p_state) const override { return m_stateSO != nullptr && m_stateSO == p_state; }
  bool IsChildOf(const StateBaseSO* p_state) const override {
    for (State* parent = m_parentState; parent != nullptr; parent = parent->m_parentState)
      if (parent->IsState(p_state)) return true;
    return false;
  }
  bool IsStateOrChildOf(const StateBaseSO* p_state) const override { return IsState(p_state) || IsChildOf(p_state); }

  StateBase* GetState(const StateBaseSO* p_state) override { return GetTypedState(p_state); }
  State* GetTypedState(const StateBaseSO* p_state) {
    if (m_stateSO != nullptr && m_stateSO == p_state) return this;
    for (auto& substate : m_substates)
      if (State* found = substate->GetTypedState(p_state)) return found;
    return nullptr;
  }

  void SetLastSubState(StateBase* p_state) override { m_lastSubstate = ClassCast<State>(p_state); }

  StateBase* GetCurrentSubstate() override {
    return GetCurrentSubstateWithPersistence(m_stateSO != nullptr ? m_stateSO->Persistence() : PersistenceType::None);
  }

  StateBase* GetCurrentSubstateWithPersistence(PersistenceType p_persistence) override {
    if (m_substates.empty()) return this;
    if (p_persistence != PersistenceType::None && m_lastSubstate != nullptr) {
      if (p_persistence == PersistenceType::AllSubstates)
        return m_lastSubstate->GetCurrentSubstateWithPersistence(PersistenceType::AllSubstates);
      if (m_stateSO != nullptr && m_stateSO->Persistence() == PersistenceType::FirstSubstate)
        return m_lastSubstate->GetCurrentSubstate();
      return this;
    }
    return m_substates.front()->GetCurrentSubstateWithPersistence(PersistenceType::None);
  }

  void RegisterTransitionsEvents() override {
    for (auto& transition : m_transitions) transition->RegisterEvent();
  }
  void UnregisterTransitionsEvents() override {
    for (auto& transition : m_transitions) transition->UnregisterEvent();
  }

  void Enter(const Args& p_args) override {
    if (m_parentState != nullptr) m_parentState->SetLastSubState(this);
    m_entered = true;
    ++m_entryCount;
    RegisterTransitionsEvents();
    if (m_stateSO != nullptr && m_stateSO->EnterAction() != nullptr) m_stateSO->EnterAction()->Execute(p_args);
  }

  void Exit(const Args& p_args) override {
    UnregisterTransitionsEvents();
    m_entered = false;
    if (m_stateSO != nullptr && m_stateSO->ExitAction() != nullptr) m_stateSO->ExitAction()->Execute(p_args);
  }

  void Dispose() override {
    m_machine = nullptr;
    m_stateSO = nullptr;
    m_stateName.clear();
    m_parentState = nullptr;
    UnregisterTransitionsEvents();
    for (auto& transition : m_transitions) transition->Dispose();
    m_transitions.clear();
    for (auto& substate : m_substates) substate->Dispose();
    m_substates.clear();
    m_lastSubstate = nullptr;
    m_level = 0;
    m_entered = false;
  }

 private:
  MachineType* m_machine = nullptr;
  S* m_stateSO = nullptr;
  std::string m_stateName;
  State* m_parentState = nullptr;
  std::vector<std::unique_ptr<TransitionType>> m_transitions;
  std::vector<std::unique_ptr<State>> m_substates;
  State* m_lastSubstate = nullptr;
  int32_t m_level = 0;
};

template <class E, class S, class A, class T>
class StateMachine final : public MachineBase {
 public:
  static constexpr const char* k_tag = "ZLM-SM-Machine";
  using StateType = State<E, S, A, T>;
  using TransitionType = Transition<E, S, A, T>;
  using MachineAsset = MachineSO<E, S, A, T>;

  explicit StateMachine(MachineAsset* p_machineSO) {
    if (p_machineSO == nullptr)
      throw ArgumentNullException("Impossible to create a state machine with a null machine.", "p_machineSO");
    m_machineSO = p_machineSO;
    m_machineName = p_machineSO->Name();
    for (S* stateSO : p_machineSO->TypedStates())
      m_states.push_back(std::make_unique<StateType>(this, stateSO, nullptr, 1));
    if (m_states.empty()) return;

    // Room for the deliveries queued while a transition runs, made with the machine rather than mid-match.
    m_pending.reserve(k_pendingRoom);
    // Raises made by the first enter action wait until the machine has its current state.
    m_delivering = true;
    try {
      static const Args k_noArgs;
      m_states.front()->Enter(k_noArgs);
    } catch (...) {
      m_delivering = false;
      ClearPending();
      throw;
    }
    SetCurrentState(m_states.front().get());
    DrainPending();
  }

  ~StateMachine() override { Dispose(false); }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  const std::string& MachineName() const override { return m_machineName; }
  MachineBaseSO* MachineSOBase() const override { return m_machineSO; }
  MachineAsset* TypedMachineSO() const { return m_machineSO; }
  StateBase* CurrentState() const override { return m_currentState; }
  StateType* TypedCurrentState() const { return m_currentState; }
  const std::vector<std::unique_ptr<StateType>>& States() const { return m_states; }
  bool IsDisposed() const { return m_disposed; }

  StateBase* GetState(const StateBaseSO* p_state) override { return GetTypedState(p_state); }
  StateType* GetTypedState(const StateBaseSO* p_state) {
    for (auto& state : m_states)
      if (StateType* found = state->GetTypedState(p_state)) return found;
    return nullptr;
  }

  void Send(E* p_event, const Args& p_args) {
    ThrowIfDisposed();
    if (p_event != nullptr) p_event->Raise(p_args);
  }

  void SendAsynch(E* p_event, const Args& p_args) {
    ThrowIfDisposed();
    if (p_event == nullptr) return;
    Threading::ZLMThread::ExecuteInBackground(Threading::Action([p_event, p_args]() { p_event->Raise(p_args); }));
  }

  void OnTransitionDone(const TransitionResult& p_result) override {
    if (m_disposed || !p_result.HasFired()) return;
    if (p_result.Target() != nullptr) SetCurrentState(static_cast<StateType*>(p_result.Target()));
    if (p_result.HasExceptionOccurred())
      throw StateMachineException("Exception occurred in state machine.", p_result.Exception());
  }

  // Called by a transition when its event arrives.
  void Deliver(TransitionType* p_transition, const Args& p_args) {
    if (m_disposed) return;
    StateType* owner = p_transition->Owner();
    // A listener left in the delivery list of a raise after its state was exited.
    if (owner == nullptr || !owner->IsEntered()) return;
    if (m_delivering) {
      m_pending.push_back({p_transition, owner->EntryCount(), p_args});
      return;
    }
    // Nothing waits: the transition runs at once on the raiser's arguments, which outlive the raise; only
    // the deliveries it queues meanwhile need copies.
    m_delivering = true;
    std::exception_ptr firstFailure;
    RunDelivery(p_transition, p_args, firstFailure);
    DrainPending(firstFailure);
  }

  void Dispose() {
    if (!m_disposed) Dispose(true);
  }

 private:
  struct PendingDelivery {
    TransitionType* m_transition;
    uint64_t m_entry;
    Args m_args;
  };

  // Runs one delivery. A state machine error is kept for the raiser (the first one); any other error stops
  // the machine half-way: what waits is dropped and the error goes on.
  void RunDelivery(TransitionType* p_transition, const Args& p_args, std::exception_ptr& io_firstFailure) {
    try {
      TransitionResult result = p_transition->Run(m_currentState, p_args);
      OnTransitionDone(result);
    } catch (const StateMachineException&) {
      // The machine reached its target; later deliveries still run, the raiser gets the first error.
      if (!io_firstFailure) io_firstFailure = std::current_exception();
    } catch (...) {
      // A guard, enter or exit action failed: the machine stopped half-way, drop what waits.
      ClearPending();
      m_delivering = false;
      throw;
    }
  }

  void DrainPending(std::exception_ptr p_firstFailure = nullptr) {
    std::exception_ptr firstFailure = std::move(p_firstFailure);
    while (m_pendingHead < m_pending.size() && !m_disposed) {
      PendingDelivery next = std::move(m_pending[m_pendingHead++]);
      if (m_pendingHead == m_pending.size()) {
        ClearPending();
      } else if (m_pendingHead >= k_compactAfter && 2 * m_pendingHead >= m_pending.size()) {
        // A long drain drops the entries it took, so the list does not grow with it.
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingHead));
        m_pendingHead = 0;
      }
      StateType* owner = next.m_transition->Owner();
      if (owner == nullptr || !owner->IsEntered() || owner->EntryCount() != next.m_entry) continue;
      RunDelivery(next.m_transition, next.m_args, firstFailure);
    }
    ClearPending();
    m_delivering = false;
    if (firstFailure) std::rethrow_exception(firstFailure);
  }

  // Keeps the list's room: deliveries come and go all match long.
  void ClearPending() {
    m_pending.clear();
    m_pendingHead = 0;
  }

  void SetCurrentState(StateType* p_state) {
    m_currentState = p_state;
    if (!HasStateChangeHandlers()) return;
    if (Threading::ZLMThread::IsMainThread()) {
      NotifyStateChange(p_state);
    } else {
      Threading::ZLMThread::ExecuteOnMainThread(Threading::Action([this]() { NotifyStateChange(m_currentState); }),
                                                0.0f);
    }
  }

  void ThrowIfDisposed() const {
    if (m_disposed) throw ObjectDisposedException(Engine::TypeName<StateMachine>());
  }

  void Dispose(bool p_disposing) {
    m_machineSO = nullptr;
    m_machineName.clear();
    for (auto& state : m_states) state->Dispose();
    m_currentState = nullptr;
    ClearPending();
    if (p_disposing) m_disposed = true;
  }

  MachineAsset* m_machineSO = nullptr;
  std::string m_machineName;
  std::vector<std::unique_ptr<StateType>> m_states;
  StateType* m_currentState = nullptr;
  volatile bool m_disposed = false;
  bool m_delivering = false;
  // Deliveries in arrival order, from m_pendingHead on.
  std::vector<PendingDelivery> m_pending;
  std::size_t m_pendingHead = 0;
  static constexpr std::size_t k_compactAfter = 64;
  static constexpr std::size_t k_pendingRoom = 16;
};

template <class E, class S, class A, class T>
void Transition<E, S, A, T>::OnTransitionEvent(E& /*p_event*/, const Args& p_args) {
  if (m_machine != nullptr) m_machine->Deliver(this, p_args);
}

}  // namespace Zelmor
