// Both statistics stores held to one contract; where they differ by design each keeps its own column.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "server/stores/StoreFactories.h"

using namespace Zelmor;
using namespace Zelmor::Server;
using namespace ZlmTest;

namespace {

// One player's stored numbers as a comparable value. The tie count starts at -1, which no expected
// value uses, so a read that hands over no entry can't pass for a new player with 0 ties. The
// defaulted comparison covers the tie count and both maps, so a stray change in any of them fails
// a test.
struct Counters {
  int tieCount = -1;
  IO::StringIntMap victories;
  IO::StringIntMap defeats;
  friend bool operator==(const Counters&, const Counters&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print both sides of a failed
// EXPECT_EQ, so it has to stay in the same namespace as Counters.
std::ostream& operator<<(std::ostream& p_out, const Counters& p_counters) {
  p_out << "ties " << p_counters.tieCount << ", victories {";
  for (const auto& [key, value] : p_counters.victories) p_out << key << ":" << value << " ";
  p_out << "}, defeats {";
  for (const auto& [key, value] : p_counters.defeats) p_out << key << ":" << value << " ";
  return p_out << "}";
}

template <class Stores>
class StatisticsDatabaseContract : public testing::Test {
 protected:
  // The skip check comes before the stores are built, because building a Mongo kind also sets up
  // its server object. GTEST_SKIP returns from SetUp, leaving both pointers null, and GoogleTest
  // then doesn't run the test body.
  void SetUp() override {
    if (Stores::Skip()) GTEST_SKIP() << MongoTestServer::k_uriVariable << " is not set";
    m_stores = std::make_unique<Stores>();
    m_store = m_stores->Statistics();
  }

  // Turns the callback into a return value. The lambda captures locals by reference, so the store
  // has to answer before UpdatePlayerStats returns. The result starts as NotImplemented so that a
  // callback that never ran can't look like Success, and an answer given twice fails the call
  // count.
  StatisticsDatabaseError Count(const IO::Guid& p_player, const IO::Guid& p_opponent, bool p_playerWin,
                                bool p_opponentWin, const std::string& p_gameType = "quickmatch",
                                const std::string& p_reason = "X") {
    StatisticsDatabaseError error = StatisticsDatabaseError::NotImplemented;
    int calls = 0;
    m_store->UpdatePlayerStats(p_player, p_opponent, p_playerWin, p_opponentWin, p_gameType, p_reason,
                               [&](StatisticsDatabaseError p_error) {
                                 error = p_error;
                                 ++calls;
                               });
    EXPECT_EQ(calls, 1);
    return error;
  }
  Counters Of(const IO::Guid& p_player, const std::string& p_gameType = "quickmatch") {
    Counters counters;
    int calls = 0;
    m_store->GetPlayerStats(p_player, p_gameType,
                            [&](StatisticsDatabaseError p_error, const std::shared_ptr<IGameTypePlayerData>& p_entry) {
                              ++calls;
                              EXPECT_EQ(p_error, StatisticsDatabaseError::Success);
                              // Without an entry the counters keep their tie count of -1, so the
                              // caller's comparison fails instead of the test crashing on a null
                              // pointer.
                              if (!p_entry) return;
                              counters.tieCount = p_entry->TieCount();
                              // A map the store leaves out becomes {"absent", 0}, which differs
                              // from the empty map the tests expect. The stores must therefore
                              // hand out a present but empty map when nothing was counted.
                              counters.victories = p_entry->VictoryValues().value_or(IO::StringIntMap{{"absent", 0}});
                              counters.defeats = p_entry->DefeatValues().value_or(IO::StringIntMap{{"absent", 0}});
                            });
    EXPECT_EQ(calls, 1);
    return counters;
  }

  // Members are destroyed in reverse order, so the store goes before the factory object that made
  // it. The Mongo statistics store needs this order, as its log callback points into that object.
  std::unique_ptr<Stores> m_stores;
  std::shared_ptr<IStatisticsDatabase> m_store;
  const IO::Guid m_a = IO::Guid::NewGuid();
  const IO::Guid m_b = IO::Guid::NewGuid();
};

TYPED_TEST_SUITE(StatisticsDatabaseContract, StoreKinds, StoreNames);

TYPED_TEST(StatisticsDatabaseContract, ResultsCountForBothPlayers) {
  const IO::Guid a = this->m_a;
  const IO::Guid b = this->m_b;
  // A new player, or a game type never played, has no ties and two empty maps.
  EXPECT_EQ(this->Of(a), (Counters{0, {}, {}}));

  // One result to count, with the counters both players should have afterwards. The expectations
  // are running totals, so the order of the rows matters and a new row in the middle changes all
  // those below it.
  struct Step {
    bool playerWin, opponentWin;
    const char* reason;
    Counters a, b;
  };
  const Step steps[] = {
      {true, false, "X", {0, {{"X", 1}}, {}}, {0, {}, {{"X", 1}}}},
      {true, false, "X", {0, {{"X", 2}}, {}}, {0, {}, {{"X", 2}}}},
      // The opponent's win, under another end reason.
      {false, true, "Y", {0, {{"X", 2}}, {{"Y", 1}}}, {0, {{"Y", 1}}, {{"X", 2}}}},
      // A tie adds to both tie counts and leaves the maps.
      {false, false, "X", {1, {{"X", 2}}, {{"Y", 1}}}, {1, {{"Y", 1}}, {{"X", 2}}}},
      // Both flags: the player's win counts.
      {true, true, "Y", {1, {{"X", 2}, {"Y", 1}}, {{"Y", 1}}}, {1, {{"Y", 1}}, {{"X", 2}, {"Y", 1}}}},
  };
  int n = 0;
  // Both players are read back after each step, so a wrong count shows at the step that caused it.
  // In the last row both flags are set under "Y": a's victories gain Y:1, b's defeats gain Y:1,
  // and the tie counts stay at 1.
  for (const Step& step : steps) {
    EXPECT_EQ(this->Count(a, b, step.playerWin, step.opponentWin, "quickmatch", step.reason),
              StatisticsDatabaseError::Success);
    EXPECT_EQ(this->Of(a), step.a) << "step " << n;
    EXPECT_EQ(this->Of(b), step.b) << "step " << n;
    ++n;
  }
  // Other game types have counters of their own.
  EXPECT_EQ(this->Count(b, a, true, false, "custom", "X"), StatisticsDatabaseError::Success);
  // The roles are swapped here: b is the player and wins, so b gets the victory and a the defeat.
  // The final check shows that a's quickmatch totals are still those of the last step.
  EXPECT_EQ(this->Of(b, "custom"), (Counters{0, {{"X", 1}}, {}}));
  EXPECT_EQ(this->Of(a, "custom"), (Counters{0, {}, {{"X", 1}}}));
  EXPECT_EQ(this->Of(a), steps[4].a);
}

TYPED_TEST(StatisticsDatabaseContract, MissingOrSelfOpponentCountsThePlayerOnce) {
  const IO::Guid a = this->m_a;
  // With an empty opponent only a's victory is counted, giving X:1. The win against itself makes
  // X:2 and adds no defeat, and the tie against itself adds 1 rather than 2. That gives {1, {X:2},
  // {}}.
  EXPECT_EQ(this->Count(a, IO::Guid(), true, false), StatisticsDatabaseError::Success);
  EXPECT_EQ(this->Count(a, a, true, false), StatisticsDatabaseError::Success);
  EXPECT_EQ(this->Count(a, a, false, false), StatisticsDatabaseError::Success);
  EXPECT_EQ(this->Of(a), (Counters{1, {{"X", 2}}, {}}));
  // Without a player only the opponent's side is counted.
  EXPECT_EQ(this->Count(IO::Guid(), this->m_b, false, true), StatisticsDatabaseError::Success);
  EXPECT_EQ(this->Of(this->m_b), (Counters{0, {{"X", 1}}, {}}));
}

TYPED_TEST(StatisticsDatabaseContract, RecordsAreTakenAndHeadToHeadIsAStoreMatter) {
  StatisticsDatabaseError error = StatisticsDatabaseError::NotImplemented;
  this->m_store->AddGameEntry(this->m_a, IO::StringMap{{"gameType", "quickmatch"}, {"winner", "Player"}},
                              [&](StatisticsDatabaseError p_error) { error = p_error; });
  EXPECT_EQ(error, StatisticsDatabaseError::Success);
  // Reset so that the Success left by the first call can't hide a missing callback in the second,
  // which passes a record with no fields at all.
  error = StatisticsDatabaseError::NotImplemented;
  this->m_store->AddGameEntry(this->m_a, IO::StringMap{}, [&](StatisticsDatabaseError p_error) { error = p_error; });
  EXPECT_EQ(error, StatisticsDatabaseError::Success);

  // Chosen at compile time for each store kind. For two players who never met, MongoDB answers
  // Success with a null result, so callers have to check the pointer as well as the error.
  if constexpr (TypeParam::k_mongo) {
    int calls = 0;
    this->m_store->GetFriendsStats(
        this->m_a, this->m_b,
        [&](StatisticsDatabaseError p_error, const std::shared_ptr<IEncounterFriendsStatisticsData>& p_stats) {
          ++calls;
          EXPECT_EQ(p_error, StatisticsDatabaseError::Success);
          EXPECT_FALSE(p_stats);
        });
    EXPECT_EQ(calls, 1);
  } else {
    // The in-memory store has no head-to-head counters.
    EXPECT_THROW(this->m_store->GetFriendsStats(this->m_a, this->m_b, nullptr), std::logic_error);
  }
}

}  // namespace
