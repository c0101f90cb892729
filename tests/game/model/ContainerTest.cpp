/*
 * Checks the shared rules of the containers: adding, removing, moving, counting, clearing, and the
 * events these raise. Unforced operations ask the container's list of conditions first, while
 * forced ones skip it, though a removal still needs the element to be there. Containers and rules
 * are linked by raw pointers, so the tests own the objects and keep them alive while they are
 * used. A table runs the card cases on a fresh fixture per row, and the tests after it cover the
 * other element types and the events. Counted containers differ in that they store units per
 * element instead of a list.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsContainer.h"
#include "game/model/ContainerConditions.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ResourcesContainer.h"
#include "game/model/EventRecorder.h"

namespace Tarvo {
namespace {

using TestSupport::EventRecorder;

// Makes an object with the name by which it shows up in the expected contents and event lines. The
// caller owns it.
template <class T>
std::unique_ptr<T> Named(const std::string& p_name) {
  auto object = std::make_unique<T>();
  object->SetName(p_name);
  return object;
}

// Joins the element names in stored order. It needs a container whose Objects() yields pointers,
// so the counted containers, whose entries are pairs, cannot use it.
template <class TContainer>
std::string Contents(const TContainer& p_container) {
  std::string text;
  for (const auto* element : p_container.Objects()) {
    if (!text.empty()) text += ",";
    text += element->Name();
  }
  return text;
}

// Cards a..e, a deck and a destination, with the rules a row asks for.
struct CardsFixture {
  std::vector<std::unique_ptr<CardElement>> cards;
  std::unique_ptr<CardsContainer> deck = Named<CardsContainer>("deck");
  std::unique_ptr<CardsContainer> target = Named<CardsContainer>("target");
  // Owns the rules, because the containers hold only raw pointers to them.
  std::vector<std::unique_ptr<ContainerConditionBase>> rules;

  CardsFixture() {
    for (const char* name : {"a", "b", "c", "d", "e"}) cards.push_back(Named<CardElement>(name));
  }
  // Turns a letter into a position: 'c' - 'a' is 2, the third card. There is no range check, so
  // callers must stay within 'a' to 'e'.
  CardElement* Card(char p_name) { return cards[static_cast<size_t>(p_name - 'a')].get(); }

  // Creates a rule, attaches it to the container and returns it so that the row can set its limit.
  // The raw pointer is taken before the move, which empties the local unique_ptr; it stays valid
  // because the object itself does not move when the vector grows.
  template <class TRule>
  TRule* Rule(CardsContainer& p_container) {
    auto rule = Named<TRule>(TRule::k_tag);
    TRule* raw = rule.get();
    rules.push_back(std::move(rule));
    p_container.m_conditions.push_back(raw);
    return raw;
  }
};

// One case of the table: the steps to run, then the contents expected in the deck and in the
// target, where "" stands for an empty container.
struct CardsRow {
  const char* name;
  std::function<void(CardsFixture&)> run;
  const char* deck;
  const char* target;
};

TEST(ContainerTest, AddRemoveAndMoveFollowTheRules) {
  const std::vector<CardsRow> rows = {
      {"plain add keeps insertion order",
       [](CardsFixture& f) {
         f.deck->Add(f.Card('b'), false);
         f.deck->Add(f.Card('a'), false);
       },
       "b,a", ""},
      {"duplicate add keeps one copy",
       [](CardsFixture& f) {
         f.Rule<NoCardsDuplicate>(*f.deck);
         f.deck->Add(f.Card('a'), false);
         f.deck->Add(f.Card('a'), false);
       },
       "a", ""},
      {"forced duplicate add keeps two",
       [](CardsFixture& f) {
         f.Rule<NoCardsDuplicate>(*f.deck);
         f.deck->Add(f.Card('a'), false);
         // Forcing bypasses the duplicate rule that has just refused nothing but would refuse this
         // second copy.
         f.deck->Add(f.Card('a'), true);
       },
       "a,a", ""},
      {"limit 0 refuses every unforced add",
       [](CardsFixture& f) {
         f.Rule<MaxCardsCount>(*f.deck)->m_countMax = 0;
         f.deck->Add(f.Card('a'), false);
         // Only the forced card gets past the limit, so b is in the deck and a is not.
         f.deck->Add(f.Card('b'), true);
       },
       "b", ""},
      {"limit 2 takes two",
       [](CardsFixture& f) {
         f.Rule<MaxCardsCount>(*f.deck)->m_countMax = 2;
         // The limit is checked against the count before adding: a and b go in at counts 0 and 1,
         // and c is refused at 2.
         for (char c : {'a', 'b', 'c'}) f.deck->Add(f.Card(c), false);
       },
       "a,b", ""},
      {"the rules always accept removing",
       [](CardsFixture& f) {
         f.deck->Add(f.Card('a'), false);
         f.deck->Add(f.Card('b'), false);
         // Attached after the cards are in, since a limit of 0 would already refuse the unforced
         // additions above.
         f.Rule<MaxCardsCount>(*f.deck)->m_countMax = 0;
         f.Rule<NoCardsDuplicate>(*f.deck);
         f.deck->Remove(f.Card('a'), false);
       },
       "b", ""},
      {"a rule of another element type refuses add and remove",
       [](CardsFixture& f) {
         f.deck->Add(f.Card('a'), false);
         auto rule = Named<MaxCountProgress>("progress rule");
         // Leaves plenty of room, so the refusals come from the mismatch of element types and not
         // from the limit.
         rule->m_maxElement = 10;
         // The pointer is stored before the move below, after which the local variable is empty.
         f.deck->m_conditions.push_back(rule.get());
         f.rules.push_back(std::move(rule));
         f.deck->Add(f.Card('b'), false);
         f.deck->Remove(f.Card('a'), false);
       },
       "a", ""},
      {"an empty rule entry refuses",
       [](CardsFixture& f) {
         // A null entry counts as a refusing rule, not as a missing one, so a is refused while the
         // forced b goes in.
         f.deck->m_conditions.push_back(nullptr);
         f.deck->Add(f.Card('a'), false);
         f.deck->Add(f.Card('b'), true);
       },
       "b", ""},
      {"remove takes the first occurrence",
       [](CardsFixture& f) {
         for (char c : {'a', 'b', 'a'}) f.deck->Add(f.Card(c), true);
         // One call removes one occurrence: from a, b, a the first a goes, leaving b, a.
         f.deck->Remove(f.Card('a'), false);
       },
       "b,a", ""},
      {"forced remove still needs the element",
       [](CardsFixture& f) {
         f.deck->Add(f.Card('a'), false);
         f.deck->Remove(f.Card('b'), true);
       },
       "a", ""},
      {"empty elements are ignored",
       [](CardsFixture& f) {
         // Forcing skips the rules but not the null check, so nothing is stored.
         f.deck->Add(nullptr, true);
         f.deck->Add(f.Card('a'), false);
         f.deck->Remove(nullptr, true);
       },
       "a", ""},
      {"move 3 of 5 keeps the order and appends",
       [](CardsFixture& f) {
         f.target->Add(f.Card('e'), true);
         for (char c : {'a', 'b', 'c', 'd'}) f.deck->Add(f.Card(c), false);
         // Elements leave from the front of the origin and join the end of the destination, behind
         // e. The return value is the number actually moved.
         EXPECT_EQ(CardsContainer::MoveElements(*f.deck, *f.target, 3), 3);
       },
       "d", "e,a,b,c"},
      {"move more than the origin holds moves nothing",
       [](CardsFixture& f) {
         for (char c : {'a', 'b', 'c'}) f.deck->Add(f.Card(c), false);
         // The number asked for is compared with the origin's count before anything moves, so
         // there is no partial move of three.
         EXPECT_EQ(CardsContainer::MoveElements(*f.deck, *f.target, 4), 0);
       },
       "a,b,c", ""},
      {"a refused first element spends every repetition",
       [](CardsFixture& f) {
         f.Rule<NoCardsDuplicate>(*f.target);
         f.target->Add(f.Card('a'), false);
         for (char c : {'a', 'b', 'c'}) f.deck->Add(f.Card(c), false);
         // Each repetition tries the front element again. The refused a stays at the front, so b
         // and c are not reached even though the destination would accept them.
         EXPECT_EQ(CardsContainer::MoveElements(*f.deck, *f.target, 3), 0);
       },
       "a,b,c", "a"},
      {"a destination that fills up stops the moves",
       [](CardsFixture& f) {
         f.Rule<MaxCardsCount>(*f.target)->m_countMax = 2;
         for (char c : {'a', 'b', 'c', 'd'}) f.deck->Add(f.Card(c), false);
         // After a and b the destination is full. c then stays at the front for the remaining
         // repetitions, and 2 is returned.
         EXPECT_EQ(CardsContainer::MoveElements(*f.deck, *f.target, 4), 2);
       },
       "c,d", "a,b"},
      {"an origin whose rules refuse removing keeps its elements",
       [](CardsFixture& f) {
         for (char c : {'a', 'b'}) f.deck->Add(f.Card(c), false);
         // Added after filling, because the null entry would refuse the unforced additions too.
         f.deck->m_conditions.push_back(nullptr);
         EXPECT_EQ(CardsContainer::MoveElements(*f.deck, *f.target, 2), 0);
       },
       "a,b", ""},
  };
  for (const CardsRow& row : rows) {
    SCOPED_TRACE(row.name);
    // A new fixture per row keeps cards and rules of one case from reaching the next.
    CardsFixture fixture;
    row.run(fixture);
    EXPECT_EQ(Contents(*fixture.deck), row.deck);
    EXPECT_EQ(Contents(*fixture.target), row.target);
  }
}

TEST(ContainerTest, MoveOfTwentyFromNineteenMovesNothing) {
  CardsFixture fixture;
  std::vector<std::unique_ptr<CardElement>> cards;
  for (int i = 0; i < 19; ++i) {
    cards.push_back(Named<CardElement>("card" + std::to_string(i)));
    fixture.deck->Add(cards.back().get(), false);
  }
  // One more than the deck holds moves nothing, whereas asking below for exactly 19 moves them
  // all.
  EXPECT_EQ(CardsContainer::MoveElements(*fixture.deck, *fixture.target, 20), 0);
  EXPECT_EQ(fixture.deck->Count(), 19);
  EXPECT_EQ(fixture.target->Count(), 0);
  EXPECT_EQ(CardsContainer::MoveElements(*fixture.deck, *fixture.target, 19), 19);
  EXPECT_EQ(fixture.target->Objects().front(), cards.front().get());
}

TEST(ContainerTest, ProgressAndMonumentRules) {
  auto token = Named<ProgressElement>("law");
  auto other = Named<ProgressElement>("economy");
  auto box = Named<ProgressContainer>("box");
  auto limit = Named<MaxCountProgress>("max");
  auto unique = Named<NoProgressDuplicate>("unique");
  box->m_conditions = {limit.get()};
  box->Add(token.get(), false);
  EXPECT_EQ(box->Count(), 0) << "limit 0 refuses every unforced add";
  // Raised well above what is added here, so the refused second "law" is the work of the duplicate
  // rule alone.
  limit->m_maxElement = 5;
  box->m_conditions.push_back(unique.get());
  box->Add(token.get(), false);
  box->Add(token.get(), false);
  box->Add(other.get(), false);
  EXPECT_EQ(Contents(*box), "law,economy");
  EXPECT_TRUE(box->AcceptRemove(token.get()));
  // The temporary token lives until the end of this statement, long enough for the check.
  EXPECT_FALSE(box->AcceptRemove(Named<ProgressElement>("absent").get()));

  auto monument = Named<ObelonElement>("m1");
  auto second = Named<ObelonElement>("m2");
  auto monuments = Named<ObelonsContainer>("board monuments");
  auto maxMonuments = Named<MaxObelonsCount>("max monuments");
  auto noDuplicate = Named<NoObelonsDuplicate>("no duplicate");
  // With one place, the repeated m1 breaks both rules, while m2 breaks only the limit.
  maxMonuments->m_countMax = 1;
  monuments->m_conditions = {noDuplicate.get(), maxMonuments.get()};
  monuments->Add(monument.get(), false);
  monuments->Add(monument.get(), false);
  monuments->Add(second.get(), false);
  EXPECT_EQ(Contents(*monuments), "m1");
  EXPECT_EQ(monuments->GetTag(), "board monuments");
}

TEST(ContainerTest, CountedContainerAddsAndRemovesUnits) {
  auto wood = Named<PrimaryResource>("wood");
  auto clay = Named<PrimaryResource>("clay");
  auto production = Named<ResourcesContainer>("production");
  production->Add(wood.get(), false);
  production->Add(wood.get(), false);
  production->Add(clay.get(), false);
  // Count gives the number of different resources and GetCount the units of one: two wood and one
  // clay make 2 and 2.
  EXPECT_EQ(production->Count(), 2);
  EXPECT_EQ(production->GetCount(wood.get()), 2);
  production->Remove(wood.get(), false);
  EXPECT_EQ(production->GetCount(wood.get()), 1);
  EXPECT_EQ(production->Count(), 2);
  // Taking the last unit removes the entry itself, which is why the count drops from 2 to 1.
  production->Remove(clay.get(), false);
  EXPECT_EQ(production->Count(), 1);
  EXPECT_EQ(production->Objects().begin()->first, wood.get());
  production->Remove(wood.get(), false);
  EXPECT_EQ(production->Count(), 0);
  EXPECT_EQ(production->GetCount(wood.get()), 0);
  // Puts one unit back before the refusing entry is attached, so that the next two removals differ
  // only in the force flag.
  production->Add(wood.get(), true);
  production->m_conditions.push_back(nullptr);
  production->Remove(wood.get(), false);
  EXPECT_EQ(production->GetCount(wood.get()), 1) << "a refusing rule list keeps the unit";
  production->Remove(wood.get(), true);
  EXPECT_EQ(production->Count(), 0);
  // This container answers with a fixed text rather than its own name "production", unlike the
  // obelon container, which gives its name.
  EXPECT_EQ(production->GetTag(), "DictionaryContainer");
}

TEST(ContainerTest, SharedContainersRaiseTwoItemEventsAndCountedOnesThree) {
  Zelmor::Event added;
  Zelmor::Event removed;
  Zelmor::Event cleared;
  // Only this event is named. The other two have no name, so their lines below begin directly with
  // the bracket.
  added.SetName("added");
  EventRecorder recorder;
  recorder.Listen(added);
  recorder.Listen(removed);
  recorder.Listen(cleared);

  auto card = Named<CardElement>("a");
  auto discard = Named<CardsContainer>("discard");
  discard->m_eventOnAdd = &added;
  discard->m_eventOnRemove = &removed;
  discard->m_eventOnClear = &cleared;
  discard->Add(card.get(), false);
  discard->Remove(card.get(), false);
  discard->Remove(card.get(), true);  // absent: no event
  discard->Clear();
  // Clearing does not look at the contents first, so the recorder shows the clear event twice.
  discard->Clear();  // already empty: raised again
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"added[discard,a]", "[discard,a]", "[discard]", "[discard]"}));

  recorder.Clear();
  auto wood = Named<PrimaryResource>("wood");
  auto production = Named<ResourcesContainer>("production");
  production->m_eventOnAdd = &added;
  production->m_eventOnRemove = &removed;
  production->m_eventOnClear = &cleared;
  production->Add(wood.get(), false);
  production->Remove(wood.get(), false);
  production->Remove(wood.get(), false);  // absent: no event
  production->Clear();
  // Counted containers add a further null argument to item events, and also to the clear event,
  // which plain containers raise with the container alone.
  EXPECT_EQ(recorder.Lines(),
            (std::vector<std::string>{"added[production,wood,null]", "[production,wood,null]", "[production,null]"}));
}

TEST(ContainerTest, MonumentCardContainerNamesTheMonument) {
  Zelmor::Event built;
  Zelmor::Event cleared;
  EventRecorder recorder;
  recorder.Listen(built);
  recorder.Listen(cleared);
  auto monument = Named<ObelonElement>("colossus");
  auto tucked = Named<ObelonCardContainer>("tucked");
  auto card = Named<CardElement>("a");
  // Item events carry this monument in place of the container, followed by the card. The clear
  // event still names the container itself.
  tucked->m_obelon = monument.get();
  tucked->m_eventOnAdd = &built;
  tucked->m_eventOnRemove = &built;
  tucked->m_eventOnClear = &cleared;
  tucked->Add(card.get(), false);
  tucked->Remove(card.get(), false);
  tucked->Clear();
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"[colossus,a,null]", "[colossus,a,null]", "[tucked]"}));
}

TEST(ContainerTest, BoardClearRaisesNoEvent) {
  Zelmor::Event cleared;
  EventRecorder recorder;
  recorder.Listen(cleared);
  auto card = Named<CardElement>("a");
  auto board = Named<BoardCardsContainer>("board");
  board->m_eventOnClear = &cleared;
  // Forced because the board has no layout, and without one an unforced addition would be refused.
  board->Add(card.get(), true);
  board->Clear();
  EXPECT_EQ(board->Count(), 0);
  EXPECT_TRUE(recorder.Lines().empty());
  EXPECT_FALSE(board->InitPyramid(0));
  EXPECT_FALSE(board->InitPyramid(1)) << "no layouts";
}

TEST(ContainerTest, AutoClearEmptiesOnLoadWithoutEvents) {
  Zelmor::Event cleared;
  EventRecorder recorder;
  recorder.Listen(cleared);
  auto card = Named<CardElement>("a");
  auto deck = Named<CardsContainer>("deck");
  deck->m_eventOnClear = &cleared;
  // Written straight into the list, as loading would leave it, so no rule is asked and no add
  // event is raised.
  deck->m_objects.push_back(card.get());
  deck->NotifyAfterLoad();
  deck->NotifyEnable();
  // Automatic clearing is on unless switched off: by the end of the two load notifications the
  // deck is empty, without the clear event an ordinary Clear would raise.
  EXPECT_EQ(deck->Count(), 0);

  auto kept = Named<CardsContainer>("kept");
  // With the flag off, the content put in beforehand survives being enabled.
  kept->m_autoClear = false;
  kept->m_objects.push_back(card.get());
  kept->NotifyEnable();
  EXPECT_EQ(kept->Count(), 1);
  EXPECT_TRUE(recorder.Lines().empty());
}

}  // namespace
}  // namespace Tarvo
