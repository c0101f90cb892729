/*
 * Checks how Elo thresholds place a rating in a division, how text values from the server replace
 * those thresholds, and how replaced values outlive a run. UpdateEloReferences takes the server's
 * values, stores the ones that changed under their reference keys and raises one event for the
 * batch; LoadFromCache reads them back into a store that starts from the editor values. The tests
 * watch three results side by side: the threshold list, the stored preferences and the number of
 * events. The last test puts the shipped content in place of the hand-made list and holds it
 * against the server's built-in settings.
 */
#include "online/RankingReferenceSO.h"

#include <fmt/format.h>

#include <climits>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "online/AccountCacheUtility.h"
#include "online/OnlineContent.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Prefs.h"
#include "server/roles/SettingsDatabase.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::Prefs;
using Reference = RankingReferenceSO::EloReference;

// Tells one announcement for a whole batch from one per changed value, and from none.
struct UpdateCounter {
  int count = 0;
  void OnUpdate() { ++count; }
};

// Three divisions starting at 0, 1000 and 1100, in a preferences file of the test's own.
class RankingReferenceSOTest : public ::testing::Test {
 protected:
  // The file is named before the reset, so later reads and writes go to this test's folder.
  // Filling the list raises no update event; only taking new values does.
  void SetUp() override {
    Prefs::SetFile(m_harness.TempRoot() / "prefs.json");
    Prefs::Reset();
    m_ranks.SetEloReferences(MakeReferences());
    m_ranks.EloReferencesUpdate += {&m_updates, &UpdateCounter::OnUpdate};
  }
  // Prefs is static, so values left in it would reach the next test of the process.
  void TearDown() override { Prefs::Reset(); }

  // Each call builds new references to the same three divisions, so a second store can be compared
  // with the first by division pointer.
  std::vector<Reference> MakeReferences() {
    return {Reference("RankReference00", 0, &m_first), Reference("RankReference01", 1000, &m_second),
            Reference("RankReference02", 1100, &m_third)};
  }
  // Keeps the list's own order, so a test also sees that an update never sorts: {0, 1050, -20}
  // stays as it is.
  std::vector<std::int32_t> Thresholds() const {
    std::vector<std::int32_t> elos;
    for (const auto& reference : m_ranks.EloReferences()) elos.push_back(reference.Elo());
    return elos;
  }

  Zelmor::Engine::EngineHarness m_harness;
  // Declared before m_ranks and so destroyed after it: the references hold plain pointers to these
  // divisions.
  RankDivisionSO m_first, m_second, m_third;
  RankingReferenceSO m_ranks;
  UpdateCounter m_updates;
};

