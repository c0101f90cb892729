/*
 * These tests check how the end of a match is turned into a keyed text record and when that record
 * is sent. The fixture builds a two-sided world, gives its elements ids and fills the two key
 * tables; each test then sets the containers and the outcome and reads the record back by key. The
 * sending test goes through the step's Execute and reads the record from the recorded event
 * instead. Side A is this device's player throughout and side B the opponent. The last two tests
 * need no fixture and cover the counters of a profile: their conversion, random values and printed
 * form.
 */
#include "game/flow/neighbours/StatGameUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/steps/EndActions.h"
#include "game/model/IBrain.h"
#include "game/model/PlayersControllerSO.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Random.h"
#include "threading/ZLMThread.h"

namespace Tarvo {
namespace {

using Testing::ArgAs;
using Testing::Recorder;
using Record = StatGameUtils::Record;

// Follows the record's own iteration order, so a comparison of the result checks the order of the
// keys as well as their presence.
std::vector<std::string> Keys(const Record& p_record) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : p_record) keys.push_back(key);
  return keys;
}

// A named asset that drives a side.
class NamedBrain : public Zelmor::Engine::DataAsset, public IBrain {
 public:
  // The overrides do nothing because no turn is played here; the brain only has to exist and carry
  // the name that comes back under "brainType".
  void DraftObelon(PlayerController*, std::vector<ObelonElement*>&) override {}
  void PlayCard(PlayerController*, std::vector<CardElement*>&) override {}
  void BuildCardFromDiscard(PlayerController*, std::vector<CardElement*>&) override {}
  void DestroyCard(PlayerController*, std::vector<CardElement*>&) override {}
  void PickProgress(PlayerController*, std::vector<ProgressElement*>&) override {}
  void ChooseNextPlayer(PlayerController*) override {}
};

