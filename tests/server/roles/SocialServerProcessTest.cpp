// Three players against a real master_server: finding each other, friend requests, game
// invitations. Run once on the in-memory stores and once on the MongoDB stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "networking/ProtocolFamilies.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/AuthOperationResult.h"
#include "networking/payloads/AuthRequestData.h"
#include "networking/payloads/FriendListData.h"
#include "networking/payloads/SocialRequestData.h"
#include "networking/payloads/SocialResults.h"
#include "networking/payloads/SocialUserData.h"
#include "platform/mongo/MongoClient.h"
#include "server/roles/PlayerRoad.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace ZlmTest;
using namespace std::chrono_literals;
using R = SocialOperationResult;

namespace {

// Requests and received messages both carry their code as a 16-bit number, so the same conversion
// serves for asking and for recognising a push.
constexpr auto code = [](SocialProtocol p_code) { return static_cast<std::int16_t>(p_code); };
constexpr int Result(R p_result) { return static_cast<int>(p_result); }

// Several requests share this body: asking for friendship, withdrawing the request and removing a
// friend differ only in the message code.
FriendUUIDData Target(const IO::Guid& p_uuid) {
  FriendUUIDData data;
  data.targetUserUUID = p_uuid;
  return data;
}

// The UUID is that of the player who made the request, not of the one who answers it.
FriendRequestReplyData Reply(const IO::Guid& p_asker, bool p_accept) {
  FriendRequestReplyData data;
  data.targetUserUUID = p_asker;
  data.accept = p_accept;
  return data;
}

// Keeps the order of the list, so a comparison with more than one name would depend on the order
// the server sends.
std::vector<std::string> Names(const SocialUserList& p_list) {
  std::vector<std::string> names;
  for (const auto& entry : p_list) names.push_back(entry->username());
  return names;
}

using Names_ = std::vector<std::string>;

class SocialServerProcessTest : public PlayerRoad {
 protected:
  // The status check does not stop the test, so the body is read even after a failure, and the
  // server's output shows what went wrong.
  FriendListData FriendList(Player& p_player) {
    const auto answer = p_player.client->Request(code(SocialProtocol::GetFriendList));
    EXPECT_EQ(answer.status, ResponseStatus::Success) << server->Output();
    return answer.As<FriendListData>();
  }
  // Reduces an answer to its result code, for requests whose outcome matters more than their body.
  // A successful FindUser carries a user record instead, which is why that case calls Request
  // directly.
  int Ask(Player& p_player, SocialProtocol p_code, const ISerializableData& p_payload) {
    return p_player.client->Request(code(p_code), p_payload).ResultCode();
  }
};

}  // namespace

TEST_P(SocialServerProcessTest, PlayersFindEachOtherByNameInAnyCaseButNotThemselves) {
  Player ann = Join("Ann");
  Player bob = Join("Bob");

  FindUserData find;
  // No letter matches the case of the registered "Bob" except the last two being swapped as well,
  // and the record must come back with the name as it was registered.
  find.username = "bOB";
  const auto found = ann.client->Request(code(SocialProtocol::FindUser), find);
  ASSERT_EQ(found.status, ResponseStatus::Success) << server->Output();
  const auto record = found.As<SocialUserData>();
  EXPECT_EQ(record.username(), "Bob");
  EXPECT_EQ(record.uuid(), bob.account.UserUUID());

  // Ann's own name is refused as invalid input and not reported as unknown. The different case
  // shows that the comparison with oneself ignores case too.
  find.username = "aNN";
  EXPECT_EQ(Ask(ann, SocialProtocol::FindUser, find), Result(R::InvalidData));
  find.username = "Nobody";
  EXPECT_EQ(Ask(ann, SocialProtocol::FindUser, find), Result(R::UserNotFound));
}

