/*
 * Plays whole matches to their end with no user interface, one for each of forty seeds. The
 * game-step machine raises order events, OnOrder answers them with a try event whose arguments a
 * guard has accepted, and stepping the harness moves the match on frame by frame. Further handlers
 * count replay powers and collect the statistics record, which the test compares with the model
 * once a match is over. The counts added up over the seeds must then show that the different
 * endings and powers really occurred.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/GameStep.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/neighbours/StatGameUtils.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/tools/FlowContent.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ConditionManager.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/SOManagers.h"
#include "game/model/TargetManager.h"
#include "match/ai/BrainIA.h"
#include "match/control/GameController.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "threading/DispatcherReset.h"
#include "platform/engine/Random.h"

namespace {

using namespace Tarvo;

// Lifts the two methods to public, because the fixture itself calls them around a test.
struct OpenController : GameController {
  using GameController::OnDisable;
  using GameController::OnEnable;
};

// Whole matches over the content: the game-step graph with the match controller's guards and
// outcome handlers, and seats that answer each order at once with the first move the guards accept.
class GameStepMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContentTypes();
    // The content also holds the computer opponents' brain presets.
    RegisterScoringBrainTypes();
    std::vector<std::string> errors;
    // Finding the files reports through errors and loading them through loaded, so both are
    // tested. A fatal failure in SetUp keeps gtest from running the test body.
    auto loaded = m_db.LoadFiles(FindAssetFiles({std::string(ZLM_CONTENT_DIR)}, errors));
    ASSERT_TRUE(loaded.ok && errors.empty()) << loaded.ErrorText();
    m_accessors = m_db.Get<GameAccessors>("model/accessors");
    m_players = m_db.Get<PlayersControllerSO>("players/controller");
    m_outcome = m_db.Get<GameOverSO>("match/gameOver");
    m_managers.m_gameAccessors = m_accessors;
    m_managers.m_elementManager = m_db.Get<ElementManager>("registries/elements");
    m_managers.m_targetManager = m_db.Get<TargetManager>("registries/targets");
    m_managers.m_powerConditionsManager = m_db.Get<ConditionManager>("registries/conditions");
    // The controller's guards and events come from the same database as the machine, so both sides
    // share the same objects: an event raised by the graph is the very one the controller holds.
    OpenController& c = m_controller;
    c.m_playersCtrl = m_players;
    c.m_gameOverSO = m_outcome;
    c.m_gameStatus = m_db.Get<CurrentGameStatusSO>("status/current");
    c.m_playingGameStatus = m_db.Get<GameStatusSO>("status/playing");
    c.m_waitForPickProgress = Ev("events/step/waitPickProgress");
    c.m_replayEvent = Ev("events/model/replay");
    c.m_scientificSymbolAdded = Ev("events/model/symbolAdded");
    c.m_militaryTrackReachEnd = Ev("events/military/endReached");
    c.m_obelonBuilt = Ev("events/model/monumentBuilt");
    c.m_militarySupremacyEvent = Ev("events/outcome/militarySupremacy");
    c.m_scientificSupremacyEvent = Ev("events/outcome/scientificSupremacy");
    c.m_playerWonBySurrenderEvent = Ev("events/outcome/wonBySurrender");
    c.m_militarySupremacy = m_db.Get<VictoryType>("victory/military");
    c.m_scientificSupremacy = m_db.Get<VictoryType>("victory/scientific");
    c.m_abandon = m_db.Get<VictoryType>("victory/abandon");
    c.m_isCurrentPlayerGuard = G("isCurrentPlayer");
    c.m_isDraftableObelonGuard = G("isDraftableObelon");
    c.m_isDiscardableCardGuard = G("isDiscardableCard");
    c.m_isBuildableCardGuard = G("isBuildableCard");
    c.m_isBuildableObelonGuard = G("isBuildableObelon");
    c.m_isDestroyableGreyCard = G("isDestroyableGreyCard");
    c.m_isDestroyableBrownCard = G("isDestroyableBrownCard");
    c.m_isBuildableFromDiscard = G("isBuildableFromDiscard");
    c.m_isOutProgressPickable = G("isOutProgressPickable");
    c.m_isProgressPickable = G("isProgressPickable");
    c.m_isPlayerChoosable = G("isPlayerChoosable");
    // Called last, when the fields above are filled; TearDown pairs it with OnDisable.
    c.OnEnable();
    // TearDown repeats this list, so an order added here belongs there too. It also needs a branch
    // in OnOrder: an order without an answer leaves the match waiting until the frame limit of the
    // test runs out.
    for (const char* order :
         {"orders/draftObelon", "orders/buildOrSell", "orders/pickProgress", "orders/pickOutProgress",
          "orders/destroyGreyCard", "orders/destroyBrownCard", "orders/buildFromDiscard", "orders/chooseNextPlayer"})
      Ev(order)->Register(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepMatchTest::OnOrder));
  }
  // The delegates hold the address of this fixture, so they are taken off before its members are
  // destroyed.
  void TearDown() override {
    for (const char* order :
         {"orders/draftObelon", "orders/buildOrSell", "orders/pickProgress", "orders/pickOutProgress",
          "orders/destroyGreyCard", "orders/destroyBrownCard", "orders/buildFromDiscard", "orders/chooseNextPlayer"})
      Ev(order)->Unregister(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepMatchTest::OnOrder));
    m_controller.OnDisable();
    m_players->SetCurrentPlayer(nullptr);
  }

  Zelmor::Event* Ev(const std::string& p_id) { return m_db.Get<Zelmor::Event>(p_id); }
  Zelmor::GuardSO* G(const std::string& p_id) { return m_db.Get<Zelmor::GuardSO>("guards/" + p_id); }

  // The first candidate whose try the guards accept is raised.
  bool TryFirst(const char* p_try, Zelmor::GuardSO* p_legal, const std::vector<Zelmor::Args>& p_candidates) {
    // At most one try is raised per call. Raising it may change the board before Raise returns,
    // but the candidates were gathered beforehand into the caller's own list, so this loop does
    // not walk a container that is changing. False means that no candidate was accepted and
    // nothing was raised.
    for (const Zelmor::Args& args : p_candidates)
      if (p_legal->Authorize(args)) {
        Ev(p_try)->Raise(args);
        return true;
      }
    return false;
  }

  // Answers an order for the player it names. Each branch gathers candidate argument lists in the
  // shape its guard and try event take, then leaves the choice to TryFirst, so the order of the
  // candidates decides the move.
  void OnOrder(Zelmor::Event& p_order, const Zelmor::Args& p_args) {
    PlayerSO* p = nullptr;
    // An order carries one argument, the player who is to act; anything else is ignored.
    if (p_args.size() != 1 || !p_args[0].TryGet(p)) return;
    ++m_orders;
    const std::string& order = p_order.Id();
    // Picks from the box arrive as another order and are left out of this count.
    if (order == "orders/pickProgress") ++m_boardTokenPicks;
    // The turn is noted before it is answered, since the answer may already lead to the next one.
    // The replay count stored with it therefore excludes a replay fired by this turn's own move.
    if (order == "orders/buildOrSell")
      m_turns.push_back({p, m_db.Get<Zelmor::IntVariable>("counters/age")->Value(), m_replays});
    std::vector<Zelmor::Args> cards, sells;
    if (order == "orders/draftObelon") {
      for (ObelonElement* m : m_accessors->BoardObelons()->Objects()) cards.push_back({p, m});
      TryFirst("try/draftObelon", G("isDraftableObelon"), cards);
    } else if (order == "orders/buildOrSell") {
      // Each monument of the player is paired with each playable card, while a card alone makes
      // one entry in the second list. With 4 monuments and 6 playable cards that is 24 triples and
      // 6 pairs.
      for (CardElement* c : m_accessors->BoardCards()->CardsPyramid()->PlayableCards()) {
        for (ObelonElement* m : p->Obelons()) cards.push_back({p, m, c});
        sells.push_back({p, c});
      }
      // Building a monument is preferred, then building the card, then selling it. Each success
      // returns at once, because a second try for the same order would reach a match that has
      // already moved on. The pairs serve both the build and the sell try.
      if (TryFirst("try/buildObelon", G("isBuildableObelon"), cards)) return;
      if (TryFirst("try/buildCard", G("isBuildableCard"), sells)) return;
      TryFirst("try/sellCard", G("isDiscardableCard"), sells);
    } else if (order == "orders/pickProgress" || order == "orders/pickOutProgress") {
      // The flag picks the container and the guard together; the try event is the same for both
      // sources.
      bool box = order == "orders/pickOutProgress";
      for (ProgressElement* t : (box ? m_accessors->BoxProgress() : m_accessors->BoardProgress())->Objects())
        cards.push_back({p, t});
      TryFirst("try/pickProgress", G(box ? "isOutProgressPickable" : "isProgressPickable"), cards);
    } else if (order == "orders/destroyGreyCard" || order == "orders/destroyBrownCard") {
      // The candidates name the acting player, the owner of the card and the card; the cards
      // offered are the opponent's.
      for (CardElement* c : p->Opponant()->Cards()) cards.push_back({p, p->Opponant(), c});
      TryFirst("try/destroy", G(order == "orders/destroyGreyCard" ? "isDestroyableGreyCard" : "isDestroyableBrownCard"),
               cards);
    } else if (order == "orders/buildFromDiscard") {
      for (CardElement* c : m_accessors->Discard()->Objects()) cards.push_back({p, c});
      TryFirst("try/buildFromDiscard", G("isBuildableFromDiscard"), cards);
    } else if (order == "orders/chooseNextPlayer") {
      // There is nothing to search for, so no guard is asked here: the choice goes to the opponent
      // each time.
      Ev("try/chooseNextPlayer")->Raise({p, p->Opponant()});
    }
  }

  ZlmTest::DispatcherReset m_dispatcherReset;  // before the harness: see its comment
  Zelmor::Engine::EngineHarness m_harness;
  Zelmor::Engine::AssetDatabase m_db;
  SOManagers m_managers;
  // Declared after the database and so destroyed before it, while the assets its fields point to
  // still exist.
  OpenController m_controller;
  GameAccessors* m_accessors = nullptr;
  PlayersControllerSO* m_players = nullptr;
  GameOverSO* m_outcome = nullptr;
  int m_orders = 0;
  // Each turn's player and age, and how many replay powers had fired before it.
  struct Turn {
    PlayerSO* player;
    int age;
    int replaysBefore;
  };
  std::vector<Turn> m_turns;
  int m_replays = 0;
  int m_boardTokenPicks = 0;

 public:
  // This handler and OnStats are public because the test body names them as pointers to members.
  // That body belongs to a class derived from the fixture, and C++ does not let a derived class
  // form such a pointer to a protected member through the base's name. OnOrder is named inside the
  // fixture, so it can stay protected.
  void OnReplay(Zelmor::Event&, const Zelmor::Args&) { ++m_replays; }
  void OnStats(Zelmor::Event&, const Zelmor::Args& p_args) {
    StatGameUtils::Record record;
    // Arguments of another shape add nothing, and the count of records after the match then shows
    // the gap.
    if (p_args.size() == 1 && p_args[0].TryGet(record)) m_records.push_back(record);
  }
  std::vector<StatGameUtils::Record> m_records;
};

TEST_F(GameStepMatchTest, SeededMatchesReachGameOverWithAnOutcome) {
  std::map<std::string, int> outcomes;
  Ev("events/model/replay")->Register(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepMatchTest::OnReplay));
  Ev("events/result/sendStats")->Register(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepMatchTest::OnStats));
  // The mode is set once for all the seeds; the "computer_easy" expected in each record below
  // rests on it.
  m_db.Get<SyncGameModeSO>("modes/current")->Value(m_db.Get<GameModeSO>("modes/vsComputerEasy"));
  int extraTurns = 0, seventhMonuments = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    // Seeding comes before the machine is built and the match started, so a failing seed named in
    // a message can be played again with the same random numbers.
    Zelmor::Engine::Random::InitState(seed);
    // The database lives through all the seeds, so the status the previous match left behind is
    // put back first.
    m_db.Get<CurrentGameStatusSO>("status/current")->Value(m_db.Get<GameStatusSO>("status/prepare"));
    GameStepMachine machine(m_db.Get<GameStepMachineSO>("gamestep/machine"));
    Ev("events/step/startLocal")->Raise({m_db.Get<GameConfigSO>("content/standard")});
    // The loop stops early at GameOver. After 300 frames the match counts as stalled, and the
    // assertion names the state it is stuck in.
    for (int frame = 0; frame < 300 && machine.CurrentState()->StateName() != "GameOver"; ++frame) m_harness.Step();
    ASSERT_EQ(machine.CurrentState()->StateName(), "GameOver")
        << "seed " << seed << " stalled in " << machine.CurrentState()->StateName();
    ASSERT_TRUE(m_outcome->IsDecided()) << "seed " << seed;
    for (PlayerSO* side : {m_players->Player(), m_players->Opponent()}) EXPECT_GE(side->Gold(), 0);
    ++outcomes[m_outcome->VictoryType->Id()];
    // Records are cleared at the end of each match, so exactly one must have arrived for this
    // seed. The check is fatal because the lines below read the first entry.
    ASSERT_EQ(m_records.size(), 1u) << "seed " << seed;
    EXPECT_EQ(m_records[0].size(), 20u);
    EXPECT_EQ(m_records[0].at("gameOverType"),
              m_db.Get<StatGameUtils>("stats/utils")->GameOverTypeStr(m_outcome->VictoryType));
    // The comparison above would still hold if both sides were "Unknow"; this one rules that out.
    EXPECT_NE(m_records[0].at("gameOverType"), "Unknow");
    EXPECT_EQ(m_records[0].at("gameType"), "computer_easy");
    EXPECT_EQ(m_records[0].at("militaryTrackPosition"), std::to_string(m_accessors->MilitaryTrack()->Frontline()));
    EXPECT_EQ(m_records[0].at("playerScore"), std::to_string(m_players->Player()->VictoryPoints()));
    EXPECT_EQ(m_records[0].at("opponentScore"), std::to_string(m_players->Opponent()->VictoryPoints()));
    EXPECT_EQ(m_records[0].at("playerGold"), std::to_string(m_players->Player()->Gold()));
    EXPECT_EQ(m_records[0].at("opponentGold"), std::to_string(m_players->Opponent()->Gold()));
    // Without this the next seed would find two records.
    m_records.clear();
    // A replay power gives exactly one extra turn: the same player plays the next turn of the age, and
    // the turn after that goes to the other side unless another replay fired meanwhile.
    for (size_t t = 0; t + 1 < m_turns.size(); ++t) {
      // Each turn is compared with the one after it, and the loop bound is written as t + 1 so
      // that an empty list does not wrap below zero. If this turn was noted at 2 replays and the
      // next at 3, a replay fired in between and the player must be the same; at 2 and 2 the
      // player must change.
      const Turn& now = m_turns[t];
      const Turn& next = m_turns[t + 1];
      // Across an age change the start of play is settled by other means, such as the order to
      // choose the next player, so that pair is skipped.
      if (next.age != now.age) continue;
      const bool replayed = next.replaysBefore > now.replaysBefore;
      EXPECT_EQ(next.player == now.player, replayed) << "seed " << seed << " turn " << t;
      extraTurns += replayed ? 1 : 0;
    }
    // Keeps the last turn of this match from being paired with the first of the next. The replay
    // counter may run on, since just its differences are used.
    m_turns.clear();
    // Once seven monuments are built, no unbuilt monument stays with a player.
    int built = 0, unbuilt = 0;
    for (PlayerSO* side : {m_players->Player(), m_players->Opponent()}) {
      built += side->GetObelonsBuiltCount();
      // A player's list holds built and unbuilt monuments together, so the difference is what is
      // left: 4 held and 3 built gives 1.
      unbuilt += static_cast<int>(side->Obelons().size()) - side->GetObelonsBuiltCount();
    }
    EXPECT_LE(built, 7) << "seed " << seed;
    // Below seven, unbuilt monuments are allowed. The matches that get there are counted, so that
    // the last expectations can tell whether this check ever ran.
    if (built == 7) {
      EXPECT_EQ(unbuilt, 0) << "seed " << seed;
      ++seventhMonuments;
    }
  }
  Ev("events/result/sendStats")->Unregister(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepMatchTest::OnStats));
  Ev("events/model/replay")->Unregister(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepMatchTest::OnReplay));
  std::string summary = "board token picks=" + std::to_string(m_boardTokenPicks) +
                        " extra turns=" + std::to_string(extraTurns) +
                        " seventh monument=" + std::to_string(seventhMonuments) + " ";
  // The summary is put together before the expectations below, whose lookups would add an entry of
  // zero for an outcome that never came up.
  for (const auto& [kind, count] : outcomes) summary += kind + "=" + std::to_string(count) + " ";
  // Puts the totals into gtest's report as well as on the console.
  RecordProperty("outcomes", summary);
  // Either of the two endings is enough here. These lower bounds are about the forty seeds as a
  // group: a change to the rules or the content can shift the mix and fail them although each
  // single match ended properly.
  EXPECT_GT(outcomes["victory/civil"] + outcomes["victory/tie"], 0) << summary;
  EXPECT_GT(outcomes["victory/military"], 0) << summary;
  EXPECT_GT(outcomes["victory/scientific"], 0) << summary;
  EXPECT_GT(extraTurns, 0) << summary;
  // A pair of equal symbols orders a board-token pick.
  EXPECT_GT(m_boardTokenPicks, 0) << summary;
  EXPECT_GT(seventhMonuments, 0) << summary;
  std::cout << "outcomes: " << summary << "\n";
}

}  // namespace
