// The in-match handshake between two real game modules, each on its own client host and lobby
// module: from the host's server-ready (501) to the host's synched, through the guest's copy of seven
// containers (23 cards a box, as a full deal) and the first player. The two game links are in-memory
// sockets whose frames a loop carries across, as a relay would; every frame counts once.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/AuthClientModule.h"
#include "client/ClientBehaviour.h"
#include "online/InMatchModel.h"
#include "online/InMemoryMatchModule.h"
#include "online/TarvoMatchClientModule.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/keystore/FileKeyStore.h"
#include "server/support/InMemoryServerSocket.h"
#include "support/networking/InMemoryClientSocket.h"
#include "threading/ZLMThread.h"

namespace {

using namespace Tarvo;
using Zelmor::Event;

// One device: a client host with the account, matchmaking and in-match modules over its own model.
struct Device {
  Device(const std::string& p_name, const std::filesystem::path& p_folder) : model(24, 7, 8) {
    object = Zelmor::Engine::SceneObject::Create(p_name);
    auto* host = object->AddComponent<Zelmor::Networking::Client::ClientBehaviour>();
    host->m_lookInChildrenOnly = true;
    host->m_socketFactory = [] { return std::make_shared<Zelmor::Testing::InMemoryClientSocket>(); };
    auto* auth = object->AddComponent<Zelmor::Networking::Client::AuthClientModule>();
    auth->SetDataFolder((p_folder / p_name).string());
    auth->SetKeyStore(std::make_shared<Zelmor::Platform::FileKeyStore>((p_folder / p_name / "keys").string()));
    match = Testing::AddInMemoryMatchModule(
        *object, [this](auto p_server) { server = std::move(p_server); },
        [this](auto p_client) { client = std::move(p_client); });
    game = object->AddComponent<TarvoGameModule>();
    model.Wire(*game);
    game->m_sendServerReady = &sendServerReady;
    game->m_syncGame = &syncGame;
    game->m_sendClientSynched = &sendClientSynched;
    game->m_onServerReady = &onServerReady;
    game->m_onGameSynched = &onGameSynched;
  }

  Testing::InMatchModel model;
  Event sendServerReady, syncGame, sendClientSynched, onServerReady, onGameSynched;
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

struct Graphs {
  // The guest's game-step graph as far as the handshake goes: sync on server-ready, 503 once copied.
  Device* guest = nullptr;
  bool hostSynched = false;
  void OnGuestServerReady(Event&, const Zelmor::Args&) { guest->syncGame.Raise(); }
  void OnGuestSynched(Event&, const Zelmor::Args&) { guest->sendClientSynched.Raise(); }
  void OnHostSynched(Event&, const Zelmor::Args&) { hostSynched = true; }
};

void BM_HandshakeFromServerReadyToHostSynched(benchmark::State& p_state) {
  TarvoProtocolAdder::AddProtocol();
  std::string pattern = (std::filesystem::temp_directory_path() / "zlm_online_bench_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    p_state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  {
    // The devices' assets outlive the engine, whose scene goes first.
    std::unique_ptr<Device> hostDevice;
    std::unique_ptr<Device> guestDevice;
    Zelmor::Engine::EngineConfig config;
    config.loadHooks.push_back(&Zelmor::Threading::ZLMThread::CreateOnMainThread);
    auto engineHarness = std::make_unique<Zelmor::Engine::EngineHarness>(std::move(config));
    Zelmor::Engine::EngineHarness& engine = *engineHarness;
    Zelmor::Threading::ZLMThread::CreateOnMainThread();
    hostDevice = std::make_unique<Device>("Host", folder);
    guestDevice = std::make_unique<Device>("Guest", folder);
    Device& host = *hostDevice;
    Device& guest = *guestDevice;
    engine.Step();
    Graphs graphs;
    graphs.guest = &guest;
    guest.onServerReady.Register(nullptr, {&graphs, &Graphs::OnGuestServerReady});
    guest.onGameSynched.Register(nullptr, {&graphs, &Graphs::OnGuestSynched});
    host.onGameSynched.Register(nullptr, {&graphs, &Graphs::OnHostSynched});
    host.match->StartLocalGameServer(25000, nullptr);
    guest.match->ConnectToGame("127.0.0.1", 25000, nullptr);
    const auto link = host.server->Connect();
    engine.StepFrames(3);
    Carrier carrier(guest.client->Pair().Client(), link->Server());
    // The host's shuffled deal.
    for (std::size_t i = 0; i < host.model.cards.size(); ++i) {
      CardsContainer* box = i % 3 == 0 ? &host.model.ageI : i % 3 == 1 ? &host.model.ageII : &host.model.ageIII;
      box->Add(&host.model.cards[i], true);
    }
    for (std::size_t i = 0; i < host.model.tokens.size(); ++i)
      (i < 5 ? host.model.tokenBoard : host.model.tokenBox).Add(&host.model.tokens[i], true);
    for (std::size_t i = 0; i < host.model.monuments.size(); ++i)
      (i < 4 ? host.model.monumentBoard : host.model.monumentBox).Add(&host.model.monuments[i], true);
    host.model.players.FixFirstPlayer(&host.model.player);

    std::vector<double> micros;
    int failures = 0;
    for (auto _ : p_state) {
      graphs.hostSynched = false;
      const auto start = std::chrono::steady_clock::now();
      host.sendServerReady.Raise();
      for (int frame = 0; frame < 200 && !graphs.hostSynched; ++frame) {
        carrier.Carry();
        engine.Step();
      }
      const auto elapsed = std::chrono::steady_clock::now() - start;
      if (!graphs.hostSynched) ++failures;
      micros.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
      p_state.counters["median_us"] = micros[micros.size() / 2];
      p_state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    p_state.counters["unsynched"] = failures;
    p_state.counters["guest_age1_cards"] = guest.model.ageI.Count();
    host.onGameSynched.Unregister(nullptr, {&graphs, &Graphs::OnHostSynched});
    guest.onGameSynched.Unregister(nullptr, {&graphs, &Graphs::OnGuestSynched});
    guest.onServerReady.Unregister(nullptr, {&graphs, &Graphs::OnGuestServerReady});
    engineHarness.reset();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_HandshakeFromServerReadyToHostSynched)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
