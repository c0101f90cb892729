/*
 * Checks how the battlefront moves along a row of blocks, which events it raises on the way and
 * what it scores. The fixture builds a 19-position track in code and records its events, so most
 * tests move the front and compare both its position and the exact list of lines. Copies of the
 * track are moved as well, to show that simulated moves leave the live track and its events alone.
 * The last two tests leave the fixture: one links the track to player shields and scores, the
 * other loads the track from the content folder.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "game/model/EventRecorder.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ModelTypes.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerTypes.h"
#include "game/model/RulesFixture.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {
namespace {

using TestSupport::EventRecorder;

// A 19-position track: ends at 0 and 18, gold zones 1-3 and 15-17 (4 coins) and 4-5 and 13-14 (2 coins),
// near zones 6-8 and 10-12, start 9. The near zones and the ends carry an event.
class MilitaryTrackTest : public ::testing::Test {
 protected:
  // The track and blocks hold raw pointers to the members declared above them. Since destruction
  // runs in reverse, the recorder goes first, then the track, and the players and events last;
  // keep this order when adding members.
  PlayerSO player, opponent, stranger;
  Zelmor::Event moved, reachEnd, goldLoss, nearEntered, shields;
  MilitaryBlock endOpp, oppNear, start, plyNear, endPly;
  MilitaryGoldBlock oppFar, oppMid, plyMid, plyFar;
  MilitaryTrack track;
  EventRecorder recorder;

  void SetUp() override {
    player.SetName("P");
    opponent.SetName("O");
    stranger.SetName("S");
    player.m_opponant = &opponent;
    opponent.m_opponant = &player;
    moved.SetName("moved");
    reachEnd.SetName("end");
    goldLoss.SetName("gold");
    nearEntered.SetName("near");
    // Both ends share one event, so a recorded "end" line tells by its player, and not by its
    // event, who got there.
    for (MilitaryBlock* end : {&endOpp, &endPly}) end->m_event = &reachEnd;
    for (MilitaryBlock* near : {&oppNear, &plyNear}) {
      near->m_event = &nearEntered;
      near->m_victoryPoint = 1;
    }
    for (MilitaryGoldBlock* far : {&oppFar, &plyFar}) {
      far->m_event = &goldLoss;
      far->m_victoryPoint = 9;
      far->m_goldLoose = 4;
    }
    for (MilitaryGoldBlock* mid : {&oppMid, &plyMid}) {
      mid->m_event = &goldLoss;
      mid->m_victoryPoint = 4;
      mid->m_goldLoose = 2;
    }
    // One block object fills every position of its zone, for example plyNear at 10, 11 and 12.
    // That is why stepping from 10 to 11 stays in the same block and does not raise the zone's
    // event again.
    track.m_blocks = {&endOpp,  &oppFar,  &oppFar,  &oppFar, &oppMid, &oppMid, &oppNear, &oppNear, &oppNear, &start,
                      &plyNear, &plyNear, &plyNear, &plyMid, &plyMid, &plyFar, &plyFar,  &plyFar,  &endPly};
    track.m_eventOnBattlefrontMove = &moved;
    track.m_shieldsChange = &shields;
    track.InitMilitaryTrack(&player, &opponent);
    // Listening starts after InitMilitaryTrack(), which raises the move event itself. The other
    // way round, each test would begin with a "moved[P,9]" line already recorded.
    for (Zelmor::Event* event : {&moved, &reachEnd, &goldLoss, &nearEntered}) recorder.Listen(*event);
  }
};

TEST_F(MilitaryTrackTest, AtTheStartNobodyLeads) {
  EXPECT_EQ(track.Frontline(), 9);
  EXPECT_EQ(track.CurrentBlock(), &start);
  EXPECT_EQ(track.GetMilitaryLoser(), nullptr);
  EXPECT_EQ(track.GetVPForPlayer(&player), 0);
  EXPECT_EQ(track.GetVPForPlayer(&opponent), 0);
  // From position 9 either end is 9 steps away.
  EXPECT_EQ(track.ShieldNeededForSupremacy(), 9);

  // Match start raises the move event with [player, frontline] and clears the fired flags.
  oppMid.m_eventLaunch = true;
  // The front is put out of place directly, without a move, so that the return to 9 can only come
  // from the second initialisation.
  track.m_frontline = 3;
  track.InitMilitaryTrack(&player, &opponent);
  EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"moved[P,9]"});
  EXPECT_FALSE(oppMid.EventLaunch());
  EXPECT_EQ(track.Frontline(), 9);
}

TEST_F(MilitaryTrackTest, AMoveOfThreeStepsThreeTimesAndEntersTheZoneOnce) {
  track.MoveBattleLine(&player, 3);
  // At each step the move is raised first and then the event of a newly entered block. Position 10
  // enters plyNear, while 11 and 12 stay in it and add only their move.
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"moved[P,10]", "near[P]", "moved[P,11]", "moved[P,12]"}));
  EXPECT_EQ(track.Frontline(), 12);
  EXPECT_EQ(track.CurrentBlock(), &plyNear);
  EXPECT_EQ(track.GetMilitaryLoser(), &opponent);
  EXPECT_EQ(track.GetVPForPlayer(&player), 1);
  EXPECT_EQ(track.GetVPForPlayer(&opponent), 0);
  // Given a block, the score is read from that block instead of the current one: 9 for plyFar,
  // while the front still stands in a zone worth 1. A null block scores 0.
  EXPECT_EQ(track.GetVPForPlayer(&player, &plyFar), 9);
  EXPECT_EQ(track.GetVPForPlayer(&player, nullptr), 0);
  // The distance is counted to the end on the leader's side: 18 - 12 = 6.
  EXPECT_EQ(track.ShieldNeededForSupremacy(), 6);
}

TEST_F(MilitaryTrackTest, AMoveOfThirtyStopsAtTheEnd) {
  // Only 9 of the 30 steps fit between position 9 and the end at 0, so the rest is dropped.
  track.MoveBattleLine(&opponent, 30);
  EXPECT_EQ(track.Frontline(), 0);
  // The nine moves are mixed with the events of the zones entered: near at 8, the 2-coin zone at
  // 5, the 4-coin zone at 3 and the end at 0. A gold event carries the mover and the coins to
  // lose.
  const std::vector<std::string> expected{"moved[O,8]", "near[O]",    "moved[O,7]", "moved[O,6]", "moved[O,5]",
                                          "gold[O,2]",  "moved[O,4]", "moved[O,3]", "gold[O,4]",  "moved[O,2]",
                                          "moved[O,1]", "moved[O,0]", "end[O]"};
  EXPECT_EQ(recorder.Lines(), expected);
  EXPECT_EQ(track.GetMilitaryLoser(), &player);
  EXPECT_EQ(track.ShieldNeededForSupremacy(), 0);
  recorder.Clear();
  track.MoveBattleLine(&opponent, 5);
  EXPECT_TRUE(recorder.Lines().empty()) << "already at the end";
}

TEST_F(MilitaryTrackTest, AGoldBlockFiresOnlyOnce) {
  // The front goes 9 to 13, back to 11 and again to 13, so plyMid is entered twice but may fire
  // only the first time.
  track.MoveBattleLine(&player, 4);
  track.MoveBattleLine(&opponent, 2);
  track.MoveBattleLine(&player, 2);
  int goldRaises = 0;
  // rfind with position 0 matches only at the start of the line, which makes it a prefix test.
  for (const std::string& line : recorder.Lines()) goldRaises += line.rfind("gold", 0) == 0 ? 1 : 0;
  EXPECT_EQ(goldRaises, 1);
  EXPECT_TRUE(plyMid.EventLaunch());
  EXPECT_EQ(track.Frontline(), 13);

  // The fired flag is set even without an event; a plain block without an event stays unfired.
  MilitaryGoldBlock silent;
  silent.RaiseEvent(&player);
  EXPECT_TRUE(silent.EventLaunch());
  MilitaryBlock plain;
  plain.RaiseEvent(&player);
  EXPECT_FALSE(plain.EventLaunch());
}

TEST_F(MilitaryTrackTest, ZeroNegativeAndStrangersMoves) {
  // A move of zero, a player who is not on this track and a null player are all ignored without
  // raising an event.
  track.MoveBattleLine(&player, 0);
  track.MoveBattleLine(&stranger, 3);
  track.MoveBattleLine(nullptr, 3);
  EXPECT_TRUE(recorder.Lines().empty());
  EXPECT_EQ(track.Frontline(), 9);

  // The sign only turns the direction: the player is still named as the mover, even for the near
  // zone on the opponent's side.
  track.MoveBattleLine(&player, -2);
  EXPECT_EQ(track.Frontline(), 7) << "a negative value moves back toward the mover's own end";
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"moved[P,8]", "near[P]", "moved[P,7]"}));
}

TEST_F(MilitaryTrackTest, ShieldChangesMoveTheTrackWhileEnabled) {
  track.NotifyEnable();
  // The arguments are the old count, the new count and the player, and the front moves by the
  // difference: 3 - 1 = 2 steps, from 9 to 11. The opponent's change from 0 to 1 then pulls it
  // back to 10.
  shields.Raise(Zelmor::Args{int32_t{1}, int32_t{3}, &player});
  EXPECT_EQ(track.Frontline(), 11);
  shields.Raise(Zelmor::Args{int32_t{0}, int32_t{1}, &opponent});
  EXPECT_EQ(track.Frontline(), 10);
  shields.Raise(Zelmor::Args{1, 3});
  // The numbers must be 32-bit integers; the same values as 64-bit ones are not read, and the
  // front stays.
  shields.Raise(Zelmor::Args{int64_t{1}, int64_t{3}, &player});
  EXPECT_EQ(track.Frontline(), 10) << "unreadable arguments move nothing";
  track.NotifyDisable();
  shields.Raise(Zelmor::Args{int32_t{0}, int32_t{5}, &player});
  EXPECT_EQ(track.Frontline(), 10);
}

TEST_F(MilitaryTrackTest, ResetFrontlineKeepsTheStartInsideTheTrack) {
  track.MoveBattleLine(&player, 5);
  track.ResetFrontline();
  EXPECT_EQ(track.Frontline(), 9);
  MilitaryTrack shortTrack;
  // The start of 9 does not exist on a track of three blocks, so it is cut to the last index, 2.
  // An empty track gives 0, and moving on it does nothing.
  shortTrack.m_blocks = {&endOpp, &start, &endPly};
  shortTrack.ResetFrontline();
  EXPECT_EQ(shortTrack.Frontline(), 2);
  MilitaryTrack empty;
  empty.ResetFrontline();
  EXPECT_EQ(empty.Frontline(), 0);
  empty.InitMilitaryTrack(&player, &opponent);
  empty.MoveBattleLine(&player, 3);
  EXPECT_EQ(empty.CurrentBlock(), nullptr);
}

TEST_F(MilitaryTrackTest, ACloneHasABlockPerPositionAndNoEvents) {
  track.MoveBattleLine(&player, 2);
  recorder.Clear();
  std::unique_ptr<MilitaryTrack> copy = track.CloneTrack();
  EXPECT_EQ(copy->Player(), &player);
  EXPECT_EQ(copy->Opponent(), &opponent);
  EXPECT_EQ(copy->Frontline(), 11);
  EXPECT_EQ(copy->StartFrontline(), 9);
  EXPECT_EQ(copy->OnBattlefrontMoveEvent(), nullptr);
  ASSERT_EQ(copy->Blocks().size(), 19u);
  for (std::size_t i = 0; i < 19; ++i) {
    const MilitaryBlock* mine = copy->Blocks()[i];
    EXPECT_NE(mine, track.Blocks()[i]);
    EXPECT_EQ(mine->EventToLaunch(), nullptr);
    EXPECT_EQ(mine->VictoryPoint(), track.Blocks()[i]->VictoryPoint());
    EXPECT_EQ(mine->AsGoldBlock() != nullptr, track.Blocks()[i]->AsGoldBlock() != nullptr);
    // Neighbours in one zone share an object on the source track but must be separate objects in
    // the copy.
    if (i > 0) {
      EXPECT_NE(mine, copy->Blocks()[i - 1]);
    }
  }
  EXPECT_EQ(copy->Blocks()[15]->AsGoldBlock()->GoldLoose(), 4);
  // The front is at 11, yet the current block is the copy at 12, since plyNear was last found
  // there. Right after cloning, the current block therefore need not be the one at the front's own
  // index.
  EXPECT_EQ(copy->CurrentBlock(), copy->Blocks()[12]) << "the copy of the last position of the current block";
  EXPECT_EQ(copy->GetVPForPlayer(&player), 1);

  // Seven steps take the copy from 11 to its end at 18, through the gold zones, while the live
  // track keeps its position, its unfired blocks and its silence.
  copy->MoveBattleLine(&player, 7);
  EXPECT_EQ(copy->Frontline(), 18);
  EXPECT_EQ(track.Frontline(), 11);
  EXPECT_FALSE(plyMid.EventLaunch());
  EXPECT_TRUE(recorder.Lines().empty());

  // A clone does not follow the shields.
  track.NotifyEnable();
  // The copy is taken while the source is listening, which shows that the subscription is not
  // copied along: the same raise moves the source to 12 and leaves the copy at 11.
  std::unique_ptr<MilitaryTrack> second = track.CloneTrack();
  shields.Raise(Zelmor::Args{int32_t{0}, int32_t{1}, &player});
  EXPECT_EQ(track.Frontline(), 12);
  EXPECT_EQ(second->Frontline(), 11);
}

TEST_F(MilitaryTrackTest, SimulatedMoveAtTheEndAndOneShortOfIt) {
  std::unique_ptr<MilitaryTrack> copy = track.CloneTrack();
  // The odd starting value proves that the call writes 0 itself instead of leaving the debt
  // untouched.
  int debt = -1;
  bool supremacy = false;
  copy->SimulateMoveBattleLine(&player, 9, debt, supremacy);
  EXPECT_TRUE(supremacy);
  EXPECT_EQ(debt, 0);
  EXPECT_EQ(copy->Frontline(), 9) << "an end reached moves nothing";

  // Eight steps stop at 17, one short of the end, so this time the copy really moves.
  copy->SimulateMoveBattleLine(&player, 8, debt, supremacy);
  EXPECT_FALSE(supremacy);
  EXPECT_EQ(copy->Frontline(), 17);
  // Every position of a copy is a block of its own, so each gold position charges.
  EXPECT_EQ(debt, 2 + 2 + 4 + 4 + 4);
  // The front goes from 17 to 15 and back to 17 over blocks that have already charged, so no coins
  // are owed.
  copy->SimulateMoveBattleLine(&opponent, 2, debt, supremacy);
  copy->SimulateMoveBattleLine(&player, 2, debt, supremacy);
  EXPECT_EQ(debt, 0) << "the gold blocks of the copy have fired";
  // From 17 the opponent needs exactly 17 steps to reach 0. As before, the front stays where it
  // was.
  copy->SimulateMoveBattleLine(&opponent, 17, debt, supremacy);
  EXPECT_TRUE(supremacy);
  // A stranger's move still resets both results, so the supremacy from the call above does not
  // linger.
  copy->SimulateMoveBattleLine(&stranger, 2, debt, supremacy);
  EXPECT_FALSE(supremacy);
  EXPECT_EQ(debt, 0);
  EXPECT_TRUE(recorder.Lines().empty());
  EXPECT_FALSE(plyFar.EventLaunch());

  // Blocks that fired on the live track are copied fired.
  track.MoveBattleLine(&player, 4);
  copy = track.CloneTrack();
  copy->SimulateMoveBattleLine(&player, 3, debt, supremacy);
  EXPECT_EQ(copy->Frontline(), 16);
  EXPECT_EQ(debt, 4 + 4);
}

TEST_F(MilitaryTrackTest, ACopyReinitialisedFromItsSourceReusesItsBlocks) {
  track.MoveBattleLine(&player, 4);
  std::unique_ptr<MilitaryTrack> copy = track.CloneTrack();
  // The pointers are kept to show that the second initialisation refills the existing blocks
  // rather than making new ones, so pointers into the copy stay good while the block kinds match.
  const std::vector<MilitaryBlock*> blocks = copy->Blocks();
  int debt = 0;
  bool supremacy = false;
  copy->SimulateMoveBattleLine(&player, 3, debt, supremacy);
  EXPECT_EQ(debt, 8);
  copy->InitMilitaryTrack(track);
  EXPECT_EQ(copy->Blocks(), blocks) << "the same block objects";
  EXPECT_EQ(copy->Frontline(), 13);
  EXPECT_EQ(copy->CurrentBlock(), blocks[14]);
  EXPECT_TRUE(copy->Blocks()[13]->EventLaunch());
  EXPECT_FALSE(copy->Blocks()[15]->EventLaunch()) << "the fired flags are the source's again";
  // The same move costs 8 again, because refilling from the source cleared the flags that the
  // first simulation had set.
  copy->SimulateMoveBattleLine(&player, 3, debt, supremacy);
  EXPECT_EQ(debt, 8);

  // A source of other block kinds gets new copies.
  MilitaryTrack plain;
  // Every position is now a plain block, so the copy's gold blocks cannot be refilled and are
  // replaced; pointers taken from it earlier must not be used after this.
  plain.m_blocks = std::vector<MilitaryBlock*>(19, &start);
  plain.InitMilitaryTrack(&player, &opponent);
  copy->InitMilitaryTrack(plain);
  EXPECT_EQ(copy->Blocks()[15]->AsGoldBlock(), nullptr);
  EXPECT_EQ(copy->Frontline(), 9);
}

TEST(MilitaryTrackScoreTest, RunningAndFinalMilitaryPointsFollowTheTrack) {
  Testing::RulesWorld w;
  Zelmor::Event shields;
  // Both players raise the same event that the track listens to, so a change of shields on either
  // side moves the front without a direct call.
  w.a.shields.m_eventOnChange = &shields;
  w.b.shields.m_eventOnChange = &shields;
  std::vector<MilitaryBlock*> blocks(19, &w.startBlock);
  for (int i = 10; i < 19; ++i) blocks[static_cast<std::size_t>(i)] = &w.leadBlock;
  w.track.m_blocks = blocks;
  w.track.m_shieldsChange = &shields;
  w.track.NotifyEnable();
  w.InitPlayers();
  w.track.InitMilitaryTrack(&w.a.player, &w.b.player);
  EXPECT_EQ(w.track.CurrentBlock(), &w.startBlock);

  // Going from 0 to 2 shields moves the front from 9 to 11, into the blocks worth 3 points.
  w.a.player.SetShields(2);
  EXPECT_EQ(w.track.Frontline(), 11);
  w.a.player.ComputeMilitaryVP();
  w.b.player.ComputeMilitaryVP();
  EXPECT_EQ(w.a.player.VPfromMilitaryTrack(), 3);
  // The player holds 2 points apart from the track. Computing again later replaces the military
  // share instead of adding to it, so the sum falls from 5 to 2 once the lead is lost.
  EXPECT_EQ(w.a.player.VictoryPoints(), 2 + 3);
  int blue, green, yellow, guild, obelons, progress, gold, military, total;
  w.a.player.CalculScores(blue, green, yellow, guild, obelons, progress, gold, military, total);
  EXPECT_EQ(military, 3);
  EXPECT_EQ(total, gold + 3);
  w.b.player.CalculScores(blue, green, yellow, guild, obelons, progress, gold, military, total);
  EXPECT_EQ(military, 0);

  // The opponent pushes back past the start: the player's share goes, the opponent's block scores 0.
  w.b.player.SetShields(3);
  // Three new shields for the opponent take the front from 11 to 8.
  EXPECT_EQ(w.track.Frontline(), 8);
  w.a.player.ComputeMilitaryVP();
  EXPECT_EQ(w.a.player.VPfromMilitaryTrack(), 0);
  EXPECT_EQ(w.a.player.VictoryPoints(), 2);
  w.track.NotifyDisable();
}

TEST(MilitaryTrackContentTest, TheContentTrackLoadsAndListensToTheShields) {
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  Zelmor::Engine::AssetDatabase database;
  const auto result = database.LoadFolder(std::string(ZLM_CONTENT_DIR) + "/model");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  const auto tracks = database.All<MilitaryTrack>();
  // This has to stop the test on a wrong count, since the next line takes the first track without
  // a check.
  ASSERT_EQ(tracks.size(), 1u);
  MilitaryTrack& track = *tracks[0];
  ASSERT_EQ(track.Blocks().size(), 19u);
  EXPECT_EQ(track.StartFrontline(), 9);
  ASSERT_NE(track.m_shieldsChange, nullptr);

  PlayerSO player, opponent;
  player.SetName("P");
  opponent.SetName("O");
  player.m_opponant = &opponent;
  opponent.m_opponant = &player;
  track.InitMilitaryTrack(&player, &opponent);
  EventRecorder recorder;
  for (const MilitaryBlock* block : {track.Blocks().front(), track.Blocks().back()}) {
    ASSERT_NE(block->EventToLaunch(), nullptr);
    EXPECT_EQ(block->AsGoldBlock(), nullptr);
  }
  ASSERT_EQ(track.Blocks().front()->EventToLaunch(), track.Blocks().back()->EventToLaunch());
  recorder.Listen(*track.Blocks().back()->EventToLaunch());
  // The test never calls NotifyEnable(), so a track loaded from content must already be listening.
  // Nine shields take the front from 9 to the end at 18, where the shared end event is raised
  // once.
  track.m_shieldsChange->Raise(Zelmor::Args{int32_t{0}, int32_t{9}, &player});
  EXPECT_EQ(track.Frontline(), 18);
  ASSERT_EQ(recorder.Raises().size(), 1u);
  // Only the last three characters are compared, so the check holds whatever name the content
  // gives the event.
  EXPECT_EQ(recorder.Lines().back().substr(recorder.Lines().back().size() - 3), "[P]");
}

}  // namespace
}  // namespace Tarvo
