/*
 * Drives the statistics role through its protocol and checks three outcomes of each game record:
 * what is answered, what reaches the store and what is raised to subscribers. The test class
 * attaches a handler to onUpdatePlayerStats and collects the raised calls in a vector, which is
 * compared with the entries kept by the recording store. Both lists grow until a test clears them,
 * so the expected counts depend on where that happens. Statistics requests are checked for whose
 * counters they return and for how callers without a log-in are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "networking/payloads/ServiceResults.h"
#include "server/stats/StatisticsRoleFixture.h"

using namespace Zelmor;
using namespace Zelmor::Server;
using namespace ZlmTest;
using Networking::ResponseStatus;
using Networking::StatisticsOperationResult;
using Networking::StatisticsProtocol;

namespace {

struct Raised {
  IO::Guid player;
  IO::Guid opponent;
  IO::StringMap values;
};

class StatisticsServerRoleTest : public StatisticsRoleFixture {
 protected:
  void SetUp() override {
    StatisticsRoleFixture::SetUp();
    // The base SetUp has to come first, since stats is null until the roles have been added.
    stats->onUpdatePlayerStats += {this, &StatisticsServerRoleTest::OnRaised};
  }
  void OnRaised(const IO::Guid& p_player, const IO::Guid& p_opponent, const IO::StringMap& p_values) {
    raised.push_back({p_player, p_opponent, p_values});
  }
  // Within these tests this hides the Code that the fixture uses for authentication results.
  static int Code(StatisticsOperationResult p_result) { return static_cast<int>(p_result); }

  std::vector<Raised> raised;
};

TEST_F(StatisticsServerRoleTest, RecordsAreStoredAndRaisedWithTheResolvedOpponent) {
  const Player ann = LoggedInPlayer("Ann");
  const Player bob = LoggedInPlayer("Bob");
  struct Case {
    const char* name;
    IO::StringMap values;
    // The GUID expected in the raised call; an empty one means that no account was resolved.
    IO::Guid opponent;
    const char* logLine;
  };
  const Case cases[] = {
      {"named opponent, other case",
       {{"opponent", "BOB"}, {"winner", "Player"}},
       bob.uuid,
       "AddGameEntry -> player : 'Ann', opponent : 'Bob'("},
      {"unknown opponent", {{"opponent", "Nobody"}}, IO::Guid(), "AddGameEntry -> opponent 'Nobody' not found."},
      {"blank opponent", {{"opponent", "  "}}, IO::Guid(), "AddGameEntry -> player : 'Ann', opponent : 'None'."},
      {"no opponent", {{"winner", "None"}}, IO::Guid(), "AddGameEntry -> player : 'Ann', opponent : 'None'."},
  };
  for (const Case& c : cases) {
    raised.clear();
    recorded->entries.clear();
    // The last two cases expect the same log line, so without this the fourth would pass on text
    // left by the third.
    log.Clear();
    const Answer answer = SendRecord(ann, c.values);
    // A stored record is not answered.
    EXPECT_FALSE(answer.arrived) << c.name;
    // ASSERT, because the lines below index element 0.
    ASSERT_EQ(recorded->entries.size(), 1u) << c.name;
    EXPECT_EQ(recorded->entries[0].sender, ann.uuid) << c.name;
    EXPECT_EQ(recorded->entries[0].values, c.values) << c.name;
    ASSERT_EQ(raised.size(), 1u) << c.name;
    EXPECT_EQ(raised[0].player, ann.uuid) << c.name;
    EXPECT_EQ(raised[0].opponent, c.opponent) << c.name;
    EXPECT_EQ(raised[0].values, c.values) << c.name;
    EXPECT_TRUE(log.Contains(c.logLine)) << c.name << "\n" << log.Text();
  }

  // An empty record is stored, and raises nothing.
  raised.clear();
  recorded->entries.clear();
  SendRecord(ann, {});
  // The count shows that an empty record is not dropped on the way; only the raise is left out.
  ASSERT_EQ(recorded->entries.size(), 1u);
  EXPECT_TRUE(recorded->entries[0].values.empty());
  EXPECT_TRUE(raised.empty());
}

// Field names are checked as well as the values of gameType and gameOverType, and one bad item
// refuses the whole record: a usable winner next to gameType "a.b" does not save it. The name with
// a zero byte is built with an explicit length of 3, as the literal alone would end at "k".
TEST_F(StatisticsServerRoleTest, RefusedRecordsStoreAndRaiseNothing) {
  const Player ann = LoggedInPlayer("Ann");
  // Names that would address another document field, or none.
  const IO::StringMap unusable[] = {
      {{"$x", "1"}},
      {{"a.b", "1"}},
      {{"", "1"}},
      {{std::string("k\0y", 3), "1"}},
      {{"gameType", "a.b"}, {"winner", "Player"}},
      {{"gameType", "quickmatch"}, {"gameOverType", "$where"}},
      {{"gameOverType", ""}},
  };
  for (const IO::StringMap& values : unusable) {
    const Answer answer = SendRecord(ann, values);
    EXPECT_EQ(answer.Code(), Code(StatisticsOperationResult::InvalidData)) << values.begin()->first;
    EXPECT_EQ(answer.status, ResponseStatus::Error);
  }
  // "$" or "." inside a value that names no field is stored as it came.
  SendRecord(ann, {{"note", "$5.00"}, {"gameType", "quick$match"}});
  // Nothing has been cleared since the log-in, so a count of one also proves that none of the
  // seven refused records was stored. The same holds for the raised calls below.
  ASSERT_EQ(recorded->entries.size(), 1u);
  EXPECT_EQ(raised.size(), 1u);

  // Not logged in; a body that cannot be read.
  recorded->entries.clear();
  raised.clear();
  const Pair stranger = Connect();
  Networking::GameEntryData entry;
  entry.StringValues = IO::OrderedStringMap{{"winner", "Player"}};
  // The record itself is usable, so the refusal can only come from the missing log-in.
  Answer answer = Send(stranger, StatisticsProtocol::AddGameEntry, entry);
  EXPECT_EQ(answer.Code(), Code(StatisticsOperationResult::NotLogged));
  EXPECT_EQ(answer.status, ResponseStatus::Error);
  // Sent on Ann's logged-in connection, so that the body is the reason for the refusal. Ask is
  // used directly because Send would serialize a well-formed payload.
  answer = Ask(ann.pair, static_cast<std::int16_t>(StatisticsProtocol::AddGameEntry), Networking::Bytes{0, 0, 0, 9, 1});
  EXPECT_EQ(answer.Code(), Code(StatisticsOperationResult::InvalidData));
  EXPECT_EQ(answer.status, ResponseStatus::Error);
  EXPECT_TRUE(recorded->entries.empty());
  EXPECT_TRUE(raised.empty());
}

TEST_F(StatisticsServerRoleTest, CountersAreTheSendersOwn) {
  const Player ann = LoggedInPlayer("Ann");
  const Player bob = LoggedInPlayer("Bob");
  // The role is called directly here, without a game record, once from each player's side.
  stats->UpdatePlayerStats(ann.uuid, bob.uuid, true, false, "quickmatch", "X");
  stats->UpdatePlayerStats(bob.uuid, ann.uuid, false, false, "quickmatch", "X");

  Networking::PlayerStatsData mine = StatsOf(ann, "quickmatch");
  EXPECT_EQ(mine.TieCount, 1);
  EXPECT_EQ(mine.VictoryValues, (IO::StringIntMap{{"X", 1}}));
  EXPECT_EQ(mine.DefeatValues, IO::StringIntMap());
  // The GUID in the body is not used: Ann asking with Bob's GUID still gets her own counters.
  Networking::PlayerStatsRequestData request;
  request.uuid = bob.uuid;
  request.gameMode = "quickmatch";
  // Built by hand because StatsOf fills in the player's own uuid.
  const Answer answer = Send(ann.pair, StatisticsProtocol::GetPlayerStats, request);
  EXPECT_EQ(answer.message->Deserialize<Networking::PlayerStatsData>()->VictoryValues, (IO::StringIntMap{{"X", 1}}));
  // A game type never played: zeros.
  const Networking::PlayerStatsData none = StatsOf(bob, "custom");
  EXPECT_EQ(none.TieCount, 0);
  EXPECT_EQ(none.VictoryValues, IO::StringIntMap());
  EXPECT_EQ(none.DefeatValues, IO::StringIntMap());

  // The same request from a new connection that never logged in.
  const Answer stranger = Send(Connect(), StatisticsProtocol::GetPlayerStats, request);
  EXPECT_EQ(stranger.Code(), Code(StatisticsOperationResult::NotLogged));
  EXPECT_EQ(stranger.status, ResponseStatus::Error);

  // Head-to-head requests have no handler here.
  Networking::FriendsVersusStatsRequestData versus;
  versus.uuidA = ann.uuid;
  versus.uuidB = bob.uuid;
  const Answer unhandled = Send(ann.pair, StatisticsProtocol::GetFriendsVersusStats, versus);
  // An unhandled code still gets an answer, unlike a stored record, which gets none.
  EXPECT_TRUE(unhandled.arrived);
  EXPECT_EQ(unhandled.status, ResponseStatus::NotHandled);
}

}  // namespace
