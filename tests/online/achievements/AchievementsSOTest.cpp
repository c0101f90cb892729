// An achievement's progress and texts, and the catalogue's load and merge of the server's totals.

#include "online/achievements/AchievementsSO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineHarness.h"
#include "platform/engine/Prefs.h"
#include "platform/localization/Localization.h"

namespace Tarvo {
namespace {

using Zelmor::IO::IntIntMap;

// Fills in the definition and leaves the current count and the dirty flag as they are; the tests
// set those through InitProgress() or IsDirty(). Without the last two arguments the achievement
// has no reward.
void Define(Achievement& o_achievement, std::int32_t p_id, std::int32_t p_objective,
            AchievementRewardType* p_reward = nullptr, std::int32_t p_rewardCount = 0) {
  o_achievement.m_id = p_id;
  o_achievement.m_objectiveCount = p_objective;
  o_achievement.m_rewardType = p_reward;
  o_achievement.m_rewardCount = p_rewardCount;
}

TEST(AchievementsSOTest, ProgressAddsUpToTheObjectiveOnce) {
  Achievement a;
  Define(a, 1, 10);
  a.InitProgress(8);
  // 8 + 5 would be 13, so the count stops at the objective of 10. The next call finds it
  // completed, returns false and changes nothing.
  EXPECT_TRUE(a.Progress(5));
  EXPECT_EQ(a.CurrentCount(), 10);
  EXPECT_TRUE(a.IsDirty());
  EXPECT_FALSE(a.Progress(5));
  EXPECT_EQ(a.CurrentCount(), 10);
  // InitProgress() sets the count directly, even on a completed achievement, and clears the dirty
  // flag, so the achievement can progress again from 2.
  a.InitProgress(2);
  EXPECT_FALSE(a.IsDirty());
  // The plain sum 2 + 2147483647 doesn't fit in 32 bits, so the cap has to be applied without
  // relying on it.
  EXPECT_TRUE(a.Progress(2147483647));  // no overflow past the objective
  EXPECT_EQ(a.CurrentCount(), 10);
}

TEST(AchievementsSOTest, AbsoluteProgressReplacesUnlessEqualOrCompleted) {
  Achievement a;
  Define(a, 1, 10);
  a.InitProgress(3);
  EXPECT_FALSE(a.AbsoluteProgress(3));
  EXPECT_FALSE(a.IsDirty());
  // A lower value is accepted as long as the objective isn't reached: the count goes from 3 to 2.
  // The same value, 3, was refused above and left the achievement clean.
  EXPECT_TRUE(a.AbsoluteProgress(2));
  EXPECT_EQ(a.CurrentCount(), 2);
  EXPECT_TRUE(a.AbsoluteProgress(12));
  EXPECT_EQ(a.CurrentCount(), 10);
  // After 12 was capped to 10 the achievement is completed, and from then on even a lower value is
  // refused.
  EXPECT_FALSE(a.AbsoluteProgress(1));
  EXPECT_EQ(a.CurrentCount(), 10);
}

TEST(AchievementsSOTest, CompletionTexts) {
  Achievement a;
  Define(a, 1, 10);
  a.InitProgress(3);
  EXPECT_EQ(a.CompletionString(), "3/10");
  EXPECT_EQ(a.CompletionPercentString(), "30%");
  EXPECT_FLOAT_EQ(a.Completion(), 0.3f);
  a.m_objectiveCount = 3;
  a.InitProgress(2);
  // 2 of 3 is 66.67 percent, which is rounded to the nearest whole number and not cut to 66.
  EXPECT_EQ(a.CompletionPercentString(), "67%");
  // With an objective of 0 there is nothing to divide by: the achievement counts as completed at
  // 100% and the count text is empty. A negative objective gives an empty text as well.
  a.m_objectiveCount = 0;
  EXPECT_EQ(a.CompletionString(), "");
  EXPECT_EQ(a.CompletionPercentString(), "100%");
  EXPECT_FLOAT_EQ(a.Completion(), 1.0f);
  EXPECT_TRUE(a.IsCompleted());
  a.m_objectiveCount = -1;
  EXPECT_EQ(a.CompletionString(), "");
}

TEST(AchievementsSOTest, LocalizedTextsAndIcon) {
  auto& localizer = Zelmor::Localization::Localizer::Instance();
  // The localizer is a single shared instance, so it is emptied before the test to drop foreign
  // tables and again after the last text is read.
  localizer.Clear();
  ASSERT_TRUE(localizer.LoadTableText(
      R"({"code": "en", "name": "English", "terms": {"achievement": {"titre": {"quick": "Quick"}, "description": {"quick": "Play one"}}}})",
      "test"));
  localizer.SetCurrentLanguage("en");
  Achievement a;
  Define(a, 1, 1);
  // One id selects both texts: it is looked up under titre for the name and under description for
  // the description.
  a.m_nameID = "quick";
  EXPECT_EQ(a.LocalizedName(), "Quick");
  EXPECT_EQ(a.LocalizedDesc(), "Play one");
  localizer.Clear();

  AchievementRewardType points;
  points.m_iconImage = "coin";
  // The icon is taken from the achievement itself, then from its reward type, and is empty when
  // neither has one. The checks add the sources in the opposite order.
  EXPECT_EQ(a.Icon(), "");
  a.m_rewardType = &points;
  EXPECT_EQ(a.Icon(), "coin");
  a.m_iconImage = "own";
  EXPECT_EQ(a.Icon(), "own");
}

TEST(AchievementsSOTest, AvailabilityFollowsTheDependencies) {
  Achievement first;
  Define(first, 1, 2);
  Achievement second;
  Define(second, 2, 1);
  Achievement later;
  Define(later, 3, 1);
  EXPECT_TRUE(later.IsAvailable());
  // The null entry is skipped and doesn't block. The first dependency needs 2 and the second needs
  // 1, and the achievement opens only when both have reached their objective.
  later.m_dependances = {&first, nullptr, &second};
  EXPECT_FALSE(later.IsAvailable());
  first.InitProgress(2);
  EXPECT_FALSE(later.IsAvailable());
  second.InitProgress(1);
  EXPECT_TRUE(later.IsAvailable());
}

// A catalogue of three achievements and one meta achievement; 2 and the meta one give points.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue.m_onAchievementDone = &done;
    catalogue.m_achievementPoints = &points;
    catalogue.m_pointsReward = &pointsReward;
    Define(one, 1, 1);
    Define(ten, 2, 10, &pointsReward, 25);
    // Has a reward of a different type. Its 100 must never appear in the points, since the
    // catalogue adds up the rewards whose type is m_pointsReward.
    Define(other, 3, 1, &otherReward, 100);
    meta.m_id = 9;
    meta.m_objectiveCount = 2;
    meta.m_rewardType = &pointsReward;
    meta.m_rewardCount = 50;
    meta.m_achievementsDependances = {&one, &ten};
    catalogue.m_achievements = {&one, &ten, &other};
    catalogue.m_metaAchievements = {&meta};
    done.Register(nullptr, {this, &CatalogueTest::OnDone});
  }
  // Keeps one list per raise, so the tests can check both how often the event came and which
  // achievements it named, in order.
  void OnDone(Zelmor::Event&, const Zelmor::Args& p_args) {
    std::vector<Achievement*> list;
    ASSERT_TRUE(Zelmor::ArgReaders::TryFindArgsAt(list, 0, p_args));
    raised.push_back(list);
  }