// Two sides of the rules world with a few elements each, an id table for them, the key tables and
// the end-of-match step wired to them.
class StatGameUtilsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The thread state is reset before the harness and the world are built, so nothing from an
    // earlier test carries over into them.
    Zelmor::Threading::ZLMThread::ResetForTests();
    m_harness = std::make_unique<Zelmor::Engine::EngineHarness>();
    m_world = std::make_unique<Testing::RulesWorld>();
    m_players.m_player = &A().player;
    m_players.m_opponent = &B().player;
    m_brain.SetName("ia.shallow");
    m_players.m_opponantBrain = &m_brain;
    // B is fixed as first player, which is why the record reads "Opponent" under "firstPlayer".
    m_players.FixFirstPlayer(&B().player);
    m_world->InitPlayers();
    GameAccessors& a = m_world->accessors;
    // The accessors only point at the containers: a test fills a side's m_objects later and the
    // record sees the change without any rewiring.
    a.m_playerCards = &A().cards;
    a.m_opponantCards = &B().cards;
    a.m_playerProgress = &A().progress;
    a.m_opponantProgress = &B().progress;
    a.m_playerObelons = &A().obelons;
    a.m_opponantObelons = &B().obelons;
    a.m_discard = &m_discard;
    a.m_boardProgress = &m_board;

    for (int i = 0; i < 6; ++i) m_cards.push_back(m_world->MakeCard("card" + std::to_string(i), &m_world->blue));
    for (int i = 0; i < 3; ++i) m_tokens.push_back(m_world->MakeProgress("token" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) m_monuments.push_back(m_world->MakeObelon("monument" + std::to_string(i)));
    // Ids 3, 41, 120 and 0 for the cards that get one; card 5 has none.
    const std::uint8_t cardIds[] = {3, 41, 120, 0, 7};
    // The loop gives ids to five of the six cards. Card 4 gets 7, and m_cards[5] stays out of the
    // table to serve as the element that lists must skip.
    for (int i = 0; i < 5; ++i) m_ids.NetworkCards().emplace_back(cardIds[i], m_cards[static_cast<std::size_t>(i)]);
    // Tokens 0, 1 and 2 get the ids 10, 11 and 12.
    for (int i = 0; i < 3; ++i)
      m_ids.NetworkProgress().emplace_back(static_cast<std::uint8_t>(10 + i), m_tokens[static_cast<std::size_t>(i)]);
    // Monuments 0 to 3 get the ids 200 to 203, which still fit the one-byte id type.
    for (int i = 0; i < 4; ++i)
      m_ids.NetworkObelons().emplace_back(static_cast<std::uint8_t>(200 + i), m_monuments[static_cast<std::size_t>(i)]);

    m_civil.SetName("civil");
    m_tie.SetName("tie");
    m_military.SetName("military");
    // The asset names differ from the texts in the key tables below ("vsComputerEasy" against
    // "computerEasy"), so a record built from the name instead of the table would fail the tests.
    m_offline.SetName("vsComputerEasy");
    m_online.SetName("quickMatch");
    m_unlisted.SetName("tutorial");
    m_utils.m_idManager = &m_ids;
    m_utils.m_playersControllerSO = &m_players;
    // The table is keyed by asset pointer. m_abandon has no row, which makes it the victory type
    // that falls back to the unknown text.
    m_utils.m_gameOverKeys = {{&m_civil, "CivilianVictory"}, {&m_military, "SupremacyMilitary"}, {&m_tie, "Tie"}};
    // m_unlisted has no row here and is in neither mode list of the step below, so it covers both
    // the unknown text and the case where nothing is sent.
    m_utils.m_gameModeKeys = {{&m_offline, "computerEasy"}, {&m_online, "quickmatch"}};
    // These two values come back as "matchID" and "isServer" in the records of online matches.
    m_match.UpdateData("lobby-42", true);

    m_send.SetName("sendStats");
    // The recorder has to listen before a test executes the step, otherwise the raise would go by
    // unseen.
    m_recorder.Listen(m_send);
    m_action.m_sendStatsEvent = &m_send;
    m_action.m_currentGameModeSO = &m_current;
    m_action.m_offlineGameModes = {&m_offline};
    m_action.m_onlineGameModes = {&m_online};
    m_action.m_statGameUtils = &m_utils;
    m_action.m_gameOver = &m_outcome;
    m_action.m_gameAccessors = &m_world->accessors;
    m_action.m_playersCtrl = &m_players;
    m_action.m_player = &A().player;
    m_action.m_opponent = &B().player;
    m_action.m_onlineMatchData = &m_match;
    // The two pseudos become the "player" and "opponent" values of an online record.
    A().player.SetPseudo("Ana");
    B().player.SetPseudo("Bo");
  }
  void TearDown() override {
    // m_players is a field and outlives the world, so the current player is cleared before the
    // world that holds the players goes away.
    m_players.SetCurrentPlayer(nullptr);
    // The world is released before the harness, the reverse of the order in which SetUp built
    // them.
    m_world.reset();
    m_harness.reset();
  }

  Testing::Side& A() { return m_world->a; }
  Testing::Side& B() { return m_world->b; }

  // Builds a record with fixed figures, so that a test only chooses the winner, the victory type
  // and the mode. The same winner goes into the outcome asset and into the call, which keeps the
  // two in agreement.
  Record Build(const PlayerSO* p_winner, VictoryType* p_type, GameModeSO* p_mode) {
    m_outcome.VictoryType = p_type;
    // The cast only fits the field's non-const type; callers pass one of the world's own players,
    // which are not const, or null for a tie.
    m_outcome.Winner = const_cast<PlayerSO*>(p_winner);
    // The four figures are the gold of both sides, then their scores: 12 and -3, 45 and -7. The
    // opponent's are negative to check that the sign reaches the text, and all four differ so that
    // a swap would show.
    return m_utils.CreateDictionary(p_mode, &A().player, p_winner, &m_outcome, &m_world->accessors, 12, -3, 45, -7,
                                    m_players.FirstPlayer());
  }

  // Held by pointer so that SetUp can create it after the thread reset and TearDown can release it
  // while the other fields still exist.
  std::unique_ptr<Zelmor::Engine::EngineHarness> m_harness;
  std::unique_ptr<Testing::RulesWorld> m_world;
  PlayersControllerSO m_players;
  NamedBrain m_brain;
  CardsContainer m_discard;
  ProgressContainer m_board;
  std::vector<CardElement*> m_cards;
  std::vector<ProgressElement*> m_tokens;
  std::vector<ObelonElement*> m_monuments;
  TarvoNetworkIDsManager m_ids;
  VictoryType m_civil, m_tie, m_military, m_abandon;
  GameModeSO m_offline, m_online, m_unlisted;
  StatGameUtils m_utils;
  OnlineDataMatchSO m_match;
  GameOverSO m_outcome;
  SyncGameModeSO m_current;
  Zelmor::Event m_send;
  SendStatsAction m_action;
  Recorder m_recorder;
};

