/*
 * Keeps a scene object active only while a state machine is in one of the listed states or a
 * descendant of one. Awake hooks both the component, for replaced machines, and its machine, for
 * state changes; both paths end in ApplyState. Start applies the state reached before the hooks
 * existed, and OnDestroy removes them.
 */
#include "game/flow/statemachine/StateMachineBehaviour.h"

#include "platform/engine/SceneObject.h"

namespace Zelmor {

void EnableOnState::Describe(Engine::FieldList<EnableOnState>& p_fields) {
  p_fields.Field("m_machineComponent", &EnableOnState::m_machineComponent);
  p_fields.Field("m_states", &EnableOnState::m_states);
}

void EnableOnState::ApplyState(StateBase* p_state) {
  // Stays false for a null state or an empty list, so the object is then switched off.
  bool active = false;
  if (p_state != nullptr)
    for (StateBaseSO* state : m_states) active = active || (state != nullptr && p_state->IsStateOrChildOf(state));
  if (Engine::SceneObject* object = GetSceneObject()) object->SetActive(active);
}

void EnableOnState::Awake() {
  StateMachineBehaviourBase* component = m_machineComponent.Get();
  if (component == nullptr) return;
  // Follow the machine the component holds, also when it is built again later.
  m_followed = component;
  component->onMachineChanged.Add(Delegate<void(MachineBase*)>(this, &EnableOnState::OnMachineChanged));
  if (MachineBase* machine = component->Machine()) Subscribe(machine);
}

void EnableOnState::Start() {
  // From here on a replaced machine is applied at once; before, it is only subscribed to.
  m_started = true;
  StateMachineBehaviourBase* component = m_machineComponent.Get();
  MachineBase* machine = component != nullptr ? component->CurrentMachine() : nullptr;
  if (machine != nullptr) ApplyState(machine->CurrentState());
}

void EnableOnState::OnDestroy() {
  // Must come before m_followed is reset, since it finds the live machine through it.
  Unsubscribe();
  if (StateMachineBehaviourBase* followed = m_followed.Get())
    followed->onMachineChanged.Remove(Delegate<void(MachineBase*)>(this, &EnableOnState::OnMachineChanged));
  m_followed.Reset();
}

void EnableOnState::Subscribe(MachineBase* p_machine) {
  // Drops an earlier registration first, so one machine does not call back twice.
  Unsubscribe();
  m_subscribed = p_machine;
  p_machine->AddStateChangeHandler(this, [this](StateBase* p_state) { ApplyState(p_state); });
}

void EnableOnState::Unsubscribe() {
  // The machine in hand may have been replaced already; only the component's current one is live.
  StateMachineBehaviourBase* component = m_followed.Get();
  MachineBase* live = component != nullptr ? component->CurrentMachine() : nullptr;
  // The address is compared before the pointer is used, because m_subscribed may dangle.
  if (m_subscribed != nullptr && m_subscribed == live) m_subscribed->RemoveStateChangeHandler(this);
  m_subscribed = nullptr;
}

void EnableOnState::OnMachineChanged(MachineBase* p_machine) {
  m_subscribed = nullptr;  // the old machine is gone with its handlers
  if (p_machine != nullptr) {
    m_subscribed = p_machine;
    p_machine->AddStateChangeHandler(this, [this](StateBase* p_state) { ApplyState(p_state); });
    // The new machine entered its first state before this handler was added, so that state has to
    // be applied by hand.
    if (m_started) ApplyState(p_machine->CurrentState());
  }
}

}  // namespace Zelmor
