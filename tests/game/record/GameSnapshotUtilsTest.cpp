/*
 * Checks the way of a snapshot from a dealt match to a file and back into the game model. The
 * first tests write and read files in a temporary folder, including damaged ones and failed
 * writes. The next group parses records against a small id table and pushes the result into
 * containers and history. The last group runs the whole path on loaded content: deal, record,
 * save, load into a second model, parse, push, and compare. Only ids pass through the file, so the
 * reading side needs a table of the same version to find its own elements.
 */
#include "game/record/GameSnapshotUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/model/CardsContainer.h"
#include "game/model/ContainerConditions.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/record/GameHistorySO.h"
#include "game/record/GameSnapshotSO.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "common/CommonTypes.h"
#include "common/extensions/ListExtension.h"
#include "game/model/ModelTypes.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/PowerTypes.h"
#include "game/record/RecordChecks.h"
#include "game/record/RecordTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "support/TempFolder.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;
using Zelmor::Engine::LogType;
using Zelmor::Engine::ScopedLogCapture;

// A folder of the test alone.
struct TempFolder : ZlmTest::TempFolder {
  TempFolder() : ZlmTest::TempFolder("tarvo_record_") {}
};

// Version 3 and the ids used here match the table of GameSnapshotPushTest, so its tests can parse
// this record as it is or with small changes. Each call makes a new map, so two samples are equal
// in content but do not share their actions.
GameSnapshot SampleRecord() {
  GameSnapshot record;
  record.SetVersion(3);
  record.SetHostStarts(true);
  auto actions = std::make_shared<ActionsMap>();
  (*actions)[0] = 0x00000089;
  (*actions)[1] = 330881;
  record.SetActions(actions);
  record.SetCardsAgeI({1, 2, 3});
  record.SetProgressBoard({3, 17});
  return record;
}

// Goes round the serializer so that a test can put any bytes on disk. An empty vector still
// creates the file, with length 0. The stream is closed on return, so the file is complete when
// the caller reads it.
void WriteBytes(const fs::path& p_path, const std::vector<std::uint8_t>& p_bytes) {
  std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(p_bytes.data()), static_cast<std::streamsize>(p_bytes.size()));
}

