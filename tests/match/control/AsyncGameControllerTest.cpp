/*
 * Checks that AsyncGameController saves a match to a file and loads it back whole or not at all.
 * The fixture wires the controller to real containers, an id table and a history; Deal lays out
 * one of two mirrored orders and ExpectPosition tells them apart. A typical test saves the first
 * order with two moves, deals the second, then raises m_load, so the containers show whether the
 * file's position took over. m_loadedCount records how often a load was announced.
 */
#include "match/control/AsyncGameController.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/record/GameHistorySO.h"
#include "game/record/GameSnapshotSO.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "match/control/ReplayHistoryController.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "support/TempFolder.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;

class AsyncGameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_file = (m_folder / "gameSnapshot").string();

    m_players.m_player = &m_player;
    m_players.m_opponent = &m_opponent;
    m_player.m_opponant = &m_opponent;
    m_opponent.m_opponant = &m_player;
    m_accessors.m_boxCardsAgeI = &m_ageI;
    m_accessors.m_boxCardsAgeII = &m_ageII;
    m_accessors.m_boxCardsAgeIII = &m_ageIII;
    m_accessors.m_boxObelons = &m_boxObelons;
    m_accessors.m_boardProgress = &m_boardProgress;
    m_accessors.m_boxProgress = &m_boxProgress;
    // Network ids start at 1 while the array starts at 0, so m_cards[0] has id 1 and m_cards[5]
    // has id 6. Monuments and tokens are numbered the same way, each kind in its own table.
    for (std::size_t i = 0; i < std::size(m_cards); ++i) {
      m_cards[i].SetName("card" + std::to_string(i));
      m_ids.NetworkCards().emplace_back(static_cast<std::uint8_t>(i + 1), &m_cards[i]);
    }
    for (std::size_t i = 0; i < std::size(m_obelons); ++i)
      m_ids.NetworkObelons().emplace_back(static_cast<std::uint8_t>(i + 1), &m_obelons[i]);
    for (std::size_t i = 0; i < std::size(m_tokens); ++i)
      m_ids.NetworkProgress().emplace_back(static_cast<std::uint8_t>(i + 1), &m_tokens[i]);
    m_ids.SetVersion(1);
    m_counter.NotifyAfterLoad();
    m_history.m_idManager = &m_ids;
    m_history.m_actionCounter = &m_counter;

    auto* object = Zelmor::Engine::SceneObject::Create("Snapshot");
    // The object stays inactive while its components are added and their fields filled in, so that
    // they wake with every reference in place. Activating it earlier would wake the controller
    // without its events or file name.
    object->SetActive(false);
    m_replay = object->AddComponent<ReplayHistoryController>();
    m_replay->m_gameHistory = &m_history;
    // The replay begins switched off, so a test that finds it enabled knows that the load did it.
    m_replay->SetEnabled(false);
    m_controller = object->AddComponent<AsyncGameController>();
    m_controller->m_gameAccessors = &m_accessors;
    m_controller->m_playersCtrl = &m_players;
    m_controller->m_IDsManager = &m_ids;
    m_controller->m_gameHistory = &m_history;
    m_controller->m_replayHistoryController = m_replay;
    m_controller->m_gameSnapshot = &m_snapshot;
    m_controller->m_snapshotFilename = m_file;
    m_controller->m_loadSnapshotEvent = &m_load;
    m_controller->m_onSnapshotLoadedEvent = &m_loaded;
    object->SetActive(true);
    m_objects.push_back(object);
    // The receiver and method given here must be repeated in TearDown for the listener to be
    // removed.
    m_loaded.Register(nullptr, {this, &AsyncGameControllerTest::OnLoaded});
  }

  // The components hold plain pointers to the fixture's events and assets, so they are destroyed
  // here, while those members still exist. Left to m_harness they would outlive them, because it
  // is the first member and so the last to be destroyed.
  void TearDown() override {
    for (Zelmor::Engine::SceneObject* object : m_objects) Zelmor::Engine::DestroyImmediate(object);
    m_loaded.Unregister(nullptr, {this, &AsyncGameControllerTest::OnLoaded});
  }

  void OnLoaded(Zelmor::Event&, const Zelmor::Args& p_args) {
    ++m_loadedCount;
    EXPECT_TRUE(p_args.empty());
  }

  // A dealt position: two cards per age, two monuments, one token on the board and one in the box.
  void Deal(bool p_otherOrder) {
    for (Container<CardElement>* deck : std::initializer_list<Container<CardElement>*>{&m_ageI, &m_ageII, &m_ageIII})
      deck->Clear();
    m_boxObelons.Clear();
    m_boardProgress.Clear();
    m_boxProgress.Clear();
    const int a = p_otherOrder ? 1 : 0, b = 1 - a;
    m_ageI.Add(&m_cards[a], false);
    m_ageI.Add(&m_cards[b], false);
    m_ageII.Add(&m_cards[2 + a], false);
    m_ageII.Add(&m_cards[2 + b], false);
    m_ageIII.Add(&m_cards[4 + a], false);
    m_ageIII.Add(&m_cards[4 + b], false);
    m_boxObelons.Add(&m_obelons[a], false);
    m_boxObelons.Add(&m_obelons[b], false);
    m_boardProgress.Add(&m_tokens[a], false);
    m_boxProgress.Add(&m_tokens[b], false);
    m_players.FixFirstPlayer(p_otherOrder ? &m_opponent : &m_player);
  }

  // The position of Deal(false) and two moves, saved.
  void SaveMatch() {
    // The model is captured before the moves are recorded, so the file holds the opening position
    // plus a sale with order 0 and a build with order 1. A failed assertion here ends this helper
    // but not the test that called it.
    Deal(false);
    m_controller->TakeGameModelSnapshot();
    ASSERT_TRUE(m_history.AddSellCard(true, &m_cards[0], 0));
    ASSERT_TRUE(m_history.AddBuildCard(false, &m_cards[1], 1));
    m_controller->TakeActionsSnapshots();
    ASSERT_TRUE(m_controller->SaveSnapshot(m_file));
  }

  // Uses the same index swap as Deal, and compares whole lists, so a container with the right
  // elements in the wrong order fails.
  void ExpectPosition(bool p_otherOrder) {
    const int a = p_otherOrder ? 1 : 0, b = 1 - a;
    EXPECT_EQ(m_ageI.Objects(), (std::vector<CardElement*>{&m_cards[a], &m_cards[b]}));
    EXPECT_EQ(m_ageII.Objects(), (std::vector<CardElement*>{&m_cards[2 + a], &m_cards[2 + b]}));
    EXPECT_EQ(m_ageIII.Objects(), (std::vector<CardElement*>{&m_cards[4 + a], &m_cards[4 + b]}));
    EXPECT_EQ(m_boxObelons.Objects(), (std::vector<ObelonElement*>{&m_obelons[a], &m_obelons[b]}));
    EXPECT_EQ(m_boardProgress.Objects(), (std::vector<ProgressElement*>{&m_tokens[a]}));
    EXPECT_EQ(m_boxProgress.Objects(), (std::vector<ProgressElement*>{&m_tokens[b]}));
    EXPECT_EQ(m_players.FirstPlayer(), p_otherOrder ? &m_opponent : &m_player);
  }

  // Declared first so that the engine is up before the other members are built and goes down after
  // them.
  Zelmor::Engine::EngineHarness m_harness;
  std::vector<Zelmor::Engine::SceneObject*> m_objects;
  const ZlmTest::TempFolder m_folder{"tarvo_async_"};
  std::string m_file;
  PlayerSO m_player, m_opponent;
  PlayersControllerSO m_players;
  CardElement m_cards[6];
  ObelonElement m_obelons[2];
  ProgressElement m_tokens[2];
  CardsContainer m_ageI, m_ageII, m_ageIII;
  ObelonsContainer m_boxObelons;
  ProgressContainer m_boardProgress, m_boxProgress;
  GameAccessors m_accessors;
  TarvoNetworkIDsManager m_ids;
  Zelmor::IntVariable m_counter;
  GameHistorySO m_history;
  GameSnapshotSO m_snapshot;
  Zelmor::Event m_load, m_loaded;
  // Both components belong to their scene object and are gone once TearDown has destroyed it.
  ReplayHistoryController* m_replay = nullptr;
  AsyncGameController* m_controller = nullptr;
  int m_loadedCount = 0;
};

