/*
 * Runs the lobby module through whole matches with nothing real behind it: one fake answers the
 * lobby service, another the relay, and in-memory sockets carry the game traffic. A rig wires them
 * into an engine, and the fakes post their answers to the main thread, so a result arrives only
 * once a test steps frames. A test sets failures or the lobby record first, starts a call, steps,
 * then checks the callback, the log of service calls, the raised events and the sockets. The lobby
 * fake keeps a single record that creating, joining and updating change in place, so a test can
 * also edit it to play the other device.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "client/UdpLobbyClientModule.h"
#include "client/UdpLobbyClientModuleDebugger.h"
#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "server/support/InMemoryServerSocket.h"

namespace ZlmClientTest {
namespace {

using Services::Done;
using Services::LobbyCompletion;
using Services::LobbyDataMap;
using Services::LobbyPlayer;
using Services::LobbyQueryFilter;
using Services::LobbyQueryOrder;
using Services::LobbyRecord;
using Services::LobbyResult;
using Services::LobbyServiceFailure;
using Module = UdpLobbyClientModule;

// The host test sends this code by hand from the client end of a connection, which lets it play
// the guest without a second module.
constexpr std::int16_t k_code900 = 900;

// Hands the completion to the main-thread queue with no delay, so the caller has returned before
// its answer comes. The result is captured by value: what the fake's lobby becomes afterwards does
// not change an answer already posted.
template <class T>
void Post(LobbyCompletion<T> p_done, LobbyResult<T> p_result) {
  Threading::ZLMThread::ExecuteOnMainThread(
      [p_done, p_result] {
        // A call may come without a completion; its answer is then dropped.
        if (p_done) p_done(p_result);
      },
      0.0f, true);
}

// The hosted services as the module sees them: every call completes on a later frame with the
// configured record, or with the failure set for its operation.
class FakeServices final : public Services::IHostedServices, public Services::ILobbyService {
 public:
  // The player of this device in both roles: Create writes it as the host id and JoinById adds it
  // as a guest, so the tests look for "remove:guest-player" in either case.
  std::string playerId = "guest-player";
  bool signInFails = false;
  bool signedIn = false;
  // Keyed by the operation alone, not by the logged call: an entry "get" fails the call logged as
  // "get:L1". An entry stays in force until it is erased.
  std::map<std::string, LobbyServiceFailure> failures;
  // Kept apart from the map because a heartbeat hands its failure back directly instead of through
  // a completion.
  std::optional<LobbyServiceFailure> heartbeatFailure;
  // One entry per call in the order made, with the id where the call has one, such as "join:L1".
  // Calls that fail are logged too, so a count tells what was asked, not what succeeded.
  std::vector<std::string> calls;
  // Entries here and in orders share their index: both are added by the same Query.
  std::vector<std::vector<LobbyQueryFilter>> queries;
  std::vector<std::vector<LobbyQueryOrder>> orders;
  LobbyRecord lobby;  // what get, join and updates answer

  // Matches the whole entry: "get" does not count "get:L1".
  int Count(const std::string& p_call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), p_call));
  }

  void Initialize(const std::string& p_environment, LobbyCompletion<Done> p_done) override {
    Answer<Done>("init:" + p_environment, "init", std::move(p_done), [] { return Done{}; });
  }
  // Does not go through Answer, since its failure comes from its own flag. signedIn is already
  // true when the call returns, a little before the completion runs.
  void SignInAnonymously(LobbyCompletion<Done> p_done) override {
    calls.push_back("signin");
    LobbyResult<Done> result;
    if (signInFails)
      result.failure = LobbyServiceFailure{16999, "refused"};
    else {
      signedIn = true;
      result.value = Done{};
    }
    Post(std::move(p_done), result);
  }
  bool IsSignedIn() const override { return signedIn; }
  std::string PlayerId() const override { return signedIn ? playerId : std::string(); }
  Services::ILobbyService& Lobbies() override { return *this; }

  // The record is rebuilt from scratch with the host as its one player. This happens only on
  // success: a "create" failure leaves the earlier record as it was.
  void Create(const std::string& p_name, std::int32_t p_maxPlayers, bool, const LobbyDataMap& p_data,
              const LobbyDataMap&, LobbyCompletion<LobbyRecord> p_done) override {
    Answer<LobbyRecord>("create", "create", std::move(p_done), [this, p_name, p_maxPlayers, p_data] {
      lobby = LobbyRecord{};
      lobby.id = "L1";
      lobby.name = p_name;
      lobby.maxPlayers = p_maxPlayers;
      lobby.hostId = playerId;
      lobby.lobbyCode = "LOBBYC";
      lobby.data = p_data;
      lobby.players = {LobbyPlayer{playerId, "", {}, "", ""}};
      return lobby;
    });
  }
  // Answers the one record whatever the filters say, so a test of the filters has to read queries
  // rather than the result. Filters and orders are stored even when the query is set to fail.
  void Query(const std::vector<LobbyQueryFilter>& p_filters, const std::vector<LobbyQueryOrder>& p_orders, std::int32_t,
             LobbyCompletion<std::vector<LobbyRecord>> p_done) override {
    queries.push_back(p_filters);
    orders.push_back(p_orders);
    Answer<std::vector<LobbyRecord>>("query", "query", std::move(p_done),
                                     [this] { return std::vector<LobbyRecord>{lobby}; });
  }
  void Get(const std::string& p_id, LobbyCompletion<LobbyRecord> p_done) override {
    // A held get skips the failures map: it will answer with the record copied here, even if the
    // lobby changes before the release.
    if (holdGets) {
      calls.push_back("get:" + p_id);
      LobbyResult<LobbyRecord> result;
      result.value = lobby;
      // Runs the completion directly when the test calls it, without another trip through the
      // main-thread queue.
      heldGets.push_back([p_done, result] { p_done(result); });
      return;
    }
    Answer<LobbyRecord>("get:" + p_id, "get", std::move(p_done), [this] { return lobby; });
  }
  // While set, gets wait until released, answering the record as it was when asked.
  bool holdGets = false;
  std::vector<std::function<void()>> heldGets;
  void JoinById(const std::string& p_id, LobbyCompletion<LobbyRecord> p_done) override {
    Answer<LobbyRecord>("join:" + p_id, "join", std::move(p_done), [this] {
      // Joining twice does not list the player twice.
      if (std::none_of(lobby.players.begin(), lobby.players.end(), [this](const auto& p) { return p.id == playerId; }))
        lobby.players.push_back(LobbyPlayer{playerId, "", {}, "", ""});
      return lobby;
    });
  }
  void UpdatePlayer(const std::string&, const std::string& p_player, std::optional<std::string> p_allocation,
                    const LobbyDataMap&, LobbyCompletion<LobbyRecord> p_done) override {
    // The allocation id is written only if one was given. An unknown player changes nothing and
    // still counts as a success.
    Answer<LobbyRecord>("updatePlayer:" + p_player, "updatePlayer", std::move(p_done), [this, p_player, p_allocation] {
      for (auto& player : lobby.players)
        if (player.id == p_player && p_allocation) player.allocationId = *p_allocation;
      return lobby;
    });
  }
  void UpdateLobby(const std::string&, const LobbyDataMap& p_data, LobbyCompletion<LobbyRecord> p_done) override {
    Answer<LobbyRecord>("updateLobby", "updateLobby", std::move(p_done), [this, p_data] {
      // Merges key by key: keys missing from p_data keep their values.
      for (const auto& [key, value] : p_data) lobby.data[key] = value;
      return lobby;
    });
  }
  void RemovePlayer(const std::string&, const std::string& p_player, LobbyCompletion<Done> p_done) override {
    // Removing a player who is not in the lobby succeeds as well, so the log of calls is what
    // shows whether a leave was sent.
    Answer<Done>("remove:" + p_player, "remove", std::move(p_done), [this, p_player] {
      std::erase_if(lobby.players, [&p_player](const LobbyPlayer& p) { return p.id == p_player; });
      return Done{};
    });
  }
  // No completion here: the caller has the failure, or nothing if the beat went out, as soon as
  // the call returns.
  std::optional<LobbyServiceFailure> SendHeartbeat(const std::string& p_id) override {
    calls.push_back("heartbeat:" + p_id);
    return heartbeatFailure;
  }

 private:
  // Logs the call, then looks for a failure under the operation's name. p_value runs only when
  // there is none, and at once: a successful call has changed the lobby before its completion
  // arrives, while a failed one never touches it. With failures["updatePlayer"] set, for example,
  // the allocation id is not written and the completion gets the failure.
  template <class T>
  void Answer(const std::string& p_call, const std::string& p_operation, LobbyCompletion<T> p_done,
              std::function<T()> p_value) {
    calls.push_back(p_call);
    LobbyResult<T> result;
    if (const auto failure = failures.find(p_operation); failure != failures.end())
      result.failure = failure->second;
    else
      result.value = p_value();
    Post(std::move(p_done), result);
  }
};

// The relay service: allocations whose endpoint is never reached (the sockets are in memory).
class FakeRelay final : public Services::IRelayService {
 public:
  // The number becomes the code of the exception that Complete hands over.
  std::map<std::string, std::int32_t> failures;  // allocation, joincode, join
  std::vector<std::string> joinCodes;

  // Each call makes a new id, so the id found on the host's player can be compared with the one
  // the relay controller holds. The remaining contents are fixed filler.
  static Services::RelayAllocation Allocation() {
    Services::RelayAllocation allocation;
    allocation.allocationId = IO::Guid::NewGuid();
    allocation.region = "local-1";
    allocation.serverEndpoints = {{"udp", "127.0.0.1", 40000, false}};
    allocation.key.assign(64, 7);
    allocation.connectionData.assign(16, 1);
    allocation.allocationIdBytes.assign(16, 2);
    return allocation;
  }

  void CreateAllocation(std::int32_t, Services::ServiceCompletion<Services::RelayAllocation> p_done) override {
    Complete<Services::RelayAllocation>("allocation", std::move(p_done), Allocation());
  }
  void GetJoinCode(const IO::Guid&, Services::ServiceCompletion<std::string> p_done) override {
    Complete<std::string>("joincode", std::move(p_done), "JOINCD");
  }
  void JoinAllocation(const std::string& p_code,
                      Services::ServiceCompletion<Services::RelayJoinAllocation> p_done) override {
    joinCodes.push_back(p_code);
    Services::RelayJoinAllocation joined;
    // Fills only the base part; the host's connection data, which an allocation made by
    // CreateAllocation does not carry, is added next.
    static_cast<Services::RelayAllocation&>(joined) = Allocation();
    joined.hostConnectionData.assign(16, 3);
    Complete<Services::RelayJoinAllocation>("join", std::move(p_done), joined);
  }
  void ListRegions(Services::ServiceCompletion<std::vector<Services::RelayRegion>> p_done) override {
    Complete<std::vector<Services::RelayRegion>>("regions", std::move(p_done), {});
  }

 private:
  // Works like the lobby fake's Answer, but a failure travels as an exception pointer and the
  // completion is called without a check, so it must not be empty.
  template <class T>
  void Complete(const std::string& p_operation, Services::ServiceCompletion<T> p_done, T p_value) {
    Services::ServiceResult<T> result;
    if (const auto failure = failures.find(p_operation); failure != failures.end())
      result.error = std::make_exception_ptr(Services::RelayServiceException(failure->second, "refused"));
    else
      result.value = std::move(p_value);
    Threading::ZLMThread::ExecuteOnMainThread([p_done, result] { p_done(result); }, 0.0f, true);
  }
};

// An engine with a client host, a relay controller on the fake relay and the lobby module on the
// fake services, its game sockets in memory.
class LobbyRig {
 public:
  // The components are built here but nothing is stepped. Tests can therefore still set failures
  // or the refresh interval before Start runs the frames in which the module signs in.
  LobbyRig() {
    Engine::EngineConfig config;
    config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
    engine = std::make_unique<Engine::EngineHarness>(std::move(config));
    Threading::ZLMThread::CreateOnMainThread();
    object = Engine::SceneObject::Create("ClientServices");
    host = object->AddComponent<ClientBehaviour>();
    host->m_socketFactory = [] { return std::make_shared<Testing::InMemoryClientSocket>(); };
    // Attached before the relay controller and the module are added, so that what they log through
    // the host from then on is recorded.
    host->OnLog += {&recorder, &Recorder::OnLog};
    relay = object->AddComponent<EngineRelayCtrl>();
    relay->SetService(relayService);
    module = object->AddComponent<Module>();
    module->SetServices(services);
    // Replaces each way the module can obtain a socket, with or without the relay, so both paths
    // end in the same two in-memory kinds.
    Module::SocketFactory sockets;
    sockets.server = [this](std::int32_t) { return NewServer(); };
    sockets.relayServer = [this](const Transport::RelayServerData&, std::int32_t p_size) {
      // Only the relay path notes a size, which lets a test check that the player limit reached
      // the relay server.
      relayCapacity = p_size;
      return NewServer();
    };
    sockets.client = [this] { return NewClient(); };
    sockets.relayClient = [this](const Transport::RelayServerData&) { return NewClient(); };
    // Skips the relay itself and connects the socket straight to the endpoint of the fake
    // allocation. The outcome is the socket's configured connectResult.
    sockets.connectThroughRelay = [](IClientSocket& p_socket, ResultCallback p_callback) {
      p_socket.Connect("127.0.0.1", 40000, std::move(p_callback));
    };
    module->SetSocketFactory(sockets);
    module->GameConnection += {&events, &Events::OnConnection};
    module->GameJoinedByPeer += {&events, &Events::OnJoined};
    module->GameDisconnection += {&events, &Events::OnDisconnection};
    module->GameLeftByPeer += {&events, &Events::OnLeft};
  }
  // The start-up frame: the host runs the module, which signs in.
  void Start() { Frames(5); }
  // Members are destroyed in reverse order of declaration, so events and recorder would go before
  // the engine whose components hold pointers to them. Resetting the engine first avoids that.
  ~LobbyRig() { engine.reset(); }

  void Frames(int p_count = 10, float p_dt = 1.0f / 60.0f) { engine->StepFrames(p_count, p_dt); }
  // Unscaled seconds, frame by frame.
  void Seconds(float p_seconds) { engine->StepFrames(static_cast<int>(p_seconds * 20.0f), 0.05f); }

  struct MatchOutcome {
    int calls = 0;
    NetworkError error = NetworkError::Undefined;
    std::int32_t domain = 0;
    std::string id;
    // The callback writes through a pointer to this object, so the outcome must still exist when
    // an answer arrives. Counting the calls lets a test tell one callback from none or two.
    Module::MatchCallback Callback() {
      return [this](NetworkError p_error, std::int32_t p_domain, const std::string& p_id) {
        ++calls;
        error = p_error;
        domain = p_domain;
        id = p_id;
      };
    }
  };

  // Creating takes several service calls one after the other, each answered on a later frame; 30
  // frames leave room for the whole chain.
  MatchOutcome Create(const std::optional<LobbyDataMap>& p_custom = std::nullopt) {
    MatchOutcome outcome;
    module->CreateMatch("alice", 2, true, "pw", 257, p_custom, outcome.Callback());
    Frames(30);
    return outcome;
  }
  // The default domain, together with "pw", matches the lobby of HostedElsewhere, so Join("pw")
  // passes the domain and password checks.
  MatchOutcome Join(const std::string& p_password, std::int32_t p_domain = 257) {
    MatchOutcome outcome;
    module->JoinMatch("L1", p_domain, p_password, outcome.Callback());
    Frames(30);
    return outcome;
  }
  // A lobby another device hosts, as a guest finds it.
  void HostedElsewhere(const LobbyDataMap& p_data = {}) {
    services->lobby = LobbyRecord{};
    services->lobby.id = "L1";
    services->lobby.maxPlayers = 2;
    services->lobby.hostId = "host-player";
    // Data passed in replaces the whole default set instead of merging with it, so a caller giving
    // one key gets a lobby without the others. To change a single value, edit services->lobby.data
    // afterwards, as the join rows do.
    services->lobby.data = p_data.empty() ? LobbyDataMap{{"domain", {"257", "public", "N1"}},
                                                         {"password", {"pw", "public", ""}},
                                                         {"relayAlloc", {"JOINCD", "member", ""}},
                                                         {"hostId", {"host-player", "member", ""}},
                                                         {"public", {"1", "member", "N2"}}}
                                          : p_data;
    services->lobby.players = {LobbyPlayer{"host-player", "", {}, "", ""}};
  }

  // Keeps the events as names in the order raised. A disconnection carries its error in the name,
  // so "GameDisconnection(Timeout)" is counted apart from other causes.
  struct Events {
    std::vector<std::string> names;
    void OnConnection() { names.push_back("GameConnection"); }
    void OnJoined() { names.push_back("GameJoinedByPeer"); }
    void OnDisconnection(NetworkError p_error) {
      names.push_back("GameDisconnection(" + NetworkErrorName(p_error) + ")");
    }
    void OnLeft(NetworkError, const PeerPtr&) { names.push_back("GameLeftByPeer"); }
    int Count(const std::string& p_name) const {
      return static_cast<int>(std::count(names.begin(), names.end(), p_name));
    }
  };

  // listenSucceeds is read when the socket is made, so it has to be set before the module asks for
  // one. The rig keeps a reference to the latest socket, which lets a test read its status after
  // the module has dropped it.
  std::shared_ptr<IServerSocket> NewServer() {
    auto socket = std::make_shared<ZlmTest::InMemoryServerSocket>();
    socket->m_listenResult = listenSucceeds;
    server = socket;
    return socket;
  }
  // As with the server, connectResult must be set before the module makes the socket.
  std::shared_ptr<IClientSocket> NewClient() {
    auto socket = std::make_shared<Testing::InMemoryClientSocket>();
    socket->connectResult = connectResult;
    client = socket;
    return socket;
  }

  // Declared first so that it is built before the engine and destroyed last.
  ZlmTest::DispatcherReset dispatcherReset;
  std::unique_ptr<Engine::EngineHarness> engine;
  Engine::SceneObject* object = nullptr;
  ClientBehaviour* host = nullptr;
  EngineRelayCtrl* relay = nullptr;
  Module* module = nullptr;
  // The module gets this same object, so a failure or record set here in mid-test applies to its
  // next call.
  std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
  std::shared_ptr<FakeRelay> relayService = std::make_shared<FakeRelay>();
  bool listenSucceeds = true;
  NetworkError connectResult = NetworkError::NoError;
  // Null until the module first makes a server socket.
  std::shared_ptr<ZlmTest::InMemoryServerSocket> server;
  std::shared_ptr<Testing::InMemoryClientSocket> client;
  std::int32_t relayCapacity = 0;
  Recorder recorder;
  Events events;
};

// Searches the text of the recorded lines whatever their level, which suits checks that something
// must not appear anywhere, such as the join code.
bool Logged(const Recorder& p_recorder, const std::string& p_part) {
  return std::any_of(p_recorder.lines.begin(), p_recorder.lines.end(),
                     [&p_part](const auto& p_line) { return p_line.text.find(p_part) != std::string::npos; });
}

}  // namespace

// Each step of CreateMatch failing in turn gives its row, once, and leaves nothing behind.
TEST(UdpLobbyClientModuleTest, EachFailingStepOfCreateMatchCallsBackItsRowOnceAndUndoesWhatItMade) {
  // leftTheLobby is true only where the step fails after the lobby exists; the earlier failures
  // have no lobby to leave.
  struct Row {
    const char* step;
    std::function<void(LobbyRig&)> arrange;
    NetworkError error;
    bool leftTheLobby;
  };
  const std::vector<Row> rows = {
      {"sign-in", [](LobbyRig& r) { r.services->signInFails = true; }, NetworkError::NotConnected, false},
      {"relay allocation", [](LobbyRig& r) { r.relayService->failures["allocation"] = 15503; }, NetworkError::Undefined,
       false},
      {"game server", [](LobbyRig& r) { r.listenSucceeds = false; }, NetworkError::Undefined, false},
      {"join code", [](LobbyRig& r) { r.relayService->failures["joincode"] = 15404; }, NetworkError::Undefined, false},
      {"lobby creation",
       [](LobbyRig& r) {
         r.services->failures["create"] = {16500, "down"};
       },
       NetworkError::Undefined, false},
      {"host allocation id",
       [](LobbyRig& r) {
         r.services->failures["updatePlayer"] = {16403, "no"};
       },
       NetworkError::Undefined, true},
  };
  for (const Row& row : rows) {
    // A new rig for each row, so that no failure or lobby carries over.
    LobbyRig rig;
    row.arrange(rig);
    // Arranging comes before this call because the module signs in during these frames; a sign-in
    // failure set later would miss it.
    rig.Start();
    const auto outcome = rig.Create();
    // Gives a second callback, or an undo still on its way, time to show before the counts are
    // read.
    rig.Seconds(1);
    EXPECT_EQ(outcome.calls, 1) << row.step;
    EXPECT_EQ(outcome.error, row.error) << row.step;
    // A failed creation reports no domain and no id, even in the last row, where the lobby had
    // already been made.
    EXPECT_EQ(outcome.domain, -1) << row.step;
    EXPECT_EQ(outcome.id, "") << row.step;
    EXPECT_FALSE(rig.module->CurrentLobby()) << row.step;
    EXPECT_FALSE(rig.relay->Allocation()) << row.step;
    EXPECT_FALSE(rig.module->ServerSocket()) << row.step;
    // A row may fail before a game server is made, and then there is no socket to look at.
    if (rig.server) {
      EXPECT_EQ(rig.server->Status(), ServerState::Stopped) << row.step;
    }
    EXPECT_EQ(rig.services->Count("remove:guest-player"), row.leftTheLobby ? 1 : 0) << row.step;
  }
}

// The custom data tries to set the domain to 999. That entry is refused with an error in the log
// and 257 is kept, while tarvo_elo, which is not reserved, passes through unchanged.
TEST(UdpLobbyClientModuleTest, ACreatedMatchWritesTheReservedKeysAndKeepsItsOwnDomain) {
  LobbyRig rig;
  rig.Start();
  const auto outcome =
      rig.Create(LobbyDataMap{{"domain", {"999", "public", "N1"}}, {"tarvo_elo", {"1300", "public", "N4"}}});
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.error, NetworkError::NoError);
  EXPECT_EQ(outcome.domain, 257);
  EXPECT_EQ(outcome.id, "L1");
  // The player limit of 2 given to CreateMatch is also the size of the relay server.
  EXPECT_EQ(rig.relayCapacity, 2);
  const LobbyDataMap& data = rig.module->CurrentLobby()->data;
  struct Key {
    const char* key;
    const char* value;
    const char* visibility;
    const char* index;
  };
  // N1 and N2 are the indexes that ListMatches filters on for the domain and the public flag.
  // Writing either value under another index would hide the lobby from those filters.
  for (const Key& key : {Key{"domain", "257", "public", "N1"}, Key{"password", "pw", "public", ""},
                         Key{"relayAlloc", "JOINCD", "member", ""}, Key{"hostId", "guest-player", "member", ""},
                         Key{"public", "1", "member", "N2"}, Key{"tarvo_elo", "1300", "public", "N4"}}) {
    ASSERT_TRUE(data.contains(key.key)) << key.key;
    EXPECT_EQ(data.at(key.key).value, key.value) << key.key;
    EXPECT_EQ(data.at(key.key).visibility, key.visibility) << key.key;
    EXPECT_EQ(data.at(key.key).index, key.index) << key.key;
  }
  EXPECT_EQ(rig.recorder.Count(LogLevel::Error, "Failed to add custom data : domain - Reserved key."), 1);
  // The host's allocation id is its player's.
  EXPECT_EQ(rig.module->CurrentLobby()->players[0].allocationId, rig.relay->AllocationID().ToString());

  // The heartbeat every 5 s of real time, the refresh beside it; none once the match is left.
  const int before = rig.services->Count("heartbeat:L1");
  // This is 210 frames of 0.05 s. Create has already used at most half a second, so the window
  // takes in the beats near 5 s and 10 s and ends well before the one near 15 s.
  rig.Seconds(10.5f);
  EXPECT_EQ(rig.services->Count("heartbeat:L1") - before, 2);
  EXPECT_GE(rig.services->Count("get:L1"), 2);
  std::optional<NetworkError> left;
  rig.module->LeaveCurrentMatch([&left](NetworkError p_error) { left = p_error; });
  rig.Frames();
  EXPECT_EQ(left, NetworkError::NoError);
  const int after = rig.services->Count("heartbeat:L1");
  // Longer than two heartbeat intervals, so a loop still running would raise the count.
  rig.Seconds(11);
  EXPECT_EQ(rig.services->Count("heartbeat:L1"), after);
  // The join code lets a device into the match, so it must not appear in the log at any point of
  // creating, refreshing or leaving.
  EXPECT_FALSE(Logged(rig.recorder, "JOINCD"));
}

// Each check and step of JoinMatch and JoinLobby failing in turn gives its row, once, with its leave.
TEST(UdpLobbyClientModuleTest, EachFailingStepOfJoiningCallsBackItsRowOnceWithItsLeave) {
  struct Row {
    const char* step;
    std::function<void(LobbyRig&)> arrange;
    std::string password;
    std::int32_t domain;
    NetworkError error;
    // The domain asked for, even when it is the one refused (300 gives 300), except that a failed
    // sign-in or join call gives -1.
    std::int32_t domainOut;
    std::string idOut;
    bool joined;  // the join call went out
    // Failures of the relay code and the relay join keep the device in the lobby, whereas a failed
    // game connection or allocation id makes it leave.
    bool left;    // the device left the lobby again
    bool stays;   // the device is still in the lobby
  };
  // Builds an arrange step that erases one key. It needs the default lobby in place, which is why
  // the loop calls HostedElsewhere first.
  auto without = [](const char* p_key) { return [p_key](LobbyRig& r) { r.services->lobby.data.erase(p_key); }; };
  const std::vector<Row> rows = {
      {"read lobby: joined without checks",
       [](LobbyRig& r) {
         // With no record read there is no domain or password to compare, so the join goes ahead
         // and succeeds even with the password "wrong".
         r.services->failures["get"] = {16408, "late"};
       },
       "wrong", 257, NetworkError::NoError, 257, "L1", true, false, true},
      {"domain unreadable", [](LobbyRig& r) { r.services->lobby.data["domain"].value = "x"; }, "pw", 257,
       NetworkError::OperationImpossible, 257, "L1", false, false, false},
      {"domain differs", [](LobbyRig&) {}, "pw", 300, NetworkError::NetworkArgumentMismatch, 300, "L1", false, false,
       false},
      {"wrong password", [](LobbyRig&) {}, "PW", 257, NetworkError::NetworkArgumentMismatch, 257, "L1", false, false,
       false},
      {"no password value, one given", without("password"), "pw", 257, NetworkError::NetworkArgumentMismatch, 257, "L1",
       false, false, false},
      {"no password value, none given", without("password"), "", 257, NetworkError::NoError, 257, "L1", true, false,
       true},
      {"sign-in", [](LobbyRig& r) { r.services->signInFails = true; }, "pw", 257, NetworkError::NotConnected, -1, "",
       false, false, false},
      {"join",
       [](LobbyRig& r) {
         // The join call is logged before it fails, so joined is true here although the device
         // never entered the lobby and has nothing to leave.
         r.services->failures["join"] = {16410, "full"};
       },
       "pw", 257, NetworkError::Undefined, -1, "L1", true, false, false},
      {"relay code", without("relayAlloc"), "pw", 257, NetworkError::NetworkArgumentMismatch, 257, "L1", true, false,
       true},
      {"relay join", [](LobbyRig& r) { r.relayService->failures["join"] = 15404; }, "pw", 257,
       NetworkError::HostUnavailable, 257, "L1", true, false, true},
      {"game connection", [](LobbyRig& r) { r.connectResult = NetworkError::Timeout; }, "pw", 257,
       NetworkError::Timeout, 257, "L1", true, true, false},
      {"allocation id",
       [](LobbyRig& r) {
         // The only row that fails with the asked domain but an empty id. The device leaves the
         // lobby and the game socket goes too.
         r.services->failures["updatePlayer"] = {16405, "gone"};
       },
       "pw", 257, NetworkError::Undefined, 257, "", true, true, false},
      {"done", [](LobbyRig&) {}, "pw", 257, NetworkError::NoError, 257, "L1", true, false, true},
  };
  for (const Row& row : rows) {
    LobbyRig rig;
    rig.HostedElsewhere();
    row.arrange(rig);
    rig.Start();
    const auto outcome = rig.Join(row.password, row.domain);
    // Room for the leave to be sent and for a second callback to show itself.
    rig.Seconds(0.5f);
    EXPECT_EQ(outcome.calls, 1) << row.step;
    EXPECT_EQ(outcome.error, row.error) << row.step;
    EXPECT_EQ(outcome.domain, row.domainOut) << row.step;
    EXPECT_EQ(outcome.id, row.idOut) << row.step;
    EXPECT_EQ(rig.services->Count("join:L1"), row.joined ? 1 : 0) << row.step;
    EXPECT_EQ(rig.services->Count("remove:guest-player"), row.left ? 1 : 0) << row.step;
    EXPECT_EQ(rig.module->CurrentLobby().has_value(), row.stays) << row.step;
    if (row.left) {
      EXPECT_FALSE(rig.module->GameClientSocket()) << row.step;
    }
  }

  // A lobby whose domain is unreadable once joined (reached by a direct join): left again.
  LobbyRig rig;
  rig.Start();
  rig.HostedElsewhere();
  rig.services->lobby.data["domain"].value = "x";
  LobbyRig::MatchOutcome outcome;
  // JoinMatch finds the unreadable domain before joining and gives OperationImpossible with the
  // asked domain. JoinLobby meets it only once inside, so the result is NetworkArgumentMismatch
  // with -1, and the device has to leave.
  rig.module->JoinLobby("L1", false, outcome.Callback());
  rig.Seconds(0.5f);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.error, NetworkError::NetworkArgumentMismatch);
  EXPECT_EQ(outcome.domain, -1);
  EXPECT_EQ(outcome.id, "L1");
  EXPECT_EQ(rig.services->Count("remove:guest-player"), 1);
}

TEST(UdpLobbyClientModuleTest, TheGuestAnnouncesItsIdOnceATenthOfASecondAfterConnectingAndSeesTheHostLeave) {
  LobbyRig rig;
  rig.Start();
  // Short enough for the 1.5 s wait further down to contain a refresh.
  rig.module->m_refreshLobbySec = 1;
  rig.HostedElsewhere();
  // No callback is given: the join must run to its end all the same.
  rig.module->JoinMatch("L1", 257, "pw", nullptr);
  // The connect result arrives within the first frames; the 900 waits a tenth of a second.
  for (int frame = 0; frame < 6 && !rig.client; ++frame) rig.engine->Step(0.01f);
  ASSERT_TRUE(rig.client);
  // Only 0.04 s after the socket appeared, so the announcement must not have gone out yet.
  rig.engine->StepFrames(4, 0.01f);
  EXPECT_TRUE(rig.client->Pair().Client()->SentFrames().empty());
  // Brings the wait to 0.24 s, past the tenth of a second; exactly one frame has been sent by
  // then.
  rig.engine->StepFrames(20, 0.01f);
  ASSERT_EQ(rig.client->Pair().Client()->SentFrames().size(), 1u);
  rig.client->PumpAll();
  EXPECT_EQ(rig.events.Count("GameConnection"), 1);

  // The host's player leaves the lobby: one HostUnavailable, in the refresh cycle that sees it.
  std::erase_if(rig.services->lobby.players, [](const LobbyPlayer& p) { return p.id == "host-player"; });
  rig.Seconds(1.5f);
  EXPECT_EQ(rig.events.Count("GameDisconnection(HostUnavailable)"), 1);
  // About three more refreshes find the host missing, and none of them may raise the event again.
  rig.Seconds(3);
  EXPECT_EQ(rig.events.Count("GameDisconnection(HostUnavailable)"), 1);

  // Leaving closes the link without a GameDisconnection of its own.
  rig.module->LeaveCurrentMatch(nullptr);
  rig.Frames();
  EXPECT_EQ(rig.events.Count("GameDisconnection(NoError)"), 0);
  EXPECT_EQ(rig.client->Status(), ConnectionStatus::Disconnected);
}

// The host admits one guest, binds the id it announces unless it is the host's own, and removes
// that player from the lobby when its peer leaves, before raising GameLeftByPeer.
TEST(UdpLobbyClientModuleTest, TheHostAdmitsOneGuestAndRemovesItsAnnouncedPlayerWhenItLeaves) {
  LobbyRig rig;
  // Longer than the whole test, so no refresh brings guest-2 into the module's record and the
  // announcement has to be accepted without it.
  rig.module->m_refreshLobbySec = 60;
  rig.Start();
  ASSERT_EQ(rig.Create().error, NetworkError::NoError);
  // The guest joins; the host's record has not seen it yet when its announcement comes.
  rig.services->lobby.players.push_back(LobbyPlayer{"guest-2", "", {}, "", ""});
  // The module holds its own copy of the record: the player just added to the service's lobby is
  // not in it.
  ASSERT_EQ(rig.module->CurrentLobby()->players.size(), 1u);

  const auto guest = rig.server->Connect();
  rig.Frames(2);
  EXPECT_EQ(rig.events.Count("GameJoinedByPeer"), 1);
  // Sends from the client end, pumps the message across to the server end, then steps two frames
  // so the module can act on it.
  auto announce = [&](const std::string& p_id) {
    guest->Client()->SendMessage(Message::Create(k_code900, std::string_view(p_id)), DeliveryType::Reliable, nullptr);
    guest->PumpAll();
    rig.Frames(2);
  };
  announce("guest-player");  // the host's own id
  // Binding the host's own id to the guest would make the guest's leaving remove the host from its
  // lobby.
  EXPECT_FALSE(guest->Server()->HasExtension<Module::PlayerLobbyExt>());
  EXPECT_GE(rig.recorder.Count(LogLevel::Warning, "annonce l'id de l'hôte"), 1);
  announce("guest-1");
  announce("guest-2");  // a second announcement replaces the first
  ASSERT_TRUE(guest->Server()->HasExtension<Module::PlayerLobbyExt>());
  EXPECT_EQ(guest->Server()->GetExtension<Module::PlayerLobbyExt>()->LobbyPlayerID, "guest-2");

  // A third party connecting meanwhile is turned away without an event, and its leaving raises none.
  const auto intruder = rig.server->Connect();
  rig.Frames(2);
  EXPECT_EQ(rig.events.Count("GameJoinedByPeer"), 1);
  EXPECT_EQ(rig.module->ConnectedPeers().size(), 1u);
  // The module itself closes the extra connection; the test's Disconnect below only plays the
  // other end going away.
  EXPECT_FALSE(intruder->Server()->IsConnected());
  rig.server->Disconnect(intruder);
  rig.Frames(2);
  EXPECT_EQ(rig.events.Count("GameLeftByPeer"), 0);

  // Game messages reach the one guest, once each.
  rig.module->SendGameMessage(Message::Create(501, std::string_view("hello")), DeliveryType::Reliable, nullptr);
  // Counted at the server end of the guest's connection, where this is the only message the module
  // has sent.
  EXPECT_EQ(guest->Server()->SentFrames().size(), 1u);

  rig.server->Disconnect(guest);
  rig.Frames(2);
  // The player removed is the one announced last, not guest-1.
  EXPECT_EQ(rig.services->Count("remove:guest-2"), 1);
  const auto removeAt = std::find(rig.services->calls.begin(), rig.services->calls.end(), "remove:guest-2");
  EXPECT_NE(removeAt, rig.services->calls.end());
  // The removal is answered on a later frame, so the event is checked only after more stepping.
  rig.Frames(5);
  EXPECT_EQ(rig.events.Count("GameLeftByPeer"), 1);
  EXPECT_EQ(rig.services->Count("remove:guest-player"), 0);  // the host stays in its lobby
  EXPECT_TRUE(rig.module->CurrentLobby());
}

// A set of message handlers kept as the table says: first kept, reaching the next socket, unset by
// the stored handler.
class GameHandlers {
 public:
  // Each entry names the handler and the text it got, which shows both who ran and how often.
  std::vector<std::string> seen;
  void First(const IncommingMessagePtr& p_message) { seen.push_back("first:" + p_message->AsString("")); }
  void Second(const IncommingMessagePtr& p_message) { seen.push_back("second:" + p_message->AsString("")); }
};

TEST(UdpLobbyClientModuleTest, TheHandlerTableKeepsTheFirstHandlerAndUnsetsTheStoredOne) {
  LobbyRig rig;
  rig.Start();
  EXPECT_FALSE(rig.module->ConnectionEstablished());
  int results = 0;
  rig.module->SendGameMessage(Message::Create(501, std::string_view("early")), DeliveryType::Reliable,
                              [&results](NetworkError) { ++results; });
  rig.Frames(2);
  // Without a game socket the message is dropped and its callback is not called, not even with an
  // error.
  EXPECT_EQ(results, 0);
  GameHandlers handlers;
  rig.module->SetGameHandler(500, MessageHandler(&handlers, &GameHandlers::First));
  rig.module->SetGameHandler(500, MessageHandler(&handlers, &GameHandlers::Second));
  // The second handler for a code is refused with an error and the first stays in place.
  EXPECT_EQ(rig.recorder.Count(LogLevel::Error, "GameHandler 500 is already set."), 1);
  // Unsetting a code that has no handler only logs an error.
  rig.module->UnsetGameHandler(501, MessageHandler(&handlers, &GameHandlers::First));
  EXPECT_EQ(rig.recorder.Count(LogLevel::Error, "GameHandler 501 is not set."), 1);

  // Set before any socket: in use once the local server is set up.
  std::optional<NetworkError> started;
  rig.module->StartLocalGameServer(25000, [&started](NetworkError p_error) { started = p_error; });
  rig.Frames(2);
  EXPECT_EQ(started, NetworkError::NoError);
  EXPECT_TRUE(rig.module->ConnectionEstablished());
  const auto guest = rig.server->Connect();
  guest->Client()->SendMessage(Message::Create(500, std::string_view("a")), DeliveryType::Reliable, nullptr);
  guest->PumpAll();
  // The handler set before the server existed receives the message, and the refused second one
  // does not run.
  EXPECT_EQ(handlers.seen, std::vector<std::string>{"first:a"});

  // Another handler object still removes the stored one.
  rig.module->UnsetGameHandler(500, MessageHandler(&handlers, &GameHandlers::Second));
  guest->Client()->SendMessage(Message::Create(500, std::string_view("b")), DeliveryType::Reliable, nullptr);
  guest->PumpAll();
  // Removal goes by the code: Second was passed, yet the stored First is gone and "b" reaches
  // nobody.
  EXPECT_EQ(handlers.seen, std::vector<std::string>{"first:a"});

  // A local-network match has no lobby: leaving closes its socket.
  std::optional<NetworkError> left;
  rig.module->LeaveCurrentMatch([&left](NetworkError p_error) { left = p_error; });
  rig.Frames(2);
  EXPECT_EQ(left, NetworkError::NoError);
  EXPECT_FALSE(rig.module->ServerSocket());
  EXPECT_FALSE(rig.module->ConnectionEstablished());
  // The module has let go of the socket; the rig's own reference still shows that it was stopped,
  // not merely dropped.
  EXPECT_EQ(rig.server->Status(), ServerState::Stopped);
}

TEST(UdpLobbyClientModuleTest, ListingSendsItsFiltersAndOrdersAndRefusesReservedExtraFields) {
  LobbyRig rig;
  rig.Start();
  struct Listing {
    int calls = 0;
    bool ok = false;
    std::size_t count = 0;
  };
  // Runs one listing to its end and returns what the callback reported; five frames cover the
  // single query behind it.
  auto list = [&rig](const std::string& p_name, const std::optional<std::vector<LobbyQueryFilter>>& p_extra) {
    Listing listing;
    rig.module->ListMatches(p_name, 257, p_extra, [&listing](bool p_ok, const std::vector<LobbyRecord>& p_lobbies) {
      ++listing.calls;
      listing.ok = p_ok;
      listing.count = p_lobbies.size();
    });
    rig.Frames(5);
    return listing;
  };
  // These fields belong to the module's own filters. An extra filter on one of them is answered
  // with a failure and no query goes out, as the empty queries list confirms.
  for (const char* field : {"Name", "AvailableSlots", "N1"}) {
    const Listing refused = list("", std::vector<LobbyQueryFilter>{{field, "EQ", "x"}});
    EXPECT_EQ(refused.calls, 1) << field;
    EXPECT_FALSE(refused.ok) << field;
    EXPECT_EQ(refused.count, 0u) << field;
  }
  EXPECT_TRUE(rig.services->queries.empty());

  // N2 is accepted as an extra field although the module filters on it too. Both conditions end up
  // in the query, the extra one last.
  const Listing found = list("alice", std::vector<LobbyQueryFilter>{{"N2", "EQ", "0"}});
  EXPECT_EQ(found.calls, 1);
  EXPECT_TRUE(found.ok);
  ASSERT_EQ(rig.services->queries.size(), 1u);
  // Each filter is flattened to text so that one comparison covers fields, operators, values and
  // their order.
  std::vector<std::string> sent;
  for (const auto& filter : rig.services->queries[0])
    sent.push_back(filter.field + " " + filter.op + " " + filter.value);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"AvailableSlots GT 0", "N1 EQ 257", "N2 EQ 1", "Name EQ alice", "N2 EQ 0"}));
  ASSERT_EQ(rig.services->orders[0].size(), 2u);
  EXPECT_EQ(rig.services->orders[0][0].field, "AvailableSlots");
  EXPECT_TRUE(rig.services->orders[0][0].descending);
  EXPECT_EQ(rig.services->orders[0][1].field, "Created");
  EXPECT_TRUE(rig.services->orders[0][1].descending);

  // A failed query must still call back, once, with ok false.
  rig.services->failures["query"] = {16429, "slow down"};
  const Listing failed = list("", std::nullopt);
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(failed.ok);
}

TEST(UdpLobbyClientModuleTest, PlayersAreEqualByIdAndThePanelShowsTheLobbyWithTheJoinCodeMasked) {
  const Module::PlayerLobbyEqualityComparer same;
  // Name and data play no part in the comparison, and the id is case-sensitive: "p1" and "P1" are
  // two players.
  EXPECT_TRUE(same(LobbyPlayer{"p1", "a", {}, "", ""}, LobbyPlayer{"p1", "b", {{"k", {"v", "public", ""}}}, "x", "y"}));
  EXPECT_FALSE(same(LobbyPlayer{"p1", "", {}, "", ""}, LobbyPlayer{"P1", "", {}, "", ""}));
  EXPECT_EQ(same(LobbyPlayer{"p1", "a", {}, "", ""}), same(LobbyPlayer{"p1", "b", {}, "", ""}));

  LobbyRecord lobby;
  lobby.lastUpdated = "2026-12-29T03:00:00.000Z";
  lobby.hostId = "h1";
  lobby.name = "alice";
  lobby.lobbyCode = "LOBBYC";
  lobby.maxPlayers = 2;
  lobby.data = {
      {"domain", {"257", "public", "N1"}}, {"hostId", {"h1", "member", ""}}, {"relayAlloc", {"JOINCD", "member", ""}}};
  lobby.players = {LobbyPlayer{"h1", "", {}, "", ""}, LobbyPlayer{"g1", "", {}, "", ""}};
  // Compared character by character, headings and padding included, so a change to the panel's
  // wording has to be repeated here. Only the value of relayAlloc is masked; hostId is shown
  // although it has the same "member" visibility.
  EXPECT_EQ(UdpLobbyClientModuleDebugger::LobbyText(lobby),
            "\n<b>--- Lobby data ---</b>"
            "\n\tLastUpdated          <i>2026-12-29T03:00:00.000Z</i>"
            "\n\tHostId               <i>h1</i>"
            "\n\tName                 <i>alice</i>"
            "\n\tLobbyCode            <i>LOBBYC</i>"
            "\n"
            "\n<b>--- Custom Lobby dataa ---</b>"
            "\ndomain : <i>257</i>"
            "\nhostId : <i>h1</i>"
            "\nrelayAlloc : <i>***</i>"
            "\n"
            "\nPlayers : 2/2"
            "\n\t- <i>h1</i> (Host)"
            "\n\t- <i>g1</i>");

  LobbyRig rig;
  rig.Start();
  auto* panel = rig.object->AddComponent<UdpLobbyClientModuleDebugger>();
  // With no lobby joined the panel reports an error state instead of an empty lobby.
  const auto empty = panel->Information();
  EXPECT_TRUE(empty.error);
  EXPECT_EQ(empty.text, "No lobby joined");
  EXPECT_EQ(empty.colour, "#BB0000");
  panel->m_domain = 257;
  panel->Create();
  rig.Frames(30);
  EXPECT_TRUE(panel->IsHost());
  // The panel takes over the id of the lobby it has just created.
  EXPECT_EQ(panel->m_currentText, "L1");
  const auto shown = panel->Information();
  EXPECT_FALSE(shown.error);
  EXPECT_EQ(shown.colour, "#00AA00");
  // JOINCD is the code the fake relay hands out, so its absence shows that the real value was
  // masked, not just an example.
  EXPECT_EQ(shown.text.find("JOINCD"), std::string::npos);
  EXPECT_NE(shown.text.find("relayAlloc : <i>***</i>"), std::string::npos);
  // The log has its own layout, with the visibility behind the value, and must mask the code there
  // as well.
  rig.module->PrintCurrentLobbyData();
  EXPECT_TRUE(Logged(rig.recorder, "relayAlloc : *** (member)"));
  EXPECT_FALSE(Logged(rig.recorder, "JOINCD"));
}

TEST(UdpLobbyClientModuleTest, ARefreshAnsweredAfterTheLeaveDoesNotBringTheLobbyBack) {
  LobbyRig rig;
  rig.module->m_refreshLobbySec = 1;
  rig.Start();
  rig.HostedElsewhere();
  ASSERT_EQ(rig.Join("pw").error, NetworkError::NoError);
  // Switched on only after the join, because JoinMatch reads the lobby with a get first and would
  // wait on it.
  rig.services->holdGets = true;
  // With a refresh each second, at least one get is now asked and left waiting.
  rig.Seconds(1.5f);
  ASSERT_FALSE(rig.services->heldGets.empty());
  std::optional<NetworkError> left;
  rig.module->LeaveCurrentMatch([&left](NetworkError p_error) { left = p_error; });
  rig.Frames(5);
  ASSERT_EQ(left, NetworkError::NoError);
  // These answers carry the lobby as it was before the leave, with this device still in it. Taking
  // them over would put the module back into a match it has left.
  for (const auto& answer : rig.services->heldGets) answer();
  rig.Frames(5);
  EXPECT_FALSE(rig.module->CurrentLobby());
  // No loop runs again: nothing more is asked.
  rig.services->holdGets = false;
  // Counts calls of every kind, so over three seconds it would notice a surviving heartbeat as
  // well as a refresh.
  const auto asked = rig.services->calls.size();
  rig.Seconds(3);
  EXPECT_EQ(rig.services->calls.size(), asked);
}

TEST(UdpLobbyClientModuleTest, AHeartbeatFailingAtOnceEndsTheLinkWithItsMappedError) {
  LobbyRig rig;
  rig.Start();
  ASSERT_EQ(rig.Create().error, NetworkError::NoError);
  // Set once the match is running, so that creating it succeeds and only a later beat fails.
  rig.services->heartbeatFailure = LobbyServiceFailure{16408, "late"};
  // Long enough for the beat near 5 s but not for a second one, so exactly one disconnection is
  // due.
  rig.Seconds(5.5f);
  EXPECT_EQ(rig.events.Count("GameDisconnection(Timeout)"), 1);
  // The module gives up the game server as well as raising the event.
  EXPECT_FALSE(rig.module->ServerSocket());
}

}  // namespace ZlmClientTest
