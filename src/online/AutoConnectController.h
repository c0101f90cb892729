#pragma once

#include "common/events/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class NetworkStateSO;
class S_Network;

// Logs the player back in silently with the saved token: at once when enabled, then on a timer while
// the player is not logged and nothing runs. The facade enables it once the client host is up.
// Headless, the internet always counts as reachable.
class AutoConnectController : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "AutoConnectController";

  // Raised with [FlowVerbosity Silent].
  Zelmor::Event* m_logAccountWithTokenEvent = nullptr;
  NetworkStateSO* m_networkState = nullptr;
  float m_retryDelay = 3.0f;

  static void Describe(Zelmor::Engine::FieldList<AutoConnectController>& p_fields) {
    p_fields.Field("m_logAccountWithTokenEvent", &AutoConnectController::m_logAccountWithTokenEvent);
    p_fields.Field("m_networkState", &AutoConnectController::m_networkState);
    p_fields.Field("m_retryDelay", &AutoConnectController::m_retryDelay);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool CanLogIn() const;
  bool CanRetry() const;
  void Raise();

  S_Network* m_network = nullptr;
  bool m_armed = false;
  double m_deadline = 0.0;
};

}  // namespace Tarvo