TEST_F(AsyncGameControllerTest, TheModelSnapshotIsACopyAndTheMovesAreTheHistorysOwnMap) {
  Deal(false);
  m_controller->TakeGameModelSnapshot();
  m_controller->TakeActionsSnapshots();
  // The containers change after the capture, yet the snapshot must still list both cards and the
  // token.
  m_ageI.Remove(&m_cards[0], false);
  m_boxProgress.Clear();
  EXPECT_EQ(m_snapshot.Cards_AgeI(), (std::vector<CardElement*>{&m_cards[0], &m_cards[1]}));
  EXPECT_EQ(m_snapshot.Progress_Box(), (std::vector<ProgressElement*>{&m_tokens[1]}));
  EXPECT_EQ(m_snapshot.FirstPlayer(), &m_player);
  // The moves behave the other way round: this one is added after TakeActionsSnapshots and still
  // appears in the snapshot, since both hold the same map.
  ASSERT_TRUE(m_history.AddSellCard(true, &m_cards[0], 0));
  ASSERT_TRUE(m_snapshot.Actions());
  EXPECT_EQ(m_snapshot.Actions()->size(), 1u);
}

TEST_F(AsyncGameControllerTest, LoadingReplacesTheDealtPositionAndStartsTheReplay) {
  SaveMatch();
  // The new match has been dealt otherwise, and its history emptied, before the load.
  Deal(true);
  // With the history and the snapshot in memory both emptied, the two moves found after the load
  // can come from the file alone.
  m_history.FixActionsList(nullptr);
  m_snapshot.Clear();
  m_load.Raise({});
  ExpectPosition(false);
  ASSERT_EQ(m_history.Actions()->size(), 2u);
  EXPECT_TRUE(m_history.ActionOrderExists(1));
  EXPECT_TRUE(m_replay->Enabled());
  EXPECT_EQ(m_loadedCount, 1);
}

