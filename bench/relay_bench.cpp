// Acknowledged round trips (code 48) between a guest and a host: through the hosted-services
// stand-in's relay (two extra datagram hops each way) and, for comparison, directly. The engine's
// pumps are stepped as fast as the answers allow, waiting on the transport between frames.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "common/Singleton.h"
#include "networking/ProtocolFamilies.h"
#include "networking/relay/EngineRelayCtrl.h"
#include "networking/relay/RelayUtils.h"
#include "networking/udp/UdpClientSocket.h"
#include "networking/udp/UdpServerSocket.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "support/HostedServicesProcess.h"
#include "threading/ZLMThread.h"

using namespace Zelmor;
using namespace Zelmor::Networking;

namespace {

constexpr std::int16_t k_ping = 48;

// Runs on the host side. Its response is what sets off the guest's callback in RoundTrip and so
// ends the trip.
struct Answerer {
  void Ping(const IncommingMessagePtr& p_message) { p_message->Respond(ResultCallback{}, ResponseStatus::Success); }
};

// One connected guest and host in a single engine, ready for pings once constructed. Only Until
// steps the engine, so connecting, relay requests and answers all progress inside its loop.
class Link {
 public:
  explicit Link(bool p_relayed) {
    // Clears any dispatcher left by an earlier Link before the load hook installs a new one for
    // this engine.
    Singleton<Threading::ZLMThread>::ResetForTests();
    RegisterProtocols();
    Engine::EngineConfig config;
    config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
    m_engine = std::make_unique<Engine::EngineHarness>(std::move(config));
    if (p_relayed)
      Relayed();
    else
      Direct();
    // Set once the connection stands, for either kind of link; no ping can come earlier, because
    // RoundTrip needs a finished Link.
    m_server->SetHandler(k_ping, MessageHandler(&m_answerer, &Answerer::Ping));
  }
  // Sockets go before the engine that drives them, and the dispatcher last. The services process
  // is released afterwards with the members, so the relay is still running while the sockets
  // close.
  ~Link() {
    m_client.reset();
    m_server.reset();
    m_engine.reset();
    Singleton<Threading::ZLMThread>::ResetForTests();
  }

  void RoundTrip() {
    bool answered = false;
    m_client->SendMessage(k_ping, [&](ResponseStatus, const IncommingMessagePtr&, NetworkError) { answered = true; });
    if (!Until([&] { return answered; })) throw std::runtime_error("no answer");
  }

 private:
  // Tests the condition before the first frame, so one already met costs no step. On timeout it
  // returns false and leaves the caller to decide whether that is an error.
  bool Until(const std::function<bool()>& p_done,
             std::chrono::milliseconds p_limit = std::chrono::milliseconds(15000)) {
    const auto giveUp = std::chrono::steady_clock::now() + p_limit;
    while (!p_done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      m_engine->Step();
      Transport::Driver::WaitForAny(1);
    }
    return true;
  }
  // Needs m_services to be set, which happens only on the relayed path. The returned pointer is
  // not owned by the caller.
  EngineRelayCtrl* Ctrl(const char* p_name) {
    auto* ctrl = Engine::SceneObject::Create(p_name)->AddComponent<EngineRelayCtrl>();
    ctrl->SetServicesUrl(m_services->Url());
    return ctrl;
  }
  void Direct() {
    m_server = std::make_unique<UdpServerSocket>(2);
    m_server->Listen("127.0.0.1", 0, {});
    m_client = std::make_unique<UdpClientSocket>();
    // Port 0 lets the system pick a free port, so the client has to ask the server which one it
    // got.
    m_client->Connect("127.0.0.1", m_server->LocalEndpoint()->port, {});
    // Both ends are checked, since the client may see the connection at another frame than the
    // server.
    if (!Until([&] { return m_client->Status() == ConnectionStatus::Connected && !m_server->Peers().empty(); }))
      throw std::runtime_error("no connection");
  }
  void Relayed() {
    m_services = std::make_unique<ZlmTest::HostedServicesProcess>(ZlmTest::HostedServicesProcess::Options{{}, false});
    EngineRelayCtrl* host = Ctrl("Host");
    EngineRelayCtrl* guest = Ctrl("Guest");
    // Zero stands for "no callback yet"; the waits below end when a callback stores another value.
    std::int32_t reason = 0;
    host->RequestAllocation(2, [&](std::int32_t p_reason) { reason = p_reason; });
    Until([&] { return reason != 0; });
    std::string code;
    host->RequestJoinCode([&](const std::string& p_code, std::int32_t) { code = p_code; });
    Until([&] { return !code.empty(); });
    // Cleared again, or the host's earlier result would end the guest's wait at once.
    reason = 0;
    guest->JoinAllocation(code, [&](std::int32_t p_reason) { reason = p_reason; });
    Until([&] { return reason != 0; });
    // The waits above ignore their results, so this check catches a failed or late allocation, and
    // it guards the dereferences below.
    if (!host->Allocation() || !guest->JoinedAllocation()) throw std::runtime_error("no allocation");
    m_server = std::make_unique<UdpServerSocket>(RelayUtils::HostRelayData(*host->Allocation(), "udp"), 2);
    m_server->Listen("127.0.0.1", 0, {});
    // Gives the host time to start before the guest connects through the relay.
    Until([&] { return m_server->Status() == ServerState::Started; });
    m_client = std::make_unique<UdpClientSocket>(RelayUtils::PlayerRelayData(*guest->JoinedAllocation(), "udp"));
    m_client->ConnectThroughRelay({});
    if (!Until([&] { return m_client->Status() == ConnectionStatus::Connected && !m_server->Peers().empty(); }))
      throw std::runtime_error("no relayed connection");
  }

  std::unique_ptr<Engine::EngineHarness> m_engine;
  std::unique_ptr<ZlmTest::HostedServicesProcess> m_services;
  std::unique_ptr<UdpServerSocket> m_server;
  std::unique_ptr<UdpClientSocket> m_client;
  Answerer m_answerer;
};

void BM_RoundTrip(benchmark::State& p_state) {
  // Built before the loop, so starting processes and connecting are not timed.
  Link link(p_state.range(0) != 0);
  for (auto _ : p_state) link.RoundTrip();
  p_state.SetLabel(p_state.range(0) != 0 ? "relayed" : "direct");
}

}  // namespace

// Argument 0 is the direct link, 1 the relayed one. Real time is used because much of a trip is
// spent blocked on the transport or in the relay's process, which this thread's processor time
// would not show.
BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
