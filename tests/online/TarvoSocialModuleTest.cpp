#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/TarvoSocialModule.h"

namespace {

using namespace Zelmor::Networking;
using Tarvo::TarvoSocialModule;

std::shared_ptr<TarvoSocialUserData> User(const std::string& p_name, const Zelmor::IO::Guid& p_id, int p_elo) {
  auto user = std::make_shared<TarvoSocialUserData>();
  user->SetUsername(p_name);
  user->SetUuid(p_id);
  user->eloScore = p_elo;
  return user;
}

TEST(TarvoSocialModuleLists, EachAccountIsKeptOnceAndTheFirstOccurrenceWins) {
  const auto a = Zelmor::IO::Guid::NewGuid();
  const auto b = Zelmor::IO::Guid::NewGuid();
  TarvoSocialModule::UserList list = {User("old", Zelmor::IO::Guid::NewGuid(), 1)};

  // A refill empties the list first; a base record is not the game's and is skipped.
  auto base = std::make_shared<SocialUserData>();
  base->SetUsername("base");
  base->SetUuid(Zelmor::IO::Guid::NewGuid());
  TarvoSocialModule::Refill(list, {User("alice", a, 1000), base, User("bob", b, 1100), User("alice2", a, 1200)});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->username(), "alice");
  EXPECT_EQ(list[0]->eloScore, 1000);
  EXPECT_EQ(list[1]->username(), "bob");

  // A request for an account already awaited adds nothing.
  EXPECT_FALSE(TarvoSocialModule::AddUnique(list, User("bob again", b, 0)));
  EXPECT_TRUE(TarvoSocialModule::AddUnique(list, User("carol", Zelmor::IO::Guid::NewGuid(), 0)));
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]->username(), "bob");
}

}  // namespace