// Each id is padded with zeros to three digits, enough for the largest byte value, 255. Groups are
// joined by semicolons with none at the end.
TEST_F(StatGameUtilsTest, IdListsAreThreeDigitGroupsJoinedBySemicolons) {
  EXPECT_EQ(StatGameUtils::CreateStringIDs({3, 41, 120}), "003;041;120");
  // Zero is a real id and gives a group of its own, which keeps it distinct from the empty list.
  EXPECT_EQ(StatGameUtils::CreateStringIDs({0}), "000");
  EXPECT_EQ(StatGameUtils::CreateStringIDs({255, 9}), "255;009");
  EXPECT_EQ(StatGameUtils::CreateStringIDs({}), "");
  // An element without an id is skipped; a missing container is the empty text.
  const std::vector<CardElement*> cards = {m_cards[0], m_cards[5], m_cards[1], m_cards[2]};
  // The card without an id stands between the first two, so a skipped element that left an empty
  // group behind would show as two semicolons in a row.
  EXPECT_EQ(m_utils.CreateListIDs(&cards), "003;041;120");
  // The cast names the element type, which a bare nullptr would leave open between cards and
  // tokens.
  EXPECT_EQ(m_utils.CreateListIDs(static_cast<const std::vector<CardElement*>*>(nullptr)), "");
  // Token 2 comes before token 0, so the result "012;010" follows the order of the container and
  // is not sorted by id.
  const std::vector<ProgressElement*> tokens = {m_tokens[2], m_tokens[0]};
  EXPECT_EQ(m_utils.CreateListIDs(&tokens), "012;010");
}

TEST_F(StatGameUtilsTest, TheRecordHasItsTwentyKeysInOrderWithTheirValueForms) {
  A().cards.m_objects = {m_cards[0], m_cards[1]};
  B().cards.m_objects = {m_cards[2]};
  // Card 3 has id 0 and card 5 has none, so the discard must read "000": the first is kept and the
  // second dropped.
  m_discard.m_objects = {m_cards[3], m_cards[5]};
  A().progress.m_objects = {m_tokens[0]};
  m_board.m_objects = {m_tokens[1], m_tokens[2]};
  // A monument with a card under it is built; one without is listed only among its owner's unbuilt.
  m_monuments[0]->Build(m_cards[4], true);
  // Side A has one monument of each kind: 200 goes to its built list and 201 to its unbuilt list.
  A().obelons.m_objects = {m_monuments[0], m_monuments[1]};
  // Neither monument of side B is built, so its built list is the empty text while its key stays
  // in the record.
  B().obelons.m_objects = {m_monuments[2], m_monuments[3]};
  m_world->track.m_frontline = 6;

  const Record record = Build(&B().player, &m_civil, &m_offline);
  // Comparing the whole list fails on a missing, an extra or a moved key, which the lookups by key
  // further down would not all notice.
  EXPECT_EQ(Keys(record), (std::vector<std::string>{"gameType",
                                                    "brainType",
                                                    "winner",
                                                    "gameOverType",
                                                    "playerScore",
                                                    "opponentScore",
                                                    "playerCards",
                                                    "opponentCards",
                                                    "discard",
                                                    "playerProgress",
                                                    "opponentProgress",
                                                    "boardProgress",
                                                    "playersObelonsBuilt",
                                                    "opponentObelonsBuilt",
                                                    "playersObelonsUnbuilt",
                                                    "opponentObelonsUnbuilt",
                                                    "playerGold",
                                                    "opponentGold",
                                                    "militaryTrackPosition",
                                                    "firstPlayer"}));
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"gameType", "computerEasy"},
      {"brainType", "ia.shallow"},
      {"winner", "Opponent"},
      {"gameOverType", "CivilianVictory"},
      {"playerScore", "45"},
      {"opponentScore", "-7"},
      {"playerCards", "003;041"},
      {"opponentCards", "120"},
      {"discard", "000"},
      {"playerProgress", "010"},
      {"opponentProgress", ""},
      {"boardProgress", "011;012"},
      {"playersObelonsBuilt", "200"},
      {"opponentObelonsBuilt", ""},
      {"playersObelonsUnbuilt", "201"},
      {"opponentObelonsUnbuilt", "202;203"},
      {"playerGold", "12"},
      {"opponentGold", "-3"},
      {"militaryTrackPosition", "6"},
      {"firstPlayer", "Opponent"},
  };
  // The key is streamed into the message because all the comparisons share this one line.
  for (const auto& [key, value] : expected) EXPECT_EQ(record.at(key), value) << key;
}

