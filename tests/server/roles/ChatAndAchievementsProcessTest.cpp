// Chat lines and achievement counters of three players against a real master_server, on each kind of
// store.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "networking/ProtocolFamilies.h"
#include "networking/payloads/AchievementsSerializedData.h"
#include "networking/payloads/ChatMessages.h"
#include "networking/payloads/ServiceResults.h"
#include "platform/mongo/MongoClient.h"
#include "server/roles/PlayerRoad.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace ZlmTest;
using namespace std::chrono_literals;
using A = AchievementsOperationResult;

namespace {

// Turns a chat code into the 16-bit number that MsgCode() is compared with. Each protocol family
// has its own converter, so a code of the achievements family does not compile here.
constexpr auto chat = [](ChatProtocol p_code) { return static_cast<std::int16_t>(p_code); };
constexpr auto achievements = [](AchievementsProtocol p_code) { return static_cast<std::int16_t>(p_code); };

// Keeps the order of arrival, so the first match is the earliest one, and returns an empty list
// when nothing matches.
std::vector<IncommingMessagePtr> Of(const std::vector<IncommingMessagePtr>& p_messages, std::int16_t p_code) {
  std::vector<IncommingMessagePtr> found;
  for (const auto& message : p_messages)
    if (message->MsgCode() == p_code) found.push_back(message);
  return found;
}

class ChatAndAchievementsProcessTest : public PlayerRoad {
 protected:
  // The pushes of that code a player has, once he has at least p_count of them (or the wait is over).
  std::vector<IncommingMessagePtr> WaitForPushes(Player& p_player, std::int16_t p_code, std::size_t p_count) {
    // Pumping stops as soon as the count is reached or after five seconds, and the outcome is not
    // reported. The list may therefore be shorter than asked for, and a caller has to check its
    // size before indexing into it.
    engine.PumpUntil([&] { return Of(p_player.client->Received(), p_code).size() >= p_count; }, 5000ms);
    return Of(p_player.client->Received(), p_code);
  }
  // The values are amounts to add, not new totals. An empty map is still assigned to the field, so
  // the request carries a map that is present but has no entries.
  ScriptedClient::Answer Progress(Player& p_player, const IO::IntIntMap& p_increments) {
    AchievementsSerializedData request;
    request.Achievements = p_increments;
    return p_player.client->Request(achievements(AchievementsProtocol::ProgressAchievements), request);
  }
  // An answer without a map becomes {-1: -1}, which no expectation here uses. That keeps a missing
  // map apart from an empty one, where a default of {} would let both pass as "no counters".
  IO::IntIntMap Totals(const ScriptedClient::Answer& p_answer) {
    EXPECT_EQ(p_answer.status, ResponseStatus::Success) << server->Output();
    return p_answer.As<AchievementsSerializedData>().Achievements.value_or(IO::IntIntMap{{-1, -1}});
  }
};

}  // namespace

// Cid logs out before Dan joins, so three players are logged in while Cid keeps an open but
// logged-out connection. The private lines go out before the public one, which then serves as the
// marker that everything earlier has been delivered.
TEST_P(ChatAndAchievementsProcessTest, PublicLinesReachEveryoneWithTheSendersNameAndPrivateOnesOnlyTheTwoConcerned) {
  Player ann = Join("Ann");
  Player bob = Join("Bob");
  Player cid = Join("Cid");
  LogOut(cid);
  Player dan = Join("Dan");

  PrivateChatTextMessage toAbsent;
  // Ann sends this line under Bob's name. The sender checked further down is Ann, so the name has
  // to come from the log-in of the connection and not from the message.
  toAbsent.sender = "Bob";
  toAbsent.recipient = "Cid";
  toAbsent.text = "are you there?";
  ann.client->Send(chat(ChatProtocol::PrivateChatText), toAbsent.ToBytes());
  // Copied from the line to Cid, so the false sender "Bob" stays in it and only recipient and text
  // change.
  PrivateChatTextMessage toSelf = toAbsent;
  toSelf.recipient = "Ann";
  toSelf.text = "note to self";
  ann.client->Send(chat(ChatProtocol::PrivateChatText), toSelf.ToBytes());
  PublicChatTextMessage line;
  line.channel = "general";
  // Another false sender: every receiver must see "Ann" instead of "x", while channel and text
  // pass through unchanged.
  line.sender = "x";
  line.text = "hello all";
  ann.client->Send(chat(ChatProtocol::PublicChatText), line.ToBytes());

  // Each player's lines come in the order the server sent them, so the public line closes each list.
  for (Player* player : {&ann, &bob, &dan}) {
    // The code is that of the public line, so the private lines Ann also receives do not count
    // towards the one expected here.
    const auto lines = WaitForPushes(*player, chat(ChatProtocol::PublicChatText), 1);
    ASSERT_EQ(lines.size(), 1u) << player->name << server->Output();
    const auto received = lines[0]->Deserialize<PublicChatTextMessage>();
    EXPECT_EQ(received->sender, "Ann");
    EXPECT_EQ(received->channel, "general");
    EXPECT_EQ(received->text, "hello all");
  }
  const auto privateLines = Of(ann.client->Received(), chat(ChatProtocol::PrivateChatText));
  // A private line goes to its sender and to its recipient. Ann is both for the note to herself,
  // which makes two copies, and the line to the absent Cid adds none: 2 + 0 = 2.
  ASSERT_EQ(privateLines.size(), 2u);
  for (const auto& message : privateLines) {
    const auto received = message->Deserialize<PrivateChatTextMessage>();
    EXPECT_EQ(received->sender, "Ann");
    EXPECT_EQ(received->recipient, "Ann");
    EXPECT_EQ(received->text, "note to self");
  }
  EXPECT_TRUE(Of(bob.client->Received(), chat(ChatProtocol::PrivateChatText)).empty());
  EXPECT_TRUE(Of(dan.client->Received(), chat(ChatProtocol::PrivateChatText)).empty());
  // The logged-out player is not among the logged-in users.
  engine.PumpFor(200ms);
  // No closing public line reaches Cid that could be waited for, so a fixed stretch is pumped
  // instead. The list must be entirely empty, which also relies on Received() leaving out the
  // answers to his registration, log-in and log-out.
  EXPECT_TRUE(cid.client->Received().empty());

  // A line without a log-in is dropped without an answer; an unreadable one is answered Failed.
  LogOut(bob);
  // Bob's connection is still open, only his log-in is gone. The wait is cut to 500 ms because the
  // expected outcome is that nothing arrives, so the whole time is spent on each run.
  EXPECT_FALSE(bob.client->Request(chat(ChatProtocol::PublicChatText), line, 500ms).arrived);
  EXPECT_EQ(ann.client->Request(chat(ChatProtocol::PublicChatText), Bytes{0x00, 0x05, 'a'}).status,
            ResponseStatus::Failed);
}

