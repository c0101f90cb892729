#include <fmt/format.h>

#include "client/ClientBehaviour.h"
#include "networking/PeerBase.h"
#include "online/AccountCacheUtility.h"
#include "online/AutoConnectController.h"
#include "online/NetworkNotifier.h"
#include "online/NetworkStateSO.h"
#include "online/RankingReferenceSO.h"
#include "online/S_Network.h"
#include "online/ScriptLocalization.h"
#include "online/TarvoAccountDataSO.h"
#include "online/TarvoAuthModule.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "threading/ZLMThread.h"

namespace Tarvo {

using namespace Zelmor::Networking;
using Key = NetworkOperationData::DataKey;
using Op = NetworkOperationType;
namespace Msg = ScriptLocalization::networkMsg_clientAuth;

void S_Network::Describe(Zelmor::Engine::FieldList<S_Network>& p_fields) {
  p_fields.Field("m_timeOut", &S_Network::m_timeOut);
  p_fields.Field("m_registerAccountEvent", &S_Network::m_registerAccountEvent);
  p_fields.Field("m_logAccountEvent", &S_Network::m_logAccountEvent);
  p_fields.Field("m_logAccountWithTokenEvent", &S_Network::m_logAccountWithTokenEvent);
  p_fields.Field("m_logOutAccountEvent", &S_Network::m_logOutAccountEvent);
  p_fields.Field("m_deleteLocalAccountData", &S_Network::m_deleteLocalAccountData);
  p_fields.Field("m_requestCodeEvent", &S_Network::m_requestCodeEvent);
  p_fields.Field("m_setPasswordWithCodeEvent", &S_Network::m_setPasswordWithCodeEvent);
  p_fields.Field("m_setPasswordEvent", &S_Network::m_setPasswordEvent);
  p_fields.Field("m_setAvatarRequestEvent", &S_Network::m_setAvatarRequestEvent);
  p_fields.Field("m_getSpecialAvatarsRequestEvent", &S_Network::m_getSpecialAvatarsRequestEvent);
  p_fields.Field("m_networkState", &S_Network::m_networkState);
  p_fields.Field("m_accountData", &S_Network::m_accountData);
  p_fields.Field("m_rankingReferences", &S_Network::m_rankingReferences);
}

// ---- start-up ----

void S_Network::Awake() {
  m_networkNotifier = GetComponent<NetworkNotifier>();
  m_client = GetComponent<Client::ClientBehaviour>();
  m_auth = GetSceneObject()->GetComponentInChildren<Client::AuthClientModule>(true);
  m_game = dynamic_cast<TarvoAuthModule*>(m_auth);
  m_autoConnectBehavior = GetSceneObject()->GetComponentInChildren<AutoConnectController>(true);
  if (!m_client || !m_auth || !m_networkState) {
    Zelmor::Engine::Log::Error(std::string("<") + k_tag +
                               "> needs the client host, the game's account module and the state asset");
    SetEnabled(false);
  }
}

void S_Network::OnEnable() {
  if (!m_client || !m_auth || !m_networkState) return;
  m_networkState->OperationInProgress(Op::None);
  UpdateLoggedState();
  LoadCachedData();
  m_client->OnClientConnect += {this, &S_Network::OnClientConnect};
  m_client->OnClientDisconnect += {this, &S_Network::OnClientDisconnect};
  if (m_initialised) Initialise();
}

void S_Network::Start() {
  if (!m_client || !m_auth || !m_networkState) return;
  if (m_client->IsInitialized()) {
    Initialise();
  } else {
    m_client->OnClientInitialized += {this, &S_Network::OnClientInitialized};
  }
}

void S_Network::OnClientInitialized() { Initialise(); }

void S_Network::Initialise() {
  m_client->OnClientInitialized -= {this, &S_Network::OnClientInitialized};
  m_initialised = true;
  ListenToRequests(true);
  PeerBase::DefaultTimeoutSecs.store(m_timeOut);
  m_auth->PlayerLoggedIn -= {this, &S_Network::OnPlayerLoggedIn};
  m_auth->PlayerLoggedOut -= {this, &S_Network::OnPlayerLoggedOut};
  m_auth->PlayerLoggedIn += {this, &S_Network::OnPlayerLoggedIn};
  m_auth->PlayerLoggedOut += {this, &S_Network::OnPlayerLoggedOut};
  if (m_autoConnectBehavior) {
    m_autoConnectBehavior->GetSceneObject()->SetActive(true);
    m_autoConnectBehavior->SetEnabled(true);
  }
}

void S_Network::OnDisable() {
  if (m_client) {
    m_client->OnClientConnect -= {this, &S_Network::OnClientConnect};
    m_client->OnClientDisconnect -= {this, &S_Network::OnClientDisconnect};
    m_client->OnClientInitialized -= {this, &S_Network::OnClientInitialized};
  }
  if (m_auth) {
    m_auth->PlayerLoggedIn -= {this, &S_Network::OnPlayerLoggedIn};
    m_auth->PlayerLoggedOut -= {this, &S_Network::OnPlayerLoggedOut};
  }
  ListenToRequests(false);
}

void S_Network::OnDestroy() { Zelmor::Singleton<S_Network>::OnDestroy(); }

void S_Network::OnApplicationPause(bool p_paused) {
  if (!m_networkState) return;
  AbortFlow();
  if (p_paused) return;
  // DelayedApplicationResume: the account module's own resume reaches us first.
  Zelmor::Threading::ZLMThread::ExecuteOnMainThread(
      [this, token = Token()] {
        if (token->alive.load()) UpdateLoggedState();
      },
      0.0f);
}

void S_Network::LoadCachedData() {
  if (m_rankingReferences) m_rankingReferences->LoadFromCache();
  std::string name;
  std::int32_t elo = 0;
  std::int32_t avatar = 0;
  if (!m_accountData || !AccountCacheUtility::GetCachedUsername(name) || !AccountCacheUtility::GetCachedElo(elo) ||
      !AccountCacheUtility::GetCachedAvatar(avatar))
    return;
  auto cached = std::make_shared<TarvoAccountInfoData>();
  cached->SetUsername(name);
  cached->eloScore = elo;
  cached->avatarID = avatar;
  m_accountData->TarvoAccountInfos(std::move(cached));
}

void S_Network::Listen(Zelmor::Event* p_event, void (S_Network::*p_handler)(Zelmor::Event&, const Zelmor::Args&),
                       bool p_on) {
  if (!p_event) return;
  if (p_on) {
    p_event->Register(this, Zelmor::OnRaiseDelegate(this, p_handler));
  } else {
    p_event->Unregister(this, Zelmor::OnRaiseDelegate(this, p_handler));
  }
}

void S_Network::ListenToRequests(bool p_on) {
  if (p_on == m_listeningToRequests) return;
  m_listeningToRequests = p_on;
  Listen(m_registerAccountEvent, &S_Network::OnRegisterAccount, p_on);
  Listen(m_logAccountEvent, &S_Network::OnLogAccount, p_on);
  Listen(m_logAccountWithTokenEvent, &S_Network::OnLogAccountWithToken, p_on);
  Listen(m_logOutAccountEvent, &S_Network::OnLogOutAccount, p_on);
  Listen(m_deleteLocalAccountData, &S_Network::OnDeleteLocalAccountData, p_on);
  Listen(m_requestCodeEvent, &S_Network::OnRequestCode, p_on);
  Listen(m_setPasswordWithCodeEvent, &S_Network::OnSetPasswordWithCode, p_on);
  Listen(m_setPasswordEvent, &S_Network::OnSetPassword, p_on);
  Listen(m_setAvatarRequestEvent, &S_Network::OnSetAvatarRequest, p_on);
  Listen(m_getSpecialAvatarsRequestEvent, &S_Network::OnGetSpecialAvatarsRequest, p_on);
}

bool S_Network::HasConnectionToken() const { return m_auth && m_auth->hasConnectionToken(); }

// ---- notices ----

NetworkNotifier* S_Network::Notifier() {
  if (!m_networkNotifier) m_networkNotifier = GetComponent<NetworkNotifier>();
  return m_networkNotifier;
}

void S_Network::Info(FlowVerbosity p_verbosity, const std::string& p_message) {
  if (Shows(p_verbosity, FlowVerbosity::Info) && Notifier()) Notifier()->NotifyInfo(p_message, k_tag);
}
void S_Network::Success(FlowVerbosity p_verbosity, const std::string& p_message) {
  if (Shows(p_verbosity, FlowVerbosity::Success) && Notifier()) Notifier()->NotifySuccess(p_message, k_tag);
}
void S_Network::Error(FlowVerbosity p_verbosity, const std::string& p_message) {
  if (Shows(p_verbosity, FlowVerbosity::Error) && Notifier()) Notifier()->NotifyError(p_message, k_tag);
}

std::string S_Network::WithError(const std::string& p_text, const std::string& p_error) {
  return Notifier() ? Notifier()->ParseErrorParam(p_text, p_error) : p_text;
}

void S_Network::AvatarFailed(const std::string& p_text, ResponseStatus p_status, NetworkError p_error,
                             TarvoUserOperationResult p_result) {
  Error(CompletionVerbosity(), WithError(p_text, GetOperationErrorString(p_status, p_error, p_result)));
}

namespace {

// Without the game's account module no avatar request can be sent: refused with the codes of a
// logged-out account.
template <class Callback>
void RefuseAvatar(const Callback& p_callback) {
  Zelmor::Networking::Client::ClientModuleBehaviour::InvokeCallback([p_callback] {
    if constexpr (std::is_invocable_v<Callback, ResponseStatus, NetworkError, TarvoUserOperationResult>) {
      p_callback(ResponseStatus::Unauthorized, NetworkError::NoError, TarvoUserOperationResult::NotLogged);
    } else {
      p_callback(std::nullopt, ResponseStatus::Unauthorized, NetworkError::NoError,
                 TarvoUserOperationResult::NotLogged);
    }
  });
}

}  // namespace

FlowVerbosity S_Network::CompletionVerbosity() const {
  const auto& flow = m_networkState->CurrentFlow();
  return flow ? flow->Verbosity() : FlowVerbosity::All;
}

// ---- the flow engine ----

bool S_Network::ExecuteFlow(const NetworkFlow::Ptr& p_flow) {
  if (!p_flow || !m_networkState || m_networkState->HasOperationInProgress() || m_networkState->CurrentFlow())
    return false;
  m_networkState->CurrentFlow(p_flow);
  if (!ExecuteNetworkOperation(p_flow->CurrentOperation(), p_flow->Data(), false, p_flow->Verbosity())) {
    AbortFlow();
    return false;
  }
  return true;
}

void S_Network::AbortFlow() {
  if (!m_networkState) return;
  m_connectWaitingId = 0;
  m_networkState->CurrentFlow(nullptr);
  m_networkState->OperationInProgress(Op::None);
}

std::uint64_t S_Network::Begin(NetworkOperationType p_operation) {
  m_networkState->OperationInProgress(p_operation);
  return ++m_operationId;
}

void S_Network::OnOperationDone(bool p_success, NetworkOperationType p_operation, std::uint64_t p_id) {
  if (p_operation != m_networkState->OperationInProgress() || p_id != m_operationId) return;
  if (!m_networkState->CurrentFlow()) {
    m_networkState->OperationInProgress(Op::None);
    return;
  }
  if (p_success) {
    ExecuteNextOperation();
  } else {
    AbortFlow();
  }
}

void S_Network::ExecuteNextOperation() {
  auto flow = m_networkState->CurrentFlow();
  if (!ExecuteNetworkOperation(flow->NextOperation(), flow->Data(), true, flow->Verbosity())) AbortFlow();
}

bool S_Network::ExecuteNetworkOperation(NetworkOperationType p_operation, const NetworkOperationData& p_data,
                                        bool p_ignoreCurrent, FlowVerbosity p_verbosity) {
  if (!m_networkState || !m_auth || !m_client) return false;
  if (!p_ignoreCurrent && m_networkState->HasOperationInProgress()) return false;
  const auto token = Token();
  // A completion's own step and id; it counts only while that step runs.
  auto done = [this, token](Op p_op, std::uint64_t p_id) {
    return [this, token, p_op, p_id](bool p_success) {
      if (token->alive.load()) OnOperationDone(p_success, p_op, p_id);
    };
  };
  // The notices of an answer use the flow current when it arrives, or All.
  auto accountDone = [this, token, done](Op p_op, std::string (*p_successText)(), std::string (*p_failText)()) {
    const auto id = ++m_operationId;
    auto complete = done(p_op, id);
    return Client::AuthClientModule::AuthCallback(
        [this, token, complete, p_successText, p_failText](ResponseStatus p_status, NetworkError p_error,
                                                           AuthOperationResult p_result) {
          if (!token->alive.load()) return;
          if (p_status == ResponseStatus::Success) {
            if (p_successText) Success(CompletionVerbosity(), p_successText());
          } else if (p_failText) {
            Error(CompletionVerbosity(), WithError(p_failText(), GetOperationErrorString(p_status, p_error, p_result)));
          }
          complete(p_status == ResponseStatus::Success);
        });
  };
  switch (p_operation) {
    case Op::Connect:
      Connect(p_verbosity);
      return true;
    case Op::ValidateProtocol:
      ValidateProtocol(p_verbosity);
      return true;
    case Op::Secure:
      SecureConnection(p_verbosity);
      return true;
    case Op::LogIn: {
      m_networkState->OperationInProgress(Op::LogIn);
      Info(p_verbosity, Msg::accountConnecting());
      auto callback = accountDone(Op::LogIn, nullptr, &Msg::connectAccountFailed);
      auto onLogIn = [callback](const Client::AuthClientModule::AccountPtr&, ResponseStatus p_status,
                                NetworkError p_error,
                                AuthOperationResult p_result) { callback(p_status, p_error, p_result); };
      if (p_data.Flag(Key::UseToken)) {
        m_auth->LogLastUser(onLogIn);
      } else {
        m_auth->LogIn(p_data.Text(Key::Mail), p_data.Text(Key::Password), onLogIn);
      }
      return true;
    }
    case Op::Register:
      m_networkState->OperationInProgress(Op::Register);
      Info(p_verbosity, Msg::creatingAccount());
      m_auth->Register(p_data.Text(Key::Mail), p_data.Text(Key::Password), p_data.Text(Key::Username),
                       accountDone(Op::Register, &Msg::accountCreated, &Msg::accountCreateFailed));
      return true;
    case Op::LogOut:
      m_networkState->OperationInProgress(Op::LogOut);
      Info(p_verbosity, Msg::disconnectingAccount());
      m_auth->LogOut(accountDone(Op::LogOut, nullptr, &Msg::disconnectAccountFailed));
      return true;
    case Op::Disconnect:
      Info(p_verbosity, Msg::discconnectToServer());
      m_client->DisconnectFromMasterServer([this, token](NetworkError) {
        if (token->alive.load()) OnClientDisconnect();
      });
      return true;
    case Op::RequestCodeForPassword:
      m_networkState->OperationInProgress(p_operation);
      Info(p_verbosity, Msg::sendingCode());
      m_auth->PasswordResetCodeRequest(p_data.Text(Key::Mail),
                                       accountDone(p_operation, &Msg::codeSent, &Msg::condSendFailed));
      return true;
    case Op::ChangePasswordWithCode:
      m_networkState->OperationInProgress(p_operation);
      Info(p_verbosity, Msg::changingPassword());
      m_auth->SetPasswordWithRestCode(p_data.Text(Key::Mail), p_data.Text(Key::Code), p_data.Text(Key::Password),
                                      accountDone(p_operation, &Msg::passwordChanged, &Msg::changePasswordFailed));
      return true;
    case Op::ChangePassword:
      m_networkState->OperationInProgress(p_operation);
      Info(p_verbosity, Msg::changingPassword());
      m_auth->SetPassword(p_data.Text(Key::OldPassword), p_data.Text(Key::Password),
                          accountDone(p_operation, &Msg::passwordChanged, &Msg::changePasswordFailed));
      return true;
    case Op::SetAvatar: {
      const auto id = Begin(Op::SetAvatar);
      const std::int32_t avatar = p_data.Number(Key::AvatarID);
      auto complete = done(Op::SetAvatar, id);
      TarvoAuthModule::SetAvatarCallback onSet = [this, token, complete, avatar](ResponseStatus p_status,
                                                                                 NetworkError p_error,
                                                                                 TarvoUserOperationResult p_result) {
        if (!token->alive.load()) return;
        if (p_status == ResponseStatus::Success) {
          if (m_accountData) {
            m_accountData->AvatarID(avatar);
            if (const auto& info = m_accountData->TarvoAccountInfos()) info->avatarID = avatar;
          }
        } else {
          AvatarFailed(Msg::changeAvatarFailed(), p_status, p_error, p_result);
        }
        complete(p_status == ResponseStatus::Success);
      };
      if (m_game) {
        m_game->SetPlayerAvatar(avatar, onSet);
      } else {
        RefuseAvatar(onSet);
      }
      return true;
    }
    case Op::GetSpecialsAvatar: {
      const auto id = Begin(Op::GetSpecialsAvatar);
      auto complete = done(Op::GetSpecialsAvatar, id);
      TarvoAuthModule::AvatarsCallback onList = [this, token, complete](const TarvoAuthModule::AvatarList& p_avatars,
                                                                        ResponseStatus p_status, NetworkError p_error,
                                                                        TarvoUserOperationResult p_result) {
        if (!token->alive.load()) return;
        const bool success = p_status == ResponseStatus::Success;
        if (!success) AvatarFailed(Msg::getAvatarListFailed(), p_status, p_error, p_result);
        // The list, then the completion, both at the next frame.
        Zelmor::Threading::ZLMThread::ExecuteOnMainThread(
            [this, token, complete, success, p_avatars] {
              if (!token->alive.load()) return;
              if (success && m_accountData) m_accountData->SetSpecialsAvatars(p_avatars);
              complete(success);
            },
            0.0f);
      };
      if (m_game) {
        m_game->GetPlayerAvailableAvatars(onList);
      } else {
        RefuseAvatar(onList);
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- the connection steps ----

void S_Network::Connect(FlowVerbosity p_verbosity) {
  auto socket = m_client ? m_client->ClientSocket() : nullptr;
  const auto status = socket ? socket->Status() : ConnectionStatus::Disconnected;
  const auto token = Token();
  switch (status) {
    case ConnectionStatus::Disconnected: {
      const auto id = Begin(Op::Connect);
      Info(p_verbosity, Msg::connectToServer());
      m_client->ConnectToMasterServer([this, token, id](NetworkError p_error) {
        if (!token->alive.load() || p_error == NetworkError::NoError) return;
        Error(CompletionVerbosity(), WithError(Msg::connectFailed(), GetStringError(p_error)));
        // This attempt's own step, or a later one that met it still opening.
        const std::uint64_t target = m_connectWaitingId != 0 ? m_connectWaitingId : id;
        m_connectWaitingId = 0;
        OnOperationDone(false, Op::Connect, target);
      });
      return;
    }
    case ConnectionStatus::Connecting:
      // Waits for that attempt: connected, its failed result, or a disconnection ends the step.
      m_connectWaitingId = Begin(Op::Connect);
      return;
    case ConnectionStatus::Connected: {
      const auto id = Begin(Op::Connect);
      Success(p_verbosity, Msg::connectedToServer());
      OnOperationDone(true, Op::Connect, id);
      return;
    }
    case ConnectionStatus::Disconnecting:
      // Nothing would ever complete the step: the flow ends here, back to Idle.
      Error(p_verbosity, Msg::connectFailedDcing());
      AbortFlow();
      return;
  }
}

void S_Network::ValidateProtocol(FlowVerbosity) {
  const auto id = Begin(Op::ValidateProtocol);
  m_client->ValidateProtocolVersion([this, token = Token(), id](ResponseStatus p_status, NetworkError p_error) {
    if (!token->alive.load()) return;
    if (p_status != ResponseStatus::Success)
      Error(CompletionVerbosity(), WithError(Msg::protocolValidationFailed(),
                                             GetDefaultErrorString(p_status) + GetDefaultErrorString(p_error)));
    OnOperationDone(p_status == ResponseStatus::Success, Op::ValidateProtocol, id);
  });
}

void S_Network::SecureConnection(FlowVerbosity p_verbosity) {
  const auto id = Begin(Op::Secure);
  Info(p_verbosity, Msg::securingConnection());
  m_client->SecureConnection([this, token = Token(), id](SecurityError p_security, ResponseStatus p_status,
                                                         NetworkError p_error) {
    if (!token->alive.load()) return;
    if (p_status != ResponseStatus::Success)
      Error(CompletionVerbosity(),
            WithError(Msg::secureConnectionFailed(), GetDefaultErrorString(p_status) + GetDefaultErrorString(p_error) +
                                                         GetDefaultErrorString(p_security)));
    OnOperationDone(p_status == ResponseStatus::Success, Op::Secure, id);
  });
}

// ---- follow-ups ----

void S_Network::OnClientConnect() {
  if (m_networkState->OperationInProgress() == Op::Connect) {
    m_connectWaitingId = 0;
    OnOperationDone(true, Op::Connect, m_operationId);
  }
}

void S_Network::OnClientDisconnect() {
  const auto& flow = m_networkState->CurrentFlow();
  if (flow && flow->Type() == FlowType::LogOut) Error(flow->Verbosity(), Msg::accountDisconnected());
  if (flow) AbortFlow();
}

void S_Network::OnPlayerLoggedIn(const std::shared_ptr<IAccountInfoData>& p_account) {
  auto info = std::dynamic_pointer_cast<TarvoAccountInfoData>(p_account);
  if (m_accountData) m_accountData->TarvoAccountInfos(info);
  AccountCacheUtility::SaveCacheData(info.get());
  Success(CompletionVerbosity(), Msg::accountConnected());
  UpdateLoggedState();
}

void S_Network::OnPlayerLoggedOut() {
  Zelmor::Threading::ZLMThread::ExecuteOnMainThread(
      [this, token = Token()] {
        if (!token->alive.load()) return;
        UpdateLoggedState();
        if (m_networkState->OperationInProgress() == Op::LogOut) OnOperationDone(true, Op::LogOut, m_operationId);
      },
      0.0f);
}

void S_Network::UpdateLoggedState() {
  if (!m_networkState) return;
  m_networkState->IsLogged(m_auth && m_auth->IsLoggedIn() && m_client && m_client->IsConnectedToMaster());
}

void S_Network::ResetLocalAccountData(bool p_deleteToken) {
  if (p_deleteToken && m_auth) m_auth->DeleteTokenConnectionInfos();
  if (m_accountData) m_accountData->TarvoAccountInfos(nullptr);
  AccountCacheUtility::ResetCache();
}

// ---- the front-end requests ----

namespace {

NetworkFlow::Ptr FlowWith(FlowType p_type, FlowVerbosity p_verbosity,
                          std::initializer_list<std::pair<Key, NetworkOperationData::Value>> p_values) {
  auto flow = NetworkFlow::Create(p_type, p_verbosity);
  for (const auto& [key, value] : p_values) flow->SetData(key, value);
  return flow;
}

}  // namespace

void S_Network::OnLogAccount(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::string mail, password;
  if (!Zelmor::Event::TryParseArgs(mail, password, &p_args)) return;
  auto flow = FlowWith(FlowType::LogIn, FlowVerbosity::Result,
                       {{Key::UseToken, false}, {Key::Mail, mail}, {Key::Password, password}});
  if (ExecuteFlow(flow)) Info(FlowVerbosity::Info, Msg::accountConnecting());
}

void S_Network::OnRegisterAccount(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::string username, mail, password;
  if (!Zelmor::Event::TryParseArgs(username, mail, password, &p_args)) return;
  auto flow = FlowWith(FlowType::Register, FlowVerbosity::Result,
                       {{Key::Mail, mail}, {Key::Username, username}, {Key::Password, password}});
  if (ExecuteFlow(flow)) Info(FlowVerbosity::Info, Msg::creatingAccount());
}

void S_Network::OnLogAccountWithToken(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (!HasConnectionToken()) return;
  FlowVerbosity verbosity = FlowVerbosity::All;
  if (!p_args.empty() && p_args[0].Is<FlowVerbosity>()) p_args[0].TryGet(verbosity);
  ExecuteFlow(FlowWith(FlowType::LogIn, verbosity, {{Key::UseToken, true}}));
}

void S_Network::OnLogOutAccount(Zelmor::Event&, const Zelmor::Args&) {
  ResetLocalAccountData(false);
  ExecuteFlow(NetworkFlow::Create(FlowType::LogOut, FlowVerbosity::Silent));
}

void S_Network::OnDeleteLocalAccountData(Zelmor::Event&, const Zelmor::Args&) { ResetLocalAccountData(true); }

void S_Network::OnRequestCode(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::string mail;
  if (!Zelmor::Event::TryParseArgs(mail, &p_args)) return;
  ExecuteFlow(FlowWith(FlowType::RequestCode, FlowVerbosity::All, {{Key::Mail, mail}}));
}

void S_Network::OnSetPasswordWithCode(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::string mail, password, code;
  if (!Zelmor::Event::TryParseArgs(mail, password, code, &p_args)) return;
  ExecuteFlow(FlowWith(FlowType::ChangePwdWithCode, FlowVerbosity::All,
                       {{Key::Mail, mail}, {Key::Password, password}, {Key::Code, code}}));
}

void S_Network::OnSetPassword(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::string oldPassword, password;
  if (!Zelmor::Event::TryParseArgs(oldPassword, password, &p_args)) return;
  ExecuteFlow(
      FlowWith(FlowType::ChangePwd, FlowVerbosity::All, {{Key::OldPassword, oldPassword}, {Key::Password, password}}));
}

void S_Network::OnSetAvatarRequest(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::int32_t avatar = 0;
  if (!Zelmor::Event::TryParseArgs(avatar, &p_args)) return;
  ExecuteFlow(FlowWith(FlowType::SetAvatar, FlowVerbosity::Error, {{Key::AvatarID, avatar}}));
}

void S_Network::OnGetSpecialAvatarsRequest(Zelmor::Event&, const Zelmor::Args&) {
  ExecuteFlow(NetworkFlow::Create(FlowType::GetSpecialsAvatar, FlowVerbosity::Silent));
}

}  // namespace Tarvo
