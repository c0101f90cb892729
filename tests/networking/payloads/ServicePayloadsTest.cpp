// Statistics, settings, achievements, chat and diagnostic records.
#include <gtest/gtest.h>

#include "networking/payloads/AchievementsSerializedData.h"
#include "networking/payloads/ChatMessages.h"
#include "networking/payloads/DiagnosticInfo.h"
#include "networking/payloads/PayloadGolden.h"
#include "networking/payloads/ServiceResults.h"
#include "networking/payloads/SettingsData.h"
#include "networking/payloads/StatisticsData.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace ZlmTest;
using namespace ZlmTest::Payloads;

// A new record keeps its collection disengaged, not engaged and empty, so code that holds one has
// to test has_value before it looks inside.
TEST(ServicePayloadsTest, NewRecordsHaveNoCollectionsAndEmptyTexts) {
  EXPECT_FALSE(GameEntryData().StringValues.has_value());
  EXPECT_FALSE(PlayerStatsData().VictoryValues.has_value());
  EXPECT_FALSE(PlayerStatsData().DefeatValues.has_value());
  EXPECT_EQ(PlayerStatsData().TieCount, 0);
  EXPECT_FALSE(FriendsVersusStatsData().VictoryValuesA.has_value());
  EXPECT_FALSE(GetSettingsData().settingsKeys.has_value());
  EXPECT_FALSE(SettingsData().settingsValues.has_value());
  EXPECT_FALSE(AchievementsSerializedData().Achievements.has_value());
  EXPECT_EQ(PlayerStatsRequestData().gameMode, "");
  const PublicChatTextMessage chat;
  // Joining the three texts checks them together, because the sum is empty only if each part is.
  EXPECT_EQ(chat.channel + chat.sender + chat.text, "");
}

// Reading into a record that already holds values must overwrite them. Both halves seed the
// collection first, since a reader that merged would pass on a fresh record.
TEST(ServicePayloadsTest, AReaderReplacesEachCollection) {
  GameEntryData entry;
  entry.StringValues = IO::OrderedStringMap{{"old", "1"}};
  GameEntryData sent;
  sent.StringValues = IO::OrderedStringMap{{"winner", "me"}};
  entry.FromBytes(sent.ToBytes());
  // Inserting into the existing map would leave two pairs, "old" and "winner". Equality with the
  // one-pair map proves that the seed is gone.
  EXPECT_EQ(entry.StringValues, (IO::OrderedStringMap{{"winner", "me"}}));

  AchievementsSerializedData totals;
  totals.Achievements = IO::IntIntMap{{1, 1}};
  // The body is just a count of 0. The seeded pair {1, 1} must go, and the collection ends engaged
  // but empty, which is a different state from that of a new record.
  totals.FromBytes(Hex(Zeros(4)));
  ASSERT_TRUE(totals.Achievements.has_value());
  EXPECT_TRUE(totals.Achievements->empty());
}

