#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "io/Guid.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/FriendListData.h"
#include "networking/payloads/SocialResults.h"
#include "networking/payloads/SocialUserData.h"
#include "networking/payloads/UserExtension.h"
#include "server/ServerRoleBehaviour.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/roles/SocialDatabase.h"

namespace Zelmor::Server {

class AuthServerRole;

struct SocialServerSettings : DatabaseSettings {
  static void Describe(Engine::FieldList<SocialServerSettings>& p_fields) {
    DescribeDatabaseFields(p_fields, "Configuration Social DB.(nodb, mongo)");
  }
};

// Lets logged-in players find each other by name, ask, withdraw, accept and refuse friend requests,
// remove friends, read their friend list, and invite a friend to a game. Friend relations are in the
// friends-list store; invitations are only relayed. A player concerned by a change who is logged in
// at that moment is told at once; nothing is kept for one who is not.
class SocialServerRole : public ServerRoleBehaviour, public DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "SocialServerRole";
  static constexpr const char* k_sectionName = "SocialServerSettings";

  using UserExtensionPtr = std::shared_ptr<Networking::IUserExtension>;
  using SocialUserPtr = std::shared_ptr<Networking::ISocialUserData>;
  // Builds the social record of an account; a game sets it to send its richer records everywhere.
  using CustomCreateSocialUserDataDelegate = std::function<SocialUserPtr(const Networking::IAccountInfoData&)>;

  CustomCreateSocialUserDataDelegate CustomCreateSocialUserData;

  ~SocialServerRole() override;

  static void Describe(Engine::FieldList<SocialServerRole>& p_fields);

  std::string RoleName() const override { return "Social"; }
  void Initialize(IServer& p_server) override;

  const SocialServerSettings& Settings() const { return m_settings; }
  // Found through the server on first use and kept; none (logged) while there is none.
  AuthServerRole* AuthRole();
  // The registered store, kept once found; none (logged) while there is none.
  std::shared_ptr<ISocialDatabase> SocialDatabase();

  // The hook's record when it is set, else the plain record; none for no account.
  SocialUserPtr CreateSocialUserData(const Networking::IAccountInfoData* p_account) const;

  void NotifyFriendRequestReceived(const IO::Guid& p_target, const Networking::IAccountInfoData& p_requester);
  void NotifyFriendRequestReplyReceived(const IO::Guid& p_target, const Networking::IAccountInfoData& p_replier,
                                        bool p_accept);
  void NotifyFriendRequestCanceled(const IO::Guid& p_target, const Networking::IAccountInfoData& p_account);
  void NotifyRejectedFriend(const IO::Guid& p_target, const Networking::IAccountInfoData& p_account);

 protected:
  void RegisterProtocolDelegates() override;

  virtual void HandleGameRequest(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleCancelGameRequest(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleGameRequestReply(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleFindUser(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetFriendList(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleFriendRequest(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleFriendRequestReply(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleCancelFriendRequest(const Networking::IncommingMessagePtr& p_message);
  virtual void HandleRejectFriend(const Networking::IncommingMessagePtr& p_message);

 private:
  using StoreChange = void (ISocialDatabase::*)(const IO::Guid&, const IO::Guid&, ISocialDatabase::ErrorCallback);
  using Notification = void (SocialServerRole::*)(const IO::Guid&, const Networking::IAccountInfoData&);

  SocialServerSettings DefaultSettings() const;
  void Answer(const Networking::IncommingMessagePtr& p_message, Networking::SocialOperationResult p_result);
  // The logged-in requester, or the NotLogged answer.
  bool Requester(const Networking::IncommingMessagePtr& p_message, UserExtensionPtr& o_user);
  // The requester and the payload, or the NotLogged or InvalidData answer.
  template <class T>
  bool Begin(const Networking::IncommingMessagePtr& p_message, UserExtensionPtr& o_user, T& o_payload);
  // The logged-in user of that UUID, with a live connection.
  bool TryGetLoggedInUser(const IO::Guid& p_uuid, UserExtensionPtr& o_user);
  // Sends Reliable to the user's connection; the send result is only logged.
  void Push(const UserExtensionPtr& p_target, std::int16_t p_code, Networking::Bytes p_payload,
            std::function<std::string()> p_success, std::function<std::string(Networking::NetworkError)> p_failure);
  using PayloadMaker = std::function<std::optional<Networking::Bytes>()>;
  // A push to the target when he is logged in (the payload is made only then), logged as
  // p_lead + "Notifie le joueur " + target + p_middle + p_name + ".".
  void Notify(const IO::Guid& p_target, std::int16_t p_code, const PayloadMaker& p_payload, const std::string& p_lead,
              const std::string& p_middle, const std::string& p_name);
  // The account's social record as a payload.
  PayloadMaker RecordOf(const Networking::IAccountInfoData& p_account);
  // 191 and 195: the store change, the answer, then the other player's notification.
  void ChangeAndNotify(const Networking::IncommingMessagePtr& p_message, const UserExtensionPtr& p_user,
                       const IO::Guid& p_target, StoreChange p_change, Notification p_notify);
  // The social records of the accounts of the UUIDs appended to the list; false (logged) on a
  // store error.
  bool AppendAccounts(const GuidList& p_uuids, Networking::SocialUserList& o_list, const std::string& p_failure);
  // 198, 200 and 202: the request, with the requester's UUID in it, to the other player under
  // p_pushCode when he is logged in.
  template <class T>
  void RelayGameRequest(const Networking::IncommingMessagePtr& p_message, const UserExtensionPtr& p_user, T& p_request,
                        std::int16_t p_pushCode, const char* p_what);

  SocialServerSettings m_settings;
  AuthServerRole* m_authRole = nullptr;
  KeptStore<ISocialDatabase> m_socialDatabase;
  // Read by send results posted to the main thread; cleared when the role goes.
  std::shared_ptr<std::atomic<SocialServerRole*>> m_alive = std::make_shared<std::atomic<SocialServerRole*>>(this);
};

}  // namespace Zelmor::Server
