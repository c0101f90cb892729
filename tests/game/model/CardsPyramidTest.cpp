/*
 * Checks the layout of overlapping card slots: which cards are playable, when a covered card comes
 * free, when it turns face up, and how copies behave. Index lists describe which slot covers
 * which, and initialising the layout turns them into pointers between slots. Cards fill the slots
 * in list order, so in these tests card cN normally sits in slot N. Removing a card reports the
 * cards it freed, while turning them up is a separate step unless automatic discovery is asked
 * for. Silent copies own their slots but keep neighbour pointers into the source, which therefore
 * has to outlive them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/EventRecorder.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/ModelTypes.h"
#include "platform/engine/AssetDatabase.h"
#include "ui/events/EventArgsParser.h"

namespace Tarvo {
namespace {

using TestSupport::CardSet;
using TestSupport::EventRecorder;
using TestSupport::MakeLayout;
using TestSupport::Names;

// Slot 0 (face down) lies under slots 1 and 2.
std::unique_ptr<CardsPyramid> TwoCoverOne() { return MakeLayout({{}, {0}, {0}}, {true, false, false}); }

// Row 0: slots 0, 1, 2 (face down). Row 1: slot 3 over 0 and 1, slot 4 over 1 and 2.
std::unique_ptr<CardsPyramid> TwoRows() {
  // Slot 1 appears in both covering lists, so it needs two removals to come free, while slots 0
  // and 2 need one each.
  return MakeLayout({{}, {}, {}, {0, 1}, {1, 2}}, {true, true, true, false, false});
}

// ASSERT_TRUE returns from this helper only, so after a refused card the calling test still runs
// on with a partly filled layout.
void Fill(CardsPyramid& p_layout, const CardSet& p_cards) {
  for (const auto& card : p_cards.cards) ASSERT_TRUE(p_layout.AddCard(card.get()));
}

// Gathers the output arguments of RemoveCard. The count starts at -1 so that a call which leaves
// it untouched cannot be mistaken for one that freed 0 cards.
struct Removal {
  bool removed = false;
  int count = -1;
  std::vector<CardElement*> hidden;
  std::vector<CardElement*> visible;
};

// Wraps RemoveCard so that a test can read its results by name. The count covers the freed cards;
// those still face down are listed in hidden and those already face up in visible.
Removal Remove(CardsPyramid& p_layout, CardElement* p_card, bool p_autoDiscover = false) {
  Removal r;
  r.removed = p_layout.RemoveCard(p_card, r.count, r.hidden, r.visible, p_autoDiscover);
  return r;
}

TEST(CardsPyramidTest, ACardCoveredTwiceComesFreeOnlyWhenBothCoversAreTaken) {
  auto layout = TwoCoverOne();
  CardSet cards(3);
  Zelmor::Event visible;
  visible.SetName("visible");
  EventRecorder recorder;
  recorder.Listen(visible);
  layout->Slots()[0]->m_eventOnVisible = &visible;
  layout->Slots()[0]->SetName("A");

  ASSERT_TRUE(layout->AddCard(cards[0]));
  // While its covers are empty, c0 is playable even though its slot is face down: being playable
  // depends on the covers, not on the face.
  EXPECT_EQ(Names(layout->PlayableCards()), "c0");
  ASSERT_TRUE(layout->AddCard(cards[1]));
  EXPECT_EQ(Names(layout->PlayableCards()), "c1") << "a card placed over another withdraws it";
  ASSERT_TRUE(layout->AddCard(cards[2]));
  EXPECT_EQ(Names(layout->PlayableCards()), "c1,c2");

  Removal first = Remove(*layout, cards[1]);
  EXPECT_TRUE(first.removed);
  EXPECT_EQ(first.count, 0);
  EXPECT_TRUE(first.hidden.empty());
  EXPECT_FALSE(layout->IsCardPlayable(cards[0])) << "slot 2 still covers it";

  Removal second = Remove(*layout, cards[2]);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(Names(second.hidden), "c0");
  EXPECT_TRUE(second.visible.empty());
  EXPECT_EQ(Names(layout->PlayableCards()), "c0");
  EXPECT_FALSE(layout->Slots()[0]->CardVisible()) << "playable at once, face up only through discovery";
  EXPECT_TRUE(recorder.Lines().empty());

  layout->DiscoverCards();
  // The second call finds the card already face up, so the event is recorded once and not twice.
  layout->DiscoverCards();
  EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"visible[A]"});
  EXPECT_TRUE(layout->Slots()[0]->CardVisible());
  EXPECT_EQ(Names(layout->AllVisibleCards()), "c0");
}

TEST(CardsPyramidTest, PlayableCardsKeepTheOrderTheyBecamePlayable) {
  auto layout = TwoRows();
  CardSet cards(5);
  Fill(*layout, cards);
  EXPECT_EQ(Names(layout->PlayableCards()), "c3,c4");

  // Slot 4 covers slots 1 and 2. Slot 2 has no other cover and comes free, but slot 1 still lies
  // under slot 3.
  Removal r = Remove(*layout, cards[4]);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(Names(r.hidden), "c2");
  EXPECT_EQ(Names(layout->PlayableCards()), "c3,c2");

  // Slot 3 was the last cover of both slots 0 and 1. They are freed in the order of its list and
  // appended after c2, which became playable earlier.
  r = Remove(*layout, cards[3]);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(Names(r.hidden), "c0,c1");
  EXPECT_EQ(Names(layout->PlayableCards()), "c2,c0,c1");

  // Discovery turns up every face-down card nothing covers; taking a face-up card's cover lists it as
  // visible.
  layout->DiscoverCards();
  // Visible cards come in slot order, unlike the playable list, which holds the same three cards
  // as c2, c0, c1.
  EXPECT_EQ(Names(layout->AllVisibleCards()), "c0,c1,c2");
  EXPECT_EQ(layout->Count(), 3);
}

TEST(CardsPyramidTest, PlacingOrderDoesNotMatterForThePlayableList) {
  // The covering slot comes first in the list, so it is filled before the slot beneath it.
  auto layout = MakeLayout({{1}, {}}, {false, true});
  CardSet cards(2);
  Fill(*layout, cards);
  EXPECT_EQ(Names(layout->PlayableCards()), "c0") << "a card placed under a placed one is never playable";
  Removal r = Remove(*layout, cards[0]);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(Names(layout->PlayableCards()), "c1");
}

TEST(CardsPyramidTest, TwentySlotsTakeTwentyCardsAndRefuseTheTwentyFirst) {
  // Twenty empty lists mean that no slot covers another, so nothing but the number of slots limits
  // the additions.
  auto layout = MakeLayout(std::vector<std::vector<int32_t>>(20), {});
  Zelmor::Event cardSet;
  cardSet.SetName("cardSet");
  EventRecorder recorder;
  recorder.Listen(cardSet);
  for (CardSlot* slot : layout->Slots()) slot->m_cardOnSlot = &cardSet;

  EXPECT_EQ(layout->Count(), 0);
  CardSet cards(21);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(layout->AddCard(cards[static_cast<std::size_t>(i)])) << i;
  EXPECT_EQ(layout->Count(), 20);
  // Asking for a slot gives null when the layout is full, and AddCard reports the same case as
  // false.
  EXPECT_EQ(layout->SlotToAddCard(cards[20]), nullptr);
  EXPECT_FALSE(layout->AddCard(cards[20]));
  EXPECT_FALSE(layout->AddCard(nullptr));
  EXPECT_EQ(layout->Count(), 20);
  EXPECT_EQ(layout->GetCardSlot(cards[20]), nullptr);
  // One event per placed card: the refused card and the null card raised none.
  EXPECT_EQ(recorder.Lines().size(), 20u);

  recorder.Clear();
  layout->ResetPyramid();
  EXPECT_EQ(layout->Count(), 0);
  EXPECT_TRUE(layout->PlayableCards().empty());
  EXPECT_EQ(recorder.Lines().size(), 20u) << "emptying each slot raises its card event";

  // A layout without slots counts 0 and refuses cards in the same way as a full one.
  CardsPyramid noSlots;
  EXPECT_EQ(noSlots.Count(), 0);
  EXPECT_FALSE(noSlots.AddCard(cards[0]));
}

TEST(CardsPyramidTest, RemovingACardNotInTheLayoutFailsWithEmptyResults) {
  auto layout = TwoRows();
  CardSet cards(6);
  for (int i = 0; i < 5; ++i) layout->AddCard(cards[static_cast<std::size_t>(i)]);
  // The results are filled with stale values first, to show that a failed removal resets all of
  // them instead of leaving them as they were.
  Removal r;
  r.hidden.push_back(cards[0]);
  r.visible.push_back(cards[1]);
  r.count = 7;
  r.removed = layout->RemoveCard(cards[5], r.count, r.hidden, r.visible, true);
  EXPECT_FALSE(r.removed);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(r.hidden.empty());
  EXPECT_TRUE(r.visible.empty());
  EXPECT_FALSE(Remove(*layout, nullptr).removed);
  EXPECT_EQ(layout->Count(), 5);
}

TEST(CardsPyramidTest, AutoDiscoveryTurnsTheFreedCardsFaceUp) {
  auto layout = TwoCoverOne();
  CardSet cards(3);
  Fill(*layout, cards);
  Zelmor::Event visible;
  EventRecorder recorder;
  recorder.Listen(visible);
  layout->Slots()[0]->m_eventOnVisible = &visible;
  // Slot 2 still covers c0 after this removal, so automatic discovery has nothing to turn up yet.
  Remove(*layout, cards[1], true);
  EXPECT_FALSE(layout->Slots()[0]->CardVisible());
  Removal r = Remove(*layout, cards[2], true);
  EXPECT_EQ(Names(r.hidden), "c0");
  EXPECT_TRUE(layout->Slots()[0]->CardVisible());
  EXPECT_EQ(recorder.Lines().size(), 1u);
  // The card was already turned up during the removal, so a later discovery must not raise its
  // event a second time.
  layout->DiscoverCards();
  EXPECT_EQ(recorder.Lines().size(), 1u);
}

TEST(CardsPyramidTest, RelationsSkipIndexesOutsideTheList) {
  auto layout = std::make_unique<CardsPyramid>();
  std::vector<CardSlotRecord> records(3);
  // With three slots the valid indexes are 0 to 2. Thus -1, 3 and 99 are skipped, while 0 and 1
  // become pointers in their given order.
  records[2].m_indexRecouvre = {-1, 0, 3, 1, 99};
  records[0].m_indexEstRecouvertePar = {2, 7};
  // A stored index is not trusted: initialising overwrites 42 with the slot's position in the
  // list, 1.
  records[1].m_slotIndex = 42;
  layout->m_slots.Assign(records);
  // The pointers are built here from the index lists, so this call has to follow the assignment of
  // the records.
  layout->InitCardSlots();
  const auto& slots = layout->Slots();
  EXPECT_EQ(slots[2]->Recouvre(), (std::vector<CardSlot*>{slots[0], slots[1]}));
  EXPECT_EQ(slots[0]->EstRecouvertePar(), (std::vector<CardSlot*>{slots[2]}));
  EXPECT_EQ(slots[1]->SlotIndex(), 1);
  EXPECT_EQ(slots[2]->IndexRecouvre(), (std::vector<int32_t>{-1, 0, 3, 1, 99})) << "editor data is kept";
}

TEST(CardsPyramidTest, ChainLinksVisibleCardsAndSlotsOfCards) {
  auto layout = TwoRows();
  CardSet cards(5);
  ChainLinkElement moon;
  ChainLinkElement sun;
  // Set on c1, which will lie covered and face down in slot 1. The link is still found below, so
  // the search is not limited to playable or visible cards.
  cards[1]->m_linkCost = &moon;
  Fill(*layout, cards);
  EXPECT_TRUE(layout->IsChainLinkCostAvailable(&moon));
  EXPECT_FALSE(layout->IsChainLinkCostAvailable(&sun));
  EXPECT_FALSE(layout->IsChainLinkCostAvailable(nullptr)) << "cards without a link cost are no match for null";
  EXPECT_EQ(Names(layout->AllVisibleCards()), "c3,c4");
  EXPECT_EQ(layout->GetCardSlot(cards[4]), layout->Slots()[4]);
  EXPECT_EQ(layout->GetCardSlot(nullptr), nullptr);
}

// What a layout looks like, for comparing a source before and after work on its copies.
std::string State(const CardsPyramid& p_layout) {
  // Writes the playable cards, then each slot's card or "-", with "^" for face up and "v" for face
  // down. A full TwoRows layout gives "c3,c4|c0v c1v c2v c3^ c4^ ".
  std::string text = Names(p_layout.PlayableCards()) + "|";
  for (const CardSlot* slot : p_layout.Slots()) {
    text += slot->Card() != nullptr ? slot->Card()->Name() : "-";
    text += slot->CardVisible() ? "^ " : "v ";
  }
  return text;
}

TEST(CardsPyramidTest, ASilentCopyReadsTheSourcesNeighboursAndLeavesTheSourceUnchanged) {
  auto source = TwoRows();
  CardSet cards(5);
  Zelmor::Event slotEvent;
  EventRecorder recorder;
  recorder.Listen(slotEvent);
  // The same event serves both purposes on each slot, so one recorder catches a card change or a
  // turned card anywhere in the source.
  for (CardSlot* slot : source->Slots()) {
    slot->m_cardOnSlot = &slotEvent;
    slot->m_eventOnVisible = &slotEvent;
  }
  Fill(*source, cards);
  // Filling the source raised events of its own. They are dropped so that the final check sees
  // only what working on the copies raised.
  recorder.Clear();
  const std::string before = State(*source);

  // The copy's neighbour pointers lead into the source, so the source must live as long as the
  // copy is used. Being declared first, it is destroyed last.
  std::unique_ptr<CardsPyramid> copy = source->CloneSilent();
  ASSERT_EQ(copy->Slots().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const CardSlot* mine = copy->Slots()[i];
    const CardSlot* theirs = source->Slots()[i];
    EXPECT_NE(mine, theirs);
    // Cards are shared by pointer and not copied, which is why a card of the source can be removed
    // from the copy by the same pointer.
    EXPECT_EQ(mine->Card(), theirs->Card());
    EXPECT_EQ(mine->SlotIndex(), theirs->SlotIndex());
    EXPECT_EQ(mine->Recouvre(), theirs->Recouvre()) << "the neighbour lists name the source's slots";
    EXPECT_EQ(mine->EstRecouvertePar(), theirs->EstRecouvertePar());
    EXPECT_EQ(mine->CardOnSlot(), nullptr);
    EXPECT_EQ(mine->EventOnVisible(), nullptr);
  }
  EXPECT_EQ(State(*copy), before);

  // The source's slot 4 still holds c4, yet c2 comes free: the cover being removed does not count
  // against the cards beneath it.
  Removal r = Remove(*copy, cards[4]);
  EXPECT_TRUE(r.removed);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(Names(r.hidden), "c2");
  EXPECT_EQ(Names(copy->PlayableCards()), "c3,c2");
  EXPECT_EQ(copy->Count(), 4);

  // The second removal reads the source's slot 4, which still holds c4: c1 stays covered in the copy.
  r = Remove(*copy, cards[3]);
  EXPECT_EQ(Names(r.hidden), "c0");
  EXPECT_EQ(Names(copy->PlayableCards()), "c2,c0");

  EXPECT_EQ(State(*source), before);
  EXPECT_TRUE(recorder.Lines().empty());

  // A copy of a copy still names the first source's slots.
  std::unique_ptr<CardsPyramid> deeper = copy->CloneSilent();
  EXPECT_EQ(deeper->Slots()[3]->Recouvre(), source->Slots()[3]->Recouvre());
  EXPECT_EQ(Names(deeper->PlayableCards()), "c2,c0");
  // Each copy has its own playable list and slots, so taking c2 here leaves it playable in the
  // copy this one was made from.
  Remove(*deeper, cards[2]);
  EXPECT_EQ(Names(copy->PlayableCards()), "c2,c0");
  EXPECT_EQ(State(*source), before);
}

TEST(CardsPyramidTest, ASourceRebuiltAfterCopyingLeavesTheCopysRelations) {
  auto source = TwoRows();
  std::unique_ptr<CardsPyramid> copy = source->CloneSilent();
  const std::vector<CardSlot*> relations = copy->Slots()[3]->Recouvre();
  // New indexes take effect at the reset, which rebuilds the pointers: slot 3 now covers slot 2
  // alone in the source, while the copy keeps slots 0 and 1.
  source->Slots()[3]->SetIndexRecouvre({2});
  source->ResetPyramid();
  EXPECT_EQ(source->Slots()[3]->Recouvre(), (std::vector<CardSlot*>{source->Slots()[2]}));
  EXPECT_EQ(copy->Slots()[3]->Recouvre(), relations);
  EXPECT_EQ(copy->Slots()[3]->IndexRecouvre(), (std::vector<int32_t>{0, 1}));
}

TEST(CardsPyramidTest, ACopyRefilledFromItsSourceReusesItsSlots) {
  auto source = TwoRows();
  CardSet cards(5);
  Fill(*source, cards);
  std::unique_ptr<CardsPyramid> copy = source->CloneSilent();
  // Keeps the slot addresses, so that the comparison after refilling checks the identity of the
  // objects and not just their contents.
  const std::vector<CardSlot*> slots = copy->Slots();
  Remove(*copy, cards[4]);
  Remove(*copy, cards[3]);
  // This overload refills an existing layout in place. It brings back c3 and c4, and with them the
  // playable list of the source.
  copy->Clone(*source);
  EXPECT_EQ(copy->Slots(), slots) << "the same slot objects";
  EXPECT_EQ(State(*copy), State(*source));
  EXPECT_EQ(copy->Slots()[3]->Recouvre(), source->Slots()[3]->Recouvre());

  // Another number of slots makes new ones.
  auto other = MakeLayout({{}, {0}}, {false, false});
  // Five slots cannot be reused for a source of two, and the new neighbour pointers lead into this
  // other source.
  copy->Clone(*other);
  ASSERT_EQ(copy->Slots().size(), 2u);
  EXPECT_EQ(copy->Slots()[1]->Recouvre(), (std::vector<CardSlot*>{other->Slots()[0]}));
}

TEST(CardSlotTest, EventsOfASlot) {
  CardSlot slot;
  slot.SetName("slot");
  Zelmor::Event visible;
  visible.SetName("visible");
  Zelmor::Event cardSet;
  cardSet.SetName("cardSet");
  EventRecorder recorder;
  recorder.Listen(visible);
  recorder.Listen(cardSet);
  slot.m_eventOnVisible = &visible;
  slot.m_cardOnSlot = &cardSet;
  CardElement card;

  slot.SetVisible();
  EXPECT_TRUE(recorder.Lines().empty()) << "a face-up slot raises nothing";
  slot.SetCard(&card);
  // Emptying a slot raises the card event just as filling it does, hence the two equal lines.
  slot.SetCard(nullptr);
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"cardSet[slot]", "cardSet[slot]"}));
  EXPECT_TRUE(slot.IsEmpty());

  recorder.Clear();
  slot.m_isHiddenAtInit = true;
  // Setting the start face alone does not turn the slot; resetting the visibility applies it.
  slot.ResetVisibility();
  EXPECT_FALSE(slot.CardVisible());
  std::unique_ptr<CardSlot> copy = slot.CloneSilent();
  copy->SetVisible();
  copy->SetCard(&card);
  EXPECT_TRUE(recorder.Lines().empty()) << "a silent copy has no events";
  EXPECT_FALSE(slot.CardVisible());
  slot.SetVisible();
  // Only the change from face down to face up raises the event, so this repeated call adds no
  // line.
  slot.SetVisible();
  EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"visible[slot]"});
  CardSlot* read = nullptr;
  // The last raise carries the slot itself as its argument, and the parser reads back that same
  // object, not a copy.
  ASSERT_TRUE(EventArgsParser::ParseCardSlot(read, recorder.Raises().back()));
  EXPECT_EQ(read, &slot);
}

// The three layouts of the content: twenty slots each, and a whole age can be taken card by card.
TEST(CardsPyramidTest, TheContentLayoutsPlayThroughAWholeAge) {
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  Zelmor::Engine::AssetDatabase database;
  const auto result = database.LoadFolder(std::string(ZLM_CONTENT_DIR) + "/model");
  ASSERT_TRUE(result.ok) << result.ErrorText();
  const auto layouts = database.All<CardsPyramid>();
  ASSERT_EQ(layouts.size(), 3u);
  for (CardsPyramid* layout : layouts) {
    SCOPED_TRACE(layout->Id());
    // Starts the layout empty and with its start faces before the cards are dealt.
    layout->ResetPyramid();
    CardSet cards(21);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(layout->AddCard(cards[static_cast<std::size_t>(i)]));
    EXPECT_FALSE(layout->AddCard(cards[20]));
    EXPECT_FALSE(layout->PlayableCards().empty());
    layout->DiscoverCards();
    int taken = 0;
    // Each pass either takes one card or leaves the test at the assertion, so the loop ends after
    // at most twenty passes.
    while (!layout->PlayableCards().empty()) {
      // The invariant: playable exactly when no covering slot holds a card.
      for (const CardSlot* slot : layout->Slots()) {
        if (slot->IsEmpty()) continue;
        bool covered = false;
        for (const CardSlot* cover : slot->EstRecouvertePar()) covered = covered || !cover->IsEmpty();
        EXPECT_EQ(layout->IsCardPlayable(slot->Card()), !covered) << slot->SlotIndex();
      }
      for (const CardElement* card : layout->PlayableCards()) {
        EXPECT_TRUE(layout->GetCardSlot(card)->CardVisible()) << "discovery shows every free card";
      }
      // Take the last card that became playable.
      Removal r = Remove(*layout, layout->PlayableCards().back());
      ASSERT_TRUE(r.removed);
      // Freed cards are turned up before the next pass, whose check expects every playable card to
      // be face up.
      layout->DiscoverCards();
      ++taken;
    }
    EXPECT_EQ(taken, 20) << "every card of the age can be reached";
    EXPECT_EQ(layout->Count(), 0);
  }
}

}  // namespace
}  // namespace Tarvo
