// The achievements screen's pages and rows, the completion pop-up's queue and counters, and the fixed
// list pop-up.

#include "online/achievements/AchievementScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/achievements/AchievementsSO.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneFile.h"

namespace Tarvo {
namespace {

using Zelmor::Args;
using Zelmor::Event;
using Zelmor::Engine::SceneObject;

// Wraps the whole list as a single argument: two achievements still give an Args of size one,
// which is the shape the done event's listener reads.
Args ListArg(std::vector<Achievement*> p_list) {
  Args args;
  args.emplace_back(std::move(p_list));
  return args;
}

// Wires a completion pop-up out of plain objects. The done event feeds the view's queue, the view
// hands one achievement at a time to the physical view, and a tap there raises next, which brings
// the view to the following one.
class DoneViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::int32_t i = 0; i < 4; ++i) achievements[i].m_id = i + 1;
    object = SceneObject::Create("Pop-up");
    // The object stays inactive while it is wired, so the components are enabled with their
    // references already set.
    object->SetActive(false);
    panel = SceneObject::Create("Panel", object);
    hint = SceneObject::Create("Hint", object);
    count = object->AddComponent<AchievementTextView>();
    title = object->AddComponent<AchievementTextView>();
    physical = object->AddComponent<AchievementsPhysicalView>();
    physical->m_panel = panel;
    physical->m_title = title;
    // The same event is the view's m_showNextAchievements, which closes the loop from a tap back
    // to the queue.
    physical->m_tapEvent = &next;
    view = object->AddComponent<AchievementsDoneView>();
    view->m_achievementsDoneEvent = &done;
    view->m_showNextAchievements = &next;
    view->m_achievementView = physical;
    view->m_clickToNext = hint;
    view->m_achievementsCountText = count;
    object->SetActive(true);
  }
  // Runs before the fixture's members are destroyed, so the view is gone while the events it
  // listens to still exist.
  void TearDown() override { Zelmor::Engine::DestroyImmediate(object); }

  // Declared first, so it is constructed before the other members and destroyed after them.
  Zelmor::Engine::EngineHarness harness;
  Event done, next;
  Achievement achievements[4];
  SceneObject* object = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* hint = nullptr;
  AchievementTextView* count = nullptr;
  AchievementTextView* title = nullptr;
  AchievementsPhysicalView* physical = nullptr;
  AchievementsDoneView* view = nullptr;
};

TEST_F(DoneViewTest, TwoEventsWhileClosedAreShownOneByOneThenThePanelIsReset) {
  EXPECT_FALSE(panel->ActiveSelf());
  done.Raise(ListArg({&achievements[0], &achievements[1]}));
  done.Raise(ListArg({&achievements[2], &achievements[3]}));
  EXPECT_FALSE(panel->ActiveSelf());  // closed: only queued
  EXPECT_EQ(view->Waiting().size(), 4u);
  view->OnPopUpShow({});
  // The list starts with the text seen on opening; three taps then add "2/4" to "4/4".
  std::vector<std::string> texts{count->Text()};
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(hint->ActiveSelf());
  EXPECT_EQ(physical->Shown(), &achievements[0]);
  for (int i = 0; i < 3; ++i) {
    physical->Tap();
    texts.push_back(count->Text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"1/4", "2/4", "3/4", "4/4"}));
  EXPECT_EQ(physical->Shown(), &achievements[3]);
  physical->Tap();  // the fifth advance
  // Advancing with nothing left hides the panel and the hint and sets both counters back to zero.
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_EQ(view->QueuedCount(), 0);
  EXPECT_EQ(view->ShownCount(), 0);
}

