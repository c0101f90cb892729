// The age layout and the military track as the move evaluator uses them: a copy per simulated move.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/model/CardsPyramid.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/PlayerSO.h"

namespace {

using namespace Tarvo;

// Four rows of five, each row half a card off the one before: a slot covers the one or two beneath it.
std::unique_ptr<CardsPyramid> BrickLayout() {
  std::vector<std::vector<int32_t>> covers(20);
  for (int row = 1; row < 4; ++row) {
    const bool shiftedRight = row % 2 == 1;
    for (int j = 0; j < 5; ++j) {
      auto& list = covers[static_cast<std::size_t>(row) * 5 + static_cast<std::size_t>(j)];
      for (int below : {shiftedRight ? j : j - 1, shiftedRight ? j + 1 : j}) {
        if (below >= 0 && below < 5) list.push_back((row - 1) * 5 + below);
      }
    }
  }
  std::vector<bool> hidden(20, false);
  for (int i = 0; i < 5; ++i) hidden[static_cast<std::size_t>(i)] = hidden[static_cast<std::size_t>(i) + 10] = true;
  return TestSupport::MakeLayout(covers, hidden);
}

// A silent copy of a full age layout, then the removal of its last playable card.
void BM_LayoutSilentCopyAndRemoval(benchmark::State& p_state) {
  auto layout = BrickLayout();
  TestSupport::CardSet cards(20);
  for (const auto& card : cards.cards) layout->AddCard(card.get());
  std::vector<CardElement*> hidden;
  std::vector<CardElement*> visible;
  for (auto _ : p_state) {
    std::unique_ptr<CardsPyramid> copy = layout->CloneSilent();
    int count = 0;
    bool removed = copy->RemoveCard(copy->PlayableCards().back(), count, hidden, visible, false);
    benchmark::DoNotOptimize(removed);
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_LayoutSilentCopyAndRemoval);

// The same on one copy refilled from the source each time, as a pooling evaluator would: no allocation.
void BM_LayoutRefilledCopyAndRemoval(benchmark::State& p_state) {
  auto layout = BrickLayout();
  TestSupport::CardSet cards(20);
  for (const auto& card : cards.cards) layout->AddCard(card.get());
  std::unique_ptr<CardsPyramid> copy = layout->CloneSilent();
  std::vector<CardElement*> hidden;
  std::vector<CardElement*> visible;
  for (auto _ : p_state) {
    copy->Clone(*layout);
    int count = 0;
    bool removed = copy->RemoveCard(copy->PlayableCards().back(), count, hidden, visible, false);
    benchmark::DoNotOptimize(removed);
  }
}
BENCHMARK(BM_LayoutRefilledCopyAndRemoval);

struct Track {
  PlayerSO player, opponent;
  MilitaryBlock endOpp, oppNear, start, plyNear, endPly;
  MilitaryGoldBlock oppFar, oppMid, plyMid, plyFar;
  MilitaryTrack track;

  Track() {
    player.m_opponant = &opponent;
    opponent.m_opponant = &player;
    for (MilitaryGoldBlock* gold : {&oppFar, &oppMid, &plyMid, &plyFar}) gold->m_goldLoose = 3;
    track.m_blocks = {&endOpp,  &oppFar,  &oppFar,  &oppFar, &oppMid, &oppMid, &oppNear, &oppNear, &oppNear, &start,
                      &plyNear, &plyNear, &plyNear, &plyMid, &plyMid, &plyFar, &plyFar,  &plyFar,  &endPly};
    track.InitMilitaryTrack(&player, &opponent);
    track.MoveBattleLine(&player, 2);
  }
};

// A clone of the track, then a simulated move of three shields across a gold zone.
void BM_TrackCloneAndSimulatedMove(benchmark::State& p_state) {
  Track t;
  for (auto _ : p_state) {
    std::unique_ptr<MilitaryTrack> copy = t.track.CloneTrack();
    int debt = 0;
    bool supremacy = false;
    copy->SimulateMoveBattleLine(&t.player, 3, debt, supremacy);
    benchmark::DoNotOptimize(debt);
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_TrackCloneAndSimulatedMove);

// The same on one copy reinitialised from the live track each time.
void BM_TrackReinitialisedCopyAndSimulatedMove(benchmark::State& p_state) {
  Track t;
  std::unique_ptr<MilitaryTrack> copy = t.track.CloneTrack();
  for (auto _ : p_state) {
    copy->InitMilitaryTrack(t.track);
    int debt = 0;
    bool supremacy = false;
    copy->SimulateMoveBattleLine(&t.player, 3, debt, supremacy);
    benchmark::DoNotOptimize(debt);
  }
}
BENCHMARK(BM_TrackReinitialisedCopyAndSimulatedMove);

}  // namespace