TEST_F(AsyncGameControllerTest, ASnapshotWithoutMovesSwitchesTheReplayOff) {
  Deal(false);
  m_controller->TakeGameModelSnapshot();
  m_controller->TakeActionsSnapshots();
  ASSERT_TRUE(m_controller->SaveSnapshot(m_file));
  // This move comes after the save. The snapshot in memory shares the map and receives it, but the
  // file does not, so the empty history expected below shows that the load reads the file.
  ASSERT_TRUE(m_history.AddSellCard(true, &m_cards[0], 0));
  // A different map and an enabled replay give the load something to undo; otherwise the checks
  // below would pass even if it did nothing.
  m_history.FixActionsList(std::make_shared<ActionsMap>(ActionsMap{{0, 1}}));
  m_replay->SetEnabled(true);
  ASSERT_TRUE(m_replay->Enabled());
  m_load.Raise({});
  EXPECT_FALSE(m_replay->Enabled());
  EXPECT_TRUE(m_history.Actions()->empty());
  EXPECT_EQ(m_loadedCount, 1);
}

// Each case writes a good file, spoils the file or the id table, and then expects a refusal that
// leaves position, history and replay as they were. A reason is a piece of text looked for in
// LastLoadError.
TEST_F(AsyncGameControllerTest, AFileThatCannotBeTrustedLoadsNothing) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* reason;
  };
  // The lambdas run only at c.spoil(), after SaveMatch has written the file. The last one drops id
  // 6, the card that Deal puts in age III, so the file names a card the table no longer has.
  const Case cases[] = {
      {"missing", [&] { fs::remove(m_file); }, "no such file"},
      {"truncated", [&] { fs::resize_file(m_file, fs::file_size(m_file) - 3); }, ""},
      {"corrupt",
       [&] {
         // Opening for both reading and writing keeps the existing content, where writing alone
         // would empty the file. One byte at offset 12 is overwritten and the length stays the
         // same, unlike in the truncated case.
         std::fstream file(m_file, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(12);
         file.put('\x5A');
       },
       ""},
      {"other id-table version", [&] { m_ids.SetVersion(2); }, "version"},
      {"unknown ids", [&] { m_ids.NetworkCards().pop_back(); }, "does not know"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case: the version may be 2 and the table may be one card short, and
    // SaveMatch needs both intact.
    m_ids.SetVersion(1);
    m_ids.NetworkCards().clear();
    for (std::size_t i = 0; i < std::size(m_cards); ++i)
      m_ids.NetworkCards().emplace_back(static_cast<std::uint8_t>(i + 1), &m_cards[i]);
    m_history.FixActionsList(nullptr);
    SaveMatch();
    c.spoil();
    // The saved position is the other order, so a load that gave up halfway would leave some
    // container in the file's order and fail ExpectPosition(true).
    Deal(true);
    auto before = std::make_shared<ActionsMap>(ActionsMap{{0, 7}});
    m_history.FixActionsList(before);
    m_loadedCount = 0;
    EXPECT_FALSE(m_controller->LoadSnapshot(m_file));
    EXPECT_FALSE(m_controller->LastLoadError().empty());
    EXPECT_NE(m_controller->LastLoadError().find(c.reason), std::string::npos) << m_controller->LastLoadError();
    m_load.Raise({});
    ExpectPosition(true);
    // Compares the shared pointers, not the contents: the history must still hold the very same
    // map, not an equal one.
    EXPECT_EQ(m_history.Actions(), before);
    EXPECT_FALSE(m_replay->Enabled());
    EXPECT_EQ(m_loadedCount, 0);
  }
}

TEST_F(AsyncGameControllerTest, TheAutomaticSnapshotFollowsModelReadyAndNeverTheLoadEvent) {
  Zelmor::Event ready;
  auto* object = Zelmor::Engine::SceneObject::Create("AutoSnap");
  object->SetActive(false);
  auto* autoSnap = object->AddComponent<AutoSnapGameModel>();
  GameSnapshotSO snapshot;
  autoSnap->m_gameAccessors = &m_accessors;
  autoSnap->m_playersCtrl = &m_players;
  autoSnap->m_IDsManager = &m_ids;
  autoSnap->m_gameHistory = &m_history;
  autoSnap->m_gameSnapshot = &snapshot;
  autoSnap->m_snapshotFilename = m_file;
  autoSnap->m_loadSnapshotEvent = &m_load;
  autoSnap->m_gameModelReady = &ready;
  object->SetActive(true);
  // Leaves a loadable file at the path that autoSnap also has, so a reaction to the load event
  // would bring back the first order.
  SaveMatch();

  Deal(true);
  ready.Raise({1, 2});
  EXPECT_EQ(snapshot.Cards_AgeI(), (std::vector<CardElement*>{&m_cards[1], &m_cards[0]}));
  EXPECT_EQ(snapshot.FirstPlayer(), &m_opponent);
  // The controller listens to the same load event and would restore the file itself. With it
  // disabled, a changed position could only be the work of autoSnap.
  m_controller->SetEnabled(false);
  m_load.Raise({});
  ExpectPosition(true);
  EXPECT_EQ(m_loadedCount, 0);
  // The event and the snapshot that autoSnap points to are locals of this test, so it must go
  // before they do and cannot wait for TearDown.
  Zelmor::Engine::DestroyImmediate(object);
}

}  // namespace
}  // namespace Tarvo
