/*
 * Drives the statistics module from both ends of an in-memory connection: events raised by a test
 * turn into requests kept by the recorder, and answers or pushes sent from the server's side come
 * back as result events kept in Raised. SetUp wires the module and connects before each test. A
 * test then raises an event, pumps so that the request is recorded, replies through Answer and
 * reads the raised arguments. Rating pushes have a further stage: after the pump they still wait
 * for an engine step.
 */
#include "online/TarvoStatsModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/neighbours/StatGameUtils.h"
#include "game/model/Kinds.h"
#include "networking/ProtocolFamilies.h"
#include "online/TarvoAccountDataSO.h"

namespace Tarvo {
namespace {

using namespace Zelmor;
using namespace Zelmor::Networking;
using Zelmor::IO::Guid;

// Every raise of the result events, with its arguments.
struct Raised : Engine::Object {
  // Each raise is kept as a copy of its arguments, in order of arrival, so a test can read them
  // after the event has returned.
  std::vector<Args> stats, versus, elo;
  void OnStats(Event&, const Args& p_args) { stats.push_back(p_args); }
  void OnVersus(Event&, const Args& p_args) { versus.push_back(p_args); }
  void OnElo(Event&, const Args& p_args) { elo.push_back(p_args); }
};

// The game's statistics module on a host whose socket is in memory, wired to its events and assets.
class TarvoStatsModuleTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    m_civil.SetName("civil");
    m_quick.SetName("quickMatch");
    // m_abandon gets no key here, and m_other none in the next table. The tests use them for a
    // victory type and a mode that the tables do not know.
    m_utils.m_gameOverKeys = {{&m_civil, "CivilianVictory"}, {&m_military, "SupremacyMilitary"}};
    m_utils.m_gameModeKeys = {{&m_quick, "quickmatch"}};
    m_account.m_eloVariable = &m_accountElo;
    // The name matters: the rating test looks for it in the trace "Event onEloUpdate sent".
    m_onElo.SetName("onEloUpdate");
    m_onStats.Register(&m_raised, OnRaiseDelegate(&m_raised, &Raised::OnStats));
    m_onVersus.Register(&m_raised, OnRaiseDelegate(&m_raised, &Raised::OnVersus));
    m_onElo.Register(&m_raised, OnRaiseDelegate(&m_raised, &Raised::OnElo));
    // Assigned before StartClient so that the module joins the client through this hook. The stats
    // pointer stays null until the hook has run.
    addModules = [this](Engine::SceneObject& p_object) {
      // Enabled again once the fields are set: the events are listened to from OnEnable.
      auto* module = p_object.AddComponent<TarvoStatsModule>();
      module->SetEnabled(false);
      module->m_requestGetPlayerStatsEvent = &m_askStats;
      module->m_requestGetFriendsStatsEvent = &m_askVersus;
      module->m_sendStatsEvent = &m_send;
      module->m_onStatsReceived = &m_onStats;
      module->m_onVsFriendsStatsReceived = &m_onVersus;
      module->m_onEloUpdate = &m_onElo;
      module->m_statGameUtil = &m_utils;
      module->m_tarvoAccountData = &m_account;
      module->m_eloAccountSyncVar = &m_syncElo;
      module->SetEnabled(true);
      stats = module;
    };
    StartClient();
    Connect();
    Pump();
    // Drops whatever was recorded while connecting, so that tests can expect exact counts and take
    // requests[0] as their own.
    recorder.requests.clear();
  }

  // Sends from the server's end of the socket; std::nullopt makes a message without a body. It
  // pumps but does not step the engine, so a test can look at the state between arrival and
  // update.
  void PushElo(std::optional<Bytes> p_body) {
    socket->ServerPeer()->SendMessage(
        Message::Create(static_cast<std::int16_t>(TarvoUserProtocol::EloScoreUpdated), std::move(p_body)),
        DeliveryType::Reliable, ResultCallback());
    Pump();
  }
  // Built item by item (a braced list of a value and an asset trips a false uninitialised warning).
  void AskStats(Arg p_uuid, GameModeSO* p_mode) {
    Args args;
    args.push_back(std::move(p_uuid));
    args.push_back(Arg(p_mode));
    m_askStats.Raise(args);
  }
  // Replies to the latest request, so the request must have been pumped out first. The ASSERT
  // leaves only this helper when it fails, not the test that called it.
  void Answer(const std::optional<Bytes>& p_body, ResponseStatus p_status) {
    ASSERT_NE(LastRequest(), nullptr);
    LastRequest()->Respond(p_body, ResultCallback(), p_status);
    Pump();
    m_engine->Step();
  }

