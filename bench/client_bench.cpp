// Client host under many outstanding requests: 10,000 status requests the server never answers, timed
// from the first send until every one has called back on the main thread (time-out of 1 s).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "client/AuthClientModule.h"
#include "client/ClientBehaviour.h"
#include "client/UnansweredRequests.h"
#include "networking/PeerBase.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/keystore/FileKeyStore.h"
#include "support/networking/InMemoryClientSocket.h"
#include "threading/ZLMThread.h"

namespace {

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Networking::Client;

void BM_UnansweredRequestsAllTimeOut(benchmark::State& p_state) {
  const auto count = static_cast<std::size_t>(p_state.range(0));
  const std::int32_t saved = PeerBase::DefaultTimeoutSecs.load();
  PeerBase::DefaultTimeoutSecs = 1;
  // One engine for the whole run: the main-thread dispatcher does not come back after a shutdown.
  Engine::EngineConfig config;
  config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
  Engine::EngineHarness engine(std::move(config), {"client_bench"});
  auto* object = Engine::SceneObject::Create("ClientServices");
  auto* host = object->AddComponent<ClientBehaviour>();
  std::shared_ptr<Testing::InMemoryClientSocket> socket;
  host->m_socketFactory = [&socket] {
    socket = std::make_shared<Testing::InMemoryClientSocket>();
    return socket;
  };
  auto* auth = object->AddComponent<AuthClientModule>();
  auth->SetDataFolder(engine.TempRoot().string());
  auth->SetKeyStore(std::make_shared<Platform::FileKeyStore>((engine.TempRoot() / "keys").string()));
  engine.Step();
  host->ConnectToMasterServer(nullptr);
  for (auto _ : p_state) {
    ZlmClientTest::UnansweredRun run;
    run.Run(engine, *auth, count, std::chrono::seconds(60));

    if (!run.finished || run.offMainThread.load() != 0 || run.timedOut != count) {
      p_state.SkipWithError(("callbacks: " + std::to_string(run.done.load()) + " of " + std::to_string(count) +
                             ", timed out " + std::to_string(run.timedOut) + ", off the main thread " +
                             std::to_string(run.offMainThread.load()))
                                .c_str());
      break;
    }
  }
  PeerBase::DefaultTimeoutSecs = saved;
  p_state.counters["requests"] = static_cast<double>(count);
}
BENCHMARK(BM_UnansweredRequestsAllTimeOut)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
