#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/AuthClientModule.h"
#include "client/ClientModuleBehaviour.h"
#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/ConcurrentEvent.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/FriendListData.h"
#include "networking/payloads/SocialRequestData.h"
#include "networking/payloads/SocialResults.h"
#include "networking/payloads/SocialUserData.h"

namespace Zelmor::Networking::Client {

// The client of the master server's social role: finding players, friend requests, the friend
// list and game requests, and the seven notifications the server pushes to the other player. It
// keeps no list of its own; a derived module reads its own user records through the hook.
class SocialClientModule : public ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "SocialClientModule";

  using Status = ResponseStatus;
  using Error = NetworkError;
  using Result = SocialOperationResult;
  using UserPtr = std::shared_ptr<ISocialUserData>;
  using GetSocialUserDataDelegate = std::function<bool(const IncommingMessagePtr&, UserPtr&)>;
  using FindUserCallback = std::function<void(const UserPtr&, Status, Error, Result)>;
  using SocialCallback = std::function<void(Status, Error, Result)>;
  template <class T>
  using FriendListCallback = std::function<void(const std::shared_ptr<T>&, Status, Error, Result)>;

  // Reads the social user record of a find answer and of notifications 190, 192 and 196.
  GetSocialUserDataDelegate CustomGetSocialUserData;

  ConcurrentEvent<void(const UserPtr&)> FriendRequestReceived;
  ConcurrentEvent<void(const UserPtr&)> FriendRequestCanceled;
  ConcurrentEvent<void(const FriendRequestReplyData&)> FriendRequestReply;
  ConcurrentEvent<void(const UserPtr&)> RejectedByFriend;
  ConcurrentEvent<void(const GameRequestData&)> GameRequestReceived;
  ConcurrentEvent<void(const CancelGameRequestData&)> GameRequestCanceled;
  ConcurrentEvent<void(const GameRequestReplyData&)> GameRequestReply;

  std::string ModuleName() const override { return "Social"; }
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

  void FindUser(const std::string& p_username, FindUserCallback p_callback);
  void MakeFriendRequest(const ISocialUserData& p_target, SocialCallback p_callback);
  void CancelFriendRequest(const SocialUserData& p_target, SocialCallback p_callback);
  void AcceptFriendRequest(const SocialUserData& p_requester, SocialCallback p_callback);
  void DenyFriendRequest(const SocialUserData& p_requester, SocialCallback p_callback);
  void RejectFriend(const SocialUserData& p_friend, SocialCallback p_callback);

  // The list read as T, whose entries may be a game's own records.
  template <class T>
  requires std::derived_from<T, IFriendListData> && std::derived_from<T, ISerializableData>
  void GetFriendList(FriendListCallback<T> p_callback) {
    LogLine(LogLevel::Trace, k_tag, "GetFriendList...");
    if (!LoggedIn()) {
      Deliver([p_callback] {
        if (p_callback) p_callback(nullptr, Status::Unauthorized, Error::NoError, Result::NotLogged);
      });
      return;
    }
    SendRequest(Message::Create(Code(SocialProtocol::GetFriendList)),
                [this, p_callback](Status p_status, const IncommingMessagePtr& p_reply, Error p_error) {
                  std::shared_ptr<T> list;
                  const Result result = StatusResult(p_status, p_reply);
                  if (p_status == Status::Success && p_reply && p_reply->HasData()) {
                    if (auto data = TryGetMessageData<T>(p_reply)) list = std::make_shared<T>(std::move(*data));
                  }
                  Summary("GetFriendList", p_status, p_error, result);
                  Deliver([p_callback, list, p_status, p_error, result] {
                    if (p_callback) p_callback(list, p_status, p_error, result);
                  });
                });
  }
  void GetFriendList(FriendListCallback<FriendListData> p_callback) {
    GetFriendList<FriendListData>(std::move(p_callback));
  }