  VictoryType m_civil, m_military, m_abandon;
  GameModeSO m_quick, m_other;
  StatGameUtils m_utils;
  TarvoAccountDataSO m_account;
  IntVariable m_accountElo, m_syncElo;
  Event m_askStats, m_askVersus, m_send, m_onStats, m_onVersus, m_onElo;
  Raised m_raised;
  // Borrowed from the scene object by the hook in SetUp; never deleted here.
  TarvoStatsModule* stats = nullptr;
};

TEST_F(TarvoStatsModuleTest, TheEloPushReachesTheAccountItsRecordTheVariableAndTheEventAtTheNextUpdate) {
  auto info = std::make_shared<TarvoAccountInfoData>();
  info->eloScore = 1300;
  m_account.TarvoAccountInfos(info);
  // The rating is a big-endian 32-bit integer: 0x0528 is 5 * 256 + 40 = 1320. The record starts at
  // 1300, so an early write would show.
  PushElo(Bytes{0, 0, 0x05, 0x28});
  // Deferred to the main thread's next update.
  EXPECT_EQ(m_account.ELO(), 1300);
  EXPECT_TRUE(m_raised.elo.empty());
  m_engine->Step();
  EXPECT_EQ(m_account.ELO(), 1320);
  EXPECT_EQ(m_accountElo.Value(), 1320);
  EXPECT_EQ(m_syncElo.Value(), 1320);
  // The record the next hosted lobby and challenge advertise carries the pushed rating.
  EXPECT_EQ(m_account.TarvoAccountInfos()->eloScore, 1320);
  ASSERT_EQ(m_raised.elo.size(), 1u);
  EXPECT_EQ(ArgReaders::GetParam<std::int32_t>(m_raised.elo[0][0]), 1320);
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "Notification : Score Elo mis a jour -> '1320'"), 1);
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "Event onEloUpdate sent"), 1);

  // A negative rating travels as a signed integer; an unreadable body changes nothing.
  PushElo(Bytes{0xFF, 0xFF, 0xFF, 0xFE});
  PushElo(std::nullopt);
  // One step handles both pushes that are waiting.
  m_engine->Step();
  // 0xFFFFFFFE is -2 in two's complement. The two raises are those for 1320 and -2; the push
  // without a body adds none.
  EXPECT_EQ(m_account.ELO(), -2);
  EXPECT_EQ(m_raised.elo.size(), 2u);

  // Stopped, the module no longer listens on the socket.
  stats->Stop();
  PushElo(Bytes{0, 0, 0, 1});
  m_engine->Step();
  EXPECT_EQ(m_raised.elo.size(), 2u);
}

TEST_F(TarvoStatsModuleTest, AnEloPushWithoutAssetsSkipsOnlyTheMissingSteps) {
  stats->m_tarvoAccountData = nullptr;
  stats->m_onEloUpdate = nullptr;
  PushElo(Bytes{0, 0, 0x05, 0x00});
  m_engine->Step();
  // 0x0500 is 1280. The sync variable is written although both the account asset and the event are
  // null.
  EXPECT_EQ(m_syncElo.Value(), 1280);
  EXPECT_TRUE(m_raised.elo.empty());
  // Without an account record, the account's variable still takes the rating.
  stats->m_tarvoAccountData = &m_account;
  PushElo(Bytes{0, 0, 0x05, 0x01});
  m_engine->Step();
  // 0x0501 is 1281. This test never gives m_account a record.
  EXPECT_EQ(m_account.ELO(), 1281);
}

