#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/SettingsData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "server/MasterServer.h"
#include "server/ServerRoleBehaviour.h"
#include "server/support/ServerTestEngine.h"
#include "support/Hex.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Server;
using namespace ZlmTest;

namespace {

std::vector<std::string>& InitOrder() {
  static std::vector<std::string> s_order;
  return s_order;
}

// An interface a role may implement, for dependencies on an interface.
class IProbeService {
 public:
  virtual ~IProbeService() = default;
};

// A role that notes when it is initialised and told that the server is ready.
template <int N>
class ProbeRole : public ServerRoleBehaviour {
 public:
  int m_readyCalls = 0;
  std::function<void(ProbeRole&)> m_insideInitialize;

  std::string RoleName() const override { return "PROBE" + std::to_string(N); }
  void Initialize(IServer& p_server) override {
    ServerRoleBehaviour::Initialize(p_server);
    InitOrder().push_back(RoleName());
    if (m_insideInitialize) m_insideInitialize(*this);
  }
  void OnServerReady() override { ++m_readyCalls; }

 protected:
  void RegisterProtocolDelegates() override {}
};

class ServiceRoleA : public ProbeRole<10>, public IProbeService {};
class ServiceRoleB : public ProbeRole<11>, public IProbeService {};

// A role with handlers that use the request helpers: 300 needs an extension (error code 4), 301 reads
// a settings request with the code 5, 302 reads one without a code.
class HelperRole : public ServerRoleBehaviour {
 public:
  struct Marker {};
  int m_handled = 0;

  std::string RoleName() const override { return "HELPER"; }

 protected:
  void RegisterProtocolDelegates() override {
    Server()->SetHandler(300, MessageHandler(this, &HelperRole::NeedsExtension));
    Server()->SetHandler(301, MessageHandler(this, &HelperRole::ReadsWithCode));
    Server()->SetHandler(302, MessageHandler(this, &HelperRole::ReadsWithoutCode));
  }

 private:
  void NeedsExtension(const IncommingMessagePtr& p_message) {
    std::shared_ptr<Marker> marker;
    if (!TryGetExtension<Marker>(p_message, 4, marker)) return;
    p_message->Respond(ResultCallback(), ResponseStatus::Success);
  }
  void ReadsWithCode(const IncommingMessagePtr& p_message) {
    GetSettingsData data;
    if (!TryGetMessageData(p_message, 5, data)) return;
    ++m_handled;
    p_message->Respond(ResultCallback(), ResponseStatus::Success);
  }
  void ReadsWithoutCode(const IncommingMessagePtr& p_message) {
    GetSettingsData data;
    if (!TryGetMessageData(p_message, data)) return;
    ++m_handled;
    p_message->Respond(ResultCallback(), ResponseStatus::Success);
  }
};

struct Answer {
  bool arrived = false;
  ResponseStatus status = ResponseStatus::Default;
  std::optional<Bytes> data;
};

// One request over an in-memory connection, answered within the pump.
Answer Ask(Testing::InMemoryPeerPair& p_pair, std::int16_t p_code, std::optional<Bytes> p_body) {
  auto answer = std::make_shared<Answer>();
  p_pair.Client()->SendMessage(
      Message::Create(p_code, std::move(p_body)),
      [answer](ResponseStatus p_status, const IncommingMessagePtr& p_message, NetworkError p_error) {
        answer->arrived = p_error == NetworkError::NoError;
        answer->status = p_status;
        if (p_message) answer->data = p_message->Data();
      },
      3, DeliveryType::Reliable);
  p_pair.PumpAll();
  return *answer;
}

Bytes Int32Bytes(std::int32_t p_value) {
  return {static_cast<std::uint8_t>(p_value >> 24), static_cast<std::uint8_t>(p_value >> 16),
          static_cast<std::uint8_t>(p_value >> 8), static_cast<std::uint8_t>(p_value)};
}

class ServerBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOrder().clear();
    engine.WriteConfig(QuietServerSection());
    root = Engine::SceneObject::Create("Server");
  }

  InMemoryHost<MasterServer>* StartHost() {
    if (!host) host = AddHost(*root, log);
    engine.Harness().Step();
    return host;
  }

  LogCapture log;  // outlives the engine, whose loggers write to it
  ServerTestEngine engine;
  Engine::SceneObject* root = nullptr;
  InMemoryHost<MasterServer>* host = nullptr;
};

