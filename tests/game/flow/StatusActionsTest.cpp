/*
 * Checks the actions that change the game status, store the local host's data, reset the view
 * cache and prepare a new game. The actions are plain objects: a test points their fields at local
 * variables, calls Execute with an argument list and reads the variables back. The status tests
 * share a fixture whose listener collects the statuses announced by the current status object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/neighbours/OnlineNeighbours.h"
#include "game/flow/neighbours/ViewInstancier.h"
#include "game/flow/setup/NeighbourActions.h"
#include "game/flow/setup/StatusActions.h"
#include "game/flow/status/CurrentGameStatusSO.h"

namespace {

using namespace Tarvo;

class StatusActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_current.m_notInGame = &m_notInGame;
    // Changes are collected in order, so a test can also prove that an ignored call announced
    // nothing.
    m_current.OnValueChanged.Add(Zelmor::Delegate<void(GameStatusSO*)>(this, &StatusActionsTest::OnStatus));
    m_init.m_currentGameStatus = &m_current;
    m_init.m_gameStatusPrepare = &m_prepare;
    m_init.m_gameStatusPlaying = &m_playing;
  }
  void OnStatus(GameStatusSO* p_status) { m_seen.push_back(p_status); }

  GameStatusSO m_notInGame, m_launching, m_prepare, m_playing;
  CurrentGameStatusSO m_current;
  InitGameStatusAction m_init;
  std::vector<GameStatusSO*> m_seen;
};

// With the launching status set, Execute must leave it alone and stay silent: m_seen ends with
// three entries, two from the test's own assignments and one from the step from prepare to
// playing.
TEST_F(StatusActionsTest, OnlyThePrepareStatusBecomesPlaying) {
  m_current.Value(&m_launching);
  m_init.Execute({});
  EXPECT_EQ(m_current.Value(), &m_launching);
  m_current.Value(&m_prepare);
  m_init.Execute({});
  EXPECT_EQ(m_current.Value(), &m_playing);
  EXPECT_EQ(m_seen, std::vector<GameStatusSO*>({&m_launching, &m_prepare, &m_playing}));
}

// Availability is false before a status is set, true for the status held in m_notInGame and false
// again for playing.
TEST_F(StatusActionsTest, SetStatusAndAvailabilityForAMatch) {
  SetGameStatusAction set;
  set.m_currentGameStatus = &m_current;
  set.m_gameStatusToFix = &m_notInGame;
  EXPECT_FALSE(m_current.IsAvailableForGame());
  set.Execute({});
  EXPECT_TRUE(m_current.IsAvailableForGame());
  set.m_gameStatusToFix = &m_playing;
  set.Execute({});
  EXPECT_FALSE(m_current.IsAvailableForGame());
  EXPECT_STREQ(PlayerStatusText(TarvoPlayerStatus::InGame), "In game");
  EXPECT_STREQ(PlayerStatusText(TarvoPlayerStatus::Unknow), "Unknow");
}

TEST_F(StatusActionsTest, LocalHostDataAndViewCaches) {
  LocalMatchInfosVariable infos;
  SaveLocalMatchInfosAction save;
  save.m_syncVarLocalMatchInfos = &infos;
  // The items are read by position: address, user name, avatar, Elo.
  save.Execute({"10.0.0.2", "Ann", 4, 1200});
  ASSERT_NE(infos.Value(), nullptr);
  EXPECT_EQ(infos.Value()->HostAddress(), "10.0.0.2");
  EXPECT_EQ(infos.Value()->HostUsername(), "Ann");
  EXPECT_EQ(infos.Value()->HostAvatar(), 4);
  EXPECT_EQ(infos.Value()->HostElo(), 1200);
  save.Execute({"10.0.0.3"});
  EXPECT_EQ(infos.Value()->HostAddress(), "");  // fewer than four items: every item reads as its default
  EXPECT_EQ(infos.Value()->HostElo(), 0);

  ViewInstancier views;
  ResetViewInstancierAction reset;
  // The first call has no view cache set and must simply return; the count of 1 below comes from
  // the second call.
  reset.Execute({});
  reset.m_viewInstancier = &views;
  reset.Execute({});
  EXPECT_EQ(views.ResetCount(), 1);
}

}  // namespace

#include "common/variables/Variables.h"
#include "game/flow/setup/MatchActions.h"
#include "game/flow/status/GameOverSO.h"
#include "game/record/GameHistorySO.h"

namespace {

TEST(InitializeGameSOTest, ClearsTheOutcomeCountersAndHistory) {
  Tarvo::GameOverSO outcome;
  Tarvo::VictoryType civil;
  outcome.VictoryType = &civil;
  Zelmor::IntVariable age, draft, turn, actions;
  // The counters start at 3 so that the zeros checked at the end can only come from a reset.
  for (Zelmor::IntVariable* v : {&age, &draft, &turn, &actions}) v->Value(3);
  Tarvo::GameHistorySO history;
  history.m_actionCounter = &actions;
  history.AddAction(0, 42);
  Tarvo::InitializeGameSO init;
  init.m_gameOverSO = &outcome;
  init.m_ageCounter = &age;
  init.m_obelonDraft = &draft;
  init.m_turnCounter = &turn;
  init.m_gameHistory = &history;
  init.m_actionCounter = &actions;
  init.Execute({});
  EXPECT_FALSE(outcome.IsDecided());
  EXPECT_EQ(outcome.Winner, nullptr);
  for (Zelmor::IntVariable* v : {&age, &draft, &turn, &actions}) EXPECT_EQ(v->Value(), 0);
  EXPECT_TRUE(history.Actions()->empty());
}

}  // namespace