// Follows one friendship from request to removal and checks after each step both the push to the
// other player and the lists the server returns.
TEST_P(SocialServerProcessTest, ARequestAcceptedOnlineMakesFriendsOnBothSidesUntilOneRemovesTheOther) {
  Player ann = Join("Ann");
  Player bob = Join("Bob");
  const IO::Guid a = ann.account.UserUUID();
  const IO::Guid b = bob.account.UserUUID();

  ASSERT_EQ(Ask(ann, SocialProtocol::FriendRequest, Target(b)), Result(R::Success)) << server->Output();
  // The push to Bob travels on another connection than the answer to Ann, so it may not have
  // arrived when her request returns and has to be waited for.
  const auto asked = bob.client->WaitForReceived(code(SocialProtocol::FriendRequestNotification));
  ASSERT_TRUE(asked) << server->Output();
  const auto asker = asked->Deserialize<SocialUserData>();
  EXPECT_EQ(asker->username(), "Ann");
  EXPECT_EQ(asker->uuid(), a);
  // One request shows up on two sides: as received from Ann in Bob's list and as sent to Bob in
  // Ann's.
  EXPECT_EQ(Names(FriendList(bob).receivedFriendRequests()), Names_{"Ann"});
  EXPECT_EQ(Names(FriendList(ann).sentFriendRequests()), Names_{"Bob"});

  ASSERT_EQ(Ask(bob, SocialProtocol::FriendRequestReply, Reply(a, true)), Result(R::Success)) << server->Output();
  const auto replied = ann.client->WaitForReceived(code(SocialProtocol::FriendRequestReplyNotification));
  ASSERT_TRUE(replied) << server->Output();
  const auto reply = replied->Deserialize<FriendRequestReplyData>();
  // In the request this field named Ann, the asker. In the notification it names Bob, who replied,
  // so the receiver always finds the other player there.
  EXPECT_EQ(reply->targetUserUUID, b);
  EXPECT_TRUE(reply->accept);

  // Accepting has to move the entry, not copy it: each side has the other as a friend, and neither
  // list of open requests keeps anything.
  for (auto [player, other] : {std::pair{&ann, "Bob"}, std::pair{&bob, "Ann"}}) {
    const FriendListData list = FriendList(*player);
    EXPECT_EQ(Names(list.friends()), Names_{other});
    EXPECT_TRUE(list.receivedFriendRequests().empty());
    EXPECT_TRUE(list.sentFriendRequests().empty());
  }

  // Ann made the request originally, but the friendship is now mutual, and her removal has to
  // clear Bob's list as well as her own.
  ASSERT_EQ(Ask(ann, SocialProtocol::RejectFriend, Target(b)), Result(R::Success));
  const auto removed = bob.client->WaitForReceived(code(SocialProtocol::RejectedByFriendNotification));
  ASSERT_TRUE(removed) << server->Output();
  // The push names the player who ended the friendship, not the one who was removed.
  EXPECT_EQ(removed->Deserialize<SocialUserData>()->uuid(), a);
  EXPECT_TRUE(FriendList(bob).friends().empty());
  EXPECT_TRUE(FriendList(ann).friends().empty());
}

// Cid logs out but keeps his connection, so a push sent to it by mistake would be recorded and
// counted at the end.
TEST_P(SocialServerProcessTest, AnOfflinePlayerFindsTheRequestAtHisNextListAndIsPushedNothing) {
  Player ann = Join("Ann");
  Player bob = Join("Bob");
  Player cid = Join("Cid");
  LogOut(cid);
  const IO::Guid a = ann.account.UserUUID();
  const IO::Guid c = cid.account.UserUUID();

  // Being offline does not prevent a friend request. It is stored and succeeds, while a game
  // invitation to an offline player is refused.
  EXPECT_EQ(Ask(ann, SocialProtocol::FriendRequest, Target(c)), Result(R::Success)) << server->Output();
  // Bob refuses a request he never received; Ann asks herself and someone who does not exist.
  EXPECT_EQ(Ask(bob, SocialProtocol::FriendRequestReply, Reply(a, false)), Result(R::DatabaseError));
  EXPECT_EQ(Ask(ann, SocialProtocol::FriendRequest, Target(a)), Result(R::InvalidData));
  // A fresh random UUID belongs to no account, which gives a different result from asking oneself.
  EXPECT_EQ(Ask(ann, SocialProtocol::FriendRequest, Target(IO::Guid::NewGuid())), Result(R::UserNotFound));
  // Only the request to Cid is left, so the two refused ones stored nothing.
  EXPECT_EQ(Names(FriendList(ann).sentFriendRequests()), Names_{"Cid"});

  // Logs in again on the same connection, so everything received since joining is still in the
  // client's list.
  LogIn(cid);
  EXPECT_EQ(Names(FriendList(cid).receivedFriendRequests()), Names_{"Ann"});
  // Ann withdraws it: Cid, online now, is told.
  EXPECT_EQ(Ask(ann, SocialProtocol::CancelFriendRequest, Target(c)), Result(R::Success));
  const auto withdrawn = cid.client->WaitForReceived(code(SocialProtocol::FriendRequestCancelledNotification));
  ASSERT_TRUE(withdrawn) << server->Output();
  EXPECT_EQ(withdrawn->Deserialize<SocialUserData>()->username(), "Ann");
  // Taken after the withdrawal has arrived. A request notification sent at log-in would have come
  // before it and would be in this list, so the count of 0 does not come from looking too early.
  const std::vector<IncommingMessagePtr> pushed = cid.client->Received();
  EXPECT_EQ(std::count_if(pushed.begin(), pushed.end(),
                          [](const auto& p_message) {
                            return p_message->MsgCode() == code(SocialProtocol::FriendRequestNotification);
                          }),
            0);
  EXPECT_TRUE(FriendList(cid).receivedFriendRequests().empty());
  EXPECT_TRUE(FriendList(ann).sentFriendRequests().empty());
}

