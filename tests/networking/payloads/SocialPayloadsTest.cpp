/*
 * Checks the bytes, the defaults and the log texts of the social records. A user entry is a name
 * followed by a UUID and a status, and a blank name ends it early. The friend list writes three
 * counted sections in a fixed order: friends, received requests, sent requests. Two derived types
 * add a rating to the entry and make the list read such entries, which shows that writer and
 * reader must agree on the entry type, because nothing in the stream names it.
 */
#include <gtest/gtest.h>

#include "common/Guard.h"
#include "networking/payloads/FriendListData.h"
#include "networking/payloads/PayloadGolden.h"
#include "networking/payloads/SocialRequestData.h"
#include "networking/payloads/SocialResults.h"
#include "networking/payloads/SocialUserData.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace ZlmTest;
using namespace ZlmTest::Payloads;

namespace {

// A richer entry as the game derives one: its field follows the base ones, under the same condition.
class RankedUser : public SocialUserData {
 public:
  std::int32_t elo = 0;
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override {
    // The base part has to come first: the reader needs the name before it can tell whether a
    // rating follows.
    SocialUserData::ToBinaryWriter(p_writer);
    if (!username().empty()) p_writer.Write(elo);
  }
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override {
    SocialUserData::FromBinaryReader(p_reader);
    // Must test the same condition as the writer, or the next entry would be read from the wrong
    // position. With an empty name, elo keeps the value it had before.
    if (!username().empty()) elo = p_reader.ReadInt32();
  }
};

class RankedFriendList : public FriendListData {
 public:
  // Passes the entry type to the base's generic reader, so the list creates RankedUser objects.
  // Writing needs no such override, because a plain FriendListData already reaches the derived
  // ToBinaryWriter through its pointers.
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override {
    FriendListData::FromBinaryReader<RankedUser>(p_reader);
  }
};

}  // namespace

TEST(SocialUserDataTest, ABlankNameTravelsAloneAndReadsWithTheEmptyUuidAndStatus) {
  // The last two names are blank only once their UTF-8 is decoded: C2 A0 is one character of two
  // bytes, E3 80 80 one of three. A test byte by byte for ASCII spaces would miss them.
  const std::string blanks[] = {"", " ", "\t\r\n", "\xC2\xA0", "\xE3\x80\x80 "};  // NBSP, ideographic space
  for (const std::string& name : blanks) {
    // These names are invisible in a failure message, so the trace shows their bytes as hex.
    SCOPED_TRACE(ToHex(std::vector<std::uint8_t>(name.begin(), name.end())));
    const auto bytes = SocialUser(name, k_guid1, "online")->ToBytes();
    // Two bytes of length and the name itself, nothing more. The ideographic space with a plain
    // space after it gives 2 + 4 = 6 bytes, and the UUID and "online" are not sent.
    EXPECT_EQ(bytes.size(), 2 + name.size());
    // A record that held a UUID and a status loses them.
    SocialUserData received = *SocialUser("Old", k_guid2, "away");
    received.FromBytes(bytes);
    EXPECT_EQ(received.username(), name);
    EXPECT_TRUE(received.uuid().IsEmpty());
    EXPECT_EQ(received.status(), "");
  }
  // Text around the space is no blank name.
  EXPECT_EQ(SocialUser("\xC2\xA0x", k_guid1, "")->ToBytes().size(), 2 + 3 + 16 + 2u);
}

// Pins that the reader appends to the lists and does not clear them first. Code that wants only
// the received entries must read into a new object.
TEST(FriendListDataTest, ReadingTwiceIntoTheSameListDoublesItsEntries) {
  FriendListData sent;
  sent.friends().push_back(SocialUser("Bob", k_guid1, "online"));
  // The received requests between the two filled lists stay empty, so their count of 0 must still
  // be written and read for the sent requests to land in the right list.
  sent.sentFriendRequests().push_back(SocialUser("Ann", k_guid2, ""));
  const auto bytes = sent.ToBytes();
  FriendListData received;
  received.FromBytes(bytes);
  received.FromBytes(bytes);
  // ASSERT stops the test here if an entry is missing, since index 1 is used below.
  ASSERT_EQ(received.friends().size(), 2u);
  EXPECT_EQ(received.receivedFriendRequests().size(), 0u);
  ASSERT_EQ(received.sentFriendRequests().size(), 2u);
  EXPECT_EQ(received.friends()[1]->username(), "Bob");
  EXPECT_EQ(received.sentFriendRequests()[1]->uuid(), k_guid2);
}

TEST(FriendListDataTest, ADerivedListReadsItsRicherEntriesThroughTheGenericReader) {
  FriendListData sent;
  auto ranked = std::make_shared<RankedUser>();
  ranked->SetUsername("Bob");
  ranked->SetUuid(k_guid1);
  ranked->elo = 1450;
  sent.friends().push_back(ranked);
  auto blank = std::make_shared<RankedUser>();
  blank->elo = 99;  // not written: the name is empty
  sent.receivedFriendRequests().push_back(blank);
  const auto bytes = sent.ToBytes();
  // Read from the left: one friend with name, UUID, empty status and the rating 1450, then one
  // received request that is just an empty name, then no sent requests. The 99 of the blank entry
  // does not appear.
  EXPECT_EQ(ToHex(bytes), Join({I32(1), Str("Bob"), k_guid1Wire, Str(""), I32(1450), I32(1), Str(""), I32(0)}));

  const auto received = SerializableData::FromBytes<RankedFriendList>(bytes);
  ASSERT_EQ(received.friends().size(), 1u);
  // The list hands out base entries, so the cast is what proves that a RankedUser was created. It
  // gives null for a plain entry, and the next line stops the test before elo is read.
  const auto* entry = dynamic_cast<const RankedUser*>(received.friends()[0].get());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->elo, 1450);
  // The plain list reads the base entries and would leave the rating behind in the stream.
  EXPECT_THROW(SerializableData::FromBytes<FriendListData>(bytes), IO::IOException);
}

