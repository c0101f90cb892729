// The social role inside the test process, beside the authentication role, over in-memory connections.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "networking/payloads/FriendListData.h"
#include "networking/payloads/SocialRequestData.h"
#include "networking/payloads/SocialResults.h"
#include "server/roles/PlayerRoleFixture.h"
#include "server/roles/SocialServerRole.h"
#include "support/networking/PeerRecorder.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Server;
using namespace ZlmTest;
using R = SocialOperationResult;

namespace {

// The account store with accounts that can be made to vanish, as if removed from the database.
class ForgettingAuthDatabase : public NoDBAuthDatabase {
 public:
  // UUIDs that the two look-ups below treat as missing. The accounts themselves stay in the base
  // store, and a player already logged in keeps his connection and log-in.
  std::set<IO::Guid> forgotten;

  // Answers at once with a null account and UserNotFound, so the callback must test the account
  // before using it. UUIDs not in the set go on to the base store.
  void GetAccount(const IO::Guid& p_userId, AccountCallback p_callback) override {
    if (forgotten.count(p_userId) > 0) {
      if (p_callback) p_callback(nullptr, AuthDatabaseError::UserNotFound);
      return;
    }
    NoDBAuthDatabase::GetAccount(p_userId, std::move(p_callback));
  }
  // Missing accounts are dropped without an error: three UUIDs with one forgotten leave two for
  // the base store. If all are forgotten, the base store is asked for an empty list.
  void GetAccounts(const std::vector<IO::Guid>& p_userIds, AccountsCallback p_callback) override {
    std::vector<IO::Guid> kept;
    for (const IO::Guid& id : p_userIds)
      if (forgotten.count(id) == 0) kept.push_back(id);
    NoDBAuthDatabase::GetAccounts(kept, std::move(p_callback));
  }
};

// The recorder is declared after the pair and so destroyed before it, which means the client it
// was attached to is still there at that moment.
struct SocialPlayer {
  PlayerRoleFixture<SocialProtocol>::Pair pair;
  IO::Guid uuid;
  std::unique_ptr<Testing::PeerRecorder> pushed;
};

FriendUUIDData Target(const IO::Guid& p_uuid) {
  FriendUUIDData data;
  data.targetUserUUID = p_uuid;
  return data;
}

// Collects the status texts, which the hook test uses to tell who built a record.
std::vector<std::string> Statuses(const SocialUserList& p_list) {
  std::vector<std::string> statuses;
  for (const auto& entry : p_list) statuses.push_back(entry->status());
  return statuses;
}

class SocialServerRoleTest : public PlayerRoleFixture<SocialProtocol> {
 protected:
  // Has to happen before the host starts, so that the roles work on the store whose accounts a
  // test can later make vanish.
  void BeforeStart() override { DatabaseUtility::AddDataProvider(accounts); }
  void AddRoles(Engine::SceneObject& p_root) override {
    // Kept as a plain pointer to the component for tests that change the role itself. It is null
    // until this has run.
    social = AddChildComponent<SocialServerRole>(p_root, "social");
  }

  SocialPlayer Join(const std::string& p_name) {
    SocialPlayer player;
    player.pair = Connect();
    player.uuid = RegisterAndLogIn(player.pair, p_name);
    // Attached only after registration and log-in, so the recorder starts with what reaches the
    // player from then on.
    player.pushed = std::make_unique<Testing::PeerRecorder>(*player.pair->Client());
    return player;
  }
  // The pushes a player got so far, after delivering what is in flight.
  std::vector<IncommingMessagePtr> Pushed(SocialPlayer& p_player, SocialProtocol p_code) {
    // Messages are delivered only when pumped, so without this a push just sent would be missing.
    // The recorder is not emptied, so a second call returns the same messages again and the counts
    // cover the whole test.
    p_player.pair->PumpAll();
    std::vector<IncommingMessagePtr> found;
    for (const auto& message : p_player.pushed->Messages())
      if (message->MsgCode() == static_cast<std::int16_t>(p_code)) found.push_back(message);
    return found;
  }
  FriendListData List(const SocialPlayer& p_player) {
    const Answer answer = Ask(p_player.pair, SocialProtocol::GetFriendList);
    EXPECT_EQ(answer.status, ResponseStatus::Success) << log.Text();
    // An answer without a message yields an empty list, so the test goes on after the failed
    // status check instead of following a null pointer.
    return answer.message ? *answer.message->Deserialize<FriendListData>() : FriendListData();
  }
  std::shared_ptr<ISocialDatabase> Friends() { return DatabaseUtility::DataProvider<ISocialDatabase>(); }
  // Writes straight to the store, so the role is not involved and no player gets a push. The order
  // matters, and so do the swapped arguments: a asks b first, then b accepts the request of a.
  void MakeFriends(const SocialPlayer& p_a, const SocialPlayer& p_b) {
    Friends()->MakeFriendRequest(p_a.uuid, p_b.uuid, nullptr);
    Friends()->AcceptFriendRequest(p_b.uuid, p_a.uuid, nullptr);
  }
  static int Code(R p_result) { return static_cast<int>(p_result); }