TEST_F(TarvoStatsModuleTest, TheEndOfMatchRecordIsSentAsRaised) {
  const IO::OrderedStringMap record{{"gameType", "quickmatch"}, {"winner", "Player"}, {"brainType", "b"}};
  m_send.Raise({record});
  // A raise without arguments only logs the warning checked below, so two raises leave one
  // request.
  m_send.Raise({});
  Pump();
  ASSERT_EQ(recorder.requests.size(), 1u);
  EXPECT_EQ(recorder.requests[0]->MsgCode(), 228);
  EXPECT_EQ(recorder.requests[0]->TryDeserialize<GameEntryData>()->StringValues, record);
  EXPECT_EQ(recorder.Count(LogLevel::Warning, "NewGameEntry : No data..."), 1);
}

TEST_F(TarvoStatsModuleTest, APerModeRequestRaisesItsResultOnlyOnAFullSuccess) {
  const Guid player = Guid::NewGuid();
  PlayerStatsData answer;
  answer.TieCount = 2;
  answer.VictoryValues = IO::StringIntMap{{"CivilianVictory", 1}};
  answer.DefeatValues = IO::StringIntMap{{"Abandon", 3}};
  struct Case {
    const char* name;
    GameModeSO* mode;
    // The text expected in the request: the mode's key in m_utils, or "Unknow" for a mode without
    // one.
    const char* modeText;
    ResponseStatus status;
    // The raw body of the answer, or std::nullopt to answer without one.
    std::optional<Bytes> body;
    bool raised;
  };
  PlayerStatsData noDefeats;
  noDefeats.VictoryValues = IO::StringIntMap{};
  // A raise needs both a Success status and a body that can be read. A mode without a key does not
  // prevent it: the request still goes out and its answer is raised.
  const std::vector<Case> cases = {
      {"success", &m_quick, "quickmatch", ResponseStatus::Success, answer.ToBytes(), true},
      {"mode outside the table", &m_other, "Unknow", ResponseStatus::Success, answer.ToBytes(), true},
      {"not logged", &m_quick, "quickmatch", ResponseStatus::Error, Bytes{0, 4}, false},
      {"unreadable", &m_quick, "quickmatch", ResponseStatus::Success, Bytes{1}, false},
      {"not handled", &m_quick, "quickmatch", ResponseStatus::NotHandled, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so both lists are emptied for the sizes below to count this
    // case alone.
    m_raised.stats.clear();
    recorder.requests.clear();
    AskStats(player, c.mode);
    Pump();
    ASSERT_EQ(recorder.requests.size(), 1u);
    const auto sent = recorder.requests[0]->TryDeserialize<PlayerStatsRequestData>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->uuid, player);
    EXPECT_EQ(sent->gameMode, c.modeText);
    Answer(c.body, c.status);
    // An ASSERT, because the element read below exists only if the event was raised.
    ASSERT_EQ(m_raised.stats.size(), c.raised ? 1u : 0u);
    if (!c.raised) continue;
    const Args& args = m_raised.stats[0];
    EXPECT_EQ(ArgReaders::GetParam<Guid>(args[0]), player);
    // The asset that was asked for comes back, even for m_other, which the text "Unknow" could not
    // identify.
    EXPECT_EQ(ArgReaders::GetParam<GameModeSO*>(args[1]), c.mode);
    // The 2 is the ties, the 1 the CivilianVictory wins and the closing 3 the Abandon defeats.
    // Kinds that the answer's maps do not list count as 0.
    EXPECT_EQ(ArgReaders::GetParam<GameModeStats>(args[2]), GameModeStats(2, 1, 0, 0, 0, 0, 0, 0, 0, 3));
  }
  // Missing arguments do nothing; an empty or mistyped uuid is refused at once, and nothing is raised.
  recorder.requests.clear();
  m_raised.stats.clear();
  m_askStats.Raise({player});
  AskStats(Guid::Empty(), &m_quick);
  AskStats(std::string("not a uuid"), &m_quick);
  Pump();
  m_engine->Step();
  EXPECT_TRUE(recorder.requests.empty());
  EXPECT_TRUE(m_raised.stats.empty());
  // One error for the empty uuid and one for the string. The raise with a single argument logs
  // neither.
  EXPECT_EQ(recorder.Count(LogLevel::Error, "GetUserStats : UUID is empty."), 2);
}