// ---- the resolver -------------------------------------------------------------------------------

struct ResolverCase {
  const char* name;
  // Declares dependencies on the roles (1, 2, 3 in discovery order) before the resolver runs.
  std::function<void(ProbeRole<1>&, ProbeRole<2>&, ProbeRole<3>&)> declare;
  std::vector<std::string> expectedOrder;
  bool allInitialized;
};

TEST_F(ServerBehaviourTest, ResolverInitialisesInDependencyOrderWithStrictAndLenientPasses) {
  const std::vector<ResolverCase> cases = {
      {"dependencies declared inside Initialize: discovery order", {}, {"PROBE1", "PROBE2", "PROBE3"}, true},
      {"the first waits for the last",
       [](auto& p_first, auto&, auto&) { p_first.template AddDependency<ProbeRole<3>>(); },
       {"PROBE2", "PROBE3", "PROBE1"},
       true},
      {"a chain 1 <- 2 <- 3",
       [](auto& p_first, auto& p_second, auto&) {
         p_first.template AddDependency<ProbeRole<2>>();
         p_second.template AddDependency<ProbeRole<3>>();
       },
       {"PROBE3", "PROBE2", "PROBE1"},
       true},
      {"an optional dependency on a type nobody has: the lenient pass takes it",
       [](auto& p_first, auto&, auto&) { p_first.template AddOptionalDependency<ServiceRoleA>(); },
       {"PROBE2", "PROBE3", "PROBE1"},
       true},
      {"an optional dependency that comes later is waited for",
       [](auto& p_first, auto& p_second, auto&) {
         p_first.template AddOptionalDependency<ProbeRole<2>>();
         p_second.template AddDependency<ProbeRole<3>>();
       },
       {"PROBE3", "PROBE2", "PROBE1"},
       true},
      {"a required dependency nobody has leaves the role out",
       [](auto&, auto& p_second, auto&) { p_second.template AddDependency<ServiceRoleA>(); },
       {"PROBE1", "PROBE3"},
       false},
      {"a cycle leaves both out",
       [](auto& p_first, auto& p_second, auto&) {
         p_first.template AddDependency<ProbeRole<2>>();
         p_second.template AddDependency<ProbeRole<1>>();
       },
       {"PROBE3"},
       false},
      {"a dependency on a base class is met by a derived role",
       [](auto& p_first, auto&, auto&) { p_first.template AddDependency<ServerRoleBehaviour>(); },
       {"PROBE2", "PROBE3", "PROBE1"},
       true},
      {"after a lenient initialisation the pass goes on strictly",
       [](auto& p_first, auto& p_second, auto& p_third) {
         p_first.template AddOptionalDependency<ServiceRoleA>();
         p_second.template AddOptionalDependency<ProbeRole<3>>();
         p_third.template AddDependency<ProbeRole<1>>();
       },
       {"PROBE1", "PROBE3", "PROBE2"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InitOrder().clear();
    LogCapture caseLog;
    Engine::SceneObject* object = Engine::SceneObject::Create(std::string("Host ") + c.name);
    auto* caseHost = AddHost<InMemoryHost<ServerBehaviour>>(*object, caseLog);
    caseHost->m_autoStartServer = false;
    auto* first = AddChildComponent<ProbeRole<1>>(*object, "first");
    auto* second = AddChildComponent<ProbeRole<2>>(*object, "second");
    auto* third = AddChildComponent<ProbeRole<3>>(*object, "third");
    engine.Harness().Step();
    for (IServerRole* role : std::vector<IServerRole*>{first, second, third}) caseHost->AddRole(*role);
    if (c.declare) c.declare(*first, *second, *third);
    EXPECT_EQ(caseHost->InitializeRoles(), c.allInitialized);
    EXPECT_EQ(InitOrder(), c.expectedOrder);
    EXPECT_EQ(caseHost->GetInitializedRoles().size(), c.expectedOrder.size());
    EXPECT_EQ(caseHost->GetUninitializedRoles().size(), 3 - c.expectedOrder.size());
    Engine::DestroyImmediate(object);
  }
}

TEST_F(ServerBehaviourTest, StartLogsTheRolesFoundInitialisesThemAndTellsEachOnceThatTheServerIsReady) {
  auto* first = AddChildComponent<ProbeRole<1>>(*root, "first");
  auto* second = AddChildComponent<ProbeRole<2>>(*root, "second");
  // A role found later whose dependency is never met: listed in the Warning, still told.
  auto* third = AddChildComponent<ProbeRole<3>>(*root, "third");
  third->AddDependency<ServiceRoleA>();
  StartHost();

  EXPECT_TRUE(host->IsRunning());
  EXPECT_EQ(InitOrder(), (std::vector<std::string>{"PROBE1", "PROBE2"}));
  EXPECT_EQ(log.Count("3 rôles trouvés."), 1);
  EXPECT_TRUE(
      log.Contains("Certains rôles ne se sont pas initialisés correctement : \n" + Engine::TypeName<ProbeRole<3>>()));
  EXPECT_TRUE(log.Contains("Rôles initialisés : \n" + Engine::TypeName<ProbeRole<1>>() + " \n + " +
                           Engine::TypeName<ProbeRole<2>>()));
  EXPECT_TRUE(log.Contains("Adding role '" + Engine::TypeName<ProbeRole<1>>() + "' to server."));
  for (const int calls : {first->m_readyCalls, second->m_readyCalls, third->m_readyCalls}) EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains("Serveur démarré 127.0.0.1:"));
  EXPECT_EQ(host->MemorySocket()->m_listenedIp, "127.0.0.1");

  // A second start changes nothing.
  log.Clear();
  host->StartServer();
  EXPECT_EQ(log.Count("Le serveur est déjà démarré."), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(first->m_readyCalls, 1);
}

TEST_F(ServerBehaviourTest, OneRoleFoundIsCountedInTheSingular) {
  AddChildComponent<ProbeRole<1>>(*root, "only");
  StartHost();
  EXPECT_EQ(log.Count("1 rôles trouvé."), 1);
}

TEST_F(ServerBehaviourTest, RolesAreLookedForUnderTheHostOnly) {
  Engine::SceneObject* elsewhere = Engine::SceneObject::Create("Elsewhere");
  AddChildComponent<ProbeRole<2>>(*elsewhere, "outside");
  // Depth first, the host's own object first.
  AddChildComponent<ProbeRole<3>>(*AddChildComponent<ProbeRole<1>>(*root, "child")->GetSceneObject(), "grandchild");
  root->AddComponent<ProbeRole<4>>();
  StartHost();
  EXPECT_EQ(InitOrder(), (std::vector<std::string>{"PROBE4", "PROBE1", "PROBE3"}));
}

TEST_F(ServerBehaviourTest, RolesAreLookedForInTheWholeSceneWhenAsked) {
  Engine::SceneObject* elsewhere = Engine::SceneObject::Create("Elsewhere");
  AddChildComponent<ProbeRole<2>>(*elsewhere, "outside");
  AddChildComponent<ProbeRole<1>>(*root, "inside");
  host = AddHost(*root, log);
  host->m_lookInChildrenOnly = false;
  engine.Harness().Step();
  EXPECT_EQ(InitOrder().size(), 2u);
  EXPECT_EQ(log.Count("2 rôles trouvés."), 1);
}

// A host that adds a role of its own, with discovery off.
class SelfServingHost : public InMemoryHost<ServerBehaviour> {
 public:
  ProbeRole<4>* m_role = nullptr;

 protected:
  void SetupDefaultRoles() override {
    m_role = AddChildComponent<ProbeRole<4>>(*GetSceneObject(), "own");
    AddRole(*m_role);
  }
};

TEST_F(ServerBehaviourTest, WithoutRoleDiscoveryAddedRolesStayUninitialisedButAreToldTheServerIsReady) {
  auto* found = AddChildComponent<ProbeRole<1>>(*root, "ignored");
  auto* selfHost = AddHost<SelfServingHost>(*root, log);
  selfHost->m_lookForRoles = false;
  engine.Harness().Step();
  ASSERT_NE(selfHost->m_role, nullptr);
  EXPECT_TRUE(selfHost->IsRunning());
  EXPECT_TRUE(InitOrder().empty());
  EXPECT_EQ(selfHost->GetUninitializedRoles().size(), 1u);
  EXPECT_EQ(selfHost->m_role->m_readyCalls, 1);
  EXPECT_EQ(found->m_readyCalls, 0);
  EXPECT_FALSE(log.Contains("Recherche des rôles du serveur."));
}

TEST_F(ServerBehaviourTest, GetRoleFindsTheExactTypeFirstThenTheFirstRegisteredImplementer) {
  auto* serviceA = AddChildComponent<ServiceRoleA>(*root, "a");
  auto* serviceB = AddChildComponent<ServiceRoleB>(*root, "b");
  auto* probe = AddChildComponent<ProbeRole<1>>(*root, "p");
  StartHost();
  EXPECT_EQ(host->GetRole<IProbeService>(), serviceA);
  EXPECT_EQ(host->GetRole<ServiceRoleB>(), serviceB);
  EXPECT_EQ(host->GetRole<ProbeRole<1>>(), probe);
  // ServiceRoleA is a ProbeRole<10> too.
  EXPECT_EQ(host->GetRole<ProbeRole<10>>(), serviceA);
  EXPECT_EQ(host->GetRole<ProbeRole<2>>(), nullptr);
  EXPECT_TRUE(host->ContainsRole(*serviceB));
}

// ---- start failures -----------------------------------------------------------------------------

TEST_F(ServerBehaviourTest, TwoRolesOfOneTypeStopTheStartAndEndTheProcessWithCodeOne) {
  auto* first = AddChildComponent<ProbeRole<1>>(*root, "one");
  AddChildComponent<ProbeRole<1>>(*root, "again");
  StartHost();
  EXPECT_TRUE(log.Contains("A role already exists in the server: " + Engine::TypeName<ProbeRole<1>>()));
  EXPECT_FALSE(log.Contains("Serveur démarré"));
  EXPECT_FALSE(host->IsRunning());
  EXPECT_TRUE(InitOrder().empty());
  EXPECT_EQ(first->m_readyCalls, 0);
  EXPECT_EQ(Engine::Application::ExitCode(), 1);
}

// A host whose socket refuses to listen.
template <class Host>
struct FailingListenHost : InMemoryHost<Host> {
 protected:
  std::unique_ptr<IServerSocket> CreateSocket() override {
    auto socket = InMemoryHost<Host>::CreateSocket();
    this->MemorySocket()->m_listenResult = false;
    return socket;
  }
};

TEST_F(ServerBehaviourTest, AFailedListenLogsTheEndpointAndEndsTheProcessWithCodeOne) {
  AddChildComponent<ProbeRole<1>>(*root, "role");
  auto* failing = AddHost<FailingListenHost<MasterServer>>(*root, log);
  engine.Harness().Step();
  EXPECT_TRUE(log.Contains("Echec d'écoute sur 127.0.0.1:0"));
  EXPECT_FALSE(log.Contains("Recherche des rôles du serveur."));
  EXPECT_FALSE(failing->IsRunning());
  EXPECT_TRUE(InitOrder().empty());
  EXPECT_EQ(Engine::Application::ExitCode(), 1);
}

TEST_F(ServerBehaviourTest, ABaseHostWhoseListenFailsStaysUp) {
  auto* failing = AddHost<FailingListenHost<ServerBehaviour>>(*root, log);
  engine.Harness().Step();
  EXPECT_TRUE(log.Contains("Echec d'écoute sur 127.0.0.1:0"));
  EXPECT_FALSE(failing->IsRunning());
  EXPECT_FALSE(Engine::Application::IsQuitting());
}

// ---- configuration ------------------------------------------------------------------------------

TEST_F(ServerBehaviourTest, APartialSectionIsUsedAsItStandsAndTheFileIsLeftAlone) {
  const std::string partial = "[ServerSettings]\nPort = 9000\n";
  engine.WriteConfig(partial);
  host = AddHost(*root, log);
  const ServerSettings& settings = host->Settings();
  EXPECT_EQ(settings.Port, 9000);
  EXPECT_EQ(settings.IpAdress, "");
  EXPECT_EQ(settings.TargetFramerate, 0);
  EXPECT_FALSE(settings.TraceToConsole);
  EXPECT_FALSE(settings.LogToFile);
  EXPECT_EQ(settings.LogFilePath, "");
  EXPECT_EQ(settings.MaxLogSize, 0);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 0);
  EXPECT_FALSE(host->FileTrace()->OutputInConsole());
  EXPECT_FALSE(host->FileTrace()->OutputInLogFile());
  EXPECT_EQ(engine.ReadConfig(), partial);
}

TEST_F(ServerBehaviourTest, AMissingSectionIsWrittenWithItsDefaults) {
  engine.WriteConfig("");
  host = AddHost(*root, log);
  EXPECT_EQ(host->Settings().IpAdress, "0.0.0.0");
  EXPECT_EQ(host->Settings().Port, 8000);
  EXPECT_EQ(host->Settings().MaxLogSize, 10485760);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);
  const std::string written = engine.ReadConfig();
  EXPECT_NE(written.find("[ServerSettings]"), std::string::npos);
  EXPECT_NE(written.find("# Trace settings\n# Trace sur la console (true/false)\nTraceToConsole = true"),
            std::string::npos);
}

