/*
 * Each setter stores the new value before raising its event, so a listener reading the state back
 * sees the new one.
 */
#include "online/NetworkStateSO.h"

namespace Tarvo {

void NetworkStateSO::IsLogged(bool p_value) {
  if (p_value == m_isLogged && !m_firstSet) return;
  // Cleared before the raise, so a listener that writes the same value again returns early instead
  // of raising recursively.
  m_firstSet = false;
  m_isLogged = p_value;
  Zelmor::Event* event = p_value ? LoggedInEvent : LoggedOutEvent;
  if (event) event->Raise({});
}

void NetworkStateSO::CurrentFlow(NetworkFlow::Ptr p_flow) {
  if (p_flow == m_currentFlow) return;
  m_currentFlow = std::move(p_flow);
  if (!NetworkFlowEvent) return;
  if (m_currentFlow) {
    NetworkFlowEvent->Raise({m_currentFlow});
  } else {
    NetworkFlowEvent->Raise({nullptr});
  }
}

void NetworkStateSO::OperationInProgress(NetworkOperationType p_operation) {
  if (p_operation == m_operation) return;
  m_operation = p_operation;
  if (OperationInProgressEvent) OperationInProgressEvent->Raise({p_operation});
}

}  // namespace Tarvo
