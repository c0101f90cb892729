#pragma once

#include <cstdint>
#include <string>

#include "common/events/Event.h"
#include "game/flow/neighbours/NetworkNotificationType.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"
#include "platform/localization/Localization.h"

namespace Tarvo {

// The member name ("Info", "Success", "Error"); a value outside the enumeration gives its number.
std::string NetworkNotificationTypeName(NetworkNotificationType p_type);

// Raises the one network notification event of the online features, [type, message], and fills the
// named parameters of their messages. Main thread only.
//
// The parameter values stay between messages: a message naming "username" after a caller set only
// "error" shows the last user name given. Values are inserted as text, never looked up as terms, so a
// user name that happens to equal a term key is shown as typed.
class NetworkNotifier : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "NetworkNotifier";
  static constexpr const char* k_usernameLocalizeTag = "username";
  static constexpr const char* k_errorLocalizeTag = "error";

  // May be absent: then every notice is dropped.
  Zelmor::Event* m_networkNotificationEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NetworkNotifier>& p_fields) {
    p_fields.Field("m_networkNotificationEvent", &NetworkNotifier::m_networkNotificationEvent);
  }

  void NotifyInfo(const std::string& p_message, const std::string& p_tag = {});
  void NotifySuccess(const std::string& p_message, const std::string& p_tag = {});
  void NotifyError(const std::string& p_message, const std::string& p_tag = {});
  // The tag names the caller; it is not used.
  void NotifyMessage(NetworkNotificationType p_type, const std::string& p_message, const std::string& p_tag = {});

  // The already translated base text with its parameters filled from the map, after setting "error",
  // "username" or both.
  std::string ParseErrorParam(const std::string& p_baseText, const std::string& p_error);
  std::string ParseUsernameParam(const std::string& p_baseText, const std::string& p_username);
  std::string ParseErrorAndUsernameParam(const std::string& p_baseText, const std::string& p_error,
                                         const std::string& p_username);

  const Zelmor::Localization::Parameters& Parameters() const { return m_parameters; }

 protected:
  void OnEnable() override;

 private:
  std::string Apply(const std::string& p_baseText) const;

  Zelmor::Localization::Parameters m_parameters;
};

}  // namespace Tarvo