  std::shared_ptr<ForgettingAuthDatabase> accounts = std::make_shared<ForgettingAuthDatabase>();
  SocialServerRole* social = nullptr;
};

}  // namespace

TEST_F(SocialServerRoleTest, EveryRequestNeedsALogInAndAReadableBody) {
  // Requests only, without the notification codes. A new request has to be added by hand to be
  // covered here.
  const std::vector<SocialProtocol> codes = {
      SocialProtocol::FindUser,     SocialProtocol::FriendRequest,       SocialProtocol::FriendRequestReply,
      SocialProtocol::RejectFriend, SocialProtocol::CancelFriendRequest, SocialProtocol::GetFriendList,
      SocialProtocol::GameRequest,  SocialProtocol::CancelGameRequest,   SocialProtocol::GameRequestReply};
  const Pair stranger = Connect();
  SocialPlayer ann = Join("Ann");
  for (const SocialProtocol code : codes) {
    SCOPED_TRACE(static_cast<int>(code));
    // The body is unreadable as well, yet the expected result is NotLogged: the log-in is checked
    // before the body is looked at.
    const Answer refused = Ask(stranger, code, Bytes{0x01});
    EXPECT_EQ(refused.Code(), Code(R::NotLogged));
    EXPECT_EQ(refused.status, ResponseStatus::Error);
    // Asking for the list needs no body, so there is nothing that could be unreadable.
    if (code == SocialProtocol::GetFriendList) continue;
    // Two kinds of bad body, one that is too short to parse and one that is absent. Both must give
    // InvalidData.
    for (const std::optional<Bytes>& body : {std::optional<Bytes>(Bytes{0x01}), std::optional<Bytes>()}) {
      const Answer unreadable = Ask(ann.pair, code, body);
      EXPECT_EQ(unreadable.Code(), Code(R::InvalidData));
      EXPECT_EQ(unreadable.status, ResponseStatus::Error);
    }
  }
  // Nothing of that reached the store.
  EXPECT_TRUE(List(ann).friends().empty());
  // Runs after a list was read, so reading must not create a record either. The cast relies on the
  // host using the in-memory social store.
  EXPECT_EQ(std::dynamic_pointer_cast<NoDBSocialDatabase>(Friends())->RecordCount(), 0u);
}

TEST_F(SocialServerRoleTest, TheHookBuildsEveryRecordTheRoleSendsButTheReplyNotification) {
  // The status is the marker: only this function writes "hooked ", so finding that prefix in a
  // received record proves that the role called it. Set after the host has started, it must apply
  // to the requests that follow.
  social->CustomCreateSocialUserData = [](const IAccountInfoData& p_account) {
    auto record = std::make_shared<SocialUserData>();
    record->SetUsername(p_account.Username());
    record->SetUuid(p_account.UserUUID());
    record->SetStatus("hooked " + p_account.Username());
    return record;
  };
  SocialPlayer ann = Join("Ann");
  SocialPlayer bob = Join("Bob");
  SocialPlayer cid = Join("Cid");
  // Gives Ann one friend, and the request to Bob below adds one sent request, so one answer shows
  // the hook at work in two different lists.
  MakeFriends(ann, cid);

  FindUserData find;
  find.username = "BOB";
  EXPECT_EQ(Ask(ann.pair, SocialProtocol::FindUser, find).message->Deserialize<SocialUserData>()->status(),
            "hooked Bob");

  ASSERT_EQ(Ask(ann.pair, SocialProtocol::FriendRequest, Target(bob.uuid)).Code(), Code(R::Success));
  // Checked before the first element is used, and it also shows that the request caused exactly
  // one push.
  ASSERT_EQ(Pushed(bob, SocialProtocol::FriendRequestNotification).size(), 1u);
  EXPECT_EQ(Pushed(bob, SocialProtocol::FriendRequestNotification)[0]->Deserialize<SocialUserData>()->status(),
            "hooked Ann");
  const FriendListData list = List(ann);
  EXPECT_EQ(Statuses(list.friends()), std::vector<std::string>{"hooked Cid"});
  EXPECT_EQ(Statuses(list.sentFriendRequests()), std::vector<std::string>{"hooked Bob"});
  EXPECT_EQ(Statuses(List(bob).receivedFriendRequests()), std::vector<std::string>{"hooked Ann"});

  // Besides checking the cancellation push, this clears the request between Ann and Bob, so the
  // one made in the other direction further down starts afresh.
  ASSERT_EQ(Ask(ann.pair, SocialProtocol::CancelFriendRequest, Target(bob.uuid)).Code(), Code(R::Success));
  ASSERT_EQ(Pushed(bob, SocialProtocol::FriendRequestCancelledNotification).size(), 1u);
  EXPECT_EQ(Pushed(bob, SocialProtocol::FriendRequestCancelledNotification)[0]->Deserialize<SocialUserData>()->status(),
            "hooked Ann");

  ASSERT_EQ(Ask(ann.pair, SocialProtocol::RejectFriend, Target(cid.uuid)).Code(), Code(R::Success));
  ASSERT_EQ(Pushed(cid, SocialProtocol::RejectedByFriendNotification).size(), 1u);
  EXPECT_EQ(Pushed(cid, SocialProtocol::RejectedByFriendNotification)[0]->Deserialize<SocialUserData>()->status(),
            "hooked Ann");

  // Made in the store so that Ann has something to refuse without a further request through the
  // role.
  Friends()->MakeFriendRequest(bob.uuid, ann.uuid, nullptr);
  FriendRequestReplyData reply;
  reply.targetUserUUID = bob.uuid;
  reply.accept = false;
  ASSERT_EQ(Ask(ann.pair, SocialProtocol::FriendRequestReply, reply).Code(), Code(R::Success));
  const auto refused = Pushed(bob, SocialProtocol::FriendRequestReplyNotification);
  ASSERT_EQ(refused.size(), 1u);
  // This notification carries only a UUID and the decision, not a user record, so there is no
  // status the hook could have filled in.
  const auto told = refused[0]->Deserialize<FriendRequestReplyData>();
  EXPECT_EQ(told->targetUserUUID, ann.uuid);
  EXPECT_FALSE(told->accept);
}