TEST_F(ServerBehaviourTest, AConfigurationThatDoesNotParseEndsTheProcessAndIsNotRewritten) {
  const std::string broken = "[ServerSettings\nPort = 9000\n";
  engine.WriteConfig(broken);
  host = AddHost(*root, log);
  engine.Harness().Step();
  EXPECT_EQ(Engine::Application::ExitCode(), 1);
  EXPECT_EQ(host->Socket(), nullptr);
  EXPECT_EQ(engine.ReadConfig(), broken);
}

// ---- base handlers and request helpers ------------------------------------------------------------

TEST_F(ServerBehaviourTest, PingAndProtocolVersionAnswers) {
  StartHost();
  const auto pair = host->MemorySocket()->Connect();
  const struct {
    std::int16_t code;
    std::optional<Bytes> body;
    ResponseStatus expected;
  } cases[] = {
      {48, std::nullopt, ResponseStatus::Success}, {49, Int32Bytes(1), ResponseStatus::Success},
      {49, Int32Bytes(2), ResponseStatus::Error},  {49, std::nullopt, ResponseStatus::Error},
      {49, Bytes{0, 1}, ResponseStatus::Error},    {777, std::nullopt, ResponseStatus::NotHandled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const Answer answer = Ask(*pair, c.code, c.body);
    ASSERT_TRUE(answer.arrived);
    EXPECT_EQ(answer.status, c.expected);
    EXPECT_FALSE(answer.data && !answer.data->empty());
  }
  EXPECT_EQ(log.Count("Version Mismatch."), 3);
  EXPECT_TRUE(log.Contains("Nouvelle connexion : "));
}

TEST_F(ServerBehaviourTest, TheHelpersAnswerTheFamilyCodeOrLeaveTheFailureToTheDispatch) {
  auto* role = AddChildComponent<HelperRole>(*root, "helper");
  StartHost();
  const auto pair = host->MemorySocket()->Connect();
  const Bytes readable = {0, 0, 0, 0};       // an empty key list
  const Bytes unreadable = {0, 0, 0, 9, 1};  // a block longer than the body
  const struct {
    const char* name;
    std::int16_t code;
    std::optional<Bytes> body;
    ResponseStatus status;
    Bytes payload;
  } cases[] = {
      {"no extension", 300, std::nullopt, ResponseStatus::Error, {0x00, 0x04}},
      {"with a code, readable", 301, readable, ResponseStatus::Success, {}},
      {"with a code, no body", 301, std::nullopt, ResponseStatus::Error, {0x00, 0x05}},
      {"with a code, unreadable", 301, unreadable, ResponseStatus::Error, {0x00, 0x05}},
      {"without a code, readable", 302, readable, ResponseStatus::Success, {}},
      {"without a code, unreadable", 302, unreadable, ResponseStatus::Failed, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = Ask(*pair, c.code, c.body);
    ASSERT_TRUE(answer.arrived);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.data.value_or(Bytes{}), c.payload);
  }
  EXPECT_EQ(role->m_handled, 2);
  EXPECT_TRUE(log.Contains("[HELPER] Extension Marker manquante pour le pair PeerId : "));
  EXPECT_TRUE(log.Contains("[HELPER] Impossible de récupérer les données du message Unsupported Message Code : 301."));
  EXPECT_TRUE(log.Contains("Echec de traitement du message"));
}

TEST_F(ServerBehaviourTest, TheMissingDataLineNamesTheCodeWithItsFamily) {
  struct SettingsProbe : ServerRoleBehaviour {
    std::string RoleName() const override { return "SETTINGS"; }
    void RegisterProtocolDelegates() override { Server()->SetHandler(248, MessageHandler(this, &SettingsProbe::Read)); }
    void Read(const IncommingMessagePtr& p_message) {
      GetSettingsData data;
      TryGetMessageData(p_message, 5, data);
    }
  };
  AddChildComponent<SettingsProbe>(*root, "settings");
  StartHost();
  const auto pair = host->MemorySocket()->Connect();
  Ask(*pair, 248, std::nullopt);
  EXPECT_TRUE(
      log.Contains("[SETTINGS] Impossible de récupérer les données du message SettingsProtocol:GetSettings de "
                   "PeerId : "));
}

TEST_F(ServerBehaviourTest, WithoutALoggerEveryLineBecomesTheSkipLine) {
  Engine::ScopedLogCapture capture;
  auto* bare = root->AddComponent<InMemoryHost<MasterServer>>();
  bare->Log(LogLevel::Info, "Tag", [] { return std::string("hidden"); });
  bare->Log(LogLevel::Info, "Tag", {});
  EXPECT_EQ(capture.Count(Engine::LogType::Message, "Skip log -> fileTrace=null messageFunc =nonNull"), 1);
  EXPECT_EQ(capture.Count(Engine::LogType::Message, "Skip log -> fileTrace=null messageFunc =null"), 1);
  EXPECT_FALSE(capture.Contains("hidden"));
}

}  // namespace