TEST(GameSnapshotUtilsTest, FileRoundTripReplacesALongerOldFile) {
  TempFolder folder;
  const fs::path file = folder.Path() / GameSnapshotUtils::k_defaultFileName;
  // The old file is longer than the new one, so the size check below would show any of its 5000
  // bytes left behind the new content.
  WriteBytes(file, std::vector<std::uint8_t>(5000, 0xAB));
  ASSERT_TRUE(GameSnapshotUtils::SerializeToFile(SampleRecord(), "gameSnapshot", folder.Path()));
  // No temporary file may stay behind after a successful save.
  EXPECT_FALSE(fs::exists(folder.Path() / "gameSnapshot.tmp"));
  std::vector<std::uint8_t> expected;
  std::string error;
  ASSERT_TRUE(SampleRecord().ToBytes(expected, error));
  EXPECT_EQ(fs::file_size(file), expected.size());

  const auto back = GameSnapshotUtils::DeserializeFromFile("gameSnapshot", folder.Path(), &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back->Actions(), *SampleRecord().Actions());
  EXPECT_EQ(back->CardsAgeI(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(back->ProgressBoard(), (std::vector<std::uint8_t>{3, 17}));
  EXPECT_TRUE(back->HostStarts());
  EXPECT_EQ(back->Version(), 3);
}

TEST(GameSnapshotUtilsTest, BadFilesLoadNothingAndSayWhy) {
  TempFolder folder;
  std::vector<std::uint8_t> good;
  std::string error;
  ASSERT_TRUE(SampleRecord().ToBytes(good, error));

  std::vector<std::uint8_t> wrongFormat = good;
  // Byte 5 is the low byte of the format version, so the file claims version 9.
  wrongFormat[5] = 9;
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  // One byte over the limit is the smallest size that must be refused.
  std::vector<std::uint8_t> oversized(GameSnapshot::k_maxFileSize + 1, 0);
  WriteBytes(folder.Path() / "wrongFormat", wrongFormat);
  WriteBytes(folder.Path() / "truncated", truncated);
  WriteBytes(folder.Path() / "oversized", oversized);
  WriteBytes(folder.Path() / "empty", {});

  const std::pair<const char*, const char*> cases[] = {{"missing", "no such file"},
                                                       {"wrongFormat", "format version 9"},
                                                       {"truncated", "truncated"},
                                                       {"oversized", "more than"},
                                                       {"empty", "truncated"}};
  // The name "missing" was never written. Each bad file must both fill the caller's error text and
  // log one warning, and the capture is made anew in each round so that the count of 1 belongs to
  // that file.
  for (const auto& [name, reason] : cases) {
    ScopedLogCapture log;
    error.clear();
    EXPECT_FALSE(GameSnapshotUtils::DeserializeFromFile(name, folder.Path(), &error).has_value()) << name;
    EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
    EXPECT_EQ(log.Count(LogType::Warning, "no snapshot loaded"), 1) << name;
  }
}

TEST(GameSnapshotUtilsTest, WriteFailureIsReportedAndKeepsTheOldFile) {
  TempFolder folder;
  ScopedLogCapture log;
  // The folders no/dir do not exist, so the file cannot be created there, and the save returns
  // false with one logged error.
  EXPECT_FALSE(GameSnapshotUtils::SerializeToFile(SampleRecord(), "gameSnapshot", folder.Path() / "no" / "dir"));
  EXPECT_EQ(log.Count(LogType::Error, "snapshot not saved"), 1);

  GameSnapshot unstorable;
  auto actions = std::make_shared<ActionsMap>();
  (*actions)[-1] = 5;
  unstorable.SetActions(actions);
  // A good file is saved first, then a record with order -1, which has no byte form, is refused
  // under the same name. The final load succeeds because the refused save left the good file in
  // place.
  ASSERT_TRUE(GameSnapshotUtils::SerializeToFile(SampleRecord(), "gameSnapshot", folder.Path()));
  EXPECT_FALSE(GameSnapshotUtils::SerializeToFile(unstorable, "gameSnapshot", folder.Path()));
  EXPECT_TRUE(GameSnapshotUtils::DeserializeFromFile("gameSnapshot", folder.Path()).has_value());
}

// Builds the id table, the containers and the accessors by hand, without loading content. The
// accessors point at the fixture's own containers, so a test can push through m_accessors and look
// at the result in m_ageI and the others.
class GameSnapshotPushTest : public ::testing::Test {
 public:
  void SetUp() override {
    m_ids.SetVersion(3);
    m_ids.NetworkCards().emplace_back(1, &m_cardA);
    m_ids.NetworkCards().emplace_back(2, &m_cardB);
    m_ids.NetworkCards().emplace_back(3, &m_cardC);
    m_ids.NetworkProgress().emplace_back(3, &m_progressA);
    m_ids.NetworkProgress().emplace_back(17, &m_progressB);
    // Id 0 is a real id here, so a look-up must not take 0 to mean unknown.
    m_ids.NetworkObelons().emplace_back(0, &m_obelon);
    m_accessors.m_boxCardsAgeI = &m_ageI;
    m_accessors.m_boxCardsAgeII = &m_ageII;
    m_accessors.m_boxCardsAgeIII = &m_ageIII;
    m_accessors.m_boxObelons = &m_boxObelons;
    m_accessors.m_boardProgress = &m_boardProgress;
    m_accessors.m_boxProgress = &m_boxProgress;
  }

  CardElement m_cardA, m_cardB, m_cardC;
  ProgressElement m_progressA, m_progressB;
  ObelonElement m_obelon;
  TarvoNetworkIDsManager m_ids;
  CardsContainer m_ageI, m_ageII, m_ageIII;
  ObelonsContainer m_boxObelons;
  ProgressContainer m_boardProgress, m_boxProgress;
  GameAccessors m_accessors;
  GameHistorySO m_history;
  GameSnapshotSO m_snapshot;
};

TEST_F(GameSnapshotPushTest, ParseRefusesAnotherTableVersion) {
  GameSnapshot record = SampleRecord();
  record.SetVersion(4);
  ScopedLogCapture log;
  // The table version is compared before anything is filled in: ids of version 4 could name other
  // elements in a version 3 table. The snapshot therefore stays empty, without a map or cards.
  EXPECT_FALSE(m_snapshot.Parse(record, m_ids, nullptr, nullptr));
  EXPECT_EQ(m_snapshot.Actions(), nullptr);
  EXPECT_TRUE(m_snapshot.Cards_AgeI().empty());
  EXPECT_EQ(log.Count(LogType::Warning, "id table version 4, the content has version 3"), 1);
}

TEST_F(GameSnapshotPushTest, ParseLeavesUnknownIdsOutAndSharesTheMap) {
  GameSnapshot record = SampleRecord();
  // Id 99 is not in the table. It is left out without failing the parse, and the others keep their
  // order: 3, 99, 1 becomes card C, card A.
  record.SetCardsAgeI({3, 99, 1});
  // Parsing does not remove repeats: the id 0 given twice yields the same monument twice.
  record.SetObelons({0, 0});
  record.SetProgressBox({17, 200});
  ASSERT_TRUE(m_snapshot.Parse(record, m_ids, nullptr, nullptr));
  // This compares pointers: the snapshot holds the record's own map, so a move added through one
  // is seen through the other.
  EXPECT_EQ(m_snapshot.Actions(), record.Actions());
  EXPECT_EQ(m_snapshot.Cards_AgeI(), (std::vector<CardElement*>{&m_cardC, &m_cardA}));
  EXPECT_EQ(m_snapshot.Obelons(), (std::vector<ObelonElement*>{&m_obelon, &m_obelon}));
  EXPECT_EQ(m_snapshot.Progress_Board(), (std::vector<ProgressElement*>{&m_progressA, &m_progressB}));
  EXPECT_EQ(m_snapshot.Progress_Box(), (std::vector<ProgressElement*>{&m_progressB}));

  // Disabling the snapshot drops its map and lists, so nothing from an earlier match is left in
  // it.
  m_snapshot.NotifyEnable();
  m_snapshot.NotifyDisable();
  EXPECT_EQ(m_snapshot.Actions(), nullptr);
  EXPECT_TRUE(m_snapshot.Cards_AgeI().empty());
}

TEST_F(GameSnapshotPushTest, PushAddsToTheContainersAndAliasesTheMap) {
  // The age I deck already holds card B and refuses duplicates: B is left out, A and C added after it.
  NoCardsDuplicate noDuplicate;
  m_ageI.m_conditions = {&noDuplicate};
  // Set directly, so the deck starts with card B whatever the containers do when adding.
  m_ageI.m_objects = {&m_cardB};
  m_snapshot.SetCards_AgeI({&m_cardA, &m_cardB, &m_cardC});
  m_snapshot.SetCards_AgeIII({&m_cardB});
  m_snapshot.SetObelons({&m_obelon});
  m_snapshot.SetProgress_Board({&m_progressB, &m_progressA});
  auto actions = std::make_shared<ActionsMap>();
  (*actions)[0] = 7;
  m_snapshot.SetActions(actions);

  GameSnapshotUtils::PushContainersAndHistory(m_snapshot, m_accessors, m_history);
  // The history takes over the snapshot's map itself and not a copy, so moves recorded later also
  // appear in the snapshot.
  EXPECT_EQ(m_history.Actions(), actions);
  EXPECT_EQ(m_ageI.Objects(), (std::vector<CardElement*>{&m_cardB, &m_cardA, &m_cardC}));
  EXPECT_TRUE(m_ageII.Objects().empty());
  EXPECT_EQ(m_ageIII.Objects(), (std::vector<CardElement*>{&m_cardB}));
  EXPECT_EQ(m_boxObelons.Objects(), (std::vector<ObelonElement*>{&m_obelon}));
  EXPECT_EQ(m_boardProgress.Objects(), (std::vector<ProgressElement*>{&m_progressB, &m_progressA}));
  EXPECT_TRUE(m_boxProgress.Objects().empty());

  // A snapshot without a map gives the history an empty one, shared from then on; without a first
  // player the turn order is left alone.
  GameSnapshotSO bare;
  PlayersControllerSO players;
  ScopedLogCapture log;
  GameSnapshotUtils::PushToGameModel(bare, m_accessors, players, m_history);
  EXPECT_EQ(players.FirstPlayer(), nullptr);
  EXPECT_EQ(log.Count(LogType::Warning, "names no first player"), 1);
  ASSERT_NE(m_history.Actions(), nullptr);
  EXPECT_TRUE(m_history.Actions()->empty());
  // The new empty map is handed to both sides, so even a snapshot that came without one shares its
  // moves with the history.
  EXPECT_EQ(m_history.Actions(), bare.Actions());
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// A match dealt from the fixture content, saved, and read back into a second, fresh copy of the
// content (other element objects: only the ids travel).
class GameSnapshotMatchTest : public ::testing::Test {
 public:
  // One separate copy of the content. The four pointers are null until Load finds them in this
  // model's own database, while the two players are plain members and do not come from the
  // content.
  struct Model {
    Zelmor::Engine::AssetDatabase database;
    GameAccessors* accessors = nullptr;
    TarvoNetworkIDsManager* ids = nullptr;
    GameHistorySO* history = nullptr;
    GameSnapshotSO* snapshot = nullptr;
    PlayerSO player;
    PlayerSO opponent;

    // Returns void because gtest's ASSERT checks need it. They leave Load at the first failure, so
    // the pointers are looked up only after the folder has loaded.
    void Load() {
      const auto result = database.LoadFolder(fs::path(ZLM_TEST_DATA_DIR) / "game/record/match");
      ASSERT_TRUE(result.ok) << result.ErrorText();
      accessors = database.Get<GameAccessors>("board/accessors");
      ids = database.Get<TarvoNetworkIDsManager>("record/NetworkIDs");
      history = database.Get<GameHistorySO>("record/history");
      snapshot = database.Get<GameSnapshotSO>("record/snapshot");
      ASSERT_TRUE(accessors && ids && history && snapshot);
    }
  };

  // Runs once before the first test of this suite. The content names its types as text, such as
  // "Tarvo.CardElement", so they have to be registered before a Load.
  static void SetUpTestSuite() {
    Zelmor::RegisterCommonTypes();
    RegisterGameModelTypes();
    RegisterPowerAndPlayerTypes();
    RegisterRecordTypes();
  }

  template <class T>
  static std::vector<std::string> Names(const std::vector<T*>& p_elements) {
    // The two models hold different objects, so their pointers can never match. Comparing the ids
    // in list order checks both which elements are there and how they are ordered.
    std::vector<std::string> names;
    names.reserve(p_elements.size());
    for (const T* element : p_elements) names.push_back(element->Id());
    return names;
  }

  // Deals as the set-up does: each age list shuffled into its deck, 4 of the monuments into the
  // box, every token into the box then the first 3 onto the board.
  static void Deal(Model& p_model) {
    const auto deal = [&p_model](const std::string& p_prefix, CardsContainer* p_deck) {
      std::vector<CardElement*> cards;
      for (CardElement* card : p_model.database.All<CardElement>()) {
        // rfind with position 0 can match only at the start, so this tests for a prefix:
        // "cards/a1/late" belongs to "cards/a1/" and not to "cards/a2/".
        if (card->Id().rfind(p_prefix, 0) == 0) cards.push_back(card);
      }
      // Shuffles the local list before the cards are added, so the deck receives them in their
      // dealt order.
      Zelmor::ListExtension::Shuffle(cards);
      for (CardElement* card : cards) p_deck->Add(card, false);
    };
    deal("cards/a1/", p_model.accessors->BoxCardsAgeI());
    deal("cards/a2/", p_model.accessors->BoxCardsAgeII());
    deal("cards/a3/", p_model.accessors->BoxCardsAgeIII());
    std::vector<ObelonElement*> obelons = p_model.database.All<ObelonElement>();
    Zelmor::ListExtension::Shuffle(obelons);
    // The loop offers the box each monument in shuffled order and sets no limit of its own.
    for (ObelonElement* obelon : obelons) p_model.accessors->BoxObelons()->Add(obelon, false);
    std::vector<ProgressElement*> tokens = p_model.database.All<ProgressElement>();
    Zelmor::ListExtension::Shuffle(tokens);
    for (ProgressElement* token : tokens) p_model.accessors->BoxProgress()->Add(token, false);
    // Must come after the loop that fills the box, since the board's 3 tokens are taken out of it.
    ProgressContainer::MoveElements(*p_model.accessors->BoxProgress(), *p_model.accessors->BoardProgress(), 3);
  }
};

TEST_F(GameSnapshotMatchTest, SavedMatchReloadsIntoAFreshModel) {
  TempFolder folder;
  // A fixed seed before the deal makes the draws taken from this generator the same in each run.
  Zelmor::Engine::Random::InitState(20261226);
  Model dealt;
  dealt.Load();
  Deal(dealt);
  GameAccessors& a = *dealt.accessors;

  // Two moves, then the starting position taken as the snapshot control does.
  dealt.history->ResetGameHistory();
  ASSERT_TRUE(dealt.history->AddDraftObelon(false, a.BoxObelons()->Objects()[0], 0));
  ASSERT_TRUE(dealt.history->AddChooseFirstPlayer(true, false, 1));
  GameSnapshotSO& taken = *dealt.snapshot;
  // The opponent is made first player so that the record stores false for HostStarts. The save and
  // the load then have to carry a choice that differs from "the own player starts".
  taken.SetFirstPlayer(&dealt.opponent);
  taken.SetCards_AgeI(a.BoxCardsAgeI()->Objects());
  taken.SetCards_AgeII(a.BoxCardsAgeII()->Objects());
  taken.SetCards_AgeIII(a.BoxCardsAgeIII()->Objects());
  taken.SetObelons(a.BoxObelons()->Objects());
  taken.SetProgress_Board(a.BoardProgress()->Objects());
  taken.SetProgress_Box(a.BoxProgress()->Objects());
  taken.SetActions(dealt.history->Actions());

  // The third argument is the player that counts as host. The first player is dealt.opponent and
  // not dealt.player, so HostStarts is false.
  const GameSnapshot record(taken, *dealt.ids, &dealt.player);
  EXPECT_FALSE(record.HostStarts());
  EXPECT_EQ(record.Version(), dealt.ids->Version());
  ASSERT_TRUE(GameSnapshotUtils::SerializeToFile(record, GameSnapshotUtils::k_defaultFileName, folder.Path()));

  Model fresh;
  fresh.Load();
  std::string error;
  const auto back = GameSnapshotUtils::DeserializeFromFile(GameSnapshotUtils::k_defaultFileName, folder.Path(), &error);
  ASSERT_TRUE(back.has_value()) << error;
  PlayersControllerSO players;
  // These players do not come from the loaded content, so the controller's two places and the
  // links between the players are set by hand before Parse and the push use them.
  players.m_player = &fresh.player;
  players.m_opponent = &fresh.opponent;
  fresh.player.m_opponant = &fresh.opponent;
  fresh.opponent.m_opponant = &fresh.player;
  ASSERT_TRUE(fresh.snapshot->Parse(*back, *fresh.ids, players));
  EXPECT_EQ(fresh.snapshot->FirstPlayer(), &fresh.opponent);
  // Parse has only filled the snapshot. This call moves the position on into the containers, the
  // turn order and the history.
  GameSnapshotUtils::PushToGameModel(*fresh.snapshot, *fresh.accessors, players, *fresh.history);
  EXPECT_EQ(players.FirstPlayer(), &fresh.opponent);
  EXPECT_EQ(players.CurrentPlayer(), &fresh.opponent);
  EXPECT_EQ(players.NextPlayer(), &fresh.player);

  const GameAccessors& f = *fresh.accessors;
  EXPECT_EQ(Names(f.BoxCardsAgeI()->Objects()), Names(a.BoxCardsAgeI()->Objects()));
  EXPECT_EQ(Names(f.BoxCardsAgeII()->Objects()), Names(a.BoxCardsAgeII()->Objects()));
  EXPECT_EQ(Names(f.BoxCardsAgeIII()->Objects()), Names(a.BoxCardsAgeIII()->Objects()));
  EXPECT_EQ(Names(f.BoxObelons()->Objects()), Names(a.BoxObelons()->Objects()));
  EXPECT_EQ(Names(f.BoardProgress()->Objects()), Names(a.BoardProgress()->Objects()));
  EXPECT_EQ(Names(f.BoxProgress()->Objects()), Names(a.BoxProgress()->Objects()));
  // Fixed counts, because the comparisons above would also pass if both models were empty.
  EXPECT_EQ(f.BoxCardsAgeI()->Count(), 6);
  EXPECT_EQ(f.BoardProgress()->Count(), 3);
  // Between the two models the moves are equal by value, as they went through a file. Within the
  // fresh model, history and snapshot hold the very same map, which the next check compares by
  // pointer.
  EXPECT_EQ(*fresh.history->Actions(), *dealt.history->Actions());
  EXPECT_EQ(fresh.history->Actions(), fresh.snapshot->Actions());

  // Read by the other application of the match, the same file names its own player first.
  GameSnapshotSO otherSide;
  // The two players are passed in swapped places. HostStarts is false, so the second one given is
  // taken as first player, here fresh.player.
  ASSERT_TRUE(otherSide.Parse(*back, *fresh.ids, &fresh.opponent, &fresh.player));
  EXPECT_EQ(otherSide.FirstPlayer(), &fresh.player);
}

TEST_F(GameSnapshotMatchTest, ContentTablePassesItsChecks) {
  Model model;
  model.Load();
  // The untouched content must give no finding, so the one found below can only come from the
  // added card.
  EXPECT_TRUE(CheckIdTables(model.database).empty());

  // A card the table does not know is reported.
  ASSERT_TRUE(
      model.database.LoadText(R"({"assets": [{"id": "cards/a1/late", "type": "Tarvo.CardElement"}]})", "late").ok);
  // The text adds a card to the loaded database while the id table stays as it was. That must give
  // exactly one finding, which names the table, the field that lacks the entry and the card.
  const std::vector<IdTableFinding> errors = CheckIdTables(model.database);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0].table, model.ids);
  EXPECT_EQ(errors[0].field, "m_networkCards");
  EXPECT_NE(errors[0].text.find("card \"cards/a1/late\" has no id"), std::string::npos) << errors[0].text;
}

TEST_F(GameSnapshotMatchTest, DefaultFolderIsThePersistentDataFolder) {
  TempFolder folder;
  Zelmor::Engine::FolderConfig config;
  // The path lies inside the temporary folder, so the test writes nothing to the real data folder
  // of the user.
  config.persistentDataPath = (folder.Path() / "persistent").string();
  Zelmor::Engine::Application::ConfigureFolders(config);
  // No folder is passed here, unlike in the other tests, so the configured one is used. The check
  // on the full path shows where the file went, which a save and load that agreed on a wrong
  // folder would not.
  ASSERT_TRUE(GameSnapshotUtils::SerializeToFile(SampleRecord(), "gameSnapshot"));
  EXPECT_TRUE(fs::exists(folder.Path() / "persistent" / "gameSnapshot"));
  EXPECT_TRUE(GameSnapshotUtils::DeserializeFromFile("gameSnapshot").has_value());
}

}  // namespace
}  // namespace Tarvo