// Removes the accounts one after the other, to cover a list that is partly left and one with
// nobody left.
TEST_F(SocialServerRoleTest, EntriesOfRemovedAccountsAreLeftOutEvenWhenNoneIsLeft) {
  SocialPlayer ann = Join("Ann");
  SocialPlayer bob = Join("Bob");
  SocialPlayer cid = Join("Cid");
  MakeFriends(ann, bob);
  MakeFriends(ann, cid);
  Friends()->MakeFriendRequest(bob.uuid, ann.uuid, nullptr);

  accounts->forgotten.insert(bob.uuid);
  FriendListData list = List(ann);
  // Two friends were made and Bob's account is gone, so 2 - 1 = 1 remains. Stopping here on
  // another size protects the access to the first element.
  ASSERT_EQ(list.friends().size(), 1u);
  EXPECT_EQ(list.friends()[0]->uuid(), cid.uuid);

  // Every entry of every list names a removed account: still an answer, with empty lists.
  accounts->forgotten.insert(cid.uuid);
  const Answer answer = Ask(ann.pair, SocialProtocol::GetFriendList);
  // The case that matters is that nobody is left to look up: it must still count as success and
  // not as a failed look-up.
  EXPECT_EQ(answer.status, ResponseStatus::Success) << log.Text();
  list = *answer.message->Deserialize<FriendListData>();
  EXPECT_TRUE(list.friends().empty());
  EXPECT_TRUE(list.receivedFriendRequests().empty());
  EXPECT_TRUE(list.sentFriendRequests().empty());
}

TEST_F(SocialServerRoleTest, AnsweringARequestOfARemovedAccountClearsItOnBothSides) {
  SocialPlayer ann = Join("Ann");
  SocialPlayer bob = Join("Bob");
  ASSERT_EQ(Ask(ann.pair, SocialProtocol::FriendRequest, Target(bob.uuid)).Code(), Code(R::Success));
  // Ann vanishes from the look-ups while her connection stays open, with her request to Bob still
  // waiting.
  accounts->forgotten.insert(ann.uuid);

  FriendRequestReplyData reply;
  reply.targetUserUUID = ann.uuid;
  reply.accept = true;
  const Answer answer = Ask(bob.pair, SocialProtocol::FriendRequestReply, reply);
  // Bob accepts, but there is nobody to become friends with. The error tells him so, and the
  // request has to be gone nevertheless.
  EXPECT_EQ(answer.Code(), Code(R::UserNotFound));
  EXPECT_EQ(answer.status, ResponseStatus::Error);
  EXPECT_TRUE(log.Contains(" Supprime l'invitation d'un joueur qui n'existe plus.")) << log.Text();
  // The request was stored for both players, so clearing only Bob's side would leave one behind
  // under Ann's UUID. The check relies on the store calling back before the call returns.
  for (const IO::Guid& side : {ann.uuid, bob.uuid}) {
    Friends()->GetUserFriends(side, [](const std::shared_ptr<const IFriendsListData>& p_list, SocialDatabaseError) {
      EXPECT_TRUE(p_list->IsEmpty());
    });
  }
  // Ann is still connected and could be reached, so the empty list shows that no reply was sent,
  // not that it got lost.
  EXPECT_TRUE(Pushed(ann, SocialProtocol::FriendRequestReplyNotification).empty());
  // A request to an account that does not exist changes nothing either.
  EXPECT_EQ(Ask(bob.pair, SocialProtocol::FriendRequest, Target(ann.uuid)).Code(), Code(R::UserNotFound));
  // Stricter than empty lists: after the clearing no record may be left for either player, and the
  // refused new request must not have created one.
  EXPECT_EQ(std::dynamic_pointer_cast<NoDBSocialDatabase>(Friends())->RecordCount(), 0u);
}