TEST_F(StatGameUtilsTest, KindsOutsideTheTablesAndPlayersOfNeitherSide) {
  // A tie has no winner; a mode or victory type missing from its table is the fallback text.
  Record record = Build(nullptr, &m_abandon, &m_unlisted);
  EXPECT_EQ(record.at("winner"), "None");
  EXPECT_EQ(record.at("gameType"), "Unknow");
  EXPECT_EQ(record.at("gameOverType"), "Unknow");
  // A null mode is answered with the fallback text, just like a mode without a row.
  EXPECT_EQ(m_utils.GetGameModeStr(nullptr), "Unknow");
  // The fallback is a field read at the time of the call, so changing it changes the following
  // answers at once.
  m_utils.m_unknowStr = "?";
  EXPECT_EQ(m_utils.GameOverTypeStr(nullptr), "?");
  // Compared by asset, never by name.
  VictoryType sameName;
  sameName.SetName("civil");
  EXPECT_EQ(m_utils.GameOverTypeStr(&sameName), "?");
  EXPECT_EQ(m_utils.GetPlayerStr(&A().player), "Player");
  EXPECT_EQ(m_utils.GetPlayerStr(&B().player), "Opponent");
  PlayerSO stranger;
  // A player that is neither side gets the same text as the missing winner of a tie.
  EXPECT_EQ(m_utils.GetPlayerStr(&stranger), "None");
  // A new object is used for the default because m_utils had its own text changed above.
  EXPECT_EQ(StatGameUtils().m_unknowStr, "Unknow");
  // The text form fills the twenty keys in order.
  std::vector<std::string> values(20);
  // Each value is its own index, so "firstPlayer", the last of the twenty keys, must hold "19".
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::to_string(i);
  const Record texts = StatGameUtils::CreateDictionary(values);
  // Both ways of building a record must give the same keys in the same order.
  EXPECT_EQ(Keys(texts), Keys(record));
  EXPECT_EQ(texts.at("firstPlayer"), "19");
}

TEST_F(StatGameUtilsTest, MultiplayerKeysFollowTheTwentyInOrder) {
  Record record = Build(&A().player, &m_civil, &m_online);
  // A null record is refused with false instead of being dereferenced.
  EXPECT_FALSE(StatGameUtils::AddMultiplayerData(nullptr, "Ana", "Bo", true, "x"));
  ASSERT_TRUE(StatGameUtils::AddMultiplayerData(&record, "Ana", "Bo", false, ""));
  const std::vector<std::string> keys = Keys(record);
  ASSERT_EQ(keys.size(), 24u);
  // The first twenty keys are skipped; what follows must be exactly the four that were added.
  EXPECT_EQ(std::vector<std::string>(keys.begin() + 20, keys.end()),
            (std::vector<std::string>{"player", "opponent", "isServer", "matchID"}));
  EXPECT_EQ(record.at("isServer"), "false");
  // An empty match id still gets its key, so the number of keys does not depend on the values.
  EXPECT_EQ(record.at("matchID"), "");
}