// The steps build on one another: every expected total includes what the earlier requests left in
// Ann's counters.
TEST_P(ChatAndAchievementsProcessTest, CountersStartEmptyAddUpAndWrapAtThirtyTwoBits) {
  Player ann = Join("Ann");
  Player bob = Join("Bob");

  // Asked before any progress is sent. This first read is also what the document check below
  // depends on.
  const auto first = ann.client->Request(achievements(AchievementsProtocol::GetAchievements));
  EXPECT_EQ(Totals(first), IO::IntIntMap{});
  if (standin) {
    Mongo::MongoClient client(StandinDatabase());
    const auto documents = client.Collection("achievements").Find(Mongo::BsonDocument());
    // Bob has joined too but has not asked for his achievements yet, so the only document is the
    // one for Ann. Moving Bob's request above this block would change the count.
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].GetGuid("userid"), ann.account.UserUUID());
    const std::string json = documents[0].ToCanonicalJson();
    // Compares text, including the two blanks the canonical JSON puts inside an empty array. The
    // field has to be there and empty, not left out.
    EXPECT_NE(json.find("\"achievements\" : [  ]"), std::string::npos) << json;
  }

  EXPECT_EQ(Totals(Progress(ann, {{5, 2}})), (IO::IntIntMap{{5, 2}}));
  // An answer to progress holds the new totals of the counters named in the request: 2 + 3 = 5 for
  // counter 5, and counter 9 starts from nothing at 1.
  EXPECT_EQ(Totals(Progress(ann, {{5, 3}, {9, 1}})), (IO::IntIntMap{{5, 5}, {9, 1}}));
  // Negative amounts are subtracted, 5 - 1 = 4. Counter 9 is not in the answer because the request
  // did not name it.
  EXPECT_EQ(Totals(Progress(ann, {{5, -1}})), (IO::IntIntMap{{5, 4}}));
  EXPECT_EQ(Totals(Progress(ann, {})), IO::IntIntMap{});
  constexpr std::int32_t k_max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t k_min = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(Totals(Progress(ann, {{7, k_max}})), (IO::IntIntMap{{7, k_max}}));
  // One past the largest value gives the smallest: 2147483647 + 1 becomes -2147483648. The next
  // step takes 1 away and wraps back to 2147483647.
  EXPECT_EQ(Totals(Progress(ann, {{7, 1}})), (IO::IntIntMap{{7, k_min}}));
  EXPECT_EQ(Totals(Progress(ann, {{7, -1}})), (IO::IntIntMap{{7, k_max}}));
  // Unlike progress, this returns every counter of the account, including 9, which was last
  // touched several requests ago.
  EXPECT_EQ(Totals(ann.client->Request(achievements(AchievementsProtocol::GetAchievements))),
            (IO::IntIntMap{{5, 4}, {7, k_max}, {9, 1}}));
  // Each account has its own.
  EXPECT_EQ(Totals(bob.client->Request(achievements(AchievementsProtocol::GetAchievements))), IO::IntIntMap{});

  const auto unreadable = ann.client->Request(achievements(AchievementsProtocol::ProgressAchievements), Bytes{0x00});
  // Here an unreadable body has a result code of its own with status Error, whereas an unreadable
  // chat line is answered with Failed.
  EXPECT_EQ(unreadable.ResultCode(), static_cast<int>(A::InvalidData));
  EXPECT_EQ(unreadable.status, ResponseStatus::Error);
  LogOut(bob);
  for (const auto code : {AchievementsProtocol::GetAchievements, AchievementsProtocol::ProgressAchievements}) {
    // The body is a properly serialized one, so the refusal comes from the missing log-in and not
    // from the content.
    const auto refused = bob.client->Request(achievements(code), AchievementsSerializedData{});
    EXPECT_EQ(refused.ResultCode(), static_cast<int>(A::NotLogged));
    EXPECT_EQ(refused.status, ResponseStatus::Error);
  }
}

// Runs each test once per store kind. StoreName supplies the suffix, so a single kind can be
// picked with a filter ending in /NoDB or /MongoStandin.
INSTANTIATE_TEST_SUITE_P(Stores, ChatAndAchievementsProcessTest, testing::ValuesIn(PlayerRoad::StoreKinds()),
                         PlayerRoad::StoreName);
