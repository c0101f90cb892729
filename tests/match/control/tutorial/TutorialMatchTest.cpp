/*
 * Plays the tutorial content on the headless engine with a scripted pupil on the player's seat and
 * the content's own brain on the opponent's. PlayTutorial runs the matches frame by frame, logs
 * the tried moves with the counters of that moment, and compares the two sides' scripts once. The
 * pupil's callbacks let a test try forbidden moves just before the right one, collecting what
 * happened in locals that are checked after the run. A run that reaches its end is itself evidence
 * that refused moves leave the match playable.
 */
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchRunner.h"
#include "TutorialPupil.h"
#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/SOManagers.h"
#include "match/ai/BrainTutorial.h"
#include "match/control/PlayerController.h"
#include "match/control/tutorial/TutoGameController.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneManager.h"

namespace Tarvo {
namespace {

// The asset ids of the followed try events. They also serve as action names in the log, so the
// tests compare against these same strings.
const char* const k_tries[] = {"try/draftObelon", "try/buildCard",    "try/sellCard",         "try/buildObelon",
                               "try/destroy",     "try/pickProgress", "try/buildFromDiscard", "try/chooseNextPlayer"};

// One move tried in the match: who, what, and the counters when it was tried.
struct Tried {
  // The action is the id of the try event; the text holds the ids of the arguments after the
  // player, separated by spaces.
  std::string seat, action, text;
  int turn = 0, draft = 0, age = 0;
  bool accepted = false;
};

// Follows the try events and the accepted moves. A try that is not followed by an accepted move
// before the next try was refused.
class MoveLog : public Zelmor::Engine::Object {
 public:
  std::vector<Tried> tried;
  // Null until the first match is prepared, which also marks that the log is not registered yet.
  PlayerSO* opponent = nullptr;
  Zelmor::IntVariable *turn = nullptr, *draft = nullptr, *age = nullptr;
  std::map<const Zelmor::Event*, std::string> names;

