#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "networking/payloads/SarnicUserData.h"
#include "server/ServerRoleBehaviour.h"
#include "server/auth/AuthServerRole.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/family/SarnicUsersDatabase.h"

namespace Zelmor::Server {

struct SarnicUsersSettings : DatabaseSettings {
  static void Describe(Engine::FieldList<SarnicUsersSettings>& p_fields) {
    DescribeDatabaseFields(p_fields, "Configuration User DB.(nodb, mongo)");
  }
};

// The family's user record of every account (avatar, current game, extra avatars owned): codes 600
// to 603, the record made at registration, and the account-information hook that makes every
// account record a SarnicAccountInfoData. Its store is MongoDB only: without one it logs so at
// start, its requests answer DatabaseError and its hook gives no record for a stored account.
class SarnicUserServerRole : public ServerRoleBehaviour, public DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "SarnicUserServerRole";
  static constexpr const char* k_sectionName = "SarnicUsersSettings";
  // Avatar ids from here on must be owned.
  static constexpr std::int32_t K_SPECIAL_AVATARS = 1000;

  static void Describe(Engine::FieldList<SarnicUserServerRole>& p_fields);

  std::string RoleName() const override { return "Sarnic"; }
  void Initialize(IServer& p_server) override;
  const SarnicUsersSettings& Settings() const { return m_settings; }

  // The registered store, kept once found; none (logged "Database manquante.") while there is none.
  std::shared_ptr<ISarnicUsersDatabase> UsersDatabase();
  // The host's authentication role, kept once found; none (logged) while there is none.
  AuthServerRole* AuthRole();

  // The hook: a stored account's record with the user's avatar and game (the user record made when
  // missing), or a new record for none; nothing when the user record cannot be had.
  AuthServerRole::AccountInfoPtr CreateAccountInfoData(const IAuthData* p_account);

 protected:
  void RegisterProtocolDelegates() override;

  virtual void HandleGetUserAvatar(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleSetUserAvatar(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleSetCurrentGame(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetUserAvailableAvatars(const Networking::IncommingMessagePtr& p_message);

  void HandleRegisterNewUser(const Networking::PeerPtr& p_peer, const AuthServerRole::AccountInfoPtr& p_account);

 private:
  SarnicUsersSettings DefaultSettings() const;
  // The common start of a handler: the authentication role and the peer's log-in; false when the
  // handler stops there (answered NotLogged, or not at all without the role).
  bool Start(const Networking::IncommingMessagePtr& p_message, AuthServerRole::UserExtensionPtr& o_user);
  // The store, or the DatabaseError answer.
  std::shared_ptr<ISarnicUsersDatabase> StoreOrAnswer(const Networking::IncommingMessagePtr& p_message);
  void AnswerWrite(const Networking::IncommingMessagePtr& p_message, SarnicUsersDatabaseError p_result);
  // The user's record, or none once UserNotFound or DatabaseError is answered.
  ISarnicUsersDatabase::UserPtr UserOrAnswer(const Networking::IncommingMessagePtr& p_message,
                                             ISarnicUsersDatabase& p_store, const IO::Guid& p_user);
  // The start of 600 and 602: the record of the user a GetSarnicUserData body names, or none once
  // answered.
  ISarnicUsersDatabase::UserPtr RequestedUser(const Networking::IncommingMessagePtr& p_message);
  void OwnLog(LogLevel p_level, const Networking::LogTextProducer& p_text) { Log(p_level, k_tag, p_text); }

  SarnicUsersSettings m_settings;
  KeptStore<ISarnicUsersDatabase> m_database;
  AuthServerRole* m_authRole = nullptr;
};

}  // namespace Zelmor::Server
