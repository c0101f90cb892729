#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "StandInClient.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/keystore/FileKeyStore.h"
#include "platform/services/LobbyService.h"
#include "support/ChildProcess.h"
#include "support/HostedServicesProcess.h"
#include "threading/DispatcherReset.h"
#include "threading/ZLMThread.h"
#include "support/TempFolder.h"

using namespace Zelmor;
using Zelmor::Services::Done;
using Zelmor::Services::IDeviceCredentialStore;
using Zelmor::Services::LobbyDataMap;
using Zelmor::Services::LobbyRecord;
using Zelmor::Services::LobbyResult;
using Zelmor::Services::LobbyServiceFailure;
using Zelmor::Services::ProtectedCredentialFile;
using HostedServicesClient = Zelmor::Services::Services;
using ZlmTest::HostedServicesProcess;
using namespace std::chrono_literals;

namespace {

// An engine stepped by hand, so the completions posted to the main thread run.
class ServicesStandInLibrary : public ::testing::Test {
 protected:
  static Engine::EngineConfig Config() {
    Engine::EngineConfig config;
    config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
    return config;
  }

  bool PumpUntil(const std::function<bool()>& p_done, std::chrono::milliseconds p_limit = 10000ms) {
    const auto giveUp = std::chrono::steady_clock::now() + p_limit;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (p_done()) return true;
      m_harness.Step();
      std::this_thread::sleep_for(1ms);
    }
    return p_done();
  }
  void PumpFor(std::chrono::milliseconds p_time) {
    PumpUntil([] { return false; }, p_time);
  }

  // A data folder of its own, with its key store, as a client process has.
  std::shared_ptr<IDeviceCredentialStore> DataFolder(const std::string& p_name) {
    const std::filesystem::path folder = m_root / p_name;
    std::filesystem::create_directories(folder / "keys");
    std::filesystem::permissions(folder / "keys", std::filesystem::perms::owner_all);
    return std::make_shared<ProtectedCredentialFile>(
        folder.string(), std::make_shared<Platform::FileKeyStore>((folder / "keys").string()));
  }

  // Signs in and gives the player id, or "" on failure.
  std::string SignIn(HostedServicesClient& p_services) {
    std::optional<LobbyResult<Done>> result;
    p_services.SignInAnonymously([&](LobbyResult<Done> p_result) { result = std::move(p_result); });
    EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
    if (!result || result->failure) return {};
    EXPECT_TRUE(p_services.IsSignedIn());
    return p_services.PlayerId();
  }

  template <class T, class Start>
  std::vector<LobbyResult<T>> Await(Start p_start, std::chrono::milliseconds p_limit = 10000ms) {
    std::vector<LobbyResult<T>> results;
    bool onMain = true;
    p_start([&](LobbyResult<T> p_result) {
      onMain = onMain && Threading::ZLMThread::IsMainThread();
      results.push_back(std::move(p_result));
    });
    EXPECT_TRUE(PumpUntil([&] { return !results.empty(); }, p_limit));
    PumpFor(100ms);
    EXPECT_TRUE(onMain);
    return results;
  }

  ZlmTest::TempFolder m_root{"zlm_services_"};
  ZlmTest::DispatcherReset m_dispatcherReset;
  Engine::EngineHarness m_harness{Config()};
};

LobbyDataMap MatchData(bool p_listed) {
  return {{"domain", {"257", "public", "N1"}},
          {"password", {"", "public", ""}},
          {"relayAlloc", {"JOINCD", "member", ""}},
          {"public", {p_listed ? "1" : "0", "member", "N2"}}};
}

}  // namespace

