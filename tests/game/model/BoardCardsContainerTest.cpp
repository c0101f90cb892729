/*
 * Checks how a board of cards picks its layout by age and sends additions, removals and clearing
 * through it. The fixture owns two small layouts, three cards and the events; the board holds
 * pointers to the layouts and events, and a recorder turns raised events into text lines. A test
 * selects an age with InitPyramid first, because until then unforced additions are refused.
 * Effects are then read from both sides: the board's count and the layout's own slots and playable
 * cards. The last test builds the same kind of board from JSON text instead of the fixture.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/EventRecorder.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/ModelTypes.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {
namespace {

using TestSupport::CardSet;
using TestSupport::EventRecorder;
using TestSupport::MakeLayout;
using TestSupport::Names;

// A board with two ages: age 1 is slot 0 under slot 1, age 2 has one free slot.
struct BoardFixture {
  // The inner lists name the slots that a slot covers, by index, and the flags say which slots
  // start face down. Here slot 1 covers slot 0, and slot 0 starts hidden.
  std::unique_ptr<CardsPyramid> ageI = MakeLayout({{}, {0}}, {true, false}, "ageI");
  std::unique_ptr<CardsPyramid> ageII = MakeLayout({{}}, {false}, "ageII");
  BoardCardsContainer board;
  Zelmor::Event added, removed, cleared;
  // Declared after the events, so it is destroyed before the events it listens to.
  EventRecorder recorder;
  CardSet cards{3};

  BoardFixture() {
    board.SetName("board");
    // Ages count from 1 while this list counts from 0, so age 2 reads entry 1. The pointers are
    // borrowed from the fixture's unique_ptrs.
    board.m_cardsPyramidsPerAge = {ageI.get(), ageII.get()};
    added.SetName("added");
    removed.SetName("removed");
    cleared.SetName("cleared");
    board.m_eventOnAdd = &added;
    board.m_eventOnRemove = &removed;
    board.m_eventOnClear = &cleared;
    recorder.Listen(added);
    recorder.Listen(removed);
    recorder.Listen(cleared);
  }
};

TEST(BoardCardsContainerTest, InitPyramidTakesOnlyTheAgesOfItsLayouts) {
  BoardFixture f;
  EXPECT_FALSE(f.board.InitPyramid(0));
  // With two layouts the accepted ages are 1 and 2, so 0, 3 and -1 test both ends of the range.
  EXPECT_FALSE(f.board.InitPyramid(3));
  EXPECT_FALSE(f.board.InitPyramid(-1));
  EXPECT_EQ(f.board.CardsPyramid(), nullptr);
  EXPECT_EQ(f.board.Age(), 0);

  ASSERT_TRUE(f.board.InitPyramid(2));
  EXPECT_EQ(f.board.CardsPyramid(), f.ageII.get());
  EXPECT_EQ(f.board.Age(), 2);
  EXPECT_FALSE(f.board.InitPyramid(3));
  EXPECT_EQ(f.board.CardsPyramid(), f.ageII.get()) << "a refused age changes nothing";

  // The age's layout is reset: a card left on it from earlier is gone.
  f.ageI->AddCard(f.cards[2]);
  ASSERT_TRUE(f.board.InitPyramid(1));
  EXPECT_EQ(f.ageI->Count(), 0);
}

TEST(BoardCardsContainerTest, AdditionsAndRemovalsGoThroughTheLayout) {
  BoardFixture f;
  EXPECT_FALSE(f.board.AcceptAdd(f.cards[0])) << "no layout is current yet";
  // The unforced addition asks the same question as AcceptAdd, so without a layout it leaves the
  // board empty.
  f.board.Add(f.cards[0], false);
  EXPECT_EQ(f.board.Count(), 0);

  ASSERT_TRUE(f.board.InitPyramid(1));
  // Cards fill the slots in list order: c0 goes to slot 0, then c1 lands on slot 1 and covers it.
  f.board.Add(f.cards[0], false);
  f.board.Add(f.cards[1], false);
  EXPECT_FALSE(f.board.AcceptAdd(f.cards[2])) << "the layout is full";
  EXPECT_EQ(f.board.Count(), 2);
  EXPECT_EQ(Names(f.ageI->PlayableCards()), "c1");

  EXPECT_FALSE(f.board.AcceptRemove(f.cards[0])) << "covered";
  // An unforced removal of a covered card changes nothing and raises no event, which the recorded
  // lines at the end confirm.
  f.board.Remove(f.cards[0], false);
  EXPECT_EQ(f.board.Count(), 2);
  f.board.Remove(f.cards[1], false);
  EXPECT_EQ(Names(f.ageI->PlayableCards()), "c0");
  EXPECT_FALSE(f.ageI->Slots()[0]->CardVisible()) << "the board never turns the freed cards up itself";
  f.board.DiscoverCards();
  EXPECT_TRUE(f.ageI->Slots()[0]->CardVisible());
  EXPECT_EQ(f.recorder.Lines(), (std::vector<std::string>{"added[board,c0]", "added[board,c1]", "removed[board,c1]"}));
}

TEST(BoardCardsContainerTest, ClearingResetsTheLayoutWithoutAnEvent) {
  BoardFixture f;
  ASSERT_TRUE(f.board.InitPyramid(1));
  f.board.Add(f.cards[0], false);
  f.board.Add(f.cards[1], false);
  f.ageI->DiscoverCards();
  // Drops the two "added" lines, so anything recorded later can come only from Clear.
  f.recorder.Clear();
  f.board.Clear();
  EXPECT_EQ(f.board.Count(), 0);
  EXPECT_EQ(f.ageI->Count(), 0);
  EXPECT_TRUE(f.ageI->PlayableCards().empty());
  EXPECT_FALSE(f.ageI->Slots()[0]->CardVisible()) << "back to its start face";
  EXPECT_TRUE(f.recorder.Lines().empty());
}

TEST(BoardCardsContainerTest, TheLayoutsAreBoundFromContent) {
  // The JSON names its types by string, so they are registered before the text is loaded.
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  Zelmor::Engine::AssetDatabase database;
  // The cover relation is written from both sides: slot 0 lists slot 1 as its cover, and slot 1
  // lists slot 0 as covered.
  const auto result = database.LoadText(R"({ "assets": [
        { "id": "layouts/one", "type": "Tarvo.CardsPyramid",
          "m_slots": [ { "m_indexEstRecouvertePar": [1], "m_isHiddenAtInit": true }, { "m_indexRecouvre": [0] } ] },
        { "id": "layouts/two", "type": "Tarvo.CardsPyramid", "m_slots": [ {} ] },
        { "id": "board/cards", "type": "Tarvo.BoardCardsContainer",
          "m_cardsPyramidsPerAge": [ { "$ref": "layouts/one" }, { "$ref": "layouts/two" } ] } ] })",
                                        "board.json");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  auto* board = database.Get<BoardCardsContainer>("board/cards");
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->m_cardsPyramidsPerAge.size(), 2u);
  ASSERT_TRUE(board->InitPyramid(1));
  CardSet cards(2);
  board->Add(cards[0], false);
  board->Add(cards[1], false);
  EXPECT_EQ(Names(board->CardsPyramid()->PlayableCards()), "c1");
  EXPECT_FALSE(board->CardsPyramid()->Slots()[0]->CardVisible());

  // The engine copy of a layout keeps its saved slots, not its cards.
  auto copy = database.Get<CardsPyramid>("layouts/one")->Clone();
  // Clone hands back a more general pointer, so the cast also proves that the copy has the
  // layout's own type.
  auto* layout = dynamic_cast<CardsPyramid*>(copy.get());
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->Slots().size(), 2u);
  EXPECT_EQ(layout->Count(), 0);
  EXPECT_EQ(layout->Slots()[1]->IndexRecouvre(), (std::vector<int32_t>{0}));
  EXPECT_TRUE(layout->Slots()[0]->HiddenAtInit());
}

}  // namespace
}  // namespace Tarvo