// Covers invitation, cancellation and reply. Each message names the other player: the sender fills
// in whom it is for, and the receiver finds whom it is from.
TEST_P(SocialServerProcessTest, InvitationsReachALoggedInPlayerWithTheInvitersUuidAndAnOfflineOneGetsNothing) {
  Player ann = Join("Ann");
  Player bob = Join("Bob");
  Player cid = Join("Cid");
  LogOut(cid);

  GameRequestData invitation;
  // Bob's UUID goes out and Ann's arrives in the same field. The parameters must arrive exactly as
  // they were sent.
  invitation.userUUID = bob.account.UserUUID();
  invitation.requestParameters = IO::StringMap{{"mode", "duel"}, {"expansion", "2"}};
  ASSERT_EQ(Ask(ann, SocialProtocol::GameRequest, invitation), Result(R::Success)) << server->Output();
  const auto invited = bob.client->WaitForReceived(code(SocialProtocol::GameRequestNotification));
  ASSERT_TRUE(invited) << server->Output();
  const auto received = invited->Deserialize<GameRequestData>();
  EXPECT_EQ(received->userUUID, ann.account.UserUUID());
  EXPECT_EQ(received->requestParameters, invitation.requestParameters);

  // Only the addressee changes, so the refusal is due to Cid being logged out and not to the
  // content.
  invitation.userUUID = cid.account.UserUUID();
  EXPECT_EQ(Ask(ann, SocialProtocol::GameRequest, invitation), Result(R::UsetNotConnected));

  CancelGameRequestData cancel;
  cancel.userUUID = bob.account.UserUUID();
  cancel.accept = false;
  // Both this cancellation and Bob's later acceptance are expected to succeed: a reply is still
  // passed on after the inviter has cancelled.
  EXPECT_EQ(Ask(ann, SocialProtocol::CancelGameRequest, cancel), Result(R::Success));
  GameRequestReplyData answer;
  answer.userUUID = ann.account.UserUUID();
  answer.accept = true;
  EXPECT_EQ(Ask(bob, SocialProtocol::GameRequestReply, answer), Result(R::Success));
  // The two pushes go to different players, so each is awaited on its own client, and the order
  // between them does not matter.
  const auto cancelled = bob.client->WaitForReceived(code(SocialProtocol::GameRequestCancelledNotification));
  const auto answered = ann.client->WaitForReceived(code(SocialProtocol::GameRequestReplyNotification));
  ASSERT_TRUE(cancelled && answered) << server->Output();
  EXPECT_EQ(cancelled->Deserialize<CancelGameRequestData>()->userUUID, ann.account.UserUUID());
  EXPECT_FALSE(cancelled->Deserialize<CancelGameRequestData>()->accept);
  EXPECT_EQ(answered->Deserialize<GameRequestReplyData>()->userUUID, bob.account.UserUUID());
  EXPECT_TRUE(answered->Deserialize<GameRequestReplyData>()->accept);
  // Cid received nothing at all since he joined, neither the refused invitation nor any of the
  // messages between the other two.
  EXPECT_TRUE(cid.client->Received().empty());
}

TEST_P(SocialServerProcessTest, AListWhoseOnlyFriendsAccountWasRemovedIsStillAnswered) {
  if (!standin)
    GTEST_SKIP() << "the in-memory accounts of a running server cannot be removed (see SocialServerRoleTest)";
  Player ann = Join("Ann");
  Player bob = Join("Bob");
  ASSERT_EQ(Ask(ann, SocialProtocol::FriendRequest, Target(bob.account.UserUUID())), Result(R::Success));
  ASSERT_EQ(Ask(bob, SocialProtocol::FriendRequestReply, Reply(ann.account.UserUUID(), true)), Result(R::Success));
  // Makes sure the friendship exists before the account goes. Otherwise the empty lists at the end
  // would prove nothing.
  ASSERT_EQ(Names(FriendList(ann).friends()), Names_{"Bob"});

  Mongo::MongoClient client(StandinDatabase());
  // Deletes the account directly in the database while the server is running. The count of 1
  // confirms that the filter matched Bob and that his account is really stored there.
  ASSERT_EQ(client.Collection("accounts").DeleteMany(Mongo::BsonDocument().Append("username", "Bob")).deleted, 1);

  // Asked directly instead of through FriendList so that a status other than Success stops the
  // test before the body is read.
  const auto answer = ann.client->Request(code(SocialProtocol::GetFriendList));
  ASSERT_EQ(answer.status, ResponseStatus::Success) << server->Output();
  const FriendListData list = answer.As<FriendListData>();
  EXPECT_TRUE(list.friends().empty());
  EXPECT_TRUE(list.receivedFriendRequests().empty());
  EXPECT_TRUE(list.sentFriendRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, SocialServerProcessTest, testing::ValuesIn(PlayerRoad::StoreKinds()),
                         PlayerRoad::StoreName);