  // A missing parameter map goes out as an empty one.
  void MakeGameRequest(const ISocialUserData* p_target, std::optional<IO::StringMap> p_parameters,
                       SocialCallback p_callback);
  void MakeGameRequest(const IO::Guid& p_target, std::optional<IO::StringMap> p_parameters, SocialCallback p_callback);
  void CancelGameRequest(const ISocialUserData* p_target, SocialCallback p_callback);
  void CancelGameRequest(const IO::Guid& p_target, SocialCallback p_callback);
  void AcceptGameRequest(const ISocialUserData* p_requester, SocialCallback p_callback);
  void AcceptGameRequest(const IO::Guid& p_requester, SocialCallback p_callback);
  void DenyGameRequest(const ISocialUserData* p_requester, SocialCallback p_callback);
  void DenyGameRequest(const IO::Guid& p_requester, SocialCallback p_callback);

 protected:
  void HandleFriendRequestNotification(const IncommingMessagePtr& p_message);
  void HandleFriendRequestCancelledNotification(const IncommingMessagePtr& p_message);
  void HandleFriendRequestReplyNotification(const IncommingMessagePtr& p_message);
  void HandleRejectedByFriendNotification(const IncommingMessagePtr& p_message);
  void HandleGameRequestNotification(const IncommingMessagePtr& p_message);
  void HandleCancelGameRequestNotification(const IncommingMessagePtr& p_message);
  void HandleGameRequestReplyNotification(const IncommingMessagePtr& p_message);

  AuthClientModule* m_authModule = nullptr;

 private:
  static std::int16_t Code(SocialProtocol p_code) { return static_cast<std::int16_t>(p_code); }
  // Without an account client nobody is logged in.
  bool LoggedIn() const { return m_authModule != nullptr && m_authModule->IsLoggedIn(); }
  static void Deliver(Threading::Action p_action) { InvokeCallback(std::move(p_action)); }
  // The find and list answers: Success, the reply's code on Error (UnknownError without a body),
  // UnknownError otherwise.
  static Result StatusResult(Status p_status, const IncommingMessagePtr& p_reply);
  // The friend and game answers: the reply's code whatever its status, UnknownError without a reply.
  static Result ReplyResult(const IncommingMessagePtr& p_reply);
  void Summary(const std::string& p_label, Status p_status, Error p_error, Result p_result);
  bool TryGetSocialUserData(const IncommingMessagePtr& p_message, UserPtr& o_user);
  // A friend operation: the trace line, the log-in check, then the request.
  void FriendOperation(const std::string& p_label, const std::string& p_username, const MessagePtr& p_message,
                       SocialCallback p_callback);
  // The login check and the sending shared by the game operations.
  void SendGameOperation(const std::string& p_label, const MessagePtr& p_message, SocialCallback p_callback);
  bool TargetGiven(const char* p_operation, const ISocialUserData* p_target);
  bool UuidGiven(const char* p_operation, const IO::Guid& p_target);
  void MakeGameRequestCommon(const IO::Guid& p_target, std::optional<IO::StringMap> p_parameters,
                             SocialCallback p_callback);
  void CancelGameRequestCommon(const IO::Guid& p_target, SocialCallback p_callback);
  void ReplyGameRequest(const IO::Guid& p_requester, bool p_accept, SocialCallback p_callback);
  // Raises the event with the value on the main thread when it has a listener now.
  template <class E, class V>
  static void Raise(const E& p_event, V p_value) {
    if (!p_event.HasListeners()) return;
    InvokeCallback([&p_event, value = std::move(p_value)] { p_event.Invoke(value); });
  }
  // A game notification's body read directly, an empty one giving the error line and no event.
  template <class T>
  void RaiseGameNotification(const IncommingMessagePtr& p_message, const char* p_errorLine, const char* p_traceLine,
                             const ConcurrentEvent<void(const T&)>& p_event) {
    std::optional<T> data = p_message ? p_message->TryDeserialize<T>() : std::nullopt;
    if (!data) {
      LogLine(LogLevel::Error, k_tag, p_errorLine);
      return;
    }
    LogLine(LogLevel::Trace, k_tag, p_traceLine);
    Raise(p_event, std::move(*data));
  }
  void SetHandlers(bool p_set);
  bool m_handlersSet = false;
};

}  // namespace Zelmor::Networking::Client