TEST_F(ServicesStandInLibrary, EachDataFolderKeepsItsPlayerAcrossRestartsAndACorruptCredentialGetsANewOne) {
  HostedServicesProcess process;
  const auto first = DataFolder("first");
  const auto second = DataFolder("second");
  std::string firstId;
  {
    HostedServicesClient services(process.Url(), first);
    EXPECT_FALSE(services.IsSignedIn());
    const auto initialised = Await<Done>([&](auto p_done) { services.Initialize("production", p_done); });
    ASSERT_EQ(initialised.size(), 1u);
    EXPECT_FALSE(initialised[0].failure);
    firstId = SignIn(services);
    ASSERT_FALSE(firstId.empty());
    const auto unknown = Await<Done>([&](auto p_done) { services.Initialize("staging", p_done); });
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_TRUE(unknown[0].failure);
  }
  {
    HostedServicesClient restarted(process.Url(), first);
    EXPECT_EQ(SignIn(restarted), firstId);
  }
  HostedServicesClient other(process.Url(), second);
  const std::string secondId = SignIn(other);
  EXPECT_FALSE(secondId.empty());
  EXPECT_NE(secondId, firstId);

  // Bytes that are no protected blob: a new player, and a Warning that says so.
  {
    std::ofstream(m_root / "first" / ProtectedCredentialFile::k_fileName, std::ios::trunc) << "garbage";
    Engine::ScopedLogCapture log;
    HostedServicesClient corrupted(process.Url(), first);
    const std::string newId = SignIn(corrupted);
    EXPECT_FALSE(newId.empty());
    EXPECT_NE(newId, firstId);
    EXPECT_GE(log.Count(Engine::LogType::Warning, "services_identity"), 1);
    HostedServicesClient afterwards(process.Url(), first);
    EXPECT_EQ(SignIn(afterwards), newId);
  }
  // A credential the service does not know (its state was lost): signed up anew, with a Warning.
  {
    HostedServicesProcess fresh;
    Engine::ScopedLogCapture log;
    HostedServicesClient services(fresh.Url(), second);
    const std::string newId = SignIn(services);
    EXPECT_FALSE(newId.empty());
    EXPECT_NE(newId, secondId);
    EXPECT_GE(log.Count(Engine::LogType::Warning, "refused"), 1);
  }
}

TEST_F(ServicesStandInLibrary, HostAndGuestMeetThroughTheLobbyCalls) {
  HostedServicesProcess process;
  HostedServicesClient host(process.Url(), DataFolder("host"));
  HostedServicesClient guest(process.Url(), DataFolder("guest"));
  const std::string hostId = SignIn(host);
  const std::string guestId = SignIn(guest);

  const auto created =
      Await<LobbyRecord>([&](auto p_done) { host.Lobbies().Create("alice", 2, false, MatchData(true), {}, p_done); });
  ASSERT_EQ(created.size(), 1u);
  ASSERT_TRUE(created[0].value) << created[0].failure->message;
  const LobbyRecord lobby = *created[0].value;
  EXPECT_EQ(lobby.hostId, hostId);
  EXPECT_FALSE(lobby.lobbyCode.empty());
  EXPECT_EQ(lobby.data.at("relayAlloc").value, "JOINCD");

  const auto found = Await<std::vector<LobbyRecord>>([&](auto p_done) {
    guest.Lobbies().Query({{"N1", "EQ", "257"}, {"N2", "EQ", "1"}}, {{"AvailableSlots", true}, {"Created", true}}, 25,
                          p_done);
  });
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(found[0].value);
  ASSERT_EQ(found[0].value->size(), 1u);
  EXPECT_EQ((*found[0].value)[0].id, lobby.id);
  EXPECT_FALSE((*found[0].value)[0].data.contains("relayAlloc"));

  const auto joined = Await<LobbyRecord>([&](auto p_done) { guest.Lobbies().JoinById(lobby.id, p_done); });
  ASSERT_TRUE(joined[0].value);
  EXPECT_EQ(joined[0].value->data.at("relayAlloc").value, "JOINCD");
  const auto updated = Await<LobbyRecord>([&](auto p_done) {
    guest.Lobbies().UpdatePlayer(lobby.id, guestId, std::string("0f8fad5b-d9cb-469f-a165-70867728950e"), {}, p_done);
  });
  ASSERT_TRUE(updated[0].value);
  EXPECT_EQ(updated[0].value->players.at(1).allocationId, "0f8fad5b-d9cb-469f-a165-70867728950e");
  const auto unlisted = Await<LobbyRecord>([&](auto p_done) {
    host.Lobbies().UpdateLobby(lobby.id, {{"public", {"0", "member", "N2"}}}, p_done);
  });
  ASSERT_TRUE(unlisted[0].value);
  EXPECT_EQ(unlisted[0].value->data.at("public").value, "0");
  const auto refused = Await<LobbyRecord>([&](auto p_done) {
    guest.Lobbies().UpdateLobby(lobby.id, {{"public", {"1", "member", "N2"}}}, p_done);
  });
  ASSERT_TRUE(refused[0].failure);
  EXPECT_EQ(refused[0].failure->reason, 16403);

  const auto left = Await<Done>([&](auto p_done) { guest.Lobbies().RemovePlayer(lobby.id, guestId, p_done); });
  EXPECT_FALSE(left[0].failure);
  const auto seen = Await<LobbyRecord>([&](auto p_done) { host.Lobbies().Get(lobby.id, p_done); });
  ASSERT_TRUE(seen[0].value);
  EXPECT_EQ(seen[0].value->players.size(), 1u);
}