// With 1099 the walk passes 0 and 1000 and stops at 1100, which gives the second division. With -5
// it stops at the first threshold and finds none.
TEST_F(RankingReferenceSOTest, AnEloBelongsToTheLastThresholdItReaches) {
  // clang-format off
  const std::vector<std::pair<std::int32_t, RankDivisionSO*>> cases = {
      {-5, nullptr}, {0, &m_first}, {999, &m_first}, {1000, &m_second}, {1099, &m_second},
      {1100, &m_third}, {5000, &m_third}, {INT32_MIN, nullptr}, {INT32_MAX, &m_third}};
  // clang-format on
  for (const auto& [elo, division] : cases) {
    // Starts as a real division, so the null expected for -5 shows that a miss overwrites the
    // argument.
    RankDivisionSO* found = &m_first;
    EXPECT_EQ(m_ranks.GetDivision(elo, found), division != nullptr) << elo;
    EXPECT_EQ(found, division) << elo;
  }
  // Unsorted thresholds: the walk stops at the first one above the Elo.
  m_ranks.SetEloReferences(
      {Reference("a", 0, &m_first), Reference("b", 2000, &m_second), Reference("c", 500, &m_third)});
  // For 1000, a (0) is reached and b (2000) ends the walk, so c (500) is not looked at although
  // 1000 reaches it.
  RankDivisionSO* found = nullptr;
  EXPECT_TRUE(m_ranks.GetDivision(1000, found));
  EXPECT_EQ(found, &m_first);
  m_ranks.SetEloReferences({});
  EXPECT_FALSE(m_ranks.GetDivision(1000, found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(RankingReferenceSOTest, ServerValuesThatParseAndDifferAreTakenStoredAndAnnouncedOnce) {
  // One value equals its threshold, one has spaces and a plus sign, one is negative and one has a
  // key no reference uses. Two thresholds change, yet the event comes once.
  m_ranks.UpdateEloReferences(
      {{"RankReference00", "0"}, {"RankReference01", " +1050 "}, {"RankReference02", "-20"}, {"Other", "7"}});
  EXPECT_EQ(Thresholds(), (std::vector<std::int32_t>{0, 1050, -20}));
  EXPECT_EQ(m_updates.count, 1);
  std::int32_t stored = 0;
  EXPECT_FALSE(AccountCacheUtility::GetCachedEloRef("RankReference00", stored));  // unchanged: not stored
  EXPECT_TRUE(AccountCacheUtility::GetCachedEloRef("RankReference01", stored));
  EXPECT_EQ(stored, 1050);
  EXPECT_TRUE(AccountCacheUtility::GetCachedEloRef("RankReference02", stored));
  EXPECT_EQ(stored, -20);
  // The list is now 0, 1050, -20: 1049 stops at 1050, so the -20 behind it does not count.
  RankDivisionSO* found = nullptr;
  EXPECT_TRUE(m_ranks.GetDivision(1049, found));
  EXPECT_EQ(found, &m_first);
}

TEST_F(RankingReferenceSOTest, ValuesThatDoNotParseChangeNothing) {
  // Blank text, trailing characters, exponent, hexadecimal and decimal forms, doubled or lone
  // signs, and the first integer beyond each end of the 32-bit range.
  for (const char* value : {"", " ", "12a", "1e3", "0x10", "+-5", "--5", "+", "10.0", "2147483648", "-2147483649"}) {
    m_ranks.UpdateEloReferences({{"RankReference01", value}});
    EXPECT_EQ(Thresholds(), (std::vector<std::int32_t>{0, 1000, 1100})) << '"' << value << '"';
    EXPECT_FALSE(Prefs::HasKey("RankReference01")) << '"' << value << '"';
  }
  m_ranks.UpdateEloReferences({});
  m_ranks.UpdateEloReferences({{"RankReference01", "1000"}});  // equal to the current threshold
  EXPECT_EQ(m_updates.count, 0);
  // Both ends of the 32-bit range are still valid, and a tab or newline around the number is
  // ignored.
  m_ranks.UpdateEloReferences({{"RankReference01", "2147483647"}, {"RankReference02", "\t-2147483648\n"}});
  EXPECT_EQ(Thresholds(), (std::vector<std::int32_t>{0, 2147483647, -2147483648}));
  EXPECT_EQ(m_updates.count, 1);
}

TEST_F(RankingReferenceSOTest, AStoredThresholdIsTakenByTheNextRun) {
  m_ranks.UpdateEloReferences({{"RankReference02", "1234"}});
  // The next run: a fresh store read from the file, and the editor values again.
  Prefs::Reset();
  // Starts from 0, 1000 and 1100 again, so 1234 can only come from the stored value.
  RankingReferenceSO next;
  next.SetEloReferences(MakeReferences());
  UpdateCounter updates;
  next.EloReferencesUpdate += {&updates, &UpdateCounter::OnUpdate};
  next.LoadFromCache();
  EXPECT_EQ(updates.count, 1);
  ASSERT_EQ(next.EloReferences().size(), 3u);
  // Only the threshold is replaced; key and division stay those of the editor reference.
  EXPECT_EQ(next.EloReferences()[2].Elo(), 1234);
  EXPECT_EQ(next.EloReferences()[2].RefKey(), "RankReference02");
  EXPECT_EQ(next.EloReferences()[2].Division(), &m_third);

  // A stored value equal to the editor value, or a text under the key, changes nothing.
  Prefs::SetInt("RankReference00", 0);
  // The digits would parse, but the cache takes stored integers only, so the threshold stays 1000.
  Prefs::SetString("RankReference01", "1500");
  RankingReferenceSO again;
  again.SetEloReferences(MakeReferences());
  UpdateCounter againUpdates;
  again.EloReferencesUpdate += {&againUpdates, &UpdateCounter::OnUpdate};
  again.LoadFromCache();
  EXPECT_EQ(againUpdates.count, 1);  // only RankReference02 differs
  EXPECT_EQ(again.EloReferences()[0].Elo(), 0);
  EXPECT_EQ(again.EloReferences()[1].Elo(), 1000);

  // The reset after clearing makes the checks read the file again, so they prove the keys are gone
  // from there too.
  again.ClearEloRef();
  Prefs::Reset();
  for (const char* key : {"RankReference00", "RankReference01", "RankReference02"})
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

TEST_F(RankingReferenceSOTest, OneDivisionsThresholdCanBeSetAlone) {
  // b and c share m_second. The first call with 900 skips b and moves c from 1100 to 900; the
  // second finds nothing left to change and returns false.
  m_ranks.SetEloReferences(
      {Reference("a", 0, &m_first), Reference("b", 900, &m_second), Reference("c", 1100, &m_second)});
  // The first reference of the division already holds 900: the next one of that division takes it.
  EXPECT_TRUE(m_ranks.UpdateEloReference(&m_second, 900));
  EXPECT_EQ(Thresholds(), (std::vector<std::int32_t>{0, 900, 900}));
  EXPECT_FALSE(m_ranks.UpdateEloReference(&m_second, 900));
  EXPECT_FALSE(m_ranks.UpdateEloReference(&m_third, 5));
  EXPECT_EQ(Prefs::GetInt("c"), 900);
  // Setting one division's threshold stores it but raises no event, unlike UpdateEloReferences.
  EXPECT_EQ(m_updates.count, 0);
}

TEST_F(RankingReferenceSOTest, TheShippedDivisionsStartWhereTheServersDefaultsSayAndUseItsKeys) {
  Zelmor::Engine::AssetDatabase database;
  const auto loaded = OnlineContent::Load(std::string(ZLM_CONTENT_DIR) + "/online", database);
  ASSERT_TRUE(loaded.ok) << loaded.ErrorText();
  auto* ranks = database.Get<RankingReferenceSO>("online/ranks");
  ASSERT_NE(ranks, nullptr);
  ASSERT_EQ(ranks->EloReferences().size(), 16u);
  std::set<const RankDivisionSO*> divisions;
  for (std::size_t i = 0; i < 16; ++i) {
    const auto& reference = ranks->EloReferences()[i];
    EXPECT_EQ(reference.RefKey(), fmt::format("RankReference{:02}", i));
    ASSERT_NE(reference.Division(), nullptr) << i;
    EXPECT_NE(reference.Division()->League(), nullptr) << i;
    // The insert fails on a repeated pointer, so this shows that no two references share a
    // division.
    EXPECT_TRUE(divisions.insert(reference.Division()).second) << i;
    // Thresholds must rise strictly: the walk stops at the first one above the Elo, so a lower one
    // behind it could be hidden.
    if (i > 0) {
      EXPECT_GT(reference.Elo(), ranks->EloReferences()[i - 1].Elo()) << i;
    }
  }
  // The server's built-in settings hold the same thresholds: the first fetch changes nothing.
  Zelmor::Server::NoDBSettingsDatabase server;
  server.InitializeDatabase();
  UpdateCounter updates;
  ranks->EloReferencesUpdate += {&updates, &UpdateCounter::OnUpdate};
  ranks->UpdateEloReferences(*server.GetSettings());
  EXPECT_EQ(updates.count, 0);
}

}  // namespace
}  // namespace Tarvo
