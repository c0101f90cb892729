/*
 * Checks that copying a paradigm, changing the copy and scoring over it take no heap memory. The
 * world, the obelon, the card and the source paradigm are made first, outside the counted lambdas,
 * so their own allocations stay out of the figure. Each measured block must then come to exactly
 * 0.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AiFixture.h"
#include "match/ai/IAScores.h"
#include "support/CountingAllocator.h"

namespace Tarvo {
namespace {

// The lambda becomes a std::function at the call, before this body runs, so memory taken by that
// conversion is not counted.
long CountWhile(const std::function<void()>& p_work) { return Zelmor::Testing::CountAllocations(p_work); }

TEST(IAPAradigmAllocTest, CopiesAndTheirChangesAllocateNothing) {
  Testing::AiWorld world;
  ObelonElement* obelon = world.MakeObelon("Colossus", {&world.stone, &world.glass});
  world.a.player.AddObelon(obelon);
  world.a.player.AddResource(&world.wood);
  world.b.player.AddResource(&world.stone);
  world.a.player.AddChainLink(&world.moon);
  IAPAradigm live = world.Live();
  CardElement* card = world.MakeCard("Costly", &world.blue, {&world.stone, &world.stone, &world.glass}, 1);

  // A copy by itself.
  EXPECT_EQ(CountWhile([&] {
              // Each round makes a copy and a copy of that copy; a single allocation in any of the
              // 100 rounds fails the check.
              for (int i = 0; i < 100; ++i) {
                IAPAradigm copy(live);  // NOLINT(performance-unnecessary-copy-initialization): the copy is measured
                IAPAradigm deeper(copy);
                (void)deeper;
              }
            }),
            0);

  // A copy with what the features do to it, and a scoring record over it.
  EXPECT_EQ(CountWhile([&] {
              IAPAradigm copy(live);  // NOLINT(performance-unnecessary-copy-initialization): the copy is measured
              IAScores scores(copy, card, &world.brain, IAScores::SimulationPov::Player);
              IAPAradigm& mine = scores.Paradigm();
              int count = 0;
              int debt = 0;
              bool supremacy = false;
              SimulatedCardsPyramid::CardList hidden, visible;
              mine.SimulateRemoveCard(world.layoutCards[0], count, hidden, visible);
              mine.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 7, debt, supremacy);
              IAPlayerParadigm& side = mine.PlayerParadigm();
              side.SetGold(side.Gold() - 2);
              // The test gave this player wood and moon, so glass and sun each need room for a
              // further entry, which must come without the heap.
              side.AddResource(&world.glass, 1);
              side.AddChainLink(&world.sun);
              side.SimulateBuildObelon(obelon);
              (void)side.CanPay(card);
              (void)side.ComputeCardCost(card);
              (void)side.PlayableElements();
              (void)scores.GetPlayableShieldLeftEstimation(side);
              (void)scores.GetNewSymbolsAvailableEstimation(side);
              scores.AddScoreVariationEntry(IAScores::ScoreCategory::TacticScore, 1.0f);
              (void)scores.GetTotalScore();
            }),
            0);
}

}  // namespace
}  // namespace Tarvo
