#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/variables/Variables.h"
#include "game/model/IPlayerController.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/RulesFixture.h"
#include "match/ai/BrainIA.h"
#include "match/ai/IAPAradigm.h"

namespace Tarvo::Testing {

class TestController : public IPlayerController {
 public:
  PlayerSO* Player() const override { return m_player; }
  void SetPlayer(PlayerSO* p_player) override { m_player = p_player; }
  IBrain* Brain() const override { return nullptr; }
  void SetBrain(IBrain*) override {}
  IPlayerController* OpponentCtrl() const override { return m_opponent; }
  void SetOpponentCtrl(IPlayerController* p_opponent) override { m_opponent = p_opponent; }

 private:
  PlayerSO* m_player = nullptr;
  IPlayerController* m_opponent = nullptr;
};

// Two initialised players with controllers, a small layout, a 19-position track, a discard, board tokens,
// an age counter and a scoring brain.
//
// Layout (slot: covers; * face down):   0: 2,3   1: 3,4   2*: 5   3: 5,6   4*: 6   5, 6: none
// Live cards c0..c6 on slots 0..6; 0 and 1 playable.
// Track: 0 end, 1-3 one gold zone (loses 5), 4 gold (loses 2), 5-8 near, 9 start, 10-13 near, 14 gold (2),
// 15-17 one gold zone (5), 18 end.
class AiWorld : public RulesWorld {
 public:
  TestController ctrlA, ctrlB;
  std::unique_ptr<CardsPyramid> layout;
  MilitaryTrack liveTrack;
  MilitaryBlock endA, endB, nearA, nearB, start;
  MilitaryGoldBlock zoneA, zoneB, goldA, goldB;
  std::vector<CardElement*> layoutCards;
  std::vector<CardElement*> discard;
  std::vector<ProgressElement*> board;
  Zelmor::IntVariable age;
  BrainIA brain;

  AiWorld();

  void SetAge(int p_age) { age.Value(p_age); }
  // A snapshot of the live parts from A's side.
  std::shared_ptr<const IAParadigmSnapshot> Snapshot() const;
  IAPAradigm Live() const { return IAPAradigm(Snapshot()); }
};

// A hash of everything of the live model that a simulated match reads.
uint64_t LiveHash(const AiWorld& p_world);

}  // namespace Tarvo::Testing
