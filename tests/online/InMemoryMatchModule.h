#pragma once

#include <optional>
#include <string>
#include <vector>

#include <filesystem>
#include <functional>
#include <memory>

#include "client/AuthClientModule.h"
#include "client/ClientBehaviour.h"
#include "online/InMatchModel.h"
#include "online/TarvoGameModule.h"
#include "online/TarvoMatchClientModule.h"
#include "platform/engine/EngineHarness.h"
#include "platform/keystore/FileKeyStore.h"
#include "threading/ZLMThread.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/LobbyService.h"
#include "server/support/InMemoryServerSocket.h"
#include "support/networking/InMemoryClientSocket.h"

namespace Tarvo::Testing {

// Hosted services that never answer: a local-network game link needs none.
class SilentServices final : public Zelmor::Services::IHostedServices, public Zelmor::Services::ILobbyService {
 public:
  template <class T>
  using Done = Zelmor::Services::LobbyCompletion<T>;
  using Record = Zelmor::Services::LobbyRecord;
  using Data = Zelmor::Services::LobbyDataMap;
  void Initialize(const std::string&, Done<Zelmor::Services::Done>) override {}
  void SignInAnonymously(Done<Zelmor::Services::Done>) override {}
  bool IsSignedIn() const override { return false; }
  std::string PlayerId() const override { return {}; }
  ILobbyService& Lobbies() override { return *this; }
  void Create(const std::string&, std::int32_t, bool, const Data&, const Data&, Done<Record>) override {}
  void Query(const std::vector<Zelmor::Services::LobbyQueryFilter>&,
             const std::vector<Zelmor::Services::LobbyQueryOrder>&, std::int32_t, Done<std::vector<Record>>) override {}
  void Get(const std::string&, Done<Record>) override {}
  void JoinById(const std::string&, Done<Record>) override {}
  void UpdatePlayer(const std::string&, const std::string&, std::optional<std::string>, const Data&,
                    Done<Record>) override {}
  void UpdateLobby(const std::string&, const Data&, Done<Record>) override {}
  void RemovePlayer(const std::string&, const std::string&, Done<Zelmor::Services::Done>) override {}
  std::optional<Zelmor::Services::LobbyServiceFailure> SendHeartbeat(const std::string&) override {
    return std::nullopt;
  }
};

// A matchmaking module on p_object whose game sockets are in memory; each socket it makes is handed
// to the caller as it is made.
inline TarvoMatchClientModule* AddInMemoryMatchModule(
    Zelmor::Engine::SceneObject& p_object,
    std::function<void(std::shared_ptr<ZlmTest::InMemoryServerSocket>)> p_onServer,
    std::function<void(std::shared_ptr<Zelmor::Testing::InMemoryClientSocket>)> p_onClient) {
  auto* match = p_object.AddComponent<TarvoMatchClientModule>();
  match->SetServices(std::make_shared<SilentServices>());
  TarvoMatchClientModule::SocketFactory sockets;
  sockets.server = [p_onServer](std::int32_t) {
    auto server = std::make_shared<ZlmTest::InMemoryServerSocket>();
    p_onServer(server);
    return server;
  };
  sockets.client = [p_onClient] {
    auto client = std::make_shared<Zelmor::Testing::InMemoryClientSocket>();
    p_onClient(client);
    return client;
  };
  match->SetSocketFactory(sockets);
  return match;
}

// Adds the matchmaking module of a device to its object (which holds the client host already).
using MatchModuleMaker = std::function<TarvoMatchClientModule*(Zelmor::Engine::SceneObject&)>;

// One device: a client host with the account, matchmaking and in-match modules over its own model of a
// full deal's size (60 cards with ids and one without, 10 tokens, 8 monuments). Its game sockets are in
// memory unless p_makeMatch makes the matchmaking module otherwise.
struct Device {
  Device(const std::string& p_name, const std::filesystem::path& p_folder, const MatchModuleMaker& p_makeMatch = {})
      : model(61, 10, 8) {
    object = Zelmor::Engine::SceneObject::Create(p_name);
    auto* host = object->AddComponent<Zelmor::Networking::Client::ClientBehaviour>();
    host->m_lookInChildrenOnly = true;
    host->m_socketFactory = [] { return std::make_shared<Zelmor::Testing::InMemoryClientSocket>(); };
    auto* auth = object->AddComponent<Zelmor::Networking::Client::AuthClientModule>();
    auth->SetDataFolder((p_folder / p_name).string());
    auth->SetKeyStore(std::make_shared<Zelmor::Platform::FileKeyStore>((p_folder / p_name / "keys").string()));
    match = p_makeMatch ? p_makeMatch(*object)
                        : AddInMemoryMatchModule(
                              *object, [this](auto p_server) { server = std::move(p_server); },
                              [this](auto p_client) { client = std::move(p_client); });
    game = object->AddComponent<TarvoGameModule>();
    model.Wire(*game);
    game->m_sendClientReady = &sendClientReady;
    game->m_sendServerReady = &sendServerReady;
    game->m_onClientReady = &onClientReady;
    game->m_syncGame = &syncGame;
    game->m_sendClientSynched = &sendClientSynched;
    game->m_onServerReady = &onServerReady;
    game->m_onGameSynched = &onGameSynched;
  }

