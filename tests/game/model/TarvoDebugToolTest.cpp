/*
 * Checks that the random picks give null when there is nothing to pick from, and that over many
 * draws they spread evenly, over the card lists first and over the tokens of one list.
 */
#include <map>

#include <gtest/gtest.h>

#include "game/model/GameConfigSO.h"
#include "game/model/TarvoDebugTool.h"
#include "platform/engine/Random.h"

namespace Tarvo {
namespace {

TEST(TarvoDebugToolTest, PicksFromTheContentListsOrNothing) {
  EXPECT_EQ(TarvoDebugTool::GetRandomCard(nullptr), nullptr);
  EXPECT_EQ(TarvoDebugTool::GetRandomObelon(nullptr), nullptr);
  EXPECT_EQ(TarvoDebugTool::GetRandomProgress(nullptr), nullptr);

  GameConfigSO content;
  EXPECT_EQ(TarvoDebugTool::GetRandomObelon(&content), nullptr);
  EXPECT_EQ(TarvoDebugTool::GetRandomProgress(&content), nullptr);

  CardElement a1;
  CardElement a3;
  CardElement guild;
  ProgressElement law;
  ProgressElement economy;
  content.m_cardsAgeI = {&a1};
  content.m_cardsAgeIII = {&a3};
  content.m_cardsGuilds = {&guild};
  content.m_progress = {&law, &economy};

  // The list is chosen first: the empty age II list gives nothing about a quarter of the time.
  Zelmor::Engine::Random::InitState(5u);
  // Null is counted as a key of its own, so the draws that hit the empty age II list show up: 4
  // keys, about 4000 / 4 = 1000 draws each.
  std::map<const CardElement*, int> cards;
  std::map<const ProgressElement*, int> tokens;
  for (int i = 0; i < 4000; ++i) {
    ++cards[TarvoDebugTool::GetRandomCard(&content)];
    ++tokens[TarvoDebugTool::GetRandomProgress(&content)];
  }
  EXPECT_EQ(cards.size(), 4u);
  for (const auto& [card, count] : cards) {
    EXPECT_NEAR(count, 1000, 150) << (card == nullptr ? "none" : "a card");
  }
  EXPECT_EQ(tokens.size(), 2u);
  // Two tokens share the 4000 draws, so about 2000 fall to each.
  EXPECT_NEAR(tokens[&law], 2000, 200);
}

}  // namespace
}  // namespace Tarvo
