/*
 * Checks which order events a validator calls doable for a player, given what lies in the
 * containers of the match. The fixture links the registries, two players and the validator's five
 * event fields by raw pointers to its own members, so a case can change a link or fill a container
 * and ask IsDoableForPlayer again. No line hands the managers or the containers to the validator,
 * yet its answers follow their content.
 */
#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "game/flow/mode/ActionValidatorSO.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/SOManagers.h"

namespace {

using namespace Tarvo;

// Two players, the registries of a match and a validator over five distinct order events.
class ActionValidatorSOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_elements.m_greyCard = &m_grey;
    m_elements.m_brownCard = &m_brown;
    m_accessors.m_discard = &m_discard;
    m_accessors.m_boardProgress = &m_boardTokens;
    m_accessors.m_boxProgress = &m_boxTokens;
    m_managers.m_elementManager = &m_elements;
    m_managers.m_gameAccessors = &m_accessors;
    m_player.m_opponant = &m_opponent;
    m_opponent.m_opponant = &m_player;
    // The opponent has its container before Init and before any AddBuiltCard; the player gets
    // none, since cards are built only with the opponent here.
    m_opponent.m_cardsContainer = &m_opponentCards;
    m_opponent.Init();
    m_greyCard.m_color = &m_grey;
    m_validator.m_destroyGreyCard = &m_destroyGrey;
    m_validator.m_destroyBrownCard = &m_destroyBrown;
    m_validator.m_buildFromDiscard = &m_buildFromDiscard;
    m_validator.m_pickProgress = &m_pickProgress;
    m_validator.m_pickOutProgress = &m_pickOutProgress;
  }

  CardColor m_grey, m_brown;
  ElementManager m_elements;
  CardsContainer m_discard;
  ProgressContainer m_boardTokens, m_boxTokens;
  GameAccessors m_accessors;
  SOManagers m_managers;
  PlayerCardsContainer m_opponentCards;
  PlayerSO m_player, m_opponent;
  CardElement m_greyCard, m_card;
  ProgressElement m_token;
  // m_other is set in no field of the validator, so it plays an order without a rule.
  Zelmor::Event m_destroyGrey, m_destroyBrown, m_buildFromDiscard, m_pickProgress, m_pickOutProgress, m_other;
  ActionValidatorSO m_validator;
};

TEST_F(ActionValidatorSOTest, DestroyingNeedsACardOfThatColourWithTheOpponent) {
  EXPECT_FALSE(m_validator.IsDoableForPlayer(&m_destroyGrey, &m_player));
  m_opponent.AddBuiltCard(&m_greyCard);
  EXPECT_TRUE(m_validator.IsDoableForPlayer(&m_destroyGrey, &m_player));
  EXPECT_FALSE(m_validator.IsDoableForPlayer(&m_destroyBrown, &m_player));
  // The grey card is still built with the opponent, so the refusal now comes from the cut link
  // alone.
  m_player.m_opponant = nullptr;
  EXPECT_FALSE(m_validator.IsDoableForPlayer(&m_destroyGrey, &m_player));
}

TEST_F(ActionValidatorSOTest, PicksAndDiscardBuildsNeedSomethingToTake) {
  struct Case {
    Zelmor::Event* order;
    Container<CardElement>* cards;
    Container<ProgressElement>* tokens;
  };
  for (Case c : {Case{&m_buildFromDiscard, &m_discard, nullptr}, Case{&m_pickProgress, nullptr, &m_boardTokens},
                 Case{&m_pickOutProgress, nullptr, &m_boxTokens}}) {
    // The three containers are separate: the token added to the board in the second round leaves
    // the box empty for the third.
    EXPECT_FALSE(m_validator.IsDoableForPlayer(c.order, &m_player));
    if (c.cards) c.cards->Add(&m_card, true);
    if (c.tokens) c.tokens->Add(&m_token, true);
    EXPECT_TRUE(m_validator.IsDoableForPlayer(c.order, &m_player));
    // Asked only once the container is filled, so the missing player is the sole reason for the
    // refusal.
    EXPECT_FALSE(m_validator.IsDoableForPlayer(c.order, nullptr));
  }
}

TEST_F(ActionValidatorSOTest, OtherOrdersAreDoableAndTheFirstMatchingRuleAnswers) {
  EXPECT_TRUE(m_validator.IsDoableForPlayer(&m_other, nullptr));
  m_validator.m_pickProgress = &m_buildFromDiscard;  // two rules on one event
  m_boardTokens.Add(&m_token, true);
  // The event now fits the discard rule and the progress rule. The discard is empty and the board
  // holds a token, so false means the discard rule answered first.
  EXPECT_FALSE(m_validator.IsDoableForPlayer(&m_buildFromDiscard, &m_player));
}

}  // namespace