// Builds each record in the states that change its text (disengaged, empty, filled) and compares
// the exact strings, separators and line breaks included.
TEST(ServicePayloadsTest, LogTexts) {
  GameEntryData noEntry;
  GameEntryData entry;
  entry.StringValues = IO::OrderedStringMap{{"a", "1"}, {"b", "2"}};
  PlayerStatsRequestData statsRequest;
  statsRequest.gameMode = "quick";
  FriendsVersusStatsRequestData versusRequest;
  versusRequest.uuidA = k_guid1;
  versusRequest.uuidB = k_guid2;
  FriendsVersusStatsData versus;
  // The pairs are given as surrender, civil, but the expected text lists civil first: the lines
  // follow the order of the keys, not the order of insertion. DefeatValues and player B stay
  // unset, so B's heading stands without lines under it.
  versus.VictoryValuesA = IO::StringIntMap{{"surrender", 2}, {"civil", 1}};
  FriendsVersusStatsData versusNone;
  GetSettingsData noKeys;
  // Engaged but empty must read the same as disengaged. Both print "No keys specified", so the log
  // does not tell the two states apart.
  GetSettingsData emptyKeys;
  emptyKeys.settingsKeys = IO::StringList();
  GetSettingsData keys;
  keys.settingsKeys = IO::StringList{"a", "bc"};
  SettingsData noValues;
  SettingsData emptyValues;
  emptyValues.settingsValues = IO::StringMap();
  SettingsData values;
  values.settingsValues = IO::StringMap{{"rank", "5"}, {"tol", "100"}};
  AchievementsSerializedData noAchievements;
  AchievementsSerializedData achievements;
  // The keys cover the padding of the number. It is filled to three digits with the sign outside
  // them, so -7 gives -007 and 7 gives 007, while 1234 is longer and stays whole.
  achievements.Achievements = IO::IntIntMap{{-7, 1}, {7, 3}, {1234, 0}};
  PublicChatTextMessage publicChat;
  publicChat.channel = "general";
  publicChat.sender = "Bob";
  publicChat.text = "hello all";
  PrivateChatTextMessage privateChat;
  privateChat.sender = "Bob";
  privateChat.recipient = "Ann";
  privateChat.text = "hi";

  // Left is the text produced, right the text expected. The ToString calls run while the array is
  // built, so the records above must be complete by this point.
  const std::pair<std::string, std::string> rows[] = {
      {noEntry.ToString(), "DataCount : '0'"},
      {entry.ToString(), "DataCount : '2'"},
      {statsRequest.ToString(), "gameMode : 'quick'"},
      {PlayerStatsData().ToString(), "ToString not implemented"},
      {versusRequest.ToString(), k_guid1.ToString() + " vs " + k_guid2.ToString()},
      {versus.ToString(), "Player A\n\tcivil : 1\n\tsurrender : 2\nPlayer B"},
      {versusNone.ToString(), "Player A\nPlayer B"},
      {noKeys.ToString(), "No keys specified"},
      {emptyKeys.ToString(), "No keys specified"},
      {keys.ToString(), "Keys = |a|bc|"},
      {noValues.ToString(), "No keys specified"},
      {emptyValues.ToString(), "No keys specified"},
      {values.ToString(), "Keys = |rank:5|tol:100|"},
      {noAchievements.ToString(), "Data Achievements null"},
      {achievements.ToString(),
       "Data Achievements Serialized (3)\n\t - [#-007] - Value : 1\n\t - [#007] - Value : 3\n\t - [#1234] - Value : 0"},
      {publicChat.ToString(), "Bob->chan:general - hello all"},
      {privateChat.ToString(), "Bob->Ann - hi"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all the
  // wrong texts.
  for (const auto& [text, expected] : rows) EXPECT_EQ(text, expected);
}

TEST(ServicePayloadsTest, DiagnosticTexts) {
  EXPECT_EQ((CPUInfo{"cpu0", 12.5f}).ToString(), "Instance : cpu0 Usage : 12.5%");
  EXPECT_EQ((NetInterfaceInfo{"eth0", 100, 50.5f, 150.5f}).ToString(),
            "Instance : eth0 Received : 100(B/s) Sent : 50.5(B/s) Total : 150.5(B/s)");
  EXPECT_EQ((ProcessInfo{"server", 1.5f, 0.25f, 1.75f, 12}).ToString(),
            "Instance : server User Time : 1.5% Privileged Time 0.25% Processor Time 1.75% Thread Count : 12");
}

// Pins numbers to names, mostly by casting a plain integer and asking for its name. The families
// do not share a table: 4 is NotLogged among the statistics operation results but NotImplemented
// among the settings database errors, so a number means nothing without its enum.
TEST(ServiceResultsTest, TheFamiliesNumberTheirCodesTheirOwnWay) {
  EXPECT_EQ(static_cast<int>(StatisticsOperationResult::InvalidData), 5);
  EXPECT_EQ(static_cast<int>(StatisticsOperationResult::NotLogged), 4);
  EXPECT_EQ(ToString(static_cast<SettingsOperationResult>(3)), "DatabaseError");
  EXPECT_EQ(ToString(static_cast<AchievementsOperationResult>(5)), "InvalidData");
  EXPECT_EQ(ToString(static_cast<SarnicStatisticsOperationResult>(4)), "NotLogged");
  EXPECT_EQ(ToString(static_cast<SettingsDatabaseError>(1)), "Incomplete");
  EXPECT_EQ(ToString(static_cast<SettingsDatabaseError>(4)), "NotImplemented");
  EXPECT_EQ(ToString(static_cast<StatisticsDatabaseError>(3)), "NotImplemented");
  EXPECT_EQ(ToString(static_cast<AchievementsDatabaseError>(2)), "DataBaseException");
  EXPECT_EQ(ToString(static_cast<SarnicStatisticsDatabaseError>(1)), "Failed");
  // A number that has no name in its enum is printed as digits, so 4 gives "4" here instead of an
  // exception or an empty text.
  EXPECT_EQ(ToString(static_cast<SarnicStatisticsDatabaseError>(4)), "4");
}