  Zelmor::Event done;
  Zelmor::IntVariable points;
  AchievementRewardType pointsReward, otherReward;
  Achievement one, ten, other;
  MetaAchievementsSO meta;
  AchievementsSO catalogue;
  std::vector<std::vector<Achievement*>> raised;
};

TEST_F(CatalogueTest, AnAnswerPastTheObjectiveCapsItAddsThePointsAndRaisesTheDoneEventOnce) {
  ten.InitProgress(3);
  // The value is a total and not a step: 12 replaces the 3 and is capped to 10. The reward of 25
  // is added by the same call.
  catalogue.AbsoluteProgressData(IntIntMap{{2, 12}});
  EXPECT_EQ(ten.CurrentCount(), 10);
  EXPECT_TRUE(ten.IsDirty());
  EXPECT_EQ(points.Value(), 25);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], std::vector<Achievement*>{&ten});
  // Completed: never changed again, even by a smaller total.
  catalogue.AbsoluteProgressData(IntIntMap{{2, 4}});
  EXPECT_EQ(ten.CurrentCount(), 10);
  EXPECT_EQ(points.Value(), 25);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(CatalogueTest, ASmallerTotalLowersTheCountAndAnEqualOneChangesNothing) {
  ten.InitProgress(3);
  catalogue.AbsoluteProgressData(IntIntMap{{2, 2}});
  EXPECT_EQ(ten.CurrentCount(), 2);
  EXPECT_TRUE(ten.IsDirty());
  ten.ResetDirtyFlag();
  // The total equals the stored count, so the flag cleared just above stays clear. The unknown id
  // is ignored and doesn't stop the rest.
  catalogue.AbsoluteProgressData(IntIntMap{{2, 2}, {77, 5}});  // 77 is nobody's
  EXPECT_FALSE(ten.IsDirty());
  EXPECT_EQ(points.Value(), 0);
  EXPECT_TRUE(raised.empty());
  catalogue.AbsoluteProgressData(std::nullopt);
  EXPECT_TRUE(raised.empty());
}

