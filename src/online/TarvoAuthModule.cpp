#include "online/TarvoAuthModule.h"

#include <fmt/format.h>

#include "networking/ProtocolFamilies.h"
#include "online/TarvoStatus.h"

namespace Tarvo {

using namespace Zelmor::Networking;
using Client::MapRequestResult;

namespace {

std::int16_t Code(TarvoUserProtocol p_code) { return static_cast<std::int16_t>(p_code); }

}  // namespace

void TarvoAuthModule::Describe(Zelmor::Engine::FieldList<TarvoAuthModule>& p_fields) {
  p_fields.Base<AuthClientModule>();
  p_fields.Field("m_currentGameStatus", &TarvoAuthModule::m_currentGameStatus);
}

// ---- life on the host ----

void TarvoAuthModule::Run() {
  AuthClientModule::Run();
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

// ---- the avatar requests ----

TarvoAuthModule::Result TarvoAuthModule::ResultOf(Status p_status, const IncommingMessagePtr& p_reply) {
  return static_cast<Result>(MapRequestResult(p_status, p_reply));
}

void TarvoAuthModule::Summary(const std::string& p_operation, Status p_status, Error p_error, Result p_result) {
  LogSummary(k_tag, p_operation, "TarvoUserResult", p_status, p_error, static_cast<std::int32_t>(p_result),
             ToString(p_result));
}

void TarvoAuthModule::GetPlayerAvatar(AvatarCallback p_callback) {
  GetPlayerAvatar(IsLoggedIn() ? AccountInfo()->UserUUID() : Zelmor::IO::Guid(), std::move(p_callback));
}

void TarvoAuthModule::GetPlayerAvatar(const Zelmor::IO::Guid& p_user, AvatarCallback p_callback) {
  const std::string op = "GetPlayerAvatar";
  LogLine(Zelmor::LogLevel::Trace, k_tag, "GetPlayerAvatar...");
  if (RefusedLoggedOut(op, p_callback, 0)) return;
  GetTarvoUserData request;
  request.uuid = p_user;
  SendRequest(Message::Create(Code(TarvoUserProtocol::GetUserAvatar), request),
              [this, op, p_callback](Status p_status, const IncommingMessagePtr& p_reply, Error p_error) {
                Result result = ResultOf(p_status, p_reply);
                // Fewer than four bytes hold no avatar id.
                const auto read = Client::ReadAnswerInt(p_status, p_reply);
                if (!read) result = Result::InvalidData;
                const std::int32_t avatar = read.value_or(0);
                if (result == Result::Success)
                  LogLine(Zelmor::LogLevel::Trace, k_tag, fmt::format("[{0}] User Avatar : {1}", ModuleName(), avatar));
                Summary(op, p_status, p_error, result);
                if (p_callback) p_callback(avatar, p_status, p_error, result);
              });
}

void TarvoAuthModule::SetPlayerAvatar(std::int32_t p_avatar, SetAvatarCallback p_callback) {
  const std::string op = "SetPlayerAvatar";
  LogLine(Zelmor::LogLevel::Trace, k_tag, "[" + ModuleName() + "] SetPlayerAvatar...");
  if (RefusedLoggedOut(op, p_callback)) return;
  SendRequest(Message::Create(Code(TarvoUserProtocol::SetUserAvatar), p_avatar),
              [this, op, p_avatar, p_callback](Status p_status, const IncommingMessagePtr& p_reply, Error p_error) {
                const Result result = ResultOf(p_status, p_reply);
                if (result == Result::Success)
                  LogLine(Zelmor::LogLevel::Trace, k_tag, fmt::format("User Avatar set to : {0}", p_avatar));
                Summary(op, p_status, p_error, result);
                if (p_callback) p_callback(p_status, p_error, result);
              });
}

void TarvoAuthModule::GetPlayerAvailableAvatars(AvatarsCallback p_callback) {
  GetPlayerAvailableAvatars(IsLoggedIn() ? AccountInfo()->UserUUID() : Zelmor::IO::Guid(), std::move(p_callback));
}

void TarvoAuthModule::GetPlayerAvailableAvatars(const Zelmor::IO::Guid& p_user, AvatarsCallback p_callback) {
  const std::string op = "GetPlayerAvailableAvatars";
  LogLine(Zelmor::LogLevel::Trace, k_tag, "GetPlayerAvailableAvatars...");
  if (RefusedLoggedOut(op, p_callback, AvatarList())) return;
  GetTarvoUserData request;
  request.uuid = p_user;
  SendRequest(Message::Create(Code(TarvoUserProtocol::GetUserAvailableAvatars), request),
              [this, op, p_callback](Status p_status, const IncommingMessagePtr& p_reply, Error p_error) {
                Result result = ResultOf(p_status, p_reply);
                AvatarList avatars;
                if (p_status == Status::Success && p_reply && p_reply->HasData()) {
                  if (auto data = TryGetMessageData<TarvoUserAvatarsData>(p_reply)) {
                    LogLine(Zelmor::LogLevel::Trace, k_tag, data->ToString());
                    avatars = std::move(data->availableAvatars);
                  } else {
                    result = Result::InvalidData;
                  }
                }
                Summary(op, p_status, p_error, result);
                if (p_callback) p_callback(avatars, p_status, p_error, result);
              });
}

}  // namespace Tarvo
