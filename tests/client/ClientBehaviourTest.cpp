/*
 * Checks how ClientBehaviour starts its modules, how its master-server operations report back, and
 * how a reply becomes a result number and a log line. The start-up tests put probe modules on one
 * scene object, fill their dependency lists, then call Start(), which adds the host and steps the
 * engine one frame; the probes write their names through g_order into the fixture's m_order.
 * Modules and lists therefore have to be in place before Start(). The operation tests begin with a
 * started host and talk to its in-memory socket, where Pump() moves messages between the two ends.
 * The last test needs no engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientFixture.h"

namespace ZlmClientTest {
namespace {

// Points at the running test's m_order from SetUp to TearDown and is null otherwise. It is global
// because AddComponent builds the probes without arguments, so they have no other way to reach the
// fixture.
std::vector<std::string>* g_order = nullptr;

// A module that notes when it initialises; its lists can be filled before the host tests them.
class ProbeModule : public ClientModuleBehaviour {
 public:
  // Set by Add() after construction, and independent of the type: a ModuleB may be called "X".
  std::string m_name = "Probe";
  std::string ModuleName() const override { return m_name; }
  void Initialize(IClient& p_client) override {
    // Noted before the base class runs, so the list shows the order in which initialisations
    // begin.
    if (g_order) g_order->push_back(m_name);
    ClientModuleBehaviour::Initialize(p_client);
  }
  // Fills the required list from outside, before Start(), so that the host already sees the entry
  // when it first tests this module.
  template <class T>
  void Require() {
    AddDependency<T>();
  }
  template <class T>
  void Prefer() {
    AddOptionalDependency<T>();
  }
};
// The host finds modules by type and refuses two of the same type, so each role in a test needs a
// class of its own, even with nothing in it.
class ModuleA : public ProbeModule {};
class ModuleB : public ProbeModule {};
class ModuleC : public ProbeModule {};
class ModuleD : public ProbeModule {};
class ModuleE : public ProbeModule {};
class DerivedA : public ModuleA {};
// No test adds this type, so a dependency on it stays unmet.
class NeverThere : public ProbeModule {};
// Declares a dependency only inside Initialize, as every module of the system does.
class LateDeclarer : public ProbeModule {
 public:
  // NeverThere is absent, yet the first test expects "Late" to start in its turn: an entry made
  // here comes too late for the host's test of the list.
  void InitializeDependancies() override { AddDependency<NeverThere>(); }
};

class ClientWalkTest : public ClientFixture {
 protected:
  // The engine is booted first, then the object is created without a host, so that a test can add
  // modules before anything looks for them.
  void SetUp() override {
    ClientFixture::SetUp();
    g_order = &m_order;
    m_object = Engine::SceneObject::Create("ClientServices");
  }
  void TearDown() override {
    ClientFixture::TearDown();
    // Cleared after the engine has gone and while m_order still exists; left set, it would point
    // into a destroyed fixture when the next test begins.
    g_order = nullptr;
  }
  // Returns the concrete type, so a test can chain Require or Prefer, or compare the pointer with
  // what the host finds.
  template <class T>
  T* Add(const std::string& p_name) {
    T* m = m_object->AddComponent<T>();
    m->m_name = p_name;
    return m;
  }
  // Used in place of StartClient, which would create a new object and leave the added modules
  // behind on the old one.
  void Start() {
    host = m_object->AddComponent<ClientBehaviour>();
    host->m_socketFactory = [this] {
      socket = std::make_shared<Testing::InMemoryClientSocket>();
      return socket;
    };
    // Listeners are attached before the step because the whole start-up runs inside it; attached
    // later, they would miss its log lines and the initialised event.
    host->OnLog += {&recorder, &Recorder::OnLog};
    host->OnClientInitialized += {&recorder, &Recorder::OnInitialized};
    m_engine->Step();
  }
  std::vector<std::string> m_order;
};

TEST_F(ClientWalkTest, ModulesWithEmptyListsStartInTheOrderFound) {
  Add<ModuleB>("B");
  Add<ModuleA>("A");
  Add<LateDeclarer>("Late");
  Add<ModuleC>("C");
  Start();
  // "B" before "A" shows that the order is that of adding, not of type or name.
  EXPECT_EQ(m_order, (std::vector<std::string>{"B", "A", "Late", "C"}));
  EXPECT_TRUE(host->IsInitialized());
  EXPECT_EQ(recorder.events, std::vector<std::string>{"ClientInitialized"});
  EXPECT_TRUE(host->GetUninitializedModules().empty());
  // The host hands out interface pointers, while State belongs to ClientModuleBehaviour, which all
  // the probes derive from.
  for (ICLientModule* m : host->GetInitializedModules())
    EXPECT_EQ(dynamic_cast<ClientModuleBehaviour*>(m)->State, ClientModuleBehaviour::ModuleState::Running);
}

TEST_F(ClientWalkTest, FilledListsWaitForTheirDependenciesAndRelaxedWalksGoBackToStrict) {
  // X needs A (found after it); Y prefers a module that never comes; V prefers another that never
  // comes; W prefers Y. After Y starts in a relaxed walk the rest of that walk is strict again, so W
  // (whose preference is now met) starts there and V waits for the next relaxed walk.
  Add<ModuleB>("X")->Require<ModuleA>();
  Add<ModuleA>("A");
  Add<ModuleC>("Y")->Prefer<NeverThere>();
  Add<ModuleD>("V")->Prefer<LateDeclarer>();
  Add<ModuleE>("W")->Prefer<ModuleC>();
  Start();
  // The modules are found as X, A, Y, V, W. If the walk stayed relaxed after starting Y, V would
  // start before W and the list would end Y, V, W; the swapped last pair is what tells the two
  // behaviours apart.
  EXPECT_EQ(m_order, (std::vector<std::string>{"A", "X", "Y", "W", "V"}));
}

TEST_F(ClientWalkTest, AnUnmetRequiredDependencyLeavesTheModuleOutButTheHostReady) {
  Add<ModuleA>("A");
  auto* b = Add<ModuleB>("B");
  b->Require<NeverThere>();
  Start();
  EXPECT_EQ(m_order, std::vector<std::string>{"A"});
  ASSERT_EQ(host->GetUninitializedModules().size(), 1u);
  EXPECT_EQ(host->GetUninitializedModules()[0], b);
  // Another attempt still finds B unmet and returns false, but it doesn't take back the host's
  // initialised state.
  EXPECT_FALSE(host->InitializeModules());
  EXPECT_TRUE(host->IsInitialized());
  EXPECT_EQ(b->State, ClientModuleBehaviour::ModuleState::NotInitialized);
}

TEST_F(ClientWalkTest, ADerivedModuleMeetsADependencyOnItsBase) {
  Add<ModuleB>("B")->Require<ModuleA>();
  Add<DerivedA>("D");
  Start();
  // B is found first and has to wait. If only the exact type counted, B would never start and the
  // list would be just "D".
  EXPECT_EQ(m_order, (std::vector<std::string>{"D", "B"}));
}

TEST_F(ClientWalkTest, GetModuleTakesTheExactTypeThenTheFirstAssignable) {
  auto* derived = Add<DerivedA>("D");
  auto* base = Add<ModuleA>("A");
  Start();
  // D was added first and is also a ModuleA, so this fails if the host simply takes the first
  // module that fits.
  EXPECT_EQ(host->GetModule<ModuleA>(), base);
  EXPECT_EQ(host->GetModule<DerivedA>(), derived);
  EXPECT_EQ(host->GetModule<ProbeModule>(), derived);  // none registered exactly: the first that is one
  EXPECT_EQ(host->GetModule<ModuleB>(), nullptr);
}

TEST_F(ClientWalkTest, OnlyTheDerivedModuleIsFoundForItsBase) {
  auto* derived = Add<DerivedA>("D");
  Start();
  EXPECT_EQ(host->GetModule<ModuleA>(), derived);
  EXPECT_TRUE(host->ContainsModule(*derived));
}

TEST_F(ClientWalkTest, ADuplicateTypeStopsTheStartUp) {
  Add<ModuleA>("A1");
  Add<ModuleB>("B");
  Add<ModuleA>("A2");
  Start();
  // A1 and B are found before the second ModuleA, yet neither starts: the duplicate has to be
  // noticed before any module is initialised.
  EXPECT_TRUE(m_order.empty());
  EXPECT_FALSE(host->IsInitialized());
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(recorder.Count(LogLevel::Error, "Ce module existe déjà sur le client : "), 1);
  // One ModuleA stays registered after the stopped start-up, so GetModule has something to return,
  // and adding it by hand throws instead of logging.
  EXPECT_THROW(host->AddModule(*host->GetModule<ModuleA>()), std::logic_error);
}

TEST_F(ClientWalkTest, ModulesInChildrenAreFoundAndInactiveOnesAreNot) {
  Add<ModuleA>("A");
  auto* child = Engine::SceneObject::Create("Child", m_object);
  child->AddComponent<ModuleB>()->m_name = "B";
  auto* off = Engine::SceneObject::Create("Off", m_object);
  off->AddComponent<ModuleC>()->m_name = "C";
  // Switched off before Start(), since the search for modules takes place in the frame that
  // Start() runs.
  off->SetActive(false);
  Start();
  EXPECT_EQ(m_order, (std::vector<std::string>{"A", "B"}));
}

// ---- master-server operations ----

class ClientHostTest : public ClientFixture {
 protected:
  // Starts the host without the account module. The start-up frame already leaves
  // "ClientInitialized" in recorder.events, which is why the event lists below begin with it.
  void SetUp() override {
    ClientFixture::SetUp();
    StartClient(false);
  }
};

TEST_F(ClientHostTest, OperationsOnADisconnectedSocketAnswerNotConnected) {
  std::vector<std::string> got;
  host->PingMasterServer([&](ResponseStatus s) { got.push_back("ping " + ResponseStatusName(s)); });
  host->ValidateProtocolVersion([&](ResponseStatus s, NetworkError e) {
    got.push_back("protocol " + ResponseStatusName(s) + " " + NetworkErrorName(e));
  });
  host->SecureConnection([&](SecurityError x, ResponseStatus s, NetworkError e) {
    got.push_back("secure " + SecurityErrorName(x) + " " + ResponseStatusName(s) + " " + NetworkErrorName(e));
  });
  host->DisconnectFromMasterServer([&](NetworkError e) { got.push_back("disconnect " + NetworkErrorName(e)); });
  // Nothing is pumped: with no connection the callbacks run inside the calls themselves, so the
  // answers stand in call order.
  EXPECT_EQ(got, (std::vector<std::string>{"ping Failed", "protocol Failed NotConnected",
                                           "secure FailedToSecureConnection Failed NotConnected",
                                           "disconnect NotConnected"}));
  // The ping callback receives a status only, so the reason for the failure can be read only in
  // the log.
  EXPECT_EQ(recorder.Count(LogLevel::Error, "PingMasterServer : Error = NotConnected"), 1);
  EXPECT_EQ(recorder.Count(LogLevel::Error, "Déconnexion | NetworkError = NotConnected"), 1);
  EXPECT_EQ(recorder.Count(LogLevel::Error, "Protocol version check error. Error : NotConnected"), 1);
}

TEST_F(ClientHostTest, TheProtocolCheckSendsOneUnlessTheCustomVersionIsOn) {
  Connect();
  for (const bool custom : {false, true}) {
    host->m_useCustomProtocolVersion = custom;
    // Set in both rounds, so the first one proves that 7 is ignored while the switch is off and 1
    // is sent.
    host->m_customProtocolVersion = 7;
    ResponseStatus got = ResponseStatus::Default;
    host->ValidateProtocolVersion([&](ResponseStatus s, NetworkError) { got = s; });
    // This pump brings the request to the server end; the one after Respond brings the answer back
    // and runs the callback.
    Pump();
    ASSERT_NE(LastRequest(), nullptr);
    EXPECT_EQ(LastRequest()->MsgCode(), 49);
    EXPECT_EQ(LastRequest()->AsInt(), custom ? 7 : 1);
    LastRequest()->Respond(ResultCallback(), custom ? ResponseStatus::Error : ResponseStatus::Success);
    Pump();
    EXPECT_EQ(got, custom ? ResponseStatus::Error : ResponseStatus::Success);
  }
  EXPECT_EQ(recorder.Count(LogLevel::Debug, "Protocol version OK."), 1);
  EXPECT_EQ(recorder.Count(LogLevel::Error, "Protocol Mismatch."), 1);
}

TEST_F(ClientHostTest, AGivenUpConnectCallsBackOnceBeforeTheDisconnectEvent) {
  socket->connectResult = NetworkError::Timeout;
  std::vector<NetworkError> got;
  host->ConnectToMasterServer("127.0.0.1", 1, [&](NetworkError e) {
    got.push_back(e);
    // The callback writes into the same list as the host's events, which makes their relative
    // order visible.
    recorder.events.push_back("callback");
  });
  EXPECT_EQ(got, std::vector<NetworkError>{NetworkError::Timeout});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ClientInitialized", "callback", "ClientDisconnect"}));
  EXPECT_EQ(recorder.Count(LogLevel::Error, "Connection to master server failed. NetworkError = Timeout..."), 1);
}

TEST_F(ClientHostTest, ConnectionEventsAreRelayedAndLogged) {
  Connect();
  EXPECT_TRUE(host->IsConnectedToMaster());
  // The callback may be null; the outcome is still logged and the event still raised.
  host->DisconnectFromMasterServer(nullptr);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ClientInitialized", "ClientConnect", "ClientDisconnect"}));
  EXPECT_EQ(recorder.Count(LogLevel::Info, "Connecté au master"), 1);
  EXPECT_EQ(recorder.Count(LogLevel::Info, "Déconnecté du master"), 1);
  EXPECT_EQ(recorder.Count(LogLevel::Info, "Déconnexion | NetworkError = NoError"), 1);
}

TEST_F(ClientHostTest, TheLogSinkBuildsNothingWithoutListenerOrFile) {
  // StartClient attached this listener, so it has to be removed before the builder can be expected
  // not to run.
  host->OnLog -= {&recorder, &Recorder::OnLog};
  int built = 0;
  host->Log(LogLevel::Trace, "t", [&] {
    ++built;
    return std::string("x");
  });
  EXPECT_EQ(built, 0);
  host->OnLog += {&recorder, &Recorder::OnLog};
  host->Log(LogLevel::Trace, "t", [&] {
    ++built;
    return std::string("x");
  });
  EXPECT_EQ(built, 1);
}

TEST(RequestResultTest, ResultMappingAndSummaryLine) {
  struct Case {
    ResponseStatus status;
    std::optional<Bytes> body;
    std::int32_t result;
  };
  // Success gives 1 whatever the body says. Only Error reads the body, as two bytes with the high
  // one first: {0, 16} gives 16, while a missing body or the single byte {7} gives 0. The other
  // statuses give 0 even with a readable body.
  const Case cases[] = {
      {ResponseStatus::Success, std::nullopt, 1},   {ResponseStatus::Success, Bytes{0, 16}, 1},
      {ResponseStatus::Error, Bytes{0, 16}, 16},    {ResponseStatus::Error, std::nullopt, 0},
      {ResponseStatus::Error, Bytes{7}, 0},         {ResponseStatus::NotHandled, Bytes{0, 16}, 0},
      {ResponseStatus::Failed, std::nullopt, 0},    {ResponseStatus::Unauthorized, Bytes{0, 4}, 0},
      {ResponseStatus::NotSecure, std::nullopt, 0}, {ResponseStatus::Default, Bytes{0, 2}, 0},
  };
  for (const Case& c : cases) {
    auto reply = std::make_shared<IncommingMessage>(175, c.body, nullptr, std::chrono::system_clock::now());
    EXPECT_EQ(MapRequestResult(c.status, reply), c.result) << ResponseStatusName(c.status);
  }
  EXPECT_EQ(MapRequestResult(ResponseStatus::Error, nullptr), 0);

  RequestSummary s{SummaryForm::Bracketed, "Auth", "LogIn",  "AuthResult", ResponseStatus::Success,
                   NetworkError::NoError,  1,      "Success"};
  EXPECT_EQ(s.Text(), "[Auth] LogIn : Status.Success | NetError.NoError | AuthResult.Success");
  EXPECT_EQ(s.Level(), LogLevel::Trace);
  // The request itself still succeeded; a result other than 1 is enough to raise the level from
  // Trace to Error.
  s.result = 16;
  s.resultName = "WrongPassword";
  EXPECT_EQ(s.Level(), LogLevel::Error);
  s.form = SummaryForm::Plain;
  s.resultLabel = "StatisticsResult";
  EXPECT_EQ(s.Text(), "LogIn : Status.Success | NetError.NoError | StatisticsResult.WrongPassword");
  // The opposite case: the result is back to 1, but the failed status alone keeps the level at
  // Error.
  s.status = ResponseStatus::Failed;
  s.result = 1;
  EXPECT_EQ(s.Level(), LogLevel::Error);
}

}  // namespace
}  // namespace ZlmClientTest
