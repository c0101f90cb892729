// The online branches of the game-step machine over the content: the events it raises for the
// in-match module, in their order, and a guest that enters the match on a copy of the host's deal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/events/Event.h"
#include "game/flow/GameStep.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/tools/FlowContent.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "match/ai/BrainIA.h"
#include "match/control/PlayerController.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/EngineHarness.h"
#include "threading/DispatcherReset.h"
#include "platform/engine/Random.h"

namespace {

using namespace Tarvo;

// Holds the whole content and plays the in-match module's part by hand: a test raises the
// "online/game/on" events that a remote side would cause, and the fixture notes what the machine
// raises in return. The model belongs to the database, so machines built one after the other in a
// test work on the same boxes and players.
class OnlineGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContentTypes();
    RegisterScoringBrainTypes();
    RegisterMatchControlTypes();  // the seats' controllers
    std::vector<std::string> errors;
    auto loaded = m_db.LoadFiles(FindAssetFiles({std::string(ZLM_CONTENT_DIR)}, errors));
    ASSERT_TRUE(loaded.ok && errors.empty()) << loaded.ErrorText();
    m_model = m_db.Get<GameAccessors>("model/accessors");
    m_players = m_db.Get<PlayersControllerSO>("players/controller");
    m_config = m_db.Get<GameConfigSO>("content/standard");
    // Listening starts before a test builds a machine, so the list of raised ids is complete from
    // its first event on.
    for (const char* id : k_watched)
      Ev(id)->Register(nullptr, Zelmor::OnRaiseDelegate(this, &OnlineGraphTest::OnRaised));
    // Mode and status are set before a machine exists, so it starts out from a quick match that is
    // still being prepared.
    m_db.Get<SyncGameModeSO>("modes/current")->Value(m_db.Get<GameModeSO>("modes/quickMatch"));
    m_db.Get<CurrentGameStatusSO>("status/current")->Value(m_db.Get<GameStatusSO>("status/prepare"));
  }
  void TearDown() override {
    // Walks the same array as SetUp, which keeps the two in step when an event is added to it.
    for (const char* id : k_watched)
      Ev(id)->Unregister(nullptr, Zelmor::OnRaiseDelegate(this, &OnlineGraphTest::OnRaised));
    m_players->SetCurrentPlayer(nullptr);
  }

  Zelmor::Event* Ev(const std::string& p_id) { return m_db.Get<Zelmor::Event>(p_id); }
  // Keeps the id alone, in order of raising; the tests compare the whole sequence and not just its
  // members.
  void OnRaised(Zelmor::Event& p_event, const Zelmor::Args&) { raised.push_back(p_event.Id()); }
  // The tests read the state right after Raise, but let frames pass before they look at the boxes,
  // so that actions spread over later frames can run.
  void Frames(int p_count = 3) {
    for (int i = 0; i < p_count; ++i) m_harness.Step();
  }
  std::string State(const GameStepMachine& p_machine) const { return p_machine.CurrentState()->StateName(); }

  // The seven containers the guest copies, as element ids in order.
  std::vector<std::vector<std::string>> Boxes() const {
    std::vector<std::vector<std::string>> boxes;
    // The parameter is generic because the containers hold different element types.
    auto add = [&boxes](const auto* p_container) {
      std::vector<std::string> ids;
      for (const auto* element : p_container->Objects()) ids.push_back(element->Id());
      boxes.push_back(ids);
    };
    add(m_model->BoxCardsAgeI());
    add(m_model->BoxCardsAgeII());
    add(m_model->BoxCardsAgeIII());
    add(m_model->BoxProgress());
    add(m_model->BoardProgress());
    add(m_model->BoardObelons());
    add(m_model->BoxObelons());
    return boxes;
  }
  // What the in-match module does with the host's answers.
  template <class C>
  static void Copy(C* p_to, const C& p_from) {
    // The target is emptied first and then takes the same element pointers in the same order, so
    // the elements themselves are shared and not duplicated. Source and target must be different
    // containers, or the clearing would leave nothing to copy.
    p_to->Clear();
    for (auto* element : p_from.Objects()) p_to->Add(element, false);
  }

  // An event outside this list leaves no trace in the raised ids, so the comparisons say nothing
  // about it.
  static constexpr const char* k_watched[] = {"events/online/lookForQuickMatch",
                                              "events/online/clientMode",
                                              "online/game/send/clientReady",
                                              "online/game/send/serverReady",
                                              "online/game/send/syncGame",
                                              "online/game/send/clientSynched",
                                              "orders/draftObelon"};

  ZlmTest::DispatcherReset m_dispatcherReset;  // before the harness: see its comment
  Zelmor::Engine::EngineHarness m_harness;
  Zelmor::Engine::AssetDatabase m_db;
  GameAccessors* m_model = nullptr;
  PlayersControllerSO* m_players = nullptr;
  GameConfigSO* m_config = nullptr;
  std::vector<std::string> raised;
};

