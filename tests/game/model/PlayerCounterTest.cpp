/*
 * Checks the counter that holds a player's number: it never goes below 0, and a normal set tells
 * two audiences by different rules. The event is raised on each set with the old value, the stored
 * value and the owner, while the value listeners skip some repeats. A silent set stores the
 * clamped value and reaches neither.
 */
#include "game/model/PlayerCounter.h"

#include <gtest/gtest.h>

#include "game/model/RulesFixture.h"

namespace Tarvo {
namespace {

using Testing::ArgAs;
using Testing::Recorder;

class PlayerCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    counter.m_eventOnChange = &changed;
    counter.SetOwner(&owner);
    recorder.Listen(changed);
    counter.OnValueChanged.Add(Zelmor::Delegate<void(int)>(this, &PlayerCounterTest::OnValue));
  }

  void OnValue(int p_value) { notified.push_back(p_value); }

  PlayerCounter counter;
  PlayerSO owner;
  Zelmor::Event changed;
  Recorder recorder;
  std::vector<int> notified;
};

TEST_F(PlayerCounterTest, EverySetRaisesOldNewAndOwner) {
  // Given value and stored value. Notifications: 5 yes, the second 5 no, -3 stored as 0 yes, 0
  // again yes because it is the default, 2 yes.
  const std::pair<int, int> sets[] = {{5, 5}, {5, 5}, {-3, 0}, {0, 0}, {2, 2}};
  int previous = 0;
  for (const auto& [given, stored] : sets) {
    counter.SetValue(given);
    EXPECT_EQ(counter.Value(), stored);
    const Zelmor::Args& args = recorder.calls.back().args;
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(ArgAs<int>(args, 0), previous);
    EXPECT_EQ(ArgAs<int>(args, 1), stored);
    EXPECT_EQ(ArgAs<PlayerSO*>(args, 2), &owner);
    previous = stored;
  }
  EXPECT_EQ(recorder.calls.size(), 5u);
  // The variable's own rule: an equal value that is not the default does not notify.
  EXPECT_EQ(notified, (std::vector<int>{5, 0, 0, 2}));
}

TEST_F(PlayerCounterTest, SilentSetClampsAndTellsNobody) {
  counter.SilentSetValue(4);
  EXPECT_EQ(counter.Value(), 4);
  counter.SilentSetValue(-1);
  EXPECT_EQ(counter.Value(), 0);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(notified.empty());
}

TEST_F(PlayerCounterTest, WithoutAnOwnerTheThirdEntryIsEmpty) {
  counter.SetOwner(nullptr);
  counter.SetValue(1);
  ASSERT_EQ(recorder.calls.size(), 1u);
  // The argument list keeps its length of three with no owner, so listeners can index the third
  // entry.
  ASSERT_EQ(recorder.calls[0].args.size(), 3u);
  EXPECT_TRUE(recorder.calls[0].args[2].IsEmpty());
}

}  // namespace
}  // namespace Tarvo
