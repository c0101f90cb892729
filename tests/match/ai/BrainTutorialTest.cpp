/*
 * Checks a brain that plays from a script and leaves the rest to a fallback brain. For a draft or
 * a play it looks up the current counter in its list: an entry is raised as a try on the
 * controller, while a counter without an entry hands the order to the fallback. Table records both
 * ways out, tries in the recorder and delegated decisions in NotingFallback, so a test can tell
 * which one was taken. The last tests settle which brains may be a fallback, as delegation needs
 * one that answers each order and does not lead back to a tutorial brain.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/variables/Variables.h"
#include "game/flow/status/PlayerAction.h"
#include "game/model/RulesFixture.h"
#include "match/ai/BrainRandom.h"
#include "match/ai/BrainTutorial.h"
#include "match/ai/BrainValidation.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Log.h"
#include "threading/ZLMThread.h"

namespace Tarvo {
namespace {

using Testing::ArgAs;
using Testing::RulesWorld;
using CardAction = HumanOrder::CardAction;

// A random brain that only notes which decisions reached it.
struct NotingFallback : BrainRandom {
  // One word for each decision received, in call order; tests with several cases clear it between
  // them.
  std::vector<std::string> decisions;
  void DraftObelon(PlayerController*, std::vector<ObelonElement*>&) override { decisions.push_back("draft"); }
  void PlayCard(PlayerController*, std::vector<CardElement*>&) override { decisions.push_back("play"); }
  void BuildCardFromDiscard(PlayerController*, std::vector<CardElement*>&) override { decisions.push_back("discard"); }
  void DestroyCard(PlayerController*, std::vector<CardElement*>&) override { decisions.push_back("destroy"); }
  void PickProgress(PlayerController*, std::vector<ProgressElement*>&) override { decisions.push_back("token"); }
  void ChooseNextPlayer(PlayerController*) override { decisions.push_back("choose"); }
};

// Members are initialised in the order declared, so world has to come before the monuments and
// cards made from it. The constructor can then put their addresses into the scripts.
struct Table {
  RulesWorld world;
  PlayerController ctrl;
  PlayerAction draft, sell, build, buildObelon;
  Testing::Recorder recorder;
  Zelmor::IntVariable draftCounter, turnCounter;
  NotingFallback fallback;
  BrainTutorial brain;
  ObelonElement* first = world.MakeObelon("first");
  ObelonElement* second = world.MakeObelon("second");
  ObelonElement* elsewhere = world.MakeObelon("elsewhere");
  CardElement* card = world.MakeCard("card", &world.blue);
  CardElement* other = world.MakeCard("other", &world.blue);

  Table() {
    world.InitPlayers();
    ctrl.SetPlayer(&world.b.player);
    ctrl.m_tryToDraftObelon = &draft;
    ctrl.m_tryToSellCard = &sell;
    ctrl.m_tryToBuildCard = &build;
    ctrl.m_tryToBuildObelon = &buildObelon;
    for (PlayerAction* event : {&draft, &sell, &build, &buildObelon}) recorder.Listen(*event);
    brain.m_fallbackBrain = &fallback;
    brain.m_draftObelonCounter = &draftCounter;
    brain.m_turnCounter = &turnCounter;
    // Counter 2 is listed twice on purpose: first must win over second, whose entry comes later.
    brain.m_obelonsToDraft = {{2, first}, {2, second}, {3, elsewhere}};
    // Turn 5 has two entries, of which the build of card must win over the later sale of other.
    // Turn 7 has an entry whose action is None, which is not the same as having no entry.
    brain.m_actionsWithCards = {{4, card, CardAction::Sell, nullptr},
                                {5, card, CardAction::BuildCard, nullptr},
                                {6, card, CardAction::BuildObelon, first},
                                {7, card, CardAction::None, nullptr},
                                {5, other, CardAction::Sell, nullptr}};
  }
};

TEST(BrainTutorialTest, TheDraftScriptIsReadAtTheCounterAndTheFirstEntryWins) {
  Table t;
  // The monument second is both the sole candidate and the later entry for counter 2, so a brain
  // that preferred either would pick it instead of first.
  std::vector<ObelonElement*> candidates{t.second};
  struct Case {
    int counter;
    ObelonElement* picked;  // none: the fallback decides
  };
  for (const Case& c : {Case{2, t.first}, Case{3, t.elsewhere}, Case{1, nullptr}, Case{0, nullptr}}) {
    SCOPED_TRACE(c.counter);
    t.recorder.Clear();
    t.fallback.decisions.clear();
    t.draftCounter.Value(c.counter);
    t.brain.DraftObelon(&t.ctrl, candidates);
    if (c.picked == nullptr) {
      EXPECT_TRUE(t.recorder.calls.empty());
      EXPECT_EQ(t.fallback.decisions, std::vector<std::string>{"draft"});
      continue;
    }
    // Played even when it is no candidate: the guards judge it.
    ASSERT_EQ(t.recorder.calls.size(), 1u);
    EXPECT_EQ(t.recorder.calls[0].event, &t.draft);
    EXPECT_EQ(ArgAs<PlayerSO*>(t.recorder.calls[0].args, 0), &t.world.b.player);
    EXPECT_EQ(ArgAs<ObelonElement*>(t.recorder.calls[0].args, 1), c.picked);
    EXPECT_TRUE(t.fallback.decisions.empty());
  }
}

TEST(BrainTutorialTest, ThePlayScriptPlaysItsActionAtTheTurnAndFallsBackElsewhere) {
  Table t;
  std::vector<CardElement*> candidates{t.other};
  struct Case {
    int turn;
    PlayerAction* event;  // none: nothing raised
    bool fallback;
  };
  // Turn 7 finds its entry with the action None, so the brain raises nothing and the fallback
  // stays out as well. Turn 8 finds no entry, and only then does the fallback decide.
  for (const Case& c : {Case{4, &t.sell, false}, Case{5, &t.build, false}, Case{6, &t.buildObelon, false},
                        Case{7, nullptr, false}, Case{8, nullptr, true}}) {
    SCOPED_TRACE(c.turn);
    t.recorder.Clear();
    t.fallback.decisions.clear();
    t.turnCounter.Value(c.turn);
    t.brain.PlayCard(&t.ctrl, candidates);
    EXPECT_EQ(t.fallback.decisions.size(), c.fallback ? 1u : 0u);
    if (c.event == nullptr) {
      EXPECT_TRUE(t.recorder.calls.empty());
      continue;
    }
    ASSERT_EQ(t.recorder.calls.size(), 1u);
    EXPECT_EQ(t.recorder.calls[0].event, c.event);
    if (c.event == &t.buildObelon) {
      EXPECT_EQ(ArgAs<ObelonElement*>(t.recorder.calls[0].args, 1), t.first);
      EXPECT_EQ(ArgAs<CardElement*>(t.recorder.calls[0].args, 2), t.card);
    } else {
      EXPECT_EQ(ArgAs<CardElement*>(t.recorder.calls[0].args, 1), t.card) << "the first entry of the turn";
    }
  }
}

TEST(BrainTutorialTest, EveryOtherDecisionGoesToTheFallbackAtOnce) {
  Table t;
  std::vector<CardElement*> cards{t.card};
  std::vector<ProgressElement*> tokens;
  t.brain.BuildCardFromDiscard(&t.ctrl, cards);
  t.brain.DestroyCard(&t.ctrl, cards);
  t.brain.PickProgress(&t.ctrl, tokens);
  t.brain.ChooseNextPlayer(&t.ctrl);
  EXPECT_EQ(t.fallback.decisions, (std::vector<std::string>{"discard", "destroy", "token", "choose"}));
  EXPECT_TRUE(t.recorder.calls.empty());
  EXPECT_EQ(Zelmor::Threading::ZLMThread::Reset(false), 0u) << "nothing posted: the fallback answered in place";
}

TEST(BrainTutorialTest, OnlyAComputerBrainThatAnswersEveryOrderIsAFallback) {
  // Two of these differ from a usable brain in one point: idle has the computer type but just the
  // base class's decisions, while human has the random decisions but a person's type.
  BrainTutorial brain, other;
  BrainRandom random;
  BrainSemiRandom semi;
  BrainBase idle;
  idle.BrainType = ControllerType::IA;
  BrainRandom human;
  human.BrainType = ControllerType::LocalHuman;
  struct Case {
    const char* name;
    BrainBase* fallback;
    bool usable;
  };
  for (const Case& c : {Case{"random", &random, true}, Case{"none", nullptr, false}, Case{"itself", &brain, false},
                        Case{"another tutorial brain", &other, false}, Case{"semi-random", &semi, false},
                        Case{"a brain that answers nothing", &idle, false}, Case{"a person's", &human, false}}) {
    SCOPED_TRACE(c.name);
    brain.m_fallbackBrain = c.fallback;
    // CheckFallback returns the reason for a refusal, so an empty text means usable. ValidateBrain
    // has to reach the same verdict for the tutorial brain as a whole.
    EXPECT_EQ(brain.CheckFallback().empty(), c.usable) << brain.CheckFallback();
    std::string error;
    EXPECT_EQ(ValidateBrain(&brain, error), c.usable) << error;
  }
  // A random brain with any one decision switched off leaves that order open, and the tutorial with it.
  for (bool BrainTimings::*decision :
       {&BrainTimings::m_draftObelon, &BrainTimings::m_playCard, &BrainTimings::m_buildFromDiscard,
        &BrainTimings::m_destroyCard, &BrainTimings::m_pickProgress, &BrainTimings::m_chooseNextPlayer}) {
    // A new brain on each pass keeps just one switch off at a time. The tutorial brain holds its
    // address, so the checks have to stay inside this pass.
    BrainRandom muted;
    muted.*decision = false;
    brain.m_fallbackBrain = &muted;
    EXPECT_NE(brain.CheckFallback().find("does not answer every order"), std::string::npos);
    std::string error;
    EXPECT_FALSE(ValidateBrain(&brain, error));
  }
}

TEST(BrainTutorialTest, AMiswiredFallbackAnswersNothingInsteadOfLooping) {
  Table t;
  // Handing an order on to itself would recurse without end unless the brain notices it.
  t.brain.m_fallbackBrain = &t.brain;
  std::vector<ObelonElement*> candidates{t.first};
  // No draft entry has the counter 9, which forces the draft onto the fallback path.
  t.draftCounter.Value(9);
  {
    // This capture takes in the draft's log and ends with the block, so the single entry counted
    // below belongs to ChooseNextPlayer.
    Zelmor::Engine::ScopedLogCapture quiet;
    t.brain.DraftObelon(&t.ctrl, candidates);
  }
  Zelmor::Engine::ScopedLogCapture log;
  t.brain.ChooseNextPlayer(&t.ctrl);
  EXPECT_TRUE(t.recorder.calls.empty());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_NE(log.Entries()[0].text.find("falls back on a tutorial brain"), std::string::npos);
}

}  // namespace
}  // namespace Tarvo