TEST_F(CatalogueTest, AMetaIdCompletesItAndTheDoneListKeepsTheAnswersOrder) {
  // The meta achievement is completed by its own id reaching 2, not by its dependencies: ten, one
  // of them, is still at 0. The points are its 50 alone, because one has no reward and the reward
  // of other isn't in points.
  catalogue.AbsoluteProgressData(IntIntMap{{1, 1}, {3, 1}, {9, 2}});
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], (std::vector<Achievement*>{&one, &other, &meta}));
  EXPECT_TRUE(meta.IsCompleted());
  EXPECT_EQ(points.Value(), 50);
  EXPECT_EQ(catalogue.GetAchievementById(9), &meta);
  EXPECT_EQ(catalogue.GetAchievementById(4), nullptr);
  EXPECT_EQ(meta.AchievementsDependances(), (std::vector<std::int32_t>{1, 2}));
  // The ids are cached until rebuilt.
  meta.m_achievementsDependances = {&other};
  EXPECT_EQ(meta.AchievementsDependances(), (std::vector<std::int32_t>{1, 2}));
  meta.BuildIDsDependance();
  EXPECT_EQ(meta.AchievementsDependances(), std::vector<std::int32_t>{3});
}

TEST_F(CatalogueTest, LoadStoresUncappedCountsAndCountsEachRewardOnce) {
  ten.IsDirty(true);
  // Loading stores 14 as it is, where a merge would cap it at 10. The points come to 25 from ten:
  // the 100 of other is a different reward and the meta entry isn't loaded, so its 50 is missing.
  catalogue.LoadData(IntIntMap{{2, 14}, {3, 1}, {9, 2}});
  EXPECT_EQ(ten.CurrentCount(), 14);
  EXPECT_FALSE(ten.IsDirty());
  EXPECT_EQ(one.CurrentCount(), 0);
  EXPECT_EQ(meta.CurrentCount(), 0);  // meta achievements are not loaded
  EXPECT_EQ(points.Value(), 25);
  EXPECT_TRUE(raised.empty());
  // An empty map is a valid answer: achievements it doesn't name go back to 0 and the points are
  // worked out anew. This differs from nullopt below, which leaves the counts and the points
  // alone.
  catalogue.LoadData(IntIntMap{});
  for (const Achievement* a : catalogue.Achievements()) EXPECT_EQ(a->CurrentCount(), 0);
  EXPECT_EQ(points.Value(), 0);
  catalogue.LoadData(IntIntMap{{2, 10}});
  catalogue.LoadData(std::nullopt);  // nothing changes
  EXPECT_EQ(ten.CurrentCount(), 10);
  EXPECT_EQ(points.Value(), 25);
  // Clears the points and leaves the counts, so the two disagree until the next load.
  catalogue.ResetProgress();
  EXPECT_EQ(points.Value(), 0);
  EXPECT_EQ(ten.CurrentCount(), 10);
}

TEST_F(CatalogueTest, CleanDirtyAndTheCachedKeys) {
  Zelmor::Engine::EngineHarness harness;
  one.SetName("PlayQuick");
  ten.SetName("Ten");
  other.SetName("Other");
  one.IsDirty(true);
  ten.IsDirty(true);
  catalogue.CleanDirty();
  EXPECT_FALSE(one.IsDirty() || ten.IsDirty());
  // The key is hf_ followed by the achievement's name, so the names set above must match the keys
  // for the deletion to find them. The second key belongs to no achievement and has to survive.
  Zelmor::Engine::Prefs::SetInt("hf_PlayQuick", 1);
  Zelmor::Engine::Prefs::SetInt("keep", 1);
  // Printing must only read: the key is still there afterwards.
  catalogue.PrintCachedData();
  EXPECT_TRUE(Zelmor::Engine::Prefs::HasKey("hf_PlayQuick"));
  catalogue.DeleteCachedData();
  EXPECT_FALSE(Zelmor::Engine::Prefs::HasKey("hf_PlayQuick"));
  EXPECT_TRUE(Zelmor::Engine::Prefs::HasKey("keep"));
}

}  // namespace
}  // namespace Tarvo
