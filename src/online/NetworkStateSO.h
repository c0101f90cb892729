#pragma once

#include <string>

#include "common/ZlmDataAsset.h"
#include "common/events/Event.h"
#include "online/NetworkFlow.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The account state the menus read: logged or not, the current flow and the operation running. Each
// change raises its event (when wired); the first logged write always raises one, so listeners learn
// the initial state. Main thread only.
class NetworkStateSO : public Zelmor::ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "NetworkStateSO";

  Zelmor::Event* LoggedInEvent = nullptr;
  Zelmor::Event* LoggedOutEvent = nullptr;
  // [NetworkOperationType]
  Zelmor::Event* OperationInProgressEvent = nullptr;
  // [NetworkFlow::Ptr, or nothing]
  Zelmor::Event* NetworkFlowEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NetworkStateSO>& p_fields) {
    p_fields.Field("LoggedInEvent", &NetworkStateSO::LoggedInEvent);
    p_fields.Field("LoggedOutEvent", &NetworkStateSO::LoggedOutEvent);
    p_fields.Field("OperationInProgressEvent", &NetworkStateSO::OperationInProgressEvent);
    p_fields.Field("NetworkFlowEvent", &NetworkStateSO::NetworkFlowEvent);
  }

  bool IsLogged() const { return m_isLogged; }
  void IsLogged(bool p_value);
  const NetworkFlow::Ptr& CurrentFlow() const { return m_currentFlow; }
  void CurrentFlow(NetworkFlow::Ptr p_flow);
  NetworkOperationType OperationInProgress() const { return m_operation; }
  void OperationInProgress(NetworkOperationType p_operation);

  // Also true before the facade first starts (Unknow is not None).
  bool HasOperationInProgress() const { return m_operation != NetworkOperationType::None; }
  std::string CurrentFlowType() const { return m_currentFlow ? FlowTypeName(m_currentFlow->Type()) : "None"; }

 private:
  bool m_firstSet = true;
  bool m_isLogged = false;
  NetworkFlow::Ptr m_currentFlow;
  NetworkOperationType m_operation = NetworkOperationType::Unknow;
};

}  // namespace Tarvo
