/*
 * Drives a real tips controller by raising its events and checks the current tip, the view and the
 * stored preferences. A test first takes its own preference file, then builds a match around the
 * controller, calls OnEnable and raises turn starts; what a match leaves behind is judged by
 * building another after a new run. The preference holder comes before the match in each test, so
 * the controller is disabled while that file is still in place. Changes to the mode or the turn
 * event must be made before OnEnable.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/RulesFixture.h"
#include "io/TestDir.h"
#include "match/control/tips/TipsConditionSO.h"
#include "match/control/tips/TipsController.h"
#include "match/control/tips/TipsSO.h"
#include "match/control/tips/TipsView.h"
#include "platform/engine/Prefs.h"
#include "platform/localization/Localization.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::Prefs;

// Using declarations in a struct are public, so the tests can call the two hooks themselves and
// choose the moment the controller starts and stops listening.
struct OpenTips : TipsController {
  using TipsController::OnDisable;
  using TipsController::OnEnable;
};

// Holds at every turn start, for whoever plays.
struct Always : TipsConditionSO {
  // Just the turn-start test is overridden. At the choice of a starter these tips keep the base
  // class's answer, which lets a tip further down the list win there.
  bool OnStartTurn(int, PlayerController*) const override { return true; }
};

// The stored preferences in a folder of their own, read afresh as by a new run of the program.
struct PrefsFile {
  ZlmTest::TestDir dir;
  // Starts with a new run so that values left in memory by an earlier test of the same process are
  // gone before the first read.
  PrefsFile() { NewRun(); }
  // The body runs before dir is destroyed, so the process-wide preferences let go of this folder's
  // file first and later tests do not go on with it.
  ~PrefsFile() {
    Prefs::Reset();
    Prefs::SetFile({});
  }
  // Keeps the folder and drops what is in memory: a value survives this call only if it had been
  // written to the file.
  void NewRun() {
    Prefs::Reset();
    Prefs::SetFile(dir / "prefs.json");
  }
};

// One match's tips controller over three tips that may always show, in a tips-enabled mode.
struct Match {
  Testing::RulesWorld world;
  PlayersControllerSO players;
  GameModeSO vsComputer, tutorial;
  SyncGameModeSO mode;
  Zelmor::Event hide, dismiss, startTurn, choosePlayer;
  Zelmor::IntVariable turn, age;
  TipsView view;
  Always always;
  TipsConditionSO_OnChoosePlayer onChoose;
  TipsSO first, second, chooser, mute;
  Testing::Recorder shown;
  Zelmor::Event firstShown, firstHidden;
  // Declared last and so destroyed first, before the events, counters, tips and view it points to.
  OpenTips tips;

  Match() {
    world.InitPlayers();
    players.m_player = &world.a.player;
    players.m_opponent = &world.b.player;
    // One id serves as preference key and as text id: tipFirst is stored under "tipFirst" and
    // translated under "tips/tipFirst".
    auto tip = [](TipsSO& p_tip, const char* p_id, TipsConditionSO* p_condition) {
      p_tip.m_tipsID = p_id;
      p_tip.m_textTipsID = p_id;
      p_tip.m_tipsCondition = p_condition;
    };
    tip(first, "tipFirst", &always);
    tip(second, "tipSecond", &always);
    tip(chooser, "tipChooser", &onChoose);
    tip(mute, "tipMute", nullptr);
    first.m_eventsOnShow = {&firstShown};
    first.m_eventsOnHide = {&firstHidden};
    // One recorder follows both events; Of() later tells them apart.
    shown.Listen(firstShown);
    shown.Listen(firstHidden);
    mode.Value(&vsComputer);
    tips.m_gameMode = &mode;
    tips.m_tipsEnabledGameMode = {&vsComputer};
    tips.m_tipsView = &view;
    tips.m_hideTipsEvent = &hide;
    tips.m_dismissTipsEvent = &dismiss;
    tips.m_startTurnEvent = &startTurn;
    tips.m_choosePlayerEvent = &choosePlayer;
    tips.m_turnCounter = &turn;
    tips.m_ageCounter = &age;
    tips.m_playersCtrl = &players;
    // The order is the priority. The tip without a condition stands first to prove that it is
    // passed over and does not end the search.
    tips.m_tipsList = {&mute, &first, &second, &chooser};
  }
  // Runs also for a match that was never enabled, as in the stored value cases, so OnDisable must
  // cope with that.
  ~Match() { tips.OnDisable(); }

  TipsSO* TurnStarts() {
    // The tip is read straight after the raise, so the controller must react within it. The result
    // is null when no tip is showing.
    startTurn.Raise({&world.a.player, false});
    return tips.CurrentTips();
  }
};

// The controller is never enabled here. The query for one tip and the list built by InitActiveTips
// must give the same answer for the same stored value.
TEST(TipsControllerTest, AKeyAbsentOrHoldingOneIsActiveAndAnyOtherValueDismissed) {
  PrefsFile prefs;
  Match m;
  struct Case {
    const char* name;
    std::function<void()> store;
    bool active;
  };
  // An integer 1 counts as active while the text "1" does not: the stored type matters as well as
  // the value.
  const std::vector<Case> cases = {
      {"absent", [] {}, true},
      {"1", [] { Prefs::SetInt("tipFirst", 1); }, true},
      {"0", [] { Prefs::SetInt("tipFirst", 0); }, false},
      {"2", [] { Prefs::SetInt("tipFirst", 2); }, false},
      {"-1", [] { Prefs::SetInt("tipFirst", -1); }, false},
      {"a text", [] { Prefs::SetString("tipFirst", "1"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the value of the case before, without which the outcome would depend on the order of
    // the cases.
    Prefs::DeleteKey("tipFirst");
    c.store();
    EXPECT_EQ(m.tips.IsTipsActive(&m.first), c.active);
    // The list is a snapshot, so it has to be built again after each change of the stored value.
    m.tips.InitActiveTips();
    const auto& active = m.tips.ActiveTips();
    EXPECT_EQ(std::find(active.begin(), active.end(), &m.first) != active.end(), c.active);
    EXPECT_TRUE(m.tips.IsTipsActive(&m.second)) << "other keys are untouched";
  }
}

TEST(TipsControllerTest, TheFirstActiveTipWhoseConditionHoldsShowsWithItsEvents) {
  PrefsFile prefs;
  Match m;
  m.tips.OnEnable();
  // The tip without a condition comes first in the list and never shows.
  EXPECT_EQ(m.TurnStarts(), &m.first);
  EXPECT_TRUE(m.view.IsShown());
  EXPECT_EQ(m.shown.Of(m.firstShown).size(), 1u);
  // The choice of who starts asks the other test of the conditions.
  m.choosePlayer.Raise({&m.world.b.player});
  // The first and second tips stand earlier in the list, but their condition does not hold for
  // this event.
  EXPECT_EQ(m.tips.CurrentTips(), &m.chooser);
  EXPECT_TRUE(m.shown.Of(m.firstHidden).empty()) << "a tip replaced on show raises no hide events";
  // No player in the arguments: nothing shows.
  m.hide.Raise({});
  // Clears the chooser tip first, so that the null below shows that a turn start without a player
  // brought up nothing, although the second tip has not been hidden or dismissed.
  m.startTurn.Raise({});
  EXPECT_EQ(m.tips.CurrentTips(), nullptr);
}

TEST(TipsControllerTest, HidingLastsOneMatchAndDismissingLastsAcrossRunsUntilReset) {
  PrefsFile prefs;
  {
    Match m;
    m.tips.OnEnable();
    ASSERT_EQ(m.TurnStarts(), &m.first);
    m.hide.Raise({});
    EXPECT_FALSE(m.view.IsShown());
    EXPECT_EQ(m.shown.Of(m.firstHidden).size(), 1u);
    EXPECT_EQ(m.TurnStarts(), &m.second) << "a hidden tip stays away for the rest of the match";
    m.dismiss.Raise({});
    // The first tip is hidden, the second dismissed, and neither of the other two can show at a
    // turn start.
    EXPECT_EQ(m.TurnStarts(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("tipFirst")) << "hiding stores nothing";
  }
  prefs.NewRun();
  {
    Match m;
    m.tips.OnEnable();
    EXPECT_EQ(m.TurnStarts(), &m.first) << "the hidden tip is back in the next match";
    m.tips.ResetTips();
  }
  prefs.NewRun();
  {
    Match m;
    m.tips.OnEnable();
    // The default of 7 is a value the test never stores, so reading 7 means the key is absent. A
    // dismissed tip would read 0.
    EXPECT_EQ(Prefs::GetInt("tipSecond", 7), 7) << "the reset deleted the key";
    ASSERT_EQ(m.TurnStarts(), &m.first);
    m.dismiss.Raise({});
  }
  prefs.NewRun();
  {
    Match m;
    m.tips.OnEnable();
    EXPECT_EQ(Prefs::GetInt("tipFirst", 7), 0);
    EXPECT_EQ(m.TurnStarts(), &m.second) << "the dismissal was saved to the file";
    m.tips.ResetTips();
    // The reset clears the stored 0, but this match still works from the active tips it gathered
    // when it was enabled, and the first was not among them.
    EXPECT_EQ(m.TurnStarts(), &m.second) << "a reset takes effect from the next match";
  }
  prefs.NewRun();
  Match m;
  m.tips.OnEnable();
  EXPECT_EQ(m.TurnStarts(), &m.first);
}

TEST(TipsControllerTest, TipsNeverShowInAModeThatIsNotListed) {
  PrefsFile prefs;
  for (bool noMode : {false, true}) {
    SCOPED_TRACE(noMode ? "no mode" : "the tutorial mode");
    Match m;
    // Set before OnEnable, so the controller starts in the unlisted mode.
    m.mode.Value(noMode ? nullptr : &m.tutorial);
    EXPECT_FALSE(m.tips.AreTipsEnabled());
    m.tips.OnEnable();
    EXPECT_EQ(m.TurnStarts(), nullptr);
    m.choosePlayer.Raise({&m.world.a.player});
    EXPECT_EQ(m.tips.CurrentTips(), nullptr);
    EXPECT_FALSE(m.view.IsShown());
  }
  Match m;
  // Here the holder of the mode is missing, whereas the loop above has a holder with a null mode
  // in it. Both must count as disabled.
  m.tips.m_gameMode = nullptr;
  EXPECT_FALSE(m.tips.AreTipsEnabled());
}

TEST(TipsControllerTest, TheShownTextFollowsTheLanguage) {
  PrefsFile prefs;
  auto& localizer = Zelmor::Localization::Localizer::Instance();
  // The localizer is a singleton shared by the process, so it is emptied before and after the test
  // to keep tables from leaking between tests.
  localizer.Clear();
  localizer.AddTable({"en", "English", {{"tips/tipFirst", "Coins run low."}}});
  localizer.AddTable({"fr", "Français", {{"tips/tipFirst", "Les pièces manquent."}}});
  localizer.SetCurrentLanguage("en");
  {
    Match m;
    m.tips.OnEnable();
    ASSERT_EQ(m.TurnStarts(), &m.first);
    EXPECT_EQ(m.view.Text(), "Coins run low.");
    // No tip event is raised between the two checks, so the new text can come from the change of
    // language alone.
    localizer.SetCurrentLanguage("fr");
    EXPECT_EQ(m.view.Text(), "Les pièces manquent.");
  }
  // Disabled, the controller no longer follows the language.
  localizer.SetCurrentLanguage("en");
  localizer.Clear();
}

TEST(TipsControllerTest, AnAcknowledgedTurnEventIsAcknowledgedWithOrWithoutATip) {
  PrefsFile prefs;
  Zelmor::UIEvent turnStarts;
  Match m;
  // Replaces the plain event before OnEnable, which is when the controller registers.
  m.tips.m_startTurnEvent = &turnStarts;
  m.tips.OnEnable();
  for (bool withPlayer : {true, false}) {
    turnStarts.RaiseImediate(withPlayer ? Zelmor::Args{&m.world.a.player} : Zelmor::Args{});
    // A listener still waiting here would mean that a path through the handler, such as the one
    // without a player, returned without acknowledging.
    EXPECT_TRUE(turnStarts.AwaitingListeners().empty());
  }
  // The second raise had no player: it brought up no new tip and left the one from the first raise
  // in place.
  EXPECT_EQ(m.tips.CurrentTips(), &m.first);
}

}  // namespace
}  // namespace Tarvo