  // Any first argument other than the opponent, a missing player included, is logged under
  // "player".
  void OnTry(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
    Tried entry;
    PlayerSO* player = nullptr;
    if (!p_args.empty()) p_args[0].TryGet(player);
    entry.seat = player == opponent ? "opponent" : "player";
    entry.action = names[&p_event];
    std::ostringstream text;
    // Starts at 1 because the player is argument 0. For a monument move the text is the monument's
    // id, a space and the card's id; an argument that is no asset shows as a question mark.
    for (std::size_t i = 1; i < p_args.size(); ++i) {
      const auto* asset = dynamic_cast<const Zelmor::Engine::DataAsset*>(p_args[i].Object());
      text << (i > 1 ? " " : "") << (asset != nullptr ? asset->Id() : std::string("?"));
    }
    entry.text = text.str();
    // The counters are copied now, as they will have moved on by the time the log is read.
    entry.turn = turn->Value();
    entry.draft = draft->Value();
    entry.age = age->Value();
    tried.push_back(entry);
  }
  // The event does not say which move it confirms, so the latest try is taken. That holds as long
  // as a move is confirmed before the next try is raised.
  void OnMoveDone(Zelmor::Event&, const Zelmor::Args&) {
    if (!tried.empty()) tried.back().accepted = true;
  }
};

struct TutorialRun {
  int code = -1;
  std::vector<MatchResult> results;
  std::vector<Tried> tried;
  std::string err;
  // Found on the first accepted move: the live script, and whether the opponent's agrees with it.
  std::vector<std::string> disagreements;
  // Tells an empty list of disagreements from a comparison that never took place.
  bool scriptSeen = false;
};

// Where the opponent's script and the controller's differ: every opponent entry must be the
// controller's entry for the same draft position or turn, move for move.
std::vector<std::string> Disagreements(const TutoGameController& p_ctrl, const BrainTutorial& p_brain) {
  // Goes one way: entries that only the controller has are not reported, since those are the
  // player's moves.
  std::vector<std::string> out;
  for (const auto& order : p_brain.m_obelonsToDraft) {
    const auto at = static_cast<std::size_t>(order.DraftCounter);
    // The order of the tests matters: the index is used only after a negative counter and one past
    // the end are ruled out.
    if (order.DraftCounter < 0 || at >= p_ctrl.m_draftOrder.size() || p_ctrl.m_draftOrder[at] != order.ObelonToDraft)
      out.push_back("draft " + std::to_string(order.DraftCounter));
  }
  for (const auto& order : p_brain.m_actionsWithCards) {
    const auto* ctrl = p_ctrl.FindCardOrderAction(order.TurnCounter);
    // The monument is compared only for monument orders, as other actions have no use for it.
    if (ctrl == nullptr || ctrl->Action != order.Action || ctrl->CardToPlay != order.CardToPlay ||
        (order.IsBuildObelonAction() && ctrl->ObelonToBuild != order.Obelon))
      out.push_back("turn " + std::to_string(order.TurnCounter));
    // Compares addresses. With two entries for turn 5 the search returns the first, so the second
    // differs from it and is reported as "turn twice 5".
    if (p_brain.FindCardOrderAction(order.TurnCounter) != &order)
      out.push_back("turn twice " + std::to_string(order.TurnCounter));
  }
  return out;
}

// Plays the tutorial content on the engine, p_games matches from seed 1: the pupil on the player's seat,
// the content's tutorial brain on the opponent's.
// The engine is booted once per process: its persistent singletons do not come back after a shutdown.
class TutorialMatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("tutorial_test");
    config.clock = &s_clock;
    Zelmor::Engine::Engine::Boot(std::move(config), std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }
  // Static because the engine keeps a pointer to it from boot to shutdown. It is not set back
  // between tests, so time just runs on.
  static inline Zelmor::Engine::ManualClock s_clock{};
};

// Log, pupil and options are held by reference in the callbacks below; this works because
// RunMatches returns before any of them goes out of scope.
TutorialRun PlayTutorial(Testing::TutorialPupil& p_pupil, Zelmor::Engine::ManualClock& p_clock, int p_games = 1) {
  MoveLog log;
  TutorialRun run;
  MatchOptions options;
  options.quiet = true;
  options.games = p_games;
  options.roots = {ZLM_CONTENT_DIR};
  options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
  options.sceneId = "tutorial/scene";
  options.gameMode = "modes/tutorial";
  options.prepare = [&](PlayersControllerSO& p_players) {
    Zelmor::Engine::IObjectResolver* db = Zelmor::Engine::GetAssetResolver();
    auto* tutorial = dynamic_cast<BrainTutorial*>(db->ResolveObject("brains/tutorial"));
    // A failed ASSERT leaves only this callback, not the run.
    ASSERT_NE(tutorial, nullptr);
    // Done before the early return because the brains must be set for each match, while the log
    // registers once.
    p_players.FixBrain(&p_pupil, tutorial);
    // Called before each match: the log listens from the first one on.
    if (log.opponent != nullptr) return;
    log.opponent = p_players.Opponent();
    log.turn = dynamic_cast<Zelmor::IntVariable*>(db->ResolveObject("counters/turn"));
    log.draft = dynamic_cast<Zelmor::IntVariable*>(db->ResolveObject("counters/draft"));
    log.age = dynamic_cast<Zelmor::IntVariable*>(db->ResolveObject("counters/age"));
    for (const char* id : k_tries) {
      auto* event = dynamic_cast<Zelmor::Event*>(db->ResolveObject(id));
      log.names[event] = id;
      event->Register(&log, Zelmor::OnRaiseDelegate(&log, &MoveLog::OnTry));
    }
    // Nothing unregisters: the events go with the content at the end of the run.
    dynamic_cast<Zelmor::Event*>(db->ResolveObject("events/step/moveDone"))
        ->Register(&log, Zelmor::OnRaiseDelegate(&log, &MoveLog::OnMoveDone));
  };
  std::ostringstream out, err;
  run.code = RunMatches(
      options, out, err,
      [&p_clock] {
        // Moves the clock by a sixtieth of a second per frame, so match time depends on the number
        // of frames and not on the speed of the machine.
        p_clock.AdvanceSeconds(1.0 / 60.0);
        Zelmor::Engine::Engine::RunFrame();
      },
      &run.results,
      [&run](int, Zelmor::Engine::AssetDatabase& p_db) {
        if (run.scriptSeen) return;
        auto* ctrl = Zelmor::Engine::SceneManager::FindObjectOfType<TutoGameController>();
        auto* brain = p_db.Get<BrainTutorial>("brains/tutorial");
        // Returns with scriptSeen still false, so the comparison is tried again at the next
        // accepted move.
        if (ctrl == nullptr || brain == nullptr) return;
        run.scriptSeen = true;
        run.disagreements = Disagreements(*ctrl, *brain);
      });
  // Copied out, since the log ends with this function.
  run.tried = log.tried;
  run.err = err.str();
  return run;
}

// Searched anew at each call, so no pointer is carried over from one match to the next.
TutoGameController* LiveScript() { return Zelmor::Engine::SceneManager::FindObjectOfType<TutoGameController>(); }

TEST_F(TutorialMatchTest, PlaysToGameOverFromItsSolutionAndNoScriptedMoveIsRefused) {
  Testing::TutorialPupil pupil;
  const TutorialRun run = PlayTutorial(pupil, s_clock, 3);
  ASSERT_EQ(run.code, k_exitOk) << run.err;
  ASSERT_EQ(run.results.size(), 3u);
  for (const MatchResult& result : run.results) {
    EXPECT_TRUE(result.finished);
    EXPECT_NE(result.victoryType, "none");
  }
  ASSERT_TRUE(run.scriptSeen);
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(run.disagreements.empty()) << "the opponent's script differs at " << run.disagreements.front();
  int drafts = 0, scripted = 0, starterChoices = 0;
  for (const Tried& t : run.tried) {
    SCOPED_TRACE(t.seat + " " + t.action + " " + t.text + " turn " + std::to_string(t.turn));
    // The tutorial brain does not try again: one refusal of its moves would stall the match.
    EXPECT_TRUE(t.accepted) << (t.seat == "opponent" ? "a tutorial brain move" : "a solution move") << " was refused";
    if (t.action == "try/draftObelon") ++drafts;
    // Counts the tries of age I, which the sum below expects to be 20 a match.
    if (t.age == 1) ++scripted;
    // By the time the starter of age II is chosen, the age counter already reads 2.
    if (t.action == "try/chooseNextPlayer" && t.age == 2) {
      ++starterChoices;
      EXPECT_EQ(t.seat, "player") << "the player is behind on the track, or level and last to play";
      EXPECT_EQ(t.text, "players/player");
    }
  }
  // 8 monuments are drafted in a match, so 24 in the three.
  EXPECT_EQ(drafts, 3 * 8);
  EXPECT_EQ(scripted, 3 * 20) << "every move of age I is scripted";
  EXPECT_EQ(starterChoices, 3);
}

// The move kinds a test tries before the scripted one.
struct Deviation {
  std::string what;
  bool ordinaryGuardAccepts = false;
  bool tutorialGuardAccepts = false;
  // Read directly after the try, before the pupil makes the scripted move.
  bool stillOnBoard = false;
};

// Puts the player in front, the order the guards and the try events expect.
Zelmor::Args PlayerAnd(PlayerController* p_player, std::initializer_list<Zelmor::Arg> p_rest) {
  Zelmor::Args args{p_player->Player()};
  args.insert(args.end(), p_rest.begin(), p_rest.end());
  return args;
}

// At each scripted turn the pupil first tries up to three wrong moves: another card the ordinary
// rules allow, the scripted card used the wrong way, and on a monument turn the scripted card
// built as a card. At turns without a script the tutorial guards are compared with the ordinary
// ones instead.
TEST_F(TutorialMatchTest, AtAScriptedTurnEveryOtherCardMoveIsRefused) {
  Testing::TutorialPupil pupil;
  std::vector<Deviation> deviations;
  std::vector<std::string> unscriptedMismatches;
  int unscriptedTurns = 0;
  pupil.beforePlay = [&](PlayerController* p_player, std::vector<CardElement*>& p_cards) {
    TutoGameController* ctrl = LiveScript();
    ASSERT_NE(ctrl, nullptr);
    auto* board = SOManagers::Instance()->GameAccessors()->BoardCards();
    const auto* order = ctrl->FindCardOrderAction(ctrl->m_turnCounter->Value());
    PlayerSO* player = p_player->Player();
    if (order == nullptr) {
      // No entry: the tutorial guards say what the ordinary ones say, for every candidate.
      ++unscriptedTurns;
      for (CardElement* card : p_cards) {
        const Zelmor::Args args = PlayerAnd(p_player, {card});
        // Naming the base class bypasses the tutorial's override, so this asks the ordinary rule
        // with the same arguments.
        if (ctrl->IsBuildableCard(args) != ctrl->GameController::IsBuildableCard(args) ||
            ctrl->IsDiscardableCardBoard(args) != ctrl->GameController::IsDiscardableCardBoard(args))
          unscriptedMismatches.push_back(card->Id());
        for (ObelonElement* obelon : player->Obelons()) {
          const Zelmor::Args withObelon = PlayerAnd(p_player, {obelon, card});
          if (ctrl->IsBuildableObelon(withObelon) != ctrl->GameController::IsBuildableObelon(withObelon))
            unscriptedMismatches.push_back(card->Id() + " under " + obelon->Id());
        }
      }
      return;
    }
    CardElement* scripted = order->CardToPlay;
    for (CardElement* card : p_cards) {
      if (card == scripted) continue;
      const Zelmor::Args args = PlayerAnd(p_player, {card});
      // Looks for a card that is legal apart from the script, so that the script alone explains
      // the refusal.
      if (!ctrl->GameController::IsBuildableCard(args)) continue;
      // The verdicts are taken before the try, while the board and the turn are still those being
      // judged.
      Deviation d{"build " + card->Id() + " at turn " + std::to_string(ctrl->m_turnCounter->Value()), true,
                  ctrl->IsBuildableCard(args), false};
      p_player->TryToBuild(card);
      d.stillOnBoard = board->Contains(card);
      deviations.push_back(d);
      // One other card per turn is enough.
      break;
    }
    const Zelmor::Args scriptedArgs = PlayerAnd(p_player, {scripted});
    // The wrong use must differ from the order: a card to build or to put under a monument is
    // offered for sale, and a card to sell is built.
    if (order->Action != HumanOrder::CardAction::Sell) {
      Deviation d{"sell the scripted " + scripted->Id(), ctrl->GameController::IsDiscardableCardBoard(scriptedArgs),
                  ctrl->IsDiscardableCardBoard(scriptedArgs), false};
      p_player->TryToSell(scripted);
      d.stillOnBoard = board->Contains(scripted);
      deviations.push_back(d);
    } else {
      Deviation d{"build the card scripted for sale " + scripted->Id(),
                  ctrl->GameController::IsBuildableCard(scriptedArgs), ctrl->IsBuildableCard(scriptedArgs), false};
      p_player->TryToBuild(scripted);
      d.stillOnBoard = board->Contains(scripted);
      deviations.push_back(d);
    }
    // The closest wrong move: right turn and right card, but built for itself and not under the
    // monument.
    if (order->IsBuildObelonAction()) {
      Deviation d{"build the scripted " + scripted->Id() + " as a card",
                  ctrl->GameController::IsBuildableCard(scriptedArgs), ctrl->IsBuildableCard(scriptedArgs), false};
      p_player->TryToBuild(scripted);
      d.stillOnBoard = board->Contains(scripted);
      deviations.push_back(d);
    }
  };
  const TutorialRun run = PlayTutorial(pupil, s_clock);
  ASSERT_EQ(run.code, k_exitOk) << run.err;
  int ordinaryLegal = 0;
  for (const Deviation& d : deviations) {
    SCOPED_TRACE(d.what);
    EXPECT_FALSE(d.tutorialGuardAccepts);
    EXPECT_TRUE(d.stillOnBoard) << "the refused move changed nothing and the order stayed open";
    // Some deviations may be illegal anyway, for instance a scripted card the player cannot pay
    // for, so the legal ones are counted apart.
    if (d.ordinaryGuardAccepts) ++ordinaryLegal;
  }
  EXPECT_GE(ordinaryLegal, 10) << "most deviations are legal moves that only the script refuses";
  // Makes sure the comparison of the two sets of guards took place often enough to mean something.
  EXPECT_GE(unscriptedTurns, 20);
  EXPECT_TRUE(unscriptedMismatches.empty()) << unscriptedMismatches.front();
}

TEST_F(TutorialMatchTest, TheDraftAndTheAgeTwoStarterFollowTheScript) {
  Testing::TutorialPupil pupil;
  std::vector<std::string> wrongPicksKept;
  int wrongPicks = 0;
  pupil.beforeDraft = [&](PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
    TutoGameController* ctrl = LiveScript();
    auto* board = SOManagers::Instance()->GameAccessors()->BoardObelons();
    // The draft counter indexes the script without a range check, so the script must cover each
    // position at which the pupil drafts.
    ObelonElement* scripted = ctrl->m_draftOrder[static_cast<std::size_t>(ctrl->m_draftCounter->Value())];
    for (ObelonElement* obelon : p_obelons) {
      if (obelon == scripted) continue;
      ++wrongPicks;
      p_player->TryToPickObelon(obelon);
      // A pick that went through would have left the board. Ids are collected so that one failure
      // can be named after the run.
      if (!board->Contains(obelon)) wrongPicksKept.push_back(obelon->Id());
    }
  };
  std::map<int, bool> otherStarterAccepted;
  pupil.beforeChoose = [&](PlayerController* p_player) {
    TutoGameController* ctrl = LiveScript();
    PlayerSO* other = p_player->Player()->Opponant();
    const int age = ctrl->m_ageCounter->Value();
    // The guard is asked at each choice, and the answer is kept by age for the checks after the
    // run.
    otherStarterAccepted[age] = ctrl->IsChoosablePlayer({p_player->Player(), other});
    // Tried for age II only, where it must be refused. In age III it would be accepted and would
    // make the pupil's choice for it.
    if (age == 2) p_player->TryToChooseNextPlayer(other);
  };
  const TutorialRun run = PlayTutorial(pupil, s_clock);
  ASSERT_EQ(run.code, k_exitOk) << run.err;
  EXPECT_GT(wrongPicks, 0);
  EXPECT_TRUE(wrongPicksKept.empty()) << wrongPicksKept.front();
  // Needed before the lookup below: operator[] would add a missing age as false and the check
  // would pass without any choice made.
  ASSERT_EQ(otherStarterAccepted.count(2), 1u);
  EXPECT_FALSE(otherStarterAccepted[2]);
  // The refused choice left the choice open, and the player's own choice let it start age II.
  bool firstOfAgeTwo = true;
  for (const Tried& t : run.tried) {
    // The choices of a starter come when the counter already reads 2, so they are passed over to
    // reach the first real move of the age.
    if (t.age != 2 || t.action == "try/chooseNextPlayer") continue;
    if (firstOfAgeTwo) {
      EXPECT_EQ(t.seat, "player");
    }
    firstOfAgeTwo = false;
  }
  // A match can end before the choice for age III, so this is checked only if that choice came up.
  if (otherStarterAccepted.count(3) != 0) {
    EXPECT_TRUE(otherStarterAccepted[3]) << "age III is free";
  }
}

}  // namespace
}  // namespace Tarvo
