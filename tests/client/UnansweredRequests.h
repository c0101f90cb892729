#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "client/AuthClientModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHarness.h"

namespace ZlmClientTest {

// Sends p_count status requests the server never answers and steps the engine until every one has
// called back (or p_limit passes). Counts the callbacks of each request and those that came off the
// main thread.
struct UnansweredRun {
  std::unique_ptr<std::atomic<int>[]> calls;
  std::size_t count = 0;
  std::atomic<int> offMainThread{0};
  std::atomic<std::size_t> done{0};
  std::size_t timedOut = 0;
  bool finished = false;

  void Run(Zelmor::Engine::EngineHarness& p_engine, Zelmor::Networking::Client::AuthClientModule& p_auth,
           std::size_t p_count, std::chrono::seconds p_limit) {
    using namespace Zelmor::Networking;
    count = p_count;
    calls = std::make_unique<std::atomic<int>[]>(p_count);
    for (std::size_t i = 0; i < p_count; ++i) {
      p_auth.SetStatus("away", [this, i](ResponseStatus, NetworkError p_error, AuthOperationResult) {
        if (!Zelmor::Engine::Application::IsMainThread()) offMainThread.fetch_add(1);
        if (p_error == NetworkError::Timeout) ++timedOut;
        calls[i].fetch_add(1);
        done.fetch_add(1);
      });
    }
    const auto giveUp = std::chrono::steady_clock::now() + p_limit;
    while (done.load() < p_count && std::chrono::steady_clock::now() < giveUp) {
      p_engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame: a duplicate completion queued late would show here.
    p_engine.Step();
    finished = done.load() == p_count;
  }

  int Calls(std::size_t p_index) const { return calls[p_index].load(); }
};

}  // namespace ZlmClientTest