  InMatchModel model;
  Zelmor::Event sendClientReady, sendServerReady, syncGame, sendClientSynched, onClientReady, onServerReady,
      onGameSynched;
  Zelmor::Engine::SceneObject* object = nullptr;
  TarvoMatchClientModule* match = nullptr;
  TarvoGameModule* game = nullptr;
  std::shared_ptr<ZlmTest::InMemoryServerSocket> server;
  std::shared_ptr<Zelmor::Testing::InMemoryClientSocket> client;
};

// Carries the frames each end has sent since the last call to the other end's reader.
class Carrier {
 public:
  Carrier(std::shared_ptr<Zelmor::Testing::InMemoryPeer> p_guest, std::shared_ptr<Zelmor::Testing::InMemoryPeer> p_host)
      : m_guest(std::move(p_guest)), m_host(std::move(p_host)) {}
  std::size_t Carry() { return Move(*m_guest, *m_host, m_guestSent) + Move(*m_host, *m_guest, m_hostSent); }

 private:
  static std::size_t Move(Zelmor::Testing::InMemoryPeer& p_from, Zelmor::Testing::InMemoryPeer& p_to,
                          std::size_t& p_done) {
    const auto frames = p_from.SentFrames();
    const std::size_t before = p_done;
    for (; p_done < frames.size(); ++p_done) p_to.Deliver(frames[p_done]);
    return p_done - before;
  }
  std::shared_ptr<Zelmor::Testing::InMemoryPeer> m_guest;
  std::shared_ptr<Zelmor::Testing::InMemoryPeer> m_host;
  std::size_t m_guestSent = 0;
  std::size_t m_hostSent = 0;
};

// A host and a guest on one engine with the parts of both game-step graphs that the handshake needs
// (the guest copies on server-ready and sends synched once copied). How their game links meet is the
// subclass's; Step runs one frame of both. The devices' assets outlive the engine's scene.
class DevicePair {
 public:
  explicit DevicePair(const std::filesystem::path& p_folder, const MatchModuleMaker& p_makeMatch = {}) {
    TarvoProtocolAdder::AddProtocol();
    Zelmor::Engine::EngineConfig config;
    config.loadHooks.push_back(&Zelmor::Threading::ZLMThread::CreateOnMainThread);
    engine = std::make_unique<Zelmor::Engine::EngineHarness>(std::move(config));
    Zelmor::Threading::ZLMThread::CreateOnMainThread();
    host = std::make_unique<Device>("Host", p_folder, p_makeMatch);
    guest = std::make_unique<Device>("Guest", p_folder, p_makeMatch);
    engine->Step();
    guest->onServerReady.Register(nullptr, {this, &DevicePair::OnGuestServerReady});
    guest->onGameSynched.Register(nullptr, {this, &DevicePair::OnGuestSynched});
    host->onGameSynched.Register(nullptr, {this, &DevicePair::OnHostSynched});
  }
  virtual ~DevicePair() {
    host->onGameSynched.Unregister(nullptr, {this, &DevicePair::OnHostSynched});
    guest->onGameSynched.Unregister(nullptr, {this, &DevicePair::OnGuestSynched});
    guest->onServerReady.Unregister(nullptr, {this, &DevicePair::OnGuestServerReady});
    engine.reset();
  }
  DevicePair(const DevicePair&) = delete;
  DevicePair& operator=(const DevicePair&) = delete;

  // The host's deal: its cards over the three boxes, tokens on the board then in the box, monuments on
  // the board then in the box; p_hostStarts picks the first player.
  void Deal(bool p_hostStarts) {
    InMatchModel& model = host->model;
    for (auto* container : {&model.ageI, &model.ageII, &model.ageIII}) container->Clear();
    model.tokenBoard.Clear();
    model.tokenBox.Clear();
    model.monumentBoard.Clear();
    model.monumentBox.Clear();
    for (std::size_t i = 0; i < model.cards.size(); ++i)
      (i % 3 == 0   ? model.ageI
       : i % 3 == 1 ? model.ageII
                    : model.ageIII)
          .Add(&model.cards[model.cards.size() - 1 - i], true);
    for (std::size_t i = 0; i < model.tokens.size(); ++i)
      (i < 5 ? model.tokenBoard : model.tokenBox).Add(&model.tokens[i], true);
    for (std::size_t i = 0; i < model.monuments.size(); ++i)
      (i < 4 ? model.monumentBoard : model.monumentBox).Add(&model.monuments[i], true);
    model.players.FixFirstPlayer(p_hostStarts ? &model.player : &model.opponent);
  }
  // From the host's server-ready to its synched, within p_frames frames; false when it did not come.
  bool Handshake(int p_frames = 200) {
    hostSynched = false;
    host->sendServerReady.Raise();
    for (int frame = 0; frame < p_frames && !hostSynched; ++frame) Step();
    return hostSynched;
  }
  virtual void Step() { engine->Step(); }

  std::unique_ptr<Zelmor::Engine::EngineHarness> engine;
  std::unique_ptr<Device> host;
  std::unique_ptr<Device> guest;
  bool hostSynched = false;

 private:
  void OnGuestServerReady(Zelmor::Event&, const Zelmor::Args&) { guest->syncGame.Raise(); }
  void OnGuestSynched(Zelmor::Event&, const Zelmor::Args&) { guest->sendClientSynched.Raise(); }
  void OnHostSynched(Zelmor::Event&, const Zelmor::Args&) { hostSynched = true; }
};

// The local-network link of two devices in memory: a carrier moves the frames each end sent to the
// other within one engine frame.
class LinkedDevices : public DevicePair {
 public:
  explicit LinkedDevices(const std::filesystem::path& p_folder) : DevicePair(p_folder) {
    host->match->StartLocalGameServer(25000, nullptr);
    guest->match->ConnectToGame("127.0.0.1", 25000, nullptr);
    const auto link = host->server->Connect();
    engine->StepFrames(3);
    carrier = std::make_unique<Carrier>(guest->client->Pair().Client(), link->Server());
  }
  void Step() override {
    carrier->Carry();
    DevicePair::Step();
  }

  std::unique_ptr<Carrier> carrier;
};

}  // namespace Tarvo::Testing
