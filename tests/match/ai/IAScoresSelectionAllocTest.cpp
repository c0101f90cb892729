#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AiFixture.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "support/CountingAllocator.h"

namespace Tarvo {
namespace {

IAScores& Flat(Element&, IAScores& p_scores, bool) {
  p_scores.VictoryPointScore = 1.0f;
  return p_scores;
}

// The choice itself, with evaluations that allocate nothing: after the first decision its records and
// its tie list come from memory already held.
TEST(IAScoresSelectionAllocTest, ChoosingAgainAllocatesNothing) {
  Testing::AiWorld world;
  IAHooks::SetElementHook<CardElement>(&Flat);
  std::vector<CardElement*> cards;
  cards.reserve(40);
  for (int i = 0; i < 40; ++i) {
    cards.push_back(world.MakeCard("t" + std::to_string(i), &world.blue));
  }
  const IAPAradigm live = world.Live();
  const IAPAradigm deeper(live);
  auto choose = [&] {
    auto best = IAScores::GetBestPlayableForPlayer(live, IAScores::SimulationPov::Player, cards, &world.brain, false);
    auto other = IAScores::GetBestPlayable(deeper, cards, &world.brain, IAScores::SimulationPov::Opponent, true, true);
    ASSERT_NE(best, nullptr);
    ASSERT_NE(other, nullptr);
  };
  choose();
  EXPECT_EQ(Zelmor::Testing::CountAllocations([&] {
              for (int i = 0; i < 20; ++i) {
                choose();
              }
            }),
            0);
  IAHooks::ResetHooks();
}

}  // namespace
}  // namespace Tarvo
