#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/AuthClientModule.h"
#include "client/ClientBehaviour.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/keystore/FileKeyStore.h"
#include "support/networking/InMemoryClientSocket.h"
#include "threading/DispatcherReset.h"
#include "threading/ZLMThread.h"
#include "support/TempFolder.h"

namespace ZlmClientTest {

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Networking::Client;

// Keeps the host's log lines and the server end's received requests.
class Recorder {
 public:
  struct Line {
    LogLevel level;
    std::string tag;
    std::string text;
  };
  std::vector<Line> lines;
  std::vector<IncommingMessagePtr> requests;
  std::vector<std::string> events;

  void OnLog(LogLevel p_level, std::string_view p_tag, std::string_view p_text) {
    lines.push_back({p_level, std::string(p_tag), std::string(p_text)});
  }
  void OnRequest(const IncommingMessagePtr& p_message) { requests.push_back(p_message); }
  void OnInitialized() { events.push_back("ClientInitialized"); }
  void OnConnect() { events.push_back("ClientConnect"); }
  void OnDisconnect() { events.push_back("ClientDisconnect"); }
  void OnLoggedIn(const AuthClientModule::AccountPtr&) { events.push_back("PlayerLoggedIn"); }
  void OnLoggedOut() { events.push_back("PlayerLoggedOut"); }
  void OnRegistered() { events.push_back("PlayerRegistered"); }

  int Count(LogLevel p_level, const std::string& p_part) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.level == p_level && l.text.find(p_part) != std::string::npos) ++n;
    return n;
  }
  int CountEvent(const std::string& p_name) const {
    int n = 0;
    for (const auto& e : events) n += e == p_name ? 1 : 0;
    return n;
  }
};

// What the callbacks of a module's operations delivered: how many calls, and the last status, error
// and result.
template <typename Result, Result k_initial>
struct CallOutcome {
  int calls = 0;
  ResponseStatus status = ResponseStatus::Default;
  NetworkError error = NetworkError::Undefined;
  Result result = k_initial;

  void Set(ResponseStatus p_status, NetworkError p_error, Result p_result) {
    ++calls;
    status = p_status;
    error = p_error;
    result = p_result;
  }
  std::function<void(ResponseStatus, NetworkError, Result)> Simple() {
    return [this](ResponseStatus s, NetworkError e, Result r) { Set(s, e, r); };
  }
  // A callback whose first argument, the answer's value, is kept in o_value.
  template <typename Value>
  auto Keeping(Value& o_value) {
    return [this, &o_value](const Value& v, ResponseStatus s, NetworkError e, Result r) {
      o_value = v;
      Set(s, e, r);
    };
  }
};

// An engine, a host on an in-memory socket and (unless told otherwise) an account module, started.
class ClientFixture : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  // The engine goes first: its shutdown still raises events into the recorder.
  void TearDown() override {
    m_engine.reset();
    m_dispatcherReset.reset();
  }

  // Each engine gets a dispatcher of its own, whether cases run one per process or all in one.
  void Boot() {
    m_dispatcherReset = std::make_unique<ZlmTest::DispatcherReset>();
    Engine::EngineConfig config;
    config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
    m_engine = std::make_unique<Engine::EngineHarness>(std::move(config));
    // The engine runs its load hooks once per process: a later case makes its dispatcher itself.
    Threading::ZLMThread::CreateOnMainThread();
  }
  void Restart() {
    TearDown();
    recorder = Recorder();
    Boot();
    StartClient();
  }

  // Creates the host (and the module) and runs the start-up frame.
  void StartClient(bool p_withAuth = true) {
    m_object = Engine::SceneObject::Create("ClientServices");
    host = m_object->AddComponent<ClientBehaviour>();
    host->m_socketFactory = [this] {
      socket = std::make_shared<Testing::InMemoryClientSocket>();
      socket->ServerPeer()->MessageReceived() += {&recorder, &Recorder::OnRequest};
      return socket;
    };
    host->OnLog += {&recorder, &Recorder::OnLog};
    host->OnClientInitialized += {&recorder, &Recorder::OnInitialized};
    host->OnClientConnect += {&recorder, &Recorder::OnConnect};
    host->OnClientDisconnect += {&recorder, &Recorder::OnDisconnect};
    if (p_withAuth) {
      auth = m_object->AddComponent<AuthClientModule>();
      auth->SetDataFolder(m_folder.string());
      auth->SetKeyStore(std::make_shared<Platform::FileKeyStore>((m_folder / "keys").string()));
      auth->PlayerLoggedIn += {&recorder, &Recorder::OnLoggedIn};
      auth->PlayerLoggedOut += {&recorder, &Recorder::OnLoggedOut};
      auth->PlayerRegistered += {&recorder, &Recorder::OnRegistered};
    }
    if (addModules) addModules(*m_object);
    m_engine->Step();
  }

  void Connect(bool p_secure = true) {
    if (p_secure) socket->Secure();
    host->ConnectToMasterServer(nullptr);
    ASSERT_EQ(socket->Status(), ConnectionStatus::Connected);
  }

  // Delivers what the client sent; the requests land in recorder.requests.
  void Pump() { socket->PumpAll(); }
  IncommingMessagePtr LastRequest() { return recorder.requests.empty() ? nullptr : recorder.requests.back(); }
  // Answers the last request and delivers the answer.
  void Answer(const std::optional<Bytes>& p_body, ResponseStatus p_status) {
    ASSERT_NE(LastRequest(), nullptr);
    LastRequest()->Respond(p_body, ResultCallback(), p_status);
    Pump();
  }

  // A host without the account module, with these modules added and initialised, connected; the
  // requests of the connection itself are forgotten.
  template <typename... Modules>
  void StartConnectedWith(Modules*&... o_modules) {
    StartClient(false);
    ((o_modules = m_object->AddComponent<Modules>(), host->AddModuleAndInitialize(*o_modules)), ...);
    Connect();
    Pump();
    recorder.requests.clear();
  }

  // An account record as the server's log-in reply carries it.
  static AccountInfoData Account(const std::string& p_name) {
    AccountInfoData a;
    a.SetUsername(p_name);
    a.SetUserUUID(IO::Guid::NewGuid());
    a.SetUserToken(IO::Guid::NewGuid());
    a.SetIsGuest(false);
    return a;
  }

  std::string UserFile() const { return (m_folder / "user").string(); }

  // The data folder outlives the engine, so a test can start the client again on the same files.
  ZlmTest::TempFolder m_dataFolder{"zlm_client_"};
  const std::filesystem::path m_folder = m_dataFolder.Path();
  std::unique_ptr<ZlmTest::DispatcherReset> m_dispatcherReset;
  std::unique_ptr<Engine::EngineHarness> m_engine;
  Engine::SceneObject* m_object = nullptr;
  ClientBehaviour* host = nullptr;
  AuthClientModule* auth = nullptr;
  std::shared_ptr<Testing::InMemoryClientSocket> socket;
  Recorder recorder;
  // More modules on the host's object, added before the start-up frame.
  std::function<void(Engine::SceneObject&)> addModules;
};

}  // namespace ZlmClientTest
