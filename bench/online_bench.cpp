// The in-match handshake between two real game modules, each on its own client host and lobby
// module: from the host's server-ready (501) to the host's synched, through the guest's copy of the
// seven containers of a full deal (20 cards a box) and the first player, 50 times. The two game links
// are in-memory sockets whose frames a loop carries across within one engine frame, as a relay would.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/InMemoryMatchModule.h"

namespace {

using namespace Tarvo;

void BM_HandshakeFromServerReadyToHostSynched(benchmark::State& p_state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zlm_online_bench_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    p_state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  {
    Testing::LinkedDevices devices(folder);
    devices.Deal(true);
    std::vector<double> micros;
    int failures = 0;
    for (auto _ : p_state) {
      const auto start = std::chrono::steady_clock::now();
      if (!devices.Handshake()) ++failures;
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
      p_state.counters["median_us"] = micros[micros.size() / 2];
      p_state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    p_state.counters["unsynched"] = failures;
    p_state.counters["guest_age1_cards"] = devices.guest->model.ageI.Count();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_HandshakeFromServerReadyToHostSynched)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