// The order of the lines is that of the three lists. An empty status still leaves its label and
// the space after it, and a default Guid prints as all zeros.
TEST(FriendListDataTest, TextGivesTheCountsThenOneLinePerEntry) {
  FriendListData lists;
  lists.friends().push_back(SocialUser("Bob", k_guid1, "online"));
  lists.receivedFriendRequests().push_back(SocialUser("Ann", k_guid2, "away"));
  lists.sentFriendRequests().push_back(SocialUser("Cid", IO::Guid(), ""));
  EXPECT_EQ(lists.ToString(),
            "friends count : 1, received requests : 1, sent requests : 1"
            "\nFriend : username : Bob | UUID : 00112233-4455-6677-8899-aabbccddeeff | status : online"
            "\nReceived request username : Ann | UUID : 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0 | status : away"
            "\nSent request : username : Cid | UUID : 00000000-0000-0000-0000-000000000000 | status : ");
  EXPECT_EQ(FriendListData().ToString(), "friends count : 0, received requests : 0, sent requests : 0");
}

// The list itself accepts the null pointer. The refusal comes when it is turned into bytes, as an
// exception, so the caller gets no half-written buffer.
TEST(FriendListDataTest, AMissingEntryIsRefusedBeforeAnythingIsSent) {
  FriendListData lists;
  lists.friends().push_back(nullptr);
  EXPECT_THROW(lists.ToBytes(), ArgumentNullException);
}

// The defaults of accept differ: true for the two game records, false for the friend reply.
// Changing one silently changes the meaning of a record whose sender did not set the field.
TEST(SocialRequestDataTest, NewRecordsHoldTheDocumentedDefaults) {
  EXPECT_TRUE(CancelGameRequestData().accept);
  EXPECT_TRUE(GameRequestReplyData().accept);
  EXPECT_FALSE(FriendRequestReplyData().accept);
  EXPECT_TRUE(FriendUUIDData().targetUserUUID.IsEmpty());
  EXPECT_FALSE(FindUserData().username.has_value());
  const GameRequestData request;
  EXPECT_TRUE(request.userUUID.IsEmpty());
  // The parameters start engaged and empty, while the name in FindUserData starts disengaged.
  // ASSERT guards the dereference on the next line.
  ASSERT_TRUE(request.requestParameters.has_value());
  EXPECT_TRUE(request.requestParameters->empty());
  const SocialUserData user;
  EXPECT_EQ(user.username(), "");
  EXPECT_TRUE(user.uuid().IsEmpty());
  EXPECT_EQ(user.status(), "");
}

TEST(SocialRequestDataTest, LogTexts) {
  FindUserData find;
  find.username = "Bob";
  FriendUUIDData friendUuid;
  friendUuid.targetUserUUID = k_guid1;
  FriendRequestReplyData reply;
  reply.targetUserUUID = k_guid1;
  reply.accept = true;
  GameRequestData request;
  request.userUUID = k_guid2;
  request.requestParameters = IO::StringMap{{"a", "1"}, {"b", "2"}};
  GameRequestData noParameters;
  // Disengaged parameters must not be dereferenced for the count; they are reported as 0, like an
  // empty map.
  noParameters.requestParameters.reset();
  CancelGameRequestData cancel;
  cancel.userUUID = k_guid1;
  // Has to be set, since the default is true and would print "accept". The answer record below
  // relies on that same default for its text.
  cancel.accept = false;
  GameRequestReplyData answer;
  answer.userUUID = k_guid1;

  const std::string g1 = k_guid1.ToString();
  const std::pair<std::string, std::string> rows[] = {
      {find.ToString(), "username : Bob"},
      {friendUuid.ToString(), "targetUserGuid : " + g1},
      {reply.ToString(), "targetUserGuid : " + g1 + " | accept invitation : True"},
      {request.ToString(), "userUUID : " + k_guid2.ToString() + " | parameters count : 2"},
      {noParameters.ToString(), "userUUID : 00000000-0000-0000-0000-000000000000 | parameters count : 0"},
      {cancel.ToString(), "userUUID : " + g1 + " refuse game request."},
      {answer.ToString(), "userUUID : " + g1 + " accept game request."},
      {SocialUser("Bob", k_guid1, "online")->ToString(), "username : Bob | UUID : " + g1 + " | status : online"},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(text, expected);
}

// Ties names to wire numbers in both directions, so an enumerator inserted in the middle would
// fail here. 8 has no name and prints as its digits.
TEST(SocialResultsTest, NamesFollowTheWireNumbers) {
  EXPECT_EQ(ToString(SocialOperationResult::InvalidData), "InvalidData");
  EXPECT_EQ(static_cast<int>(SocialOperationResult::InvalidData), 3);
  EXPECT_EQ(static_cast<int>(SocialOperationResult::NotLogged), 5);
  EXPECT_EQ(ToString(static_cast<SocialOperationResult>(7)), "UsetNotConnected");
  EXPECT_EQ(ToString(static_cast<SocialOperationResult>(8)), "8");
  EXPECT_EQ(ToString(static_cast<SocialDatabaseError>(4)), "FriendReceivedRequestNotFound");
  EXPECT_EQ(ToString(static_cast<SocialDatabaseError>(6)), "NotImplemented");
}