TEST_F(DoneViewTest, AnEventWhileOpenIsShownAtOnceAndADuplicateIsQueuedOnce) {
  view->OnPopUpShow({});
  EXPECT_FALSE(panel->ActiveSelf());  // nothing to show yet
  done.Raise(ListArg({&achievements[0], &achievements[1]}));
  EXPECT_EQ(count->Text(), "1/2");
  EXPECT_EQ(physical->Shown(), &achievements[0]);
  // Neither entry raises the total, which stays at 2. The event still moves the open pop-up on to
  // the waiting [1], so the text goes from "1/2" to "2/2" and the queue is empty.
  done.Raise(ListArg({&achievements[1], nullptr}));  // [1] still waiting, an empty entry
  EXPECT_EQ(view->QueuedCount(), 2);
  EXPECT_EQ(count->Text(), "2/2");
  EXPECT_TRUE(view->Waiting().empty());
  // Duplicates are matched against what still waits, not against what was shown. The total
  // therefore grows to 3, and the achievement appears at once as "3/3".
  done.Raise(ListArg({&achievements[1]}));  // shown already, so queued again
  EXPECT_EQ(count->Text(), "3/3");
  done.Raise({std::string("not a list")});  // queues nothing
  EXPECT_EQ(view->QueuedCount(), 3);

  // Closing keeps what still waits for the next showing.
  view->OnPopUpClosing();
  EXPECT_FALSE(hint->ActiveSelf());
  // Raised between closing and closed: it is queued but not shown, and it must survive the reset
  // in OnPopUpClose.
  done.Raise(ListArg({&achievements[2]}));
  view->OnPopUpClose();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(view->Waiting().size(), 1u);
  view->OnPopUpShow({});
  EXPECT_EQ(count->Text(), "1/1");  // counted again after the reset
  EXPECT_EQ(physical->Shown(), &achievements[2]);
  // Nothing waits behind this achievement, so the hint stays off, unlike in the previous test,
  // where three more were waiting on opening.
  EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(DoneViewTest, UIEventsAreAcknowledged) {
  Zelmor::UIEvent uiDone, uiNext;
  // The view is disabled while its events are swapped, so that enabling it again registers it with
  // the new ones.
  view->SetEnabled(false);
  view->m_achievementsDoneEvent = &uiDone;
  view->m_showNextAchievements = &uiNext;
  view->SetEnabled(true);
  uiDone.RaiseImmediate(ListArg({&achievements[0]}));
  EXPECT_TRUE(uiDone.AwaitingListeners().empty());
  // An argument that is not a list queues nothing, yet the event must still be acknowledged.
  uiDone.RaiseImmediate({3});
  EXPECT_TRUE(uiDone.AwaitingListeners().empty());
  uiNext.RaiseImmediate({});
  EXPECT_TRUE(uiNext.AwaitingListeners().empty());
  // OnPopUpShow was not called here; it is the next event that takes the queued achievement and
  // writes "1/1".
  EXPECT_EQ(count->Text(), "1/1");
  // Both events are locals that end before TearDown destroys the view, so the view has to let go
  // of them here.
  view->SetEnabled(false);
}

// A screen with two pages; the hidden type's uncompleted achievements and unavailable ones are left out.
class ViewControllerTest : public ::testing::Test {
 protected:
  // Builds six achievements, one for each case of the row filter, and two pages with their tabs.
  // The screen is left inactive, so a test can still change the controller before the first
  // opening builds the rows.
  void SetUp() override {
    rowTemplate = Zelmor::Engine::SceneTemplate::FromJson(
        R"({"id": "Row", "components": [{"type": "Tarvo.Achievement_Element"}]})");
    ASSERT_NE(rowTemplate, nullptr);
    Zelmor::Engine::TypeRegistry::Register<Achievement_Element>("Tarvo.Achievement_Element");
    auto define = [](Achievement& o_a, std::int32_t p_id, AchievementCategory* p_category) {
      o_a.m_id = p_id;
      o_a.m_category = p_category;
      o_a.m_nameID = "n" + std::to_string(p_id);
    };
    define(plain, 1, &matches);
    define(hidden, 2, &matches);
    // Secret and without progress, so it gets no row until it is completed.
    hidden.m_type = &secret;
    define(hiddenDone, 3, &feats);
    hiddenDone.m_type = &secret;
    // One step completes it, as its objective is 1, so it is listed despite the secret type.
    hiddenDone.InitProgress(1);
    define(locked, 4, &feats);
    // Unavailable until plain is completed.
    locked.m_dependances = {&plain};
    // No page has this category, so it appears nowhere.
    define(orphan, 5, &other);
    define(many, 6, &feats);
    many.m_objectiveCount = 5;
    many.InitProgress(2);
    // The dirty flag is what makes the row show new progress.
    many.IsDirty(true);
    // Rows keep this order within a page, which the expected ID lists rely on.
    catalogue.m_achievements = {&plain, &hidden, &hiddenDone, &locked, &orphan, &many};

    screen = SceneObject::Create("Screen");
    screen->SetActive(false);
    for (auto* category : {&matches, &feats}) {
      SceneObject* page = SceneObject::Create("Page", screen);
      SceneObject* rows = SceneObject::Create("Rows", page);
      AchievementsViewController::ParentByCategory entry;
      entry.m_uiEvent = category == &matches ? &tabMatches : &tabFeats;
      entry.m_transform = rows;
      entry.m_achievementCategory = category;
      entry.m_sceneObject = page;
      pages.push_back(entry);
    }
    controller = screen->AddComponent<AchievementsViewController>();
    controller->m_achievementTemplate = rowTemplate.get();
    controller->m_achievementParents = pages;
    controller->m_achievementData = &catalogue;
    controller->m_hiddenAchievementType = &secret;
    controller->m_showedCategory = &matches;
  }
  void TearDown() override { Zelmor::Engine::DestroyImmediate(screen); }

  // Returns the IDs in row order, so comparing them checks the order as well as the selection.
  std::vector<std::int32_t> Ids(int p_page) const {
    std::vector<std::int32_t> ids;
    for (const Achievement_Element* row : controller->Rows(pages[static_cast<std::size_t>(p_page)]))
      ids.push_back(row->GetAchievement()->ID());
    return ids;
  }

  Zelmor::Engine::EngineHarness harness;
  std::unique_ptr<Zelmor::Engine::SceneTemplate> rowTemplate;
  AchievementCategory matches, feats, other;
  AchievementType secret;
  Achievement plain, hidden, hiddenDone, locked, orphan, many;
  AchievementsSO catalogue;
  Zelmor::UIEvent tabMatches, tabFeats;
  std::vector<AchievementsViewController::ParentByCategory> pages;
  SceneObject* screen = nullptr;
  AchievementsViewController* controller = nullptr;
};

// Trace of the first opening: page 0 has 1, as 2 is secret and unfinished; page 1 has 3 and 6, as
// 4 still depends on 1.
TEST_F(ViewControllerTest, RowsFollowTheCountsOfEachOpening) {
  screen->SetActive(true);
  EXPECT_TRUE(controller->IsInitialized());
  EXPECT_EQ(Ids(0), std::vector<std::int32_t>{1});
  EXPECT_EQ(Ids(1), (std::vector<std::int32_t>{3, 6}));
  const Achievement_Element* row = controller->Rows(pages[1])[1];
  EXPECT_EQ(row->Completion(), "2/5");
  EXPECT_TRUE(row->ShowsNewProgress());
  EXPECT_FALSE(row->ShowsCompleted());
  EXPECT_EQ(controller->Rows(pages[1])[0]->Completion(), "");  // objective 1
  EXPECT_TRUE(pages[0].m_sceneObject->ActiveSelf());
  EXPECT_FALSE(pages[1].m_sceneObject->ActiveSelf());

  // Closed, then opened again after plain and hidden were completed.
  screen->SetActive(false);
  EXPECT_FALSE(controller->IsInitialized());
  // The initialized flag drops as soon as the screen closes, while the rows are checked after one
  // more frame.
  harness.Step();
  EXPECT_TRUE(controller->Rows(pages[0]).empty());
  // Completing plain also unlocks 4, and completing hidden reveals 2, so both pages gain a row on
  // the next opening.
  plain.InitProgress(1);
  hidden.InitProgress(1);
  screen->SetActive(true);
  EXPECT_EQ(Ids(0), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(Ids(1), (std::vector<std::int32_t>{3, 4, 6}));
}

TEST_F(ViewControllerTest, TabsSwitchPagesAndAreAcknowledged) {
  screen->SetActive(true);
  tabFeats.RaiseImmediate({});
  EXPECT_TRUE(tabFeats.AwaitingListeners().empty());
  EXPECT_EQ(controller->CategoryDisplayed(), &feats);
  EXPECT_FALSE(pages[0].m_sceneObject->ActiveSelf());
  EXPECT_TRUE(pages[1].m_sceneObject->ActiveSelf());
  // Raising the tab of the page already shown changes nothing, but it must be acknowledged all the
  // same.
  tabFeats.RaiseImmediate({});
  EXPECT_TRUE(tabFeats.AwaitingListeners().empty());
  EXPECT_EQ(controller->CategoryDisplayed(), &feats);
  // The setter switches pages directly, without a tab event.
  controller->CategoryDisplayed(&matches);
  EXPECT_TRUE(pages[0].m_sceneObject->ActiveSelf());
}

TEST_F(ViewControllerTest, WithoutCatalogueNothingIsBuilt) {
  controller->m_achievementData = nullptr;
  screen->SetActive(true);
  EXPECT_FALSE(controller->IsInitialized());
  EXPECT_TRUE(controller->Rows(pages[0]).empty());
}

TEST(AchievementsListTest, StepsThroughTheListAndWrapsAround) {
  Zelmor::Engine::EngineHarness harness;
  Achievement first, second;
  first.SetName("FirstSteps");
  first.m_rewardCount = 5;
  second.SetName("Marathon");
  second.m_rewardCount = 20;
  SceneObject* object = SceneObject::Create("List");
  object->SetActive(false);
  SceneObject* tap = SceneObject::Create("Tap", object);
  // Starts inactive, so finding it active later proves that the list switched it on.
  tap->SetActive(false);
  auto* titleText = object->AddComponent<AchievementTextView>();
  auto* pointsText = object->AddComponent<AchievementTextView>();
  auto* currentText = object->AddComponent<AchievementTextView>();
  auto* maxText = object->AddComponent<AchievementTextView>();
  auto* particles = object->AddComponent<AchievementParticles>();
  auto* list = object->AddComponent<AchievementsList>();
  list->m_achievements = {&first, &second};
  list->m_textTitle = titleText;
  list->m_textPoints = pointsText;
  list->m_textCurrentAchievement = currentText;
  list->m_textMaxNbAchievements = maxText;
  list->m_particleConfirmAchievement = particles;
  list->m_particleTapToContinue = tap;
  object->SetActive(true);
  EXPECT_EQ(titleText->Text(), "FirstSteps");
  EXPECT_EQ(pointsText->Text(), "5");
  EXPECT_EQ(currentText->Text(), "1");
  EXPECT_EQ(maxText->Text(), "2");
  EXPECT_TRUE(tap->ActiveSelf());
  // The particles play once per achievement shown: once on opening and once for each of the two
  // steps, which gives the 3 expected at the end.
  EXPECT_EQ(particles->PlayCount(), 1);
  list->NextAchievement();
  EXPECT_EQ(titleText->Text(), "Marathon");
  EXPECT_EQ(currentText->Text(), "2");
  // The tap object is off on the last entry and comes back when the list wraps to the first.
  EXPECT_FALSE(tap->ActiveSelf());
  list->NextAchievement();
  EXPECT_EQ(titleText->Text(), "FirstSteps");
  EXPECT_TRUE(tap->ActiveSelf());
  EXPECT_EQ(particles->PlayCount(), 3);
  // Destroyed while the harness and the two local achievements it points to are still alive.
  Zelmor::Engine::DestroyImmediate(object);
}

}  // namespace
}  // namespace Tarvo