TEST_F(OnlineGraphTest, TheHostDealsOnClientReadyAndTheGuestPlaysTheCopyOfThatDeal) {
  Zelmor::Engine::Random::InitState(7);
  // What the host's boxes hold when the guest asks, kept apart from the shared model.
  CardsContainer ageI, ageII, ageIII;
  ProgressContainer tokenBox, tokenBoard;
  ObelonsContainer monumentBoard, monumentBox;
  // Host.
  std::vector<std::vector<std::string>> hostBoxes;
  std::vector<std::string> hostLayout;
  {
    // The block ends this machine before the guest's is built. Both are driven by the same event
    // objects, so two living machines would each react to what is raised.
    GameStepMachine machine(m_db.Get<GameStepMachineSO>("gamestep/machine"));
    Ev("events/step/startQuickMatch")->Raise({m_config});
    Frames();
    EXPECT_EQ(State(machine), "OnlineSearch");
    Ev("events/online/matchCreated")->Raise();
    EXPECT_EQ(State(machine), "OnlineHostWait");
    EXPECT_EQ(m_model->BoxCardsAgeI()->Count(), 0);  // nothing dealt before the guest is ready
    // The guest's readiness is what starts the deal; the configuration travels with the event.
    Ev("online/game/on/clientReady")->Raise({m_config});
    EXPECT_EQ(State(machine), "OnlineHostSynching");
    Frames();
    hostBoxes = Boxes();
    // Without this, two empty sets of boxes would pass the later comparison.
    EXPECT_FALSE(hostBoxes[0].empty());
    // The copies are taken after the deal and before gameSynched, the same point at which the
    // guest's boxes are filled below. Both sides then go through the remaining steps from equal
    // contents.
    Copy(&ageI, *m_model->BoxCardsAgeI());
    Copy(&ageII, *m_model->BoxCardsAgeII());
    Copy(&ageIII, *m_model->BoxCardsAgeIII());
    Copy(&tokenBox, *m_model->BoxProgress());
    Copy(&tokenBoard, *m_model->BoardProgress());
    Copy(&monumentBoard, *m_model->BoardObelons());
    Copy(&monumentBox, *m_model->BoxObelons());
    // The deal must have chosen a starter by now, as the answer for the guest is worked out from
    // it.
    ASSERT_NE(m_players->FirstPlayer(), nullptr);
    Ev("online/game/on/gameSynched")->Raise();
    Frames(10);
    EXPECT_EQ(State(machine), "DraftWait");
    // Read once the draft has begun, apart from the copies above, so that what the steps after the
    // synchronisation lay out can be compared as well.
    for (const auto* monument : m_model->BoardObelons()->Objects()) hostLayout.push_back(monument->Id());
    // The host's sequence has three of the watched events. The ones a guest sends must be missing,
    // and a repeated one would fail the comparison too.
    EXPECT_EQ(raised, (std::vector<std::string>{"events/online/lookForQuickMatch", "online/game/send/serverReady",
                                                "orders/draftObelon"}));
  }
  // Worked out now, because the guest's run sets the first player anew on the same object. The
  // seats are mirrored: when the host's own Player starts, that side is the Opponent for the
  // guest, hence the swap further down.
  const bool hostStarts = m_players->FirstPlayer() == m_players->Player();

  // Guest, with another random state: it must not draw anything of its own.
  raised.clear();
  Zelmor::Engine::Random::InitState(99);
  // The host's match has moved the shared status on, so it is set back before the guest starts.
  m_db.Get<CurrentGameStatusSO>("status/current")->Value(m_db.Get<GameStatusSO>("status/prepare"));
  GameStepMachine machine(m_db.Get<GameStepMachineSO>("gamestep/machine"));
  Ev("events/step/startQuickMatch")->Raise({m_config});
  Frames();
  // Here the branches part: from the search, matchCreated led to the host's wait, while connected
  // leads to the guest's side.
  Ev("events/online/connected")->Raise();
  EXPECT_EQ(State(machine), "OnlineGuestReady");
  Frames();
  Ev("online/game/on/serverReady")->Raise();
  EXPECT_EQ(State(machine), "OnlineGuestSynching");
  Frames();
  // The boxes still held the host's deal when this run began, so a count of zero shows that the
  // guest's steps emptied them. The copies must come after that, or they would be cleared as well.
  EXPECT_EQ(m_model->BoxCardsAgeI()->Count(), 0);  // emptied, not dealt
  EXPECT_EQ(m_model->BoardObelons()->Count(), 0);
  Copy(m_model->BoxCardsAgeI(), ageI);
  Copy(m_model->BoxCardsAgeII(), ageII);
  Copy(m_model->BoxCardsAgeIII(), ageIII);
  Copy(m_model->BoxProgress(), tokenBox);
  Copy(m_model->BoardProgress(), tokenBoard);
  Copy(m_model->BoardObelons(), monumentBoard);
  Copy(m_model->BoxObelons(), monumentBox);
  // The answer "host starts" names the guest's opponent.
  m_players->FixFirstPlayer(hostStarts ? m_players->Opponent() : m_players->Player());
  // Confirms that the copies brought back the contents and order of the host's deal before the
  // machine goes on.
  EXPECT_EQ(Boxes(), hostBoxes);
  Ev("online/game/on/gameSynched")->Raise();
  Frames(10);
  EXPECT_EQ(State(machine), "DraftWait");
  std::vector<std::string> guestLayout;
  for (const auto* monument : m_model->BoardObelons()->Objects()) guestLayout.push_back(monument->Id());
  // The host ran from seed 7 and the guest from 99, so an equal layout points to the copied deal
  // as its source and not to a new draw.
  EXPECT_EQ(guestLayout, hostLayout);
  // The guest answers in a fixed order: it reports ready, asks for the deal, confirms it, and then
  // reaches the draft. The host's serverReady must not appear.
  EXPECT_EQ(raised, (std::vector<std::string>{"events/online/lookForQuickMatch", "events/online/clientMode",
                                              "online/game/send/clientReady", "online/game/send/syncGame",
                                              "online/game/send/clientSynched", "orders/draftObelon"}));
}

TEST_F(OnlineGraphTest, ADisconnectionDuringTheHandshakeReturnsTheMachineToIdle) {
  GameStepMachine machine(m_db.Get<GameStepMachineSO>("gamestep/machine"));
  // The events follow each other with no frames in between, so this path rests on transitions that
  // are taken within Raise itself.
  Ev("events/step/startQuickMatch")->Raise({m_config});
  Ev("events/online/connected")->Raise();
  Ev("online/game/on/serverReady")->Raise();
  EXPECT_EQ(State(machine), "OnlineGuestSynching");
  // The connection drops after the guest has begun to synchronise but before gameSynched, so no
  // deal has been confirmed.
  Ev("online/game/on/disconnected")->Raise();
  EXPECT_EQ(State(machine), "Idle");
  // The same machine takes the next match.
  Ev("events/step/startQuickMatch")->Raise({m_config});
  // Neither the machine nor the status is renewed here; the way back to Idle alone has to leave it
  // ready for another search.
  EXPECT_EQ(State(machine), "OnlineSearch");
}

}  // namespace
