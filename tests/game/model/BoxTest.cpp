/*
 * Checks that the box and the board pass cards, progress tokens and obelons on to the right
 * containers. The fixture wires both to plain containers it owns, and the tests read those
 * containers directly to see where an element went. The progress and obelon containers are shared
 * by the box and the board, so a change through one is seen by the other. Each object's
 * m_forceOperations flag decides whether refusing rules can be bypassed, except for cards added to
 * the box.
 */
#include "game/model/Box.h"

#include <gtest/gtest.h>

#include "game/model/Board.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/ContainerConditions.h"
#include "game/model/RulesFixture.h"

namespace Tarvo {
namespace {

class BoxTest : public ::testing::Test {
 protected:
  // The layout gets no pyramid here, which the board test relies on when it expects unforced moves
  // to be refused.
  void SetUp() override {
    box.m_cardsAgeI = &ageI;
    box.m_cardsAgeII = &ageII;
    box.m_cardsAgeIII = &ageIII;
    box.m_cardsGuilds = &guilds;
    box.m_progress = &progress;
    box.m_obelons = &obelons;
    board.m_cards = &layout;
    board.m_discard = &discard;
    board.m_progress = &progress;
    board.m_obelons = &obelons;
  }

  Testing::RulesWorld w;
  CardsContainer ageI, ageII, ageIII, guilds, discard;
  BoardCardsContainer layout;
  ProgressContainer progress;
  ObelonsContainer obelons;
  Box box;
  Board board;
};

TEST_F(BoxTest, CardsGoToTheDeckOfTheirAgeAndGuildsToTheirOwn) {
  CardElement* first = w.MakeCard("Baths", &w.blue);
  CardElement* third = w.MakeCard("Arsenal", &w.red);
  CardElement* guild = w.MakeCard("Builders", &w.purple);
  box.AddCard(first, 1);
  box.AddCard(third, 3);
  // The purple card is passed with age 2 yet lands among the guilds, and the age II deck stays
  // empty.
  box.AddCard(guild, 2);
  // Ages 4 and 0 have no deck, so these cards are dropped without an error.
  box.AddCard(w.MakeCard("Lost", &w.blue), 4);
  box.AddCard(w.MakeCard("Lost", &w.blue), 0);
  EXPECT_EQ(ageI.Objects(), (std::vector<CardElement*>{first}));
  EXPECT_TRUE(ageII.Objects().empty());
  EXPECT_EQ(ageIII.Objects(), (std::vector<CardElement*>{third}));
  EXPECT_EQ(guilds.Objects(), (std::vector<CardElement*>{guild}));
  // The guild was added with age 2 and is removed with age 3: for guilds the age plays no part.
  box.RemoveCard(guild, 3);
  EXPECT_TRUE(guilds.Objects().empty());
  box.RemoveCard(third, 3);
  EXPECT_TRUE(ageIII.Objects().empty());
}

TEST_F(BoxTest, CardsAreNeverForcedWhileTokensAndMonumentsFollowTheFlag) {
  NoCardsDuplicate noDuplicate;
  // Left at its starting limit, this rule refuses every unforced token; the monument rule below
  // does the same.
  MaxCountProgress noToken;
  MaxObelonsCount noMonument;
  ageI.m_conditions.push_back(&noDuplicate);
  progress.m_conditions.push_back(&noToken);
  obelons.m_conditions.push_back(&noMonument);
  box.m_forceOperations = true;
  CardElement* card = w.MakeCard("Altar", &w.blue);
  box.AddCard(card, 1);
  // The duplicate is refused even with the flag set, so the count stays at 1.
  box.AddCard(card, 1);
  EXPECT_EQ(ageI.Count(), 1);
  box.AddProgress(w.MakeProgress("Law"));
  box.AddObelon(w.MakeObelon("Pharos"));
  EXPECT_EQ(progress.Count(), 1);
  EXPECT_EQ(obelons.Count(), 1);
  box.m_forceOperations = false;
  box.AddProgress(w.MakeProgress("Theology"));
  box.AddObelon(w.MakeObelon("Sphinx"));
  EXPECT_EQ(progress.Count(), 1);
  EXPECT_EQ(obelons.Count(), 1);
  // The rules are locals of this test while the containers belong to the fixture and outlive them,
  // so the pointers are taken out before the rules are destroyed.
  ageI.m_conditions.clear();
  progress.m_conditions.clear();
  obelons.m_conditions.clear();
}

TEST_F(BoxTest, BoardForwardsToItsContainers) {
  CardElement* card = w.MakeCard("Tower", &w.red);
  board.AddToDiscard(card);
  EXPECT_EQ(discard.Objects(), (std::vector<CardElement*>{card}));
  board.RemoveFromDiscard(card);
  EXPECT_TRUE(discard.Objects().empty());
  ProgressElement* token = w.MakeProgress("Masonry");
  board.AddProgress(token);
  EXPECT_EQ(progress.Count(), 1);
  board.RemoveProgress(token);
  EXPECT_EQ(progress.Count(), 0);

  // Without a layout the board's cards refuse unforced moves.
  board.InitPyramid(1);
  board.AddCardToPyramid(card);
  EXPECT_EQ(layout.Count(), 0);
  board.m_forceOperations = true;
  board.AddCardToPyramid(card);
  EXPECT_EQ(layout.Count(), 1);
  // The force flag is still set here, so the removal also works without a layout.
  board.RemoveCardFromPyramid(card);
  EXPECT_EQ(layout.Count(), 0);
}

}  // namespace
}  // namespace Tarvo
