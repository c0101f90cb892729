/*
 * Ties the account client to the game's status object. Run installs the reader that turns an
 * account reply into the game's own record, then subscribes to status changes; a change flagged
 * for the server is sent on as text. Stop and OnDestroy both unsubscribe, and m_listening makes
 * the second of them do nothing.
 */
#include "online/TarvoAuthModule.h"

#include "networking/ProtocolFamilies.h"
#include "online/TarvoStatus.h"

namespace Tarvo {

using namespace Zelmor::Networking;

void TarvoAuthModule::Describe(Zelmor::Engine::FieldList<TarvoAuthModule>& p_fields) {
  p_fields.Base<AuthClientModule>();
  p_fields.Field("m_currentGameStatus", &TarvoAuthModule::m_currentGameStatus);
}

// ---- life on the host ----

void TarvoAuthModule::Run() {
  AuthClientModule::Run();
  // An unreadable reply gives null and false, so after either outcome o_account holds no earlier
  // record.
  CustomGetAccountInfoData = [this](const IncommingMessagePtr& p_reply, AccountPtr& o_account) {
    auto data = TryGetMessageData<TarvoAccountInfoData>(p_reply);
    if (!data) {
      o_account = nullptr;
      return false;
    }
    o_account = std::make_shared<TarvoAccountInfoData>(std::move(*data));
    return true;
  };
  ListenToGameStatus(true);
}

void TarvoAuthModule::Stop() {
  AuthClientModule::Stop();
  ListenToGameStatus(false);
}

void TarvoAuthModule::OnDestroy() {
  ListenToGameStatus(false);
  AuthClientModule::OnDestroy();
}

void TarvoAuthModule::ListenToGameStatus(bool p_listen) {
  // A second Run without a Stop would otherwise add the handler again and report each status
  // twice.
  if (m_currentGameStatus == nullptr || m_listening == p_listen) return;
  if (p_listen)
    m_currentGameStatus->OnValueChanged += {this, &TarvoAuthModule::OnGameStatusChanged};
  else
    m_currentGameStatus->OnValueChanged -= {this, &TarvoAuthModule::OnGameStatusChanged};
  m_listening = p_listen;
}

void TarvoAuthModule::OnGameStatusChanged(GameStatusSO* p_status) {
  if (p_status == nullptr || !p_status->ChangeDBStatus) return;
  const std::string text = TarvoStatus::GetStringStatus(p_status->PlayerStatus);
  LogLine(Zelmor::LogLevel::Debug, k_tag, "Set status : " + text);
  // The answer, whatever it is, only reaches the account client's summary line.
  SetStatus(text, nullptr);
}

}  // namespace Tarvo