TEST_F(TarvoStatsModuleTest, AHeadToHeadRequestRaisesItsRecordOnSuccessEvenUnreadable) {
  const Guid a = Guid::NewGuid();
  const Guid b = Guid::NewGuid();
  FriendsVersusStatsData answer;
  answer.Tie = 4;
  answer.VictoryValuesA = IO::StringIntMap{{"CivilianVictory", 2}, {"SupremacyMilitary", 1}};
  answer.VictoryValuesB = IO::StringIntMap{{"CivilianVictory", 5}};
  // The order of the arguments decides who is PlayerA and who is PlayerB in the result.
  m_askVersus.Raise({a, b});
  Pump();
  ASSERT_EQ(recorder.requests.size(), 1u);
  EXPECT_EQ(recorder.requests[0]->MsgCode(), 230);
  Answer(answer.ToBytes(), ResponseStatus::Success);
  ASSERT_EQ(m_raised.versus.size(), 1u);
  const auto data = ArgReaders::GetParam<TarvoStatsModule::FriendVersusData>(m_raised.versus[0][0]);
  EXPECT_EQ(data.PlayerA(), a);
  EXPECT_EQ(data.PlayerB(), b);
  EXPECT_EQ(data.Ties(), 4);
  // A match needs both players, in either order; naming one of them twice is not enough.
  EXPECT_FALSE(data.PlayersMatch(a, a));
  EXPECT_TRUE(data.PlayersMatch(b, a));
  EXPECT_TRUE(data.PlayersMatch(a, b));
  EXPECT_FALSE(data.PlayersMatch(a, Guid::NewGuid()));
  const Guid third = Guid::NewGuid();
  // Defeats are not sent: one player's defeats are the other's victories of the same type. A guid
  // outside the pair gets 0 instead of someone else's count.
  for (VictoryType* type : {&m_civil, &m_military, &m_abandon}) {
    EXPECT_EQ(data.GetDefeats(a, type), data.GetVictory(b, type));
    EXPECT_EQ(data.GetDefeats(b, type), data.GetVictory(a, type));
    EXPECT_EQ(data.GetVictory(third, type), 0);
    EXPECT_EQ(data.GetDefeats(third, type), 0);
  }
  EXPECT_EQ(data.GetVictory(a, &m_civil), 2);
  // Taken from VictoryValuesB, where CivilianVictory is 5.
  EXPECT_EQ(data.GetDefeats(a, &m_civil), 5);
  EXPECT_EQ(data.GetVictory(a, &m_abandon), 0) << "a type without an entry in the table";

  // An unreadable success still raises, without counters; a refusal or no handler raises nothing.
  m_askVersus.Raise({a, b});
  Pump();
  // The same body under the same status raises nothing for a per-mode request, so the two kinds of
  // request must not share this rule.
  Answer(Bytes{1}, ResponseStatus::Success);
  ASSERT_EQ(m_raised.versus.size(), 2u);
  const auto empty = ArgReaders::GetParam<TarvoStatsModule::FriendVersusData>(m_raised.versus[1][0]);
  // Receivers may get a record without StatsData; its counters then read 0.
  EXPECT_FALSE(empty.StatsData());
  EXPECT_EQ(empty.Ties(), 0);
  EXPECT_EQ(empty.GetVictory(a, &m_civil), 0);
  m_askVersus.Raise({a, b});
  Pump();
  Answer(std::nullopt, ResponseStatus::NotHandled);
  EXPECT_EQ(m_raised.versus.size(), 2u);
}

TEST_F(TarvoStatsModuleTest, ADisabledModuleHearsNoRequest) {
  stats->SetEnabled(false);
  AskStats(Guid::NewGuid(), &m_quick);
  m_send.Raise({IO::OrderedStringMap{{"a", "b"}}});
  Pump();
  EXPECT_TRUE(recorder.requests.empty());
  stats->SetEnabled(true);
  m_send.Raise({IO::OrderedStringMap{{"a", "b"}}});
  Pump();
  // Exactly one: the raise made while the module was disabled is lost, not held back until it is
  // enabled.
  EXPECT_EQ(recorder.requests.size(), 1u);
}

}  // namespace
}  // namespace Tarvo