TEST_F(ServicesStandInLibrary, FailuresCallBackOnceWithTheirReason) {
  HostedServicesProcess process;
  HostedServicesClient services(process.Url(), DataFolder("one"));
  ASSERT_FALSE(SignIn(services).empty());
  const auto created = Await<LobbyRecord>(
      [&](auto p_done) { services.Lobbies().Create("alice", 2, false, MatchData(true), {}, p_done); });
  ASSERT_TRUE(created[0].value);
  const std::string id = created[0].value->id;

  // A get delayed past the 5 s read time-out.
  ZlmTest::StandInClient admin(process.Url());
  ASSERT_EQ(admin.Call("POST", "/admin/fault", {{"lobbyOp", "get"}, {"delayMs", 6500}, {"count", 1}}).status, 204);
  const auto late = Await<LobbyRecord>([&](auto p_done) { services.Lobbies().Get(id, p_done); }, 12000ms);
  ASSERT_EQ(late.size(), 1u);
  ASSERT_TRUE(late[0].failure);
  EXPECT_EQ(late[0].failure->reason, LobbyServiceFailure::k_timeout);

  // A heartbeat to a lobby that is gone reports nothing at once, and logs the failure when it comes.
  {
    const auto missing = Await<LobbyRecord>([&](auto p_done) { services.Lobbies().Get("no-such-lobby", p_done); });
    ASSERT_TRUE(missing[0].failure);
    EXPECT_EQ(missing[0].failure->reason, 16404);
    Engine::ScopedLogCapture log;
    services.Lobbies().SendHeartbeat("no-such-lobby");
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
    EXPECT_TRUE(PumpUntil([&] { return log.Count(Engine::LogType::Warning, "no-such-lobby") == 1; }));
  }

  // With the process killed: refused, once.
  process.Kill();
  const auto refused = Await<LobbyRecord>([&](auto p_done) { services.Lobbies().Get(id, p_done); });
  ASSERT_EQ(refused.size(), 1u);
  ASSERT_TRUE(refused[0].failure);
  EXPECT_EQ(refused[0].failure->reason, LobbyServiceFailure::k_unknown);
}

// The library in another process, with a data folder of its own: its own player, kept across its
// restarts, who joins a lobby this process made.
TEST_F(ServicesStandInLibrary, ASecondProcessSignsInAsItsOwnPlayerAndJoinsTheLobbyOfThisOne) {
  HostedServicesProcess process;
  HostedServicesClient host(process.Url(), DataFolder("host"));
  const std::string hostId = SignIn(host);
  ASSERT_FALSE(hostId.empty());
  const auto created =
      Await<LobbyRecord>([&](auto p_done) { host.Lobbies().Create("alice", 2, false, MatchData(true), {}, p_done); });
  ASSERT_TRUE(created[0].value);
  const std::string lobbyId = created[0].value->id;

  const std::string probe = std::string(ZLM_BIN_DIR) + "/zlm_services_probe";
  const std::string folder = (m_root / "probe").string();
  auto run = [&](std::vector<std::string> p_command) {
    std::vector<std::string> args{probe, process.Url(), folder};
    args.insert(args.end(), p_command.begin(), p_command.end());
    const ZlmTest::ProcessResult result = ZlmTest::RunProcess(args, 40);
    const auto line = result.output.rfind('{');
    return std::make_pair(result.exitCode, line == std::string::npos
                                               ? nlohmann::json()
                                               : nlohmann::json::parse(result.output.substr(line), nullptr, false));
  };
  const auto [firstExit, first] = run({"signin"});
  ASSERT_EQ(firstExit, 0) << first.dump();
  const std::string probeId = first["playerId"];
  EXPECT_NE(probeId, hostId);
  EXPECT_EQ(run({"signin"}).second["playerId"], probeId);

  const auto [joinExit, joined] = run({"join", lobbyId});
  ASSERT_EQ(joinExit, 0) << joined.dump();
  EXPECT_EQ(joined["playerId"], probeId);
  EXPECT_EQ(joined["players"], nlohmann::json::array({hostId, probeId}));
  EXPECT_EQ(joined["relayAlloc"], "JOINCD");
  const auto seen = Await<LobbyRecord>([&](auto p_done) { host.Lobbies().Get(lobbyId, p_done); });
  ASSERT_TRUE(seen[0].value);
  ASSERT_EQ(seen[0].value->players.size(), 2u);
  EXPECT_EQ(seen[0].value->players[1].id, probeId);

  const auto [missingExit, missing] = run({"join", "no-such-lobby"});
  EXPECT_EQ(missingExit, 1);
  EXPECT_EQ(missing["reason"], 16404);
  process.Kill();
  const auto [downExit, down] = run({"signin"});
  EXPECT_EQ(downExit, 1);
  EXPECT_EQ(down["reason"], LobbyServiceFailure::k_unknown);
}