// One row of the table below. The mode is a pointer to member because the mode assets belong to
// the fixture and are only reached through the running test.
struct SendCase {
  const char* name;
  GameModeSO StatGameUtilsTest::*mode;  // null: no current mode
  int winner;                           // 0 this device's player, 1 the opponent, -1 a tie
  bool sent;
  // Null in the rows that send nothing; the loop moves on before it would read it.
  const char* winnerText;
  bool onlineKeys;
};

// An offline match is sent whatever its outcome. An online match is sent when this device's player
// won or nobody did, but not when the opponent won. A mode in neither list sends nothing.
TEST_F(StatGameUtilsTest, TheEndOfMatchStepSendsAsTheModeListsAndTheOutcomeSay) {
  const std::vector<SendCase> cases = {
      {"online won", &StatGameUtilsTest::m_online, 0, true, "Player", true},
      {"online lost", &StatGameUtilsTest::m_online, 1, false, nullptr, false},
      {"online tie", &StatGameUtilsTest::m_online, -1, true, "None", true},
      {"offline won", &StatGameUtilsTest::m_offline, 0, true, "Player", false},
      {"offline lost", &StatGameUtilsTest::m_offline, 1, true, "Opponent", false},
      {"offline tie", &StatGameUtilsTest::m_offline, -1, true, "None", false},
      {"in neither list", &StatGameUtilsTest::m_unlisted, 0, false, nullptr, false},
  };
  for (const SendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is emptied so that the count below covers this row alone.
    m_recorder.Clear();
    m_current.Value(&(this->*c.mode));
    m_outcome.VictoryType = c.winner < 0 ? &m_tie : &m_civil;
    // Maps -1 to no winner, 0 to this device's player and 1 to the opponent.
    m_outcome.Winner = c.winner < 0 ? nullptr : c.winner == 0 ? &A().player : &B().player;
    m_action.Execute({});
    // An ASSERT, since the lines below index the first recorded raise and must not run when there
    // is none.
    ASSERT_EQ(m_recorder.Of(m_send).size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    const auto record = ArgAs<Record>(m_recorder.Of(m_send)[0], 0);
    // An online record has the twenty common keys plus the four multiplayer ones.
    EXPECT_EQ(record.size(), c.onlineKeys ? 24u : 20u);
    EXPECT_EQ(record.at("winner"), c.winnerText);
    if (c.onlineKeys) {
      EXPECT_EQ(record.at("gameType"), "quickmatch");
      EXPECT_EQ(record.at("player"), "Ana");
      EXPECT_EQ(record.at("opponent"), "Bo");
      EXPECT_EQ(record.at("isServer"), "true");
      EXPECT_EQ(record.at("matchID"), "lobby-42");
    } else {
      EXPECT_FALSE(record.contains("matchID"));
    }
  }
  // Without a current-mode variable nothing is sent.
  m_recorder.Clear();
  // The variable itself is missing here, which differs from a variable that holds an unlisted
  // mode, yet the step has to stay just as quiet.
  m_action.m_currentGameModeSO = nullptr;
  m_action.Execute({});
  EXPECT_TRUE(m_recorder.Of(m_send).empty());
}

// The counters are matched by name: a name that is absent counts as 0, and an unknown one such as
// "Other" is left out, so its 9 does not reach the total.
TEST(GameModeStatsTest, TheServersCountersBecomeTheProfilesCounters) {
  const Zelmor::IO::StringIntMap victories = {{"CivilianVictory", 3}, {"SupremacyMilitary", 2}, {"Other", 9}};
  const Zelmor::IO::StringIntMap defeats = {{"SupremacyScientific", 4}, {"Abandon", 1}};
  const auto stats = StatGameUtils::ConvertToGameModeStat(5, victories, defeats);
  ASSERT_TRUE(stats);
  // The arguments are ties, then the wins by civil, military, science and surrender, the high
  // score, and the defeats in the same order as the wins. "SupremacyScientific" lands in the ninth
  // place and "Abandon" in the last.
  EXPECT_EQ(*stats, GameModeStats(5, 3, 2, 0, 0, 0, 0, 0, 4, 1));
  EXPECT_EQ(stats->WonBySurrendered(), 0) << "no Abandon counter";
  EXPECT_EQ(stats->HighScore(), 0);
  EXPECT_EQ(stats->GamesWon(), 5);
  EXPECT_EQ(stats->GamesLost(), 5);
  // The total is 5 ties, 3 + 2 wins and 4 + 1 defeats.
  EXPECT_EQ(stats->GamesCount(), 15);
  // A missing map gives no result at all, while the empty maps further down are a valid answer and
  // give zeros.
  EXPECT_FALSE(StatGameUtils::ConvertToGameModeStat(0, std::nullopt, defeats));
  EXPECT_FALSE(StatGameUtils::ConvertToGameModeStat(0, victories, std::nullopt));
  EXPECT_EQ(*StatGameUtils::ConvertToGameModeStat(0, Zelmor::IO::StringIntMap{}, Zelmor::IO::StringIntMap{}),
            GameModeStats());
}

TEST(GameModeStatsTest, RandomTestDataStaysInItsRangesAndPrintsItsSections) {
  // A fixed seed makes the 200 draws the same on each run, so a value out of range can be
  // reproduced.
  Zelmor::Engine::Random::InitState(5);
  for (int i = 0; i < 200; ++i) {
    const GameModeStats s = GameModeStats::RandomStats();
    // Both bounds are inclusive. The high score is the one counter here that does not start at
    // zero.
    const std::pair<std::int32_t, std::pair<int, int>> checks[] = {
        {s.GamesTie(), {0, 39}},          {s.WonByCivil(), {0, 199}},      {s.WonByMilitary(), {0, 99}},
        {s.WonByScience(), {0, 79}},      {s.WonBySurrendered(), {0, 49}}, {s.HighScore(), {50, 109}},
        {s.LostByCivil(), {0, 199}},      {s.LostByMilitary(), {0, 99}},   {s.LostByScience(), {0, 79}},
        {s.LostBySurrendered(), {0, 49}},
    };
    for (const auto& [value, range] : checks) {
      EXPECT_GE(value, range.first);
      EXPECT_LE(value, range.second);
    }
    const StatData row = StatData::CreateRandom();
    EXPECT_GE(row.Value(), 1);
    EXPECT_LE(row.Value(), 499);
    EXPECT_EQ(row.Label(), "Foo");
    EXPECT_EQ(row.Color().a, 1.0f);
    for (const float channel : {row.Color().r, row.Color().g, row.Color().b}) {
      EXPECT_GE(channel, 0.0f);
      EXPECT_LE(channel, 1.0f);
    }
  }
  // The ten values are all different, so two fields that trade places would change the printed
  // text.
  GameModeStats stats(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  EXPECT_EQ(stats.ToString(),
            "--- Ties ---\n   Tie : 1\n--- Victories ---\n   Civil : 2\n   Military : 3\n   Science : 4\n"
            "   Surrendered : 5\n   HighScore : 6\n--- Defeats ---\n   Civil : 7\n   Military : 8\n   Science : 9\n"
            "   Surrendered : 10\n");
  // A null monument is not added, whatever count comes with it.
  stats.AddObelonsBuiltCount(nullptr, 3);
  EXPECT_TRUE(stats.ObelonsBuiltList().empty());
}

}  // namespace
}  // namespace Tarvo
