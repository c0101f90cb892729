/*
 * Plays a whole match on the content's game-step machine, with code in the place of both seats.
 * SetUp loads the content, gives the guards simple rules and registers an answer for each order
 * event. When the machine raises an order, OnOrder finds the answer by the event's address, and
 * the answer raises a "try" event with the arguments the guards expect. The test only raises the
 * start event and steps frames until the state is GameOver, then reads the counters gathered on
 * the way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/GameStep.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/tools/FlowContent.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ConditionManager.h"
#include "game/model/TargetManager.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/SOManagers.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Random.h"
#include "match/ai/BrainIA.h"

namespace {

using namespace Tarvo;

const std::string k_content = std::string(ZLM_CONTENT_DIR);

// The game-step graph of the content run by the real machine, with stand-ins for the match
// controller's guards and a seat that answers every order at once with the first legal move.
class GameStepGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before the load, which has to create objects of them.
    RegisterContentTypes();
    // The content also holds the computer opponents' brain presets.
    RegisterScoringBrainTypes();
    std::vector<std::string> errors;
    auto files = FindAssetFiles({k_content}, errors);
    ASSERT_TRUE(errors.empty());
    auto loaded = m_db.LoadFiles(files);
    ASSERT_TRUE(loaded.ok) << loaded.ErrorText();
    m_accessors = m_db.Get<GameAccessors>("model/accessors");
    m_players = m_db.Get<PlayersControllerSO>("players/controller");
    m_outcome = m_db.Get<GameOverSO>("match/gameOver");
    ASSERT_TRUE(m_accessors && m_players && m_outcome);
    m_board = m_accessors->BoardCards();
    // Filled only if the content left the list empty, in the order of the ages, since the position
    // in the list stands for the age.
    if (m_board->m_cardsPyramidsPerAge.empty())
      for (const char* id : {"layouts/ageI", "layouts/ageII", "layouts/ageIII"})
        m_board->m_cardsPyramidsPerAge.push_back(m_db.Get<CardsPyramid>(id));
    m_managers.m_gameAccessors = m_accessors;
    m_managers.m_elementManager = m_db.Get<ElementManager>("registries/elements");
    m_managers.m_targetManager = m_db.Get<TargetManager>("registries/targets");
    m_managers.m_powerConditionsManager = m_db.Get<ConditionManager>("registries/conditions");
    BindGuards();
    Answer("orders/draftObelon", [this](PlayerSO* p) {
      Try("try/draftObelon", {p, m_accessors->BoardObelons()->Objects().front()});
    });
    Answer("orders/buildOrSell", [this](PlayerSO* p) {
      // front() needs at least one playable card; the answer relies on the order being raised only
      // while there is one.
      CardElement* card = m_board->CardsPyramid()->PlayableCards().front();
      // Counts the attempts, before a guard has judged the move.
      ++m_plays;
      // A card the player cannot build is sold instead, so each order gets a move and the match
      // cannot stall for lack of means.
      if (p->CanBuildCard(card, false))
        Try("try/buildCard", {p, card});
      else
        Try("try/sellCard", {p, card});
    });
    // The player names itself as the next one, hence the same pointer twice.
    Answer("orders/chooseNextPlayer", [this](PlayerSO* p) { Try("try/chooseNextPlayer", {p, p}); });
    Answer("orders/pickProgress", [this](PlayerSO* p) {
      Try("try/pickProgress", {p, m_accessors->BoardProgress()->Objects().front()});
    });
    Answer("orders/pickOutProgress", [this](PlayerSO* p) {
      Try("try/pickProgress", {p, m_accessors->BoxProgress()->Objects().front()});
    });
    Answer("orders/buildFromDiscard", [this](PlayerSO* p) {
      Try("try/buildFromDiscard", {p, m_accessors->Discard()->Objects().front()});
    });
    // One answer serves both colours. It offers the opponent's first card of the colour and
    // returns, so one order destroys at most one card; without such a card it raises nothing.
    for (bool grey : {true, false})
      Answer(grey ? "orders/destroyGreyCard" : "orders/destroyBrownCard", [this, grey](PlayerSO* p) {
        ElementManager* kinds = m_managers.ElementManager();
        for (CardElement* card : p->Opponant()->Cards())
          if (grey ? kinds->IsGreyCard(card) : kinds->IsBrownCard(card)) {
            Try("try/destroy", {p, p->Opponant(), card});
            return;
          }
      });
    for (auto* event : {"events/step/moveDone", "events/step/endAge", "events/step/gameOver"})
      m_db.Get<Zelmor::Event>(event)->Register(nullptr, Zelmor::OnRaiseDelegate(this, &GameStepGraphTest::Count));
  }

  // Removes the order delegates while the fixture they point to still exists. This runs even if an
  // ASSERT in SetUp failed; the list then holds just what was registered so far.
  void TearDown() override {
    for (auto& [event, delegate] : m_registrations) event->Unregister(nullptr, delegate);
  }

  // Each guard gets a function over the arguments of the raised event. The size and type tests
  // stand first in each condition, so a wrong argument list is refused before any pointer is used.
  void BindGuards() {
    auto bind = [this](const char* p_id, std::function<bool(const Zelmor::Args&)> p_rule) {
      m_db.Get<Zelmor::GuardSO>(p_id)->funcGuard = std::move(p_rule);
    };
    // Null when there is no argument or the first one is not a player.
    auto player = [](const Zelmor::Args& a) {
      PlayerSO* p = nullptr;
      return !a.empty() && a[0].TryGet(p) ? p : nullptr;
    };
    // Writes argument i into the caller's pointer; false if the list is too short or the type
    // differs.
    auto item = [](const Zelmor::Args& a, size_t i, auto* o_value) { return a.size() > i && a[i].TryGet(*o_value); };
    bind("guards/isCurrentPlayer", [this, player](const Zelmor::Args& a) {
      return player(a) != nullptr && m_players->IsCurrentPlayer(player(a));
    });
    bind("guards/isDraftableObelon", [this, item](const Zelmor::Args& a) {
      PlayerSO* p = nullptr;
      ObelonElement* m = nullptr;
      return a.size() == 2 && item(a, 0, &p) && item(a, 1, &m) && m_accessors->BoardObelons()->AcceptRemove(m) &&
             p->CanAddObelon(m);
    });
    // Needs a card the board can give up and a player able to build it, the same CanBuildCard test
    // by which the answer chose to build.
    bind("guards/isBuildableCard", [this, item](const Zelmor::Args& a) {
      PlayerSO* p = nullptr;
      CardElement* c = nullptr;
      return a.size() == 2 && item(a, 0, &p) && item(a, 1, &c) && m_board->AcceptRemove(c) && p->CanBuildCard(c, false);
    });
    // For a sale the discard must accept the card; the player's means do not matter.
    bind("guards/isDiscardableCard", [this, item](const Zelmor::Args& a) {
      PlayerSO* p = nullptr;
      CardElement* c = nullptr;
      return a.size() == 2 && item(a, 0, &p) && item(a, 1, &c) && m_board->AcceptRemove(c) &&
             m_accessors->Discard()->AcceptAdd(c);
    });
    // Any two players will do, so a player may choose itself.
    bind("guards/isPlayerChoosable", [item](const Zelmor::Args& a) {
      PlayerSO* p = nullptr;
      PlayerSO* q = nullptr;
      return a.size() == 2 && item(a, 0, &p) && item(a, 1, &q);
    });
    // This guard and the three after it only count arguments; the choice of a fitting element is
    // left to the answers above.
    bind("guards/isDestroyableGreyCard", [](const Zelmor::Args& a) { return a.size() == 3; });
    bind("guards/isDestroyableBrownCard", [](const Zelmor::Args& a) { return a.size() == 3; });
    bind("guards/isBuildableFromDiscard", [](const Zelmor::Args& a) { return a.size() == 2; });
    bind("guards/isOutProgressPickable", [](const Zelmor::Args& a) { return a.size() == 2; });
    bind("guards/isProgressPickable", [this, item](const Zelmor::Args& a) {
      PlayerSO* p = nullptr;
      ProgressElement* t = nullptr;
      return a.size() == 2 && item(a, 0, &p) && item(a, 1, &t) && m_accessors->BoardProgress()->AcceptRemove(t);
    });
  }

  // The answer is stored before the delegate is registered, so an order finds it from the first
  // raise on. The delegate is kept because TearDown needs it to unregister.
  void Answer(const char* p_order, std::function<void(PlayerSO*)> p_answer) {
    m_answers[m_db.Get<Zelmor::Event>(p_order)] = std::move(p_answer);
    auto delegate = Zelmor::OnRaiseDelegate(this, &GameStepGraphTest::OnOrder);
    m_db.Get<Zelmor::Event>(p_order)->Register(nullptr, delegate);
    m_registrations.push_back({m_db.Get<Zelmor::Event>(p_order), delegate});
  }

  // The answer runs inside the order's own raise, so its "try" event is raised before this one
  // returns. The lookup expects an entry: for an unknown event it would insert an empty function,
  // and calling that throws.
  void OnOrder(Zelmor::Event& p_order, const Zelmor::Args& p_args) {
    PlayerSO* player = nullptr;
    ASSERT_TRUE(p_args.size() == 1 && p_args[0].TryGet(player));
    m_orders.push_back(p_order.Name());
    m_answers[&p_order](player);
  }

  // Keyed by the event's name, not by its content id: "events/step/endAge" is counted under
  // "endAge".
  void Count(Zelmor::Event& p_event, const Zelmor::Args&) { ++m_raised[p_event.Name()]; }

  void Try(const char* p_event, const Zelmor::Args& p_args) { m_db.Get<Zelmor::Event>(p_event)->Raise(p_args); }

  // Declared first, so it is built before the database and destroyed after it.
  Zelmor::Engine::EngineHarness m_harness;
  Zelmor::Engine::AssetDatabase m_db;
  SOManagers m_managers;
  GameAccessors* m_accessors = nullptr;
  PlayersControllerSO* m_players = nullptr;
  GameOverSO* m_outcome = nullptr;
  BoardCardsContainer* m_board = nullptr;
  std::map<Zelmor::Event*, std::function<void(PlayerSO*)>> m_answers;
  std::vector<std::pair<Zelmor::Event*, Zelmor::OnRaiseDelegate>> m_registrations;
  std::vector<std::string> m_orders;
  std::map<std::string, int> m_raised;
  int m_plays = 0;
};

TEST_F(GameStepGraphTest, AMatchOfImmediateAnswersRunsFromTheStartEventToGameOver) {
  Zelmor::Engine::Random::InitState(11);
  if (auto* status = m_db.Get<CurrentGameStatusSO>("status/current"))
    status->Value(m_db.Get<GameStatusSO>("status/prepare"));
  // The machine must exist before the start event is raised, as it is what reacts to it.
  GameStepMachine machine(m_db.Get<GameStepMachineSO>("gamestep/machine"));
  m_db.Get<Zelmor::Event>("events/step/startLocal")->Raise({m_db.Get<GameConfigSO>("content/standard")});
  // The limit of 200 frames turns a stuck match into a failed check instead of an endless loop.
  for (int frame = 0; frame < 200 && machine.CurrentState()->StateName() != "GameOver"; ++frame) m_harness.Step();

  ASSERT_EQ(machine.CurrentState()->StateName(), "GameOver") << "orders: " << m_orders.size();
  EXPECT_TRUE(m_outcome->IsDecided());
  EXPECT_EQ(m_db.Get<Zelmor::IntVariable>("counters/draft")->Value(), 8);
  EXPECT_EQ(m_db.Get<Zelmor::IntVariable>("counters/age")->Value(), 3);
  // Three ages of 20 cards: each card was taken, so with this seed the match did not end early.
  EXPECT_EQ(m_plays, 60);
  EXPECT_EQ(m_raised["endAge"], 3);
  EXPECT_EQ(m_raised["gameOver"], 1);
  // One action order per move: 8 picks, 60 card moves, 2 starter choices and the forced moves.
  EXPECT_GE(m_raised["moveDone"], 70);
  EXPECT_EQ(m_db.Get<CurrentGameStatusSO>("status/current")->Value(), m_db.Get<GameStatusSO>("status/ended"));
  // Half of the 8 drafted monuments.
  EXPECT_EQ(m_db.Get<PlayerSO>("players/player")->Obelons().size(), 4u);
}

}  // namespace