namespace {

TEST(ServerCommandLineTest, AddressAndPortOptionsOverrideTheSectionForTheRunOnly) {
  const struct {
    std::vector<std::string> arguments;
    std::string ip;
    int port;
  } cases[] = {
      {{"-p", "9100"}, "127.0.0.1", 9100},
      {{"--adress", "0.0.0.0", "--port", "9200"}, "0.0.0.0", 9200},
      {{"-ip", "127.0.0.2"}, "127.0.0.2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    LogCapture log;
    ServerTestEngine::Options options;
    options.arguments = c.arguments;
    options.config = QuietServerSection();
    ServerTestEngine engine(options);
    auto* host = AddHost(*Engine::SceneObject::Create("Server"), log);
    engine.Harness().Step();
    EXPECT_EQ(host->MemorySocket()->m_listenedIp, c.ip);
    EXPECT_EQ(host->MemorySocket()->m_listenedPort, c.port);
    EXPECT_EQ(engine.ReadConfig(), QuietServerSection());
  }
}

TEST(ServerCommandLineTest, APortThatIsNoNumberEndsTheProcessWithTheUsageCode) {
  LogCapture log;
  ServerTestEngine::Options options;
  options.arguments = {"-p", "abc"};
  options.config = QuietServerSection();
  ServerTestEngine engine(options);
  auto* host = AddHost(*Engine::SceneObject::Create("Server"), log);
  engine.Harness().Step();
  EXPECT_EQ(Engine::Application::ExitCode(), 2);
  EXPECT_EQ(host->Socket(), nullptr);
}

}  // namespace
