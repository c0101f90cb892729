#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/ClientModuleBehaviour.h"
#include "io/Guid.h"
#include "networking/ConcurrentEvent.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/AuthOperationResult.h"
#include "networking/payloads/AuthRequestData.h"
#include "platform/keystore/IKeyStore.h"

namespace Zelmor::Networking::Client {

// The account client: log-in by e-mail and password or with the saved login identity, registration,
// codes, password and status changes, the logged-in count and log-out. It holds the logged account
// and keeps the saved identity (file "user" in the persistent data folder), encrypted with the key
// store's key. Main thread only; replies are handed to the main thread before anything changes.
class AuthClientModule : public ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "AuthClientModule";
  // Associated data of the saved identity's blob.
  static constexpr const char* k_tokenPurpose = "Zelmor.AuthClientModule.user";
  // One RSA-1024 block under PKCS #1 v1.5.
  static constexpr std::size_t k_rsaBodyLimit = 117;

  // The saved login identity.
  struct TokenConnectionInfos {
    static constexpr const char* k_objectTypeName = "Zelmor.Networking.Client.AuthClientModule.TokenConnectionInfos";
    IO::Guid uuid;
    IO::Guid token;

    // The two identifiers in their 16-byte wire layout.
    bool ToBytes(std::vector<std::uint8_t>& o_bytes, std::string& o_error) const;
    static std::optional<TokenConnectionInfos> FromBytes(std::span<const std::uint8_t> p_bytes, std::string& o_error);
    friend bool operator==(const TokenConnectionInfos&, const TokenConnectionInfos&) = default;
  };

  using AccountPtr = std::shared_ptr<IAccountInfoData>;
  using LogInCallback = std::function<void(const AccountPtr&, ResponseStatus, NetworkError, AuthOperationResult)>;
  using AuthCallback = std::function<void(ResponseStatus, NetworkError, AuthOperationResult)>;
  using CountCallback = std::function<void(std::int32_t, ResponseStatus, NetworkError, AuthOperationResult)>;
  // Reads the account record of a log-in reply in place of the default reader.
  using GetAccountInfoDataDelegate = std::function<bool(const IncommingMessagePtr&, AccountPtr&)>;

  std::string m_tokenFile = "user";

  ConcurrentEvent<void(const AccountPtr&)> PlayerLoggedIn;
  ConcurrentEvent<void()> PlayerLoggedOut;
  ConcurrentEvent<void()> PlayerRegistered;
  GetAccountInfoDataDelegate CustomGetAccountInfoData;

  static void Describe(Engine::FieldList<AuthClientModule>& p_fields);

  std::string ModuleName() const override { return "Auth"; }

  bool IsLoggedIn() const { return m_accountInfo != nullptr; }
  const AccountPtr& AccountInfo() const { return m_accountInfo; }
  bool hasConnectionToken() const { return _tokenConnectionInfos.has_value(); }
  const std::optional<TokenConnectionInfos>& TokenInfos() const { return _tokenConnectionInfos; }
  bool IsLoggingIn() const { return _isLoggingIn; }
  bool IsRegistering() const { return _isRegistering; }

  // Where the saved identity lives and what protects it; set before the module initialises (the
  // persistent data folder and a key store in the default key folder otherwise).
  void SetKeyStore(std::shared_ptr<Platform::IKeyStore> p_keyStore) { m_keyStore = std::move(p_keyStore); }
  void SetDataFolder(std::optional<std::string> p_folder) { m_dataFolder = std::move(p_folder); }
  std::string TokenFilePath() const;

  void LogIn(const std::string& p_email, const std::string& p_password, LogInCallback p_callback);
  void LogLastUser(LogInCallback p_callback);
  void Register(const std::string& p_email, const std::string& p_password, const std::string& p_username,
                AuthCallback p_callback);
  void PasswordResetCodeRequest(const std::string& p_mail, AuthCallback p_callback);
  void RequestEmailConfirmCode(AuthCallback p_callback);
  void ConfirmEmail(const std::string& p_confirmCode, AuthCallback p_callback);
  void GetLoggedUsersCount(CountCallback p_callback);
  void SetPassword(const std::string& p_oldPassword, const std::string& p_newPassword, AuthCallback p_callback);
  void SetPasswordWithRestCode(const std::string& p_mail, const std::string& p_resetCode,
                               const std::string& p_newPassword, AuthCallback p_callback);
  void SetStatus(const std::string& p_newStatus, AuthCallback p_callback);
  void LogOut(AuthCallback p_callback);

  void DeleteTokenConnectionInfos();

  void Initialize(IClient& p_client) override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void OnClientDisconnected(const void* p_sender, const PeerPtr& p_peer, NetworkError p_error) override;
  void OnClientConnect(const void* p_sender, const PeerPtr& p_peer) override;

 private:
  void Summary(const std::string& p_operation, ResponseStatus p_status, NetworkError p_error,
               AuthOperationResult p_result);
  void Refuse(const std::string& p_operation, AuthOperationResult p_result, AuthCallback p_callback);
  void RefuseLogIn(AuthOperationResult p_result, LogInCallback p_callback);
  void SendLogIn(const PlayerLoginData& p_data, std::string p_traceText, LogInCallback p_callback);
  void HandleLogInReply(ResponseStatus p_status, const IncommingMessagePtr& p_reply, NetworkError p_error,
                        const LogInCallback& p_callback);
  // The request pattern for the operations that only report (status, error, result).
  void SendSimple(const std::string& p_operation, const MessagePtr& p_message, AuthCallback p_callback,
                  std::function<void(ResponseStatus)> p_onReply = {});
  void HandleLogOutReply(ResponseStatus p_status, const IncommingMessagePtr& p_reply, NetworkError p_error,
                         const AuthCallback& p_callback);
  bool ReadAccount(const IncommingMessagePtr& p_reply, AccountPtr& o_account);
  void LocalLogOut();

  Platform::IKeyStore& KeyStore();
  void LoadToken();
  void SaveToken();
  // Protects and writes the record; false (logged) when either fails.
  bool WriteToken(const TokenConnectionInfos& p_infos);

  bool _isLoggingIn = false;
  bool _isRegistering = false;
  AccountPtr m_accountInfo;
  std::optional<TokenConnectionInfos> _tokenConnectionInfos;
  std::shared_ptr<Platform::IKeyStore> m_keyStore;
  std::optional<std::string> m_dataFolder;
};

}  // namespace Zelmor::Networking::Client
