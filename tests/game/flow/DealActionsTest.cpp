/*
 * Checks how cards, monuments and tokens are dealt from a content config into the containers of
 * one match. MakeContent fills the config with new named elements, a Wire helper points an action
 * or the accessors at the fixture's containers, and Execute deals; the cases then compare the
 * containers with the config's lists. The elements belong to the fixture's stores, while config
 * and containers only point to them, so after a store is cleared the lists must be refilled before
 * they are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/flow/setup/DealActions.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "platform/engine/Random.h"

namespace {

using namespace Tarvo;

// A small content set and the containers of one match, made in code.
class DealActionsTest : public ::testing::Test {
 protected:
  // A fixed seed makes each deal repeatable; the check on the shuffled age III deck depends on the
  // order it gives.
  void SetUp() override { Zelmor::Engine::Random::InitState(7); }

  // Adds to the store but returns only the new elements, so several lists can share one store. The
  // elements are held by unique_ptr, so their addresses stay valid when the store grows.
  template <class T>
  std::vector<T*> Make(std::vector<std::unique_ptr<T>>& o_store, const std::string& p_prefix, int p_count) {
    std::vector<T*> out;
    for (int i = 0; i < p_count; ++i) {
      o_store.push_back(std::make_unique<T>());
      o_store.back()->SetName(p_prefix + std::to_string(i));
      out.push_back(o_store.back().get());
    }
    return out;
  }

  // Replaces the config's lists but only appends to the stores. Age II is fixed at 20 cards: the
  // counts 25, 17 and 3 for the other card lists leave 65 new cards in m_cards.
  void MakeContent(int p_ageI, int p_ageIII, int p_guilds, int p_obelons, int p_tokens) {
    m_config.m_cardsAgeI = Make(m_cards, "I-", p_ageI);
    m_config.m_cardsAgeII = Make(m_cards, "II-", 20);
    m_config.m_cardsAgeIII = Make(m_cards, "III-", p_ageIII);
    m_config.m_cardsGuilds = Make(m_cards, "G-", p_guilds);
    m_config.m_obelons = Make(m_obelons, "M-", p_obelons);
    m_config.m_progress = Make(m_tokens, "T-", p_tokens);
  }

  void WireCards(InitializeCardsAction& p_action) {
    p_action.m_boardsCards = &m_board;
    p_action.m_discard = &m_discard;
    p_action.m_boxCardsAgeI = &m_ageI;
    p_action.m_boxCardsAgeII = &m_ageII;
    p_action.m_boxCardsAgeIII = &m_ageIII;
    p_action.m_boxCardsGuilds = &m_guilds;
    p_action.m_playerCards = &m_playerCards;
    p_action.m_opponentCards = &m_opponentCards;
  }

  // For the actions that reach the containers through GameAccessors instead of through fields of
  // their own.
  void WireAccessors() {
    m_accessors.m_boxCardsAgeI = &m_ageI;
    m_accessors.m_boxCardsAgeII = &m_ageII;
    m_accessors.m_boxCardsAgeIII = &m_ageIII;
    m_accessors.m_boxCardsGuilds = &m_guilds;
    m_accessors.m_boxObelons = &m_boxObelons;
    m_accessors.m_boardObelons = &m_boardObelons;
    m_accessors.m_boardProgress = &m_boardTokens;
    m_accessors.m_boxProgress = &m_boxTokens;
    m_accessors.m_discard = &m_discard;
    m_accessors.m_playerCards = &m_playerCards;
    m_accessors.m_opponantCards = &m_opponentCards;
  }

  Zelmor::Args ConfigArgs() { return {&m_config}; }

  // A repeated element makes the set smaller than the list: a, a, b gives 2 against 3. An empty
  // list passes, so the callers check the count separately.
  template <class T>
  static bool AllDistinctAndFrom(const std::vector<T*>& p_dealt, const std::vector<T*>& p_from) {
    std::set<T*> seen(p_dealt.begin(), p_dealt.end());
    return seen.size() == p_dealt.size() && std::all_of(p_dealt.begin(), p_dealt.end(), [&](T* e) {
             return std::find(p_from.begin(), p_from.end(), e) != p_from.end();
           });
  }

  // The stores are declared before the containers and so destroyed after them.
  std::vector<std::unique_ptr<CardElement>> m_cards;
  std::vector<std::unique_ptr<ObelonElement>> m_obelons;
  std::vector<std::unique_ptr<ProgressElement>> m_tokens;
  GameConfigSO m_config;
  GameAccessors m_accessors;
  BoardCardsContainer m_board;
  CardsContainer m_discard, m_ageI, m_ageII, m_ageIII, m_guilds, m_playerCards, m_opponentCards;
  ObelonsContainer m_boxObelons, m_boardObelons;
  ProgressContainer m_boardTokens, m_boxTokens;
};

TEST_F(DealActionsTest, AgeDecksHoldTwentyDistinctCardsOrAllOfAShortList) {
  for (int ageI : {25, 18}) {
    m_cards.clear();
    MakeContent(ageI, 17, 3, 8, 10);
    InitializeCardsAction action;
    WireCards(action);
    action.Execute(ConfigArgs());
    // 25 cards give a deck of 20, and 18 give 18. The second round starts with the first round's
    // deck still in the container, so 18 also shows that a deal replaces the old content.
    EXPECT_EQ(m_ageI.Count(), std::min(ageI, 20));
    EXPECT_TRUE(AllDistinctAndFrom(m_ageI.Objects(), m_config.m_cardsAgeI));
    EXPECT_EQ(m_ageII.Count(), 20);
    EXPECT_TRUE(AllDistinctAndFrom(m_ageII.Objects(), m_config.m_cardsAgeII));
  }
}

TEST_F(DealActionsTest, AgeThreeMixesSeventeenCardsAndThreeGuilds) {
  // 20 age III cards and 7 guilds are both more than the deck takes, so the action has to choose
  // 17 and 3.
  MakeContent(20, 20, 7, 8, 10);
  m_guilds.Add(m_config.m_cardsGuilds[0], false);  // left over from an earlier match
  InitializeCardsAction action;
  WireCards(action);
  action.Execute(ConfigArgs());
  const auto& deck = m_ageIII.Objects();
  // Fatal on a mismatch, because the loop below indexes the deck from 0 to 19.
  ASSERT_EQ(deck.size(), 20u);
  int guilds = 0;
  // Unshuffled, the guilds would sit at 17 to 19: the first guild at 17, the last age III card at
  // 16, and the comparison at the end would fail.
  int lastAgeIIIIndex = -1, firstGuildIndex = -1;
  for (int i = 0; i < 20; ++i) {
    bool isGuild = std::find(m_config.m_cardsGuilds.begin(), m_config.m_cardsGuilds.end(), deck[i]) !=
                   m_config.m_cardsGuilds.end();
    guilds += isGuild ? 1 : 0;
    if (isGuild && firstGuildIndex < 0) firstGuildIndex = i;
    if (!isGuild) lastAgeIIIIndex = i;
  }
  EXPECT_EQ(guilds, 3);
  // Neither the leftover guild nor the three dealt ones may stay in the guild box.
  EXPECT_EQ(m_guilds.Count(), 0);
  EXPECT_TRUE(AllDistinctAndFrom(deck, [&] {
    auto all = m_config.m_cardsAgeIII;
    all.insert(all.end(), m_config.m_cardsGuilds.begin(), m_config.m_cardsGuilds.end());
    return all;
  }()));
  // Shuffled: with this seed the guilds are not simply the last three.
  EXPECT_LT(firstGuildIndex, lastAgeIIIIndex);
}

TEST_F(DealActionsTest, WithoutAContentArgumentNothingIsDealt) {
  MakeContent(20, 17, 3, 8, 10);
  m_ageI.Add(m_config.m_cardsAgeI[0], false);
  InitializeCardsAction action;
  WireCards(action);
  // No argument, a number, and a pointer to something other than a config. The card put in
  // beforehand must survive all three, so the action neither deals nor clears.
  for (const Zelmor::Args& args : {Zelmor::Args{}, Zelmor::Args{3}, Zelmor::Args{&m_ageI}}) action.Execute(args);
  EXPECT_EQ(m_ageI.Count(), 1);
}

TEST_F(DealActionsTest, TheBoxGetsEightDistinctMonumentsOrAllOfFewer) {
  for (int count : {12, 5}) {
    m_obelons.clear();
    MakeContent(20, 17, 3, count, 10);
    InitializeObelonsAction action;
    action.m_boxObelons = &m_boxObelons;
    action.m_boardsObelons = &m_boardObelons;
    // Put on the board first, so that the final count of 0 proves the action empties it.
    m_boardObelons.Add(m_config.m_obelons[0], false);
    action.Execute(ConfigArgs());
    EXPECT_EQ(m_boxObelons.Count(), std::min(count, 8));
    EXPECT_TRUE(AllDistinctAndFrom(m_boxObelons.Objects(), m_config.m_obelons));
    EXPECT_EQ(m_boardObelons.Count(), 0);
  }
}

TEST_F(DealActionsTest, FiveTokensGoToTheBoardOnlyWhenThereAreFive) {
  struct Case {
    int tokens, board, box;
  };
  // With fewer than five tokens none reaches the board. The containers are reused from round to
  // round, so the 0 in the last one also means that the five tokens of the round before were taken
  // off.
  for (Case c : {Case{10, 5, 5}, Case{5, 5, 0}, Case{4, 0, 4}}) {
    m_tokens.clear();
    MakeContent(20, 17, 3, 8, c.tokens);
    InitializeProgressAndSymbolsAction action;
    action.m_boardProgress = &m_boardTokens;
    action.m_boxProgress = &m_boxTokens;
    action.Execute(ConfigArgs());
    EXPECT_EQ(m_boardTokens.Count(), c.board) << c.tokens;
    EXPECT_EQ(m_boxTokens.Count(), c.box) << c.tokens;
  }
}

TEST_F(DealActionsTest, TheTutorialDealsItsListsInOrderWithoutGuilds) {
  MakeContent(20, 17, 3, 4, 7);
  WireAccessors();
  InitTutorialGame action;
  action.m_tutorialGameConfig = &m_config;
  action.m_gameAccessor = &m_accessors;
  Zelmor::Engine::Random::InitState(1);
  auto draws = Zelmor::Engine::Random::DrawCount();
  action.Execute({});
  // The draw count has not moved, so the tutorial deal takes nothing from the random generator.
  EXPECT_EQ(Zelmor::Engine::Random::DrawCount(), draws);
  // Compares whole vectors, so the order counts as well as the content.
  EXPECT_EQ(m_ageI.Objects(), m_config.m_cardsAgeI);
  EXPECT_EQ(m_ageII.Objects(), m_config.m_cardsAgeII);
  EXPECT_EQ(m_ageIII.Objects(), m_config.m_cardsAgeIII);
  EXPECT_EQ(m_guilds.Count(), 0);
  EXPECT_EQ(m_boxObelons.Objects(), m_config.m_obelons);
  // Of 7 tokens, numbers 0 to 4 go to the board and 5 and 6 to the box.
  std::vector<ProgressElement*> board(m_config.m_progress.begin(), m_config.m_progress.begin() + 5);
  std::vector<ProgressElement*> box(m_config.m_progress.begin() + 5, m_config.m_progress.end());
  EXPECT_EQ(m_boardTokens.Objects(), board);
  EXPECT_EQ(m_boxTokens.Objects(), box);
}

TEST_F(DealActionsTest, ContentTellsTheAgeOfACardButNotOfAGuild) {
  MakeContent(20, 17, 3, 4, 7);
  CardElement* ageII = m_config.m_cardsAgeII[3];
  CardElement* guild = m_config.m_cardsGuilds[0];
  EXPECT_TRUE(m_config.IsCardOfAgeII(ageII));
  EXPECT_FALSE(m_config.IsCardOfAgeI(ageII));
  EXPECT_FALSE(m_config.IsCardOfAgeIII(ageII));
  EXPECT_FALSE(m_config.IsCardOfAgeII(guild));
  // A guild is dealt into the age III deck but is in none of the age lists, so it does not count
  // as age III.
  EXPECT_FALSE(m_config.IsCardOfAgeIII(guild));
  EXPECT_FALSE(m_config.IsCardOfAgeI(nullptr));
}

TEST_F(DealActionsTest, ClearingEmptiesEveryContainer) {
  MakeContent(20, 17, 3, 4, 7);
  WireAccessors();
  m_ageI.Add(m_config.m_cardsAgeI[0], false);
  m_discard.Add(m_config.m_cardsAgeI[1], false);
  m_boxObelons.Add(m_config.m_obelons[0], false);
  m_boxTokens.Add(m_config.m_progress[0], false);
  ClearGameModelAction action;
  action.m_gameAccessors = &m_accessors;
  action.m_gameConfig = &m_config;
  action.Execute({});
  // No count can be negative, so a sum of 0 means that each of the four containers filled above is
  // empty.
  EXPECT_EQ(m_ageI.Count() + m_discard.Count() + m_boxObelons.Count() + m_boxTokens.Count(), 0);
}

}  // namespace
