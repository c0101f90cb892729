#pragma once

#include <cstdint>
#include <string>

#include "common/Singleton.h"
#include "common/events/Event.h"
#include "networking/NetworkTypes.h"
#include "networking/SecurityError.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/AuthOperationResult.h"
#include "networking/payloads/SocialResults.h"
#include "networking/payloads/TarvoUserData.h"
#include "online/NetworkFlow.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Client {
class AuthClientModule;
class ClientBehaviour;
}  // namespace Zelmor::Networking::Client

namespace Tarvo {

class AutoConnectController;
class NetworkNotifier;
class NetworkStateSO;
class RankingReferenceSO;
class TarvoAccountDataSO;
class TarvoAuthModule;

// The network facade: the forms raise events, the facade runs each as a flow of steps through the
// client host and the game's account module, publishes what runs in the state asset and reports
// through the notifier. One flow at a time; a step's completion counts only for the step that is
// running, so an answer arriving after its flow was aborted completes nothing. Main thread only.
//
// Also the facade's texts of failures: the localized text of a network error, a response status
// or an operation result (a family's generic text and the code for codes without a text of their
// own), and the compact code texts.
class S_Network : public Zelmor::Singleton<S_Network> {
 public:
  static constexpr const char* k_tag = "S_Network";

  // The acknowledgement time-out of every request of the process, in seconds.
  std::int32_t m_timeOut = 3;
  Zelmor::Event* m_registerAccountEvent = nullptr;
  Zelmor::Event* m_logAccountEvent = nullptr;
  Zelmor::Event* m_logAccountWithTokenEvent = nullptr;
  Zelmor::Event* m_logOutAccountEvent = nullptr;
  Zelmor::Event* m_deleteLocalAccountData = nullptr;
  Zelmor::Event* m_requestCodeEvent = nullptr;
  Zelmor::Event* m_setPasswordWithCodeEvent = nullptr;
  Zelmor::Event* m_setPasswordEvent = nullptr;
  Zelmor::Event* m_setAvatarRequestEvent = nullptr;
  Zelmor::Event* m_getSpecialAvatarsRequestEvent = nullptr;
  NetworkStateSO* m_networkState = nullptr;
  TarvoAccountDataSO* m_accountData = nullptr;
  RankingReferenceSO* m_rankingReferences = nullptr;

  static void Describe(Zelmor::Engine::FieldList<S_Network>& p_fields);

  // The account module exists and holds a saved connection token.
  bool HasConnectionToken() const;
  NetworkStateSO* State() const { return m_networkState; }

  // The flow engine.
  bool ExecuteFlow(const NetworkFlow::Ptr& p_flow);
  bool ExecuteNetworkOperation(NetworkOperationType p_operation, const NetworkOperationData& p_data,
                               bool p_ignoreCurrent, FlowVerbosity p_verbosity);
  void AbortFlow();
  void ResetLocalAccountData(bool p_deleteToken);

  // The first three steps.
  void Connect(FlowVerbosity p_verbosity);
  void ValidateProtocol(FlowVerbosity p_verbosity);
  void SecureConnection(FlowVerbosity p_verbosity);

  static std::string GetStringError(Zelmor::Networking::NetworkError p_error);
  static std::string GetStringError(Zelmor::Networking::AuthOperationResult p_result);
  static std::string GetStringError(Zelmor::Networking::ResponseStatus p_status);
  static std::string GetStringError(Zelmor::Networking::SocialOperationResult p_result);
  static std::string GetStringError(Zelmor::Networking::TarvoUserOperationResult p_result);

  // A letter and the code taken as a 16-bit number: "R4", "N7", "A17", "S1".
  static std::string GetDefaultErrorString(Zelmor::Networking::ResponseStatus p_status);
  static std::string GetDefaultErrorString(Zelmor::Networking::NetworkError p_error);
  static std::string GetDefaultErrorString(Zelmor::Networking::AuthOperationResult p_result);
  static std::string GetDefaultErrorString(Zelmor::Networking::SecurityError p_error);
  static std::string GetDefaultErrorString(Zelmor::Networking::TarvoUserOperationResult p_result);

  // The cause put in a failed account or avatar operation's notice: the network error's text for a
  // transport failure, the result's text for a refusal, else "#" and the compact codes of status,
  // network error and result ("#R4N1D5").
  static std::string GetOperationErrorString(Zelmor::Networking::ResponseStatus p_status,
                                             Zelmor::Networking::NetworkError p_error,
                                             Zelmor::Networking::AuthOperationResult p_result);
  static std::string GetOperationErrorString(Zelmor::Networking::ResponseStatus p_status,
                                             Zelmor::Networking::NetworkError p_error,
                                             Zelmor::Networking::TarvoUserOperationResult p_result);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool p_paused) override;

 private:
  // A step's start: the operation in progress and the id its completion must carry.
  std::uint64_t Begin(NetworkOperationType p_operation);
  // Counts only when p_id is the running step's; a flow moves on or is aborted.
  void OnOperationDone(bool p_success, NetworkOperationType p_operation, std::uint64_t p_id);
  void ExecuteNextOperation();
  FlowVerbosity CompletionVerbosity() const;
  void Info(FlowVerbosity p_verbosity, const std::string& p_message);
  void Success(FlowVerbosity p_verbosity, const std::string& p_message);
  void Error(FlowVerbosity p_verbosity, const std::string& p_message);
  std::string WithError(const std::string& p_text, const std::string& p_error);
  // An avatar step's failure notice.
  void AvatarFailed(const std::string& p_text, Zelmor::Networking::ResponseStatus p_status,
                    Zelmor::Networking::NetworkError p_error, Zelmor::Networking::TarvoUserOperationResult p_result);
  NetworkNotifier* Notifier();

  void Initialise();
  void OnClientInitialized();
  void OnClientConnect();
  void OnClientDisconnect();
  void OnPlayerLoggedIn(const std::shared_ptr<Zelmor::Networking::IAccountInfoData>& p_account);
  void OnPlayerLoggedOut();
  void UpdateLoggedState();
  void LoadCachedData();
  void Listen(Zelmor::Event* p_event, void (S_Network::*p_handler)(Zelmor::Event&, const Zelmor::Args&), bool p_on);
  void ListenToRequests(bool p_on);

  void OnRegisterAccount(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnLogAccount(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnLogAccountWithToken(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnLogOutAccount(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnDeleteLocalAccountData(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnRequestCode(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnSetPasswordWithCode(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnSetPassword(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnSetAvatarRequest(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnGetSpecialAvatarsRequest(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  Zelmor::Networking::Client::ClientBehaviour* m_client = nullptr;
  Zelmor::Networking::Client::AuthClientModule* m_auth = nullptr;
  // The game's account module when the host holds it: the avatar steps need it.
  TarvoAuthModule* m_game = nullptr;
  NetworkNotifier* m_networkNotifier = nullptr;
  AutoConnectController* m_autoConnectBehavior = nullptr;
  bool m_initialised = false;
  bool m_listeningToRequests = false;
  // The id of the running step; every start takes a new one.
  std::uint64_t m_operationId = 0;
  // A Connect step that met a connection still opening: the first result of that attempt ends it.
  std::uint64_t m_connectWaitingId = 0;
};

}  // namespace Tarvo
