#include "online/TarvoSocialModule.h"

#include <algorithm>

namespace Tarvo {

using namespace Zelmor::Networking;

void TarvoSocialModule::Run() {
  SocialClientModule::Run();
  CustomGetSocialUserData = [this](const IncommingMessagePtr& p_message, UserPtr& o_user) {
    auto data = TryGetMessageData<TarvoSocialUserData>(p_message);
    o_user = data ? std::make_shared<TarvoSocialUserData>(std::move(*data)) : nullptr;
    return o_user != nullptr;
  };
}

bool TarvoSocialModule::AddUnique(UserList& p_list, const UserPtr& p_user) {
  auto user = std::dynamic_pointer_cast<TarvoSocialUserData>(p_user);
  if (!user) return false;
  const bool known =
      std::any_of(p_list.begin(), p_list.end(), [&](const auto& p_other) { return p_other->uuid() == user->uuid(); });
  if (!known) p_list.push_back(std::move(user));
  return !known;
}

void TarvoSocialModule::Refill(UserList& p_list, const SocialUserList& p_users) {
  p_list.clear();
  for (const auto& user : p_users) AddUnique(p_list, user);
}

void TarvoSocialModule::FindAndSendFriendRequest(const std::string& p_username, FoundCallback p_callback) {
  FindUser(p_username, [this, p_callback](const UserPtr& p_user, Status p_status, Error p_error, Result p_result) {
    if (p_result != Result::Success || !p_user) {
      if (p_callback) p_callback(p_user, p_status, p_error, p_user ? p_result : Result::UserNotFound);
      return;
    }
    MakeFriendRequest(*p_user, [this, p_user, p_callback](Status p_sendStatus, Error p_sendError, Result p_sent) {
      if (p_sent == Result::Success) AddUnique(m_awaitingFriends, p_user);
      if (p_callback) p_callback(p_user, p_sendStatus, p_sendError, p_sent);
    });
  });
}

void TarvoSocialModule::GetFriendListData(SocialCallback p_callback) {
  GetFriendList<TarvoFriendListData>([this, p_callback](const std::shared_ptr<TarvoFriendListData>& p_list,
                                                        Status p_status, Error p_error, Result p_result) {
    if (p_result == Result::Success && p_list) {
      Refill(m_friends, p_list->friends());
      Refill(m_awaitedFriends, p_list->receivedFriendRequests());
      Refill(m_awaitingFriends, p_list->sentFriendRequests());
    }
    if (p_callback) p_callback(p_status, p_error, p_result);
  });
}

}  // namespace Tarvo
