#pragma once

// The scene components of the state machine: the one that owns a runtime machine built from a
// machine asset, and EnableOnState, which shows its scene object only in some states.

#include <memory>
#include <typeindex>
#include <vector>

#include "common/ClassCast.h"
#include "common/ZelmorBehavior.h"
#include "common/events/Delegate.h"
#include "game/flow/statemachine/StateMachine.h"
#include "platform/engine/FieldList.h"
#include "platform/engine/Ref.h"

namespace Zelmor {

class StateMachineBehaviourBase : public ZelmorBehavior {
 public:
  // The runtime machine; built first when there is none (none without a machine asset).
  virtual MachineBase* Machine() = 0;
  virtual std::type_index GetEventSOType() const = 0;
  virtual std::type_index GetStateSOType() const = 0;
  virtual std::type_index GetActionSOType() const = 0;
  virtual std::type_index GetTransitionSOType() const = 0;
  virtual std::type_index GetMachineSOType() const = 0;

  // Called after each (re)initialisation with the new machine (or none), so that listeners of the
  // old machine can follow the one the component finally holds.
  MulticastDelegate<void(MachineBase*)> onMachineChanged;

  // The machine built so far, without building one.
  virtual MachineBase* CurrentMachine() const = 0;
};

template <class E, class S, class A, class T, class M>
class StateMachineBehaviour : public StateMachineBehaviourBase {
 public:
  static constexpr const char* k_tag = "StateMachineBehaviour";
  using MachineType = StateMachine<E, S, A, T>;

  M* m_machineSO = nullptr;
  // The state asset of the current state, kept for display.
  S* m_currentState = nullptr;
  bool m_IsMultiThreaded = false;

  static void Describe(Engine::FieldList<StateMachineBehaviour>& p_fields) {
    p_fields.Field("m_machineSO", &StateMachineBehaviour::m_machineSO);
    p_fields.Field("m_IsMultiThreaded", &StateMachineBehaviour::m_IsMultiThreaded);
  }

  ~StateMachineBehaviour() override { CleanMachine(); }

  MachineBase* Machine() override {
    if (!m_machine) InitializeMachine();
    return m_machine.get();
  }
  MachineType* TypedMachine() {
    Machine();
    return m_machine.get();
  }
  MachineBase* CurrentMachine() const override { return m_machine.get(); }

  std::type_index GetEventSOType() const override { return typeid(E); }
  std::type_index GetStateSOType() const override { return typeid(S); }
  std::type_index GetActionSOType() const override { return typeid(A); }
  std::type_index GetTransitionSOType() const override { return typeid(T); }
  std::type_index GetMachineSOType() const override { return typeid(M); }

  // Disposes the machine held so far, then builds one from the machine asset.
  void InitializeMachine() {
    CleanMachine();
    if (m_machineSO != nullptr) {
      m_machine = std::make_unique<MachineType>(m_machineSO);
      m_currentState = m_machine->TypedCurrentState() ? m_machine->TypedCurrentState()->StateSO() : nullptr;
      m_machine->AddStateChangeHandler(this, [this](StateBase* p_state) { OnStateChanged(p_state); });
    }
    onMachineChanged(m_machine.get());
  }

  void CleanMachine() {
    if (!m_machine) return;
    m_machine->RemoveStateChangeHandler(this);
    m_machine->Dispose();
    m_machine.reset();
    m_currentState = nullptr;
  }

 protected:
  void Awake() override { InitializeMachine(); }
  void OnDestroy() override { CleanMachine(); }

 private:
  void OnStateChanged(StateBase* p_state) {
    auto* state = ClassCast<State<E, S, A, T>>(p_state);
    m_currentState = state != nullptr ? state->StateSO() : nullptr;
  }

  std::unique_ptr<MachineType> m_machine;
};

// Activates its scene object while the machine is in one of the listed states or below one of them,
// and deactivates it otherwise (also when the list is empty).
class EnableOnState : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "ZLM-EnableOnState";

  Engine::Ref<StateMachineBehaviourBase> m_machineComponent;
  std::vector<StateBaseSO*> m_states;

  static void Describe(Engine::FieldList<EnableOnState>& p_fields);

  StateMachineBehaviourBase* Machine() const { return m_machineComponent.Get(); }

  // Applies a state: activates the object when the state is, or is below, a listed state.
  void ApplyState(StateBase* p_state);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Subscribe(MachineBase* p_machine);
  void Unsubscribe();
  void OnMachineChanged(MachineBase* p_machine);

  MachineBase* m_subscribed = nullptr;
  Engine::Ref<StateMachineBehaviourBase> m_followed;
  bool m_started = false;
};

}  // namespace Zelmor
