#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/SocialClientModule.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

// The game's social client: every social user read from a message is the game's record (avatar and
// Elo), and the player's friend lists are kept here, changed only by a friend list answer and by a
// friend request this player sent.
class TarvoSocialModule : public Zelmor::Networking::Client::SocialClientModule {
 public:
  static constexpr const char* k_tag = "TarvoSocialModule";

  using UserList = std::vector<std::shared_ptr<Zelmor::Networking::TarvoSocialUserData>>;
  using FoundCallback = std::function<void(const UserPtr&, Status, Error, Result)>;

  std::string ModuleName() const override { return "TarvoSocialModule"; }
  void Run() override;

  const UserList& Friends() const { return m_friends; }
  const UserList& AwaitingFriends() const { return m_awaitingFriends; }
  const UserList& AwaitedFriends() const { return m_awaitedFriends; }

  // Finds the user by name, then asks him to be friends; p_callback gets the found user and the
  // result of the step that ended it.
  void FindAndSendFriendRequest(const std::string& p_username, FoundCallback p_callback);
  // Reads the friend list as the game's list and refills the three lists from it.
  void GetFriendListData(SocialCallback p_callback);

  // Empties p_list and refills it from p_users in order, keeping the first user of each account id.
  static void Refill(UserList& p_list, const Zelmor::Networking::SocialUserList& p_users);
  // Adds p_user unless a user with its account id is there already.
  static bool AddUnique(UserList& p_list, const UserPtr& p_user);

 private:
  UserList m_friends;
  UserList m_awaitingFriends;
  UserList m_awaitedFriends;
};

}  // namespace Tarvo
