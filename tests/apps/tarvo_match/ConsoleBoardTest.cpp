#include "ConsoleBoard.h"

#include <gtest/gtest.h>

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"

namespace Tarvo {
namespace {

// A build-or-sell order with two playable cards, one monument and two listed moves.
class ConsoleBoardTest : public testing::Test {
 protected:
  ConsoleBoardTest() {
    m_cardA.SetName("cards/a");
    m_cardB.SetName("cards/b");
    m_obelon.SetName("monuments/m");
    m_choices.order = ConsoleOrder::BuildOrSell;
    m_choices.seat = &m_seat;
    m_choices.cards = {&m_cardA, &m_cardB};
    m_choices.obelons = {&m_obelon};
    m_choices.moves = {{ConsoleMove::Kind::Build, &m_cardB, nullptr, nullptr, nullptr, "build card 2"},
                       {ConsoleMove::Kind::Sell, &m_cardA, nullptr, nullptr, nullptr, "sell card 1"}};
  }

  CardElement m_cardA, m_cardB;
  ObelonElement m_obelon;
  PlayerSO m_seat;
  ConsoleChoices m_choices;
};

TEST_F(ConsoleBoardTest, ReadsMovesByNumberAndByCommand) {
  struct Case {
    const char* line;
    ConsoleMove::Kind kind;
    CardElement* card;
    ObelonElement* obelon;
  };
  const Case cases[] = {
      {"1", ConsoleMove::Kind::Build, &m_cardB, nullptr},
      {"  2  # sell the first", ConsoleMove::Kind::Sell, &m_cardA, nullptr},
      {"build 1", ConsoleMove::Kind::Build, &m_cardA, nullptr},
      // A move the seat may not afford is still sent: the rules judge it.
      {"BUILD 2", ConsoleMove::Kind::Build, &m_cardB, nullptr},
      {"sell 2", ConsoleMove::Kind::Sell, &m_cardB, nullptr},
      {"monument 1 with 2", ConsoleMove::Kind::BuildObelon, &m_cardB, &m_obelon},
  };
  for (const Case& c : cases) {
    const ConsoleLine line = ParseConsoleLine(c.line, m_choices);
    ASSERT_EQ(line.kind, ConsoleLine::Kind::Move) << c.line << ": " << line.error;
    EXPECT_EQ(line.move.kind, c.kind) << c.line;
    EXPECT_EQ(line.move.card, c.card) << c.line;
    EXPECT_EQ(line.move.obelon, c.obelon) << c.line;
  }
}

TEST_F(ConsoleBoardTest, SaysWhatIsWrongWithALine) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"3", "there is no move 3: give a number from 1 to 2"},
      {"0", "unknown move \"0\""},
      {"build", "write it \"build N\" with one number"},
      {"build 3", "no playable card \"3\": give a number from 1 to 2"},
      {"build two", "no playable card \"two\""},
      {"sell -1", "no playable card \"-1\""},
      {"monument 1 2", "write it \"monument M with N\""},
      {"monument 2 with 1", "no monument of yours to build \"2\": give a number from 1 to 1"},
      {"draft 1", "\"draft\" does not answer this order (play a card"},
      {"choose me", "\"choose\" does not answer this order"},
      {"fly away", "unknown move \"fly away\""},
      {"wait a bit", "wait takes nothing or a number of seconds"},
      {"wait -2", "wait takes nothing or a number of seconds"},
  };
  for (const Case& c : cases) {
    const ConsoleLine line = ParseConsoleLine(c.line, m_choices);
    ASSERT_EQ(line.kind, ConsoleLine::Kind::Error) << c.line;
    EXPECT_NE(line.error.find(c.error), std::string::npos) << c.line << ": " << line.error;
  }
}

TEST_F(ConsoleBoardTest, ReadsWaitBoardHelpAndBlankLines) {
  EXPECT_EQ(ParseConsoleLine("", m_choices).kind, ConsoleLine::Kind::Blank);
  EXPECT_EQ(ParseConsoleLine("   # only a comment", m_choices).kind, ConsoleLine::Kind::Blank);
  EXPECT_EQ(ParseConsoleLine("board", m_choices).kind, ConsoleLine::Kind::Board);
  EXPECT_EQ(ParseConsoleLine("help", m_choices).kind, ConsoleLine::Kind::Help);
  const ConsoleLine forever = ParseConsoleLine("wait", m_choices);
  EXPECT_EQ(forever.kind, ConsoleLine::Kind::Wait);
  EXPECT_LT(forever.waitSeconds, 0.0);
  const ConsoleLine timed = ParseConsoleLine("wait 12.5", m_choices);
  EXPECT_EQ(timed.kind, ConsoleLine::Kind::Wait);
  EXPECT_DOUBLE_EQ(timed.waitSeconds, 12.5);
}

TEST_F(ConsoleBoardTest, OffTurnWrapsAMove) {
  const ConsoleLine held = ParseConsoleLine("offturn sell 2", m_choices);
  ASSERT_EQ(held.kind, ConsoleLine::Kind::Move);
  EXPECT_TRUE(held.offTurn);
  EXPECT_EQ(held.move.kind, ConsoleMove::Kind::Sell);
  EXPECT_EQ(held.move.card, &m_cardB);
  EXPECT_FALSE(ParseConsoleLine("sell 2", m_choices).offTurn);
  EXPECT_NE(ParseConsoleLine("offturn", m_choices).error.find("offturn takes a move"), std::string::npos);
  EXPECT_NE(ParseConsoleLine("offturn wait", m_choices).error.find("offturn takes a move"), std::string::npos);
  EXPECT_NE(ParseConsoleLine("offturn sell 9", m_choices).error.find("no playable card \"9\""), std::string::npos);
}

TEST_F(ConsoleBoardTest, ChoiceOfTheStarterNamesASide) {
  PlayerSO opponent;
  m_seat.m_opponant = &opponent;
  ConsoleChoices choices = ListChoices(ConsoleOrder::ChooseNextPlayer, &m_seat, nullptr);
  ASSERT_EQ(choices.moves.size(), 2u);
  EXPECT_EQ(choices.moves[0].player, &m_seat);
  EXPECT_EQ(choices.moves[1].player, &opponent);
  EXPECT_EQ(ParseConsoleLine("choose me", choices).move.player, &m_seat);
  EXPECT_EQ(ParseConsoleLine("Choose Opponent", choices).move.player, &opponent);
  EXPECT_EQ(ParseConsoleLine("choose them", choices).kind, ConsoleLine::Kind::Error);
  EXPECT_EQ(ParseConsoleLine("2", choices).move.player, &opponent);
}

}  // namespace
}  // namespace Tarvo
