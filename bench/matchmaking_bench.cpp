// A crowd of tarvo_client players asking for a quick match at once, against the master server (its
// settings from the seeded MongoDB stand-in: 5 listings 1.5 s apart, then hosting) and the hosted
// services stand-in, all real processes on 127.0.0.1. Reported, never failing: pairs formed per minute
// of matchmaking, the share of joins refused because the lobby was full (16410), and hosts left alone
// because everyone else hosted too (a searcher only looks before it hosts, so players that reach
// their last listing together all host and never meet).
//
// Arguments: players, milliseconds between two players' requests.

#include <signal.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/support/ClientLines.h"
#include "client/support/ClientProcess.h"
#include "client/support/SeededSettingsServer.h"
#include "support/HostedServicesProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using Json = ClientProcess::Json;
using Clock = std::chrono::steady_clock;

// One player's quick match as its output tells it.
struct Outcome {
  bool hosted = false;
  bool hostPaired = false;
  bool guestPaired = false;
  int joins = 0;
  int fullJoins = 0;
  bool joinFailed = false;
  bool Searching() const { return !hosted && !guestPaired && !joinFailed; }
};

Outcome Read(const ClientProcess& p_client, std::size_t p_from) {
  static const std::string k_joined = ZlmTest::English("networkMsg/match/playerJoined");
  Outcome outcome;
  const auto lines = p_client.Lines();
  for (std::size_t i = p_from; i < lines.size(); ++i) {
    const Json& line = lines[i];
    if (ZlmTest::MatchLine("m_onQuickMatchCreated")(line)) outcome.hosted = true;
    if (ZlmTest::MatchLine("m_connectedToServer")(line)) outcome.guestPaired = true;
    if (ZlmTest::MatchLine("m_joiningQuickMatchEvent")(line)) ++outcome.joins;
    if (ZlmTest::MatchLine("m_joinMatchFailedEvent")(line) || ZlmTest::MatchLine("m_createMatchFailedEvent")(line))
      outcome.joinFailed = true;
    if (ZlmTest::Notice("Info", k_joined)(line)) outcome.hostPaired = true;
    if (ClientProcess::LogContaining("Lobby exception : 16410")(line)) ++outcome.fullJoins;
  }
  return outcome;
}

class Crowd {
 public:
  explicit Crowd(int p_players) {
    m_services = std::make_unique<ZlmTest::HostedServicesProcess>();
    m_server = std::make_unique<ZlmTest::SeededSettingsServer>();
    // Started from this thread (a child dies with the thread that started it), then registered side by
    // side.
    for (int i = 0; i < p_players; ++i) m_players.push_back(Player("p" + std::to_string(i)));
    for (const auto& player : m_players)
      if (!player->WaitFor(
              [](const Json& j) {
                return j.value("ev", "") == "update" && j.value("asset", "") == "MatchmakerConfigSO";
              },
              0, 60s))
        throw std::runtime_error("a player did not log in:\n" + player->Output());
  }
  ~Crowd() {
    m_players.clear();
    m_server.reset();
    m_services.reset();
  }

  std::vector<std::unique_ptr<ClientProcess>>& Players() { return m_players; }

 private:
  std::unique_ptr<ClientProcess> Player(const std::string& p_name) {
    ClientProcess::Options options;
    options.arguments = {"--master",          "127.0.0.1:" + std::to_string(m_server->Port()),
                         "--services",        m_services->Url(),
                         "--data-dir",        (m_root / p_name / "data").string(),
                         "--key-dir",         (m_root / p_name / "keys").string(),
                         "--game-address",    "127.0.0.1",
                         "--game-port",       "0",
                         "--lobby-refresh",   "1000",
                         "--lobby-heartbeat", "1000"};
    auto client = std::make_unique<ClientProcess>(options);
    client->Send("account register " + p_name + " " + p_name + "@x.io secret-" + p_name);
    return client;
  }

  const ZlmTest::TempFolder m_root{"zlm_mm_bench_"};  // goes last, also when the constructor throws
  std::unique_ptr<ZlmTest::HostedServicesProcess> m_services;
  std::unique_ptr<ZlmTest::SeededSettingsServer> m_server;
  std::vector<std::unique_ptr<ClientProcess>> m_players;
};

void BM_QuickMatchCrowd(benchmark::State& p_state) {
  // A player that died is read, not written to.
  ::signal(SIGPIPE, SIG_IGN);
  const int players = static_cast<int>(p_state.range(0));
  const auto stagger = std::chrono::milliseconds(p_state.range(1));
  double pairs = 0;
  double minutes = 0;
  double joins = 0;
  double fullJoins = 0;
  double aloneHosts = 0;
  double failed = 0;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    std::unique_ptr<Crowd> made;
    try {
      made = std::make_unique<Crowd>(players);
    } catch (const std::exception& e) {
      p_state.SkipWithError(e.what());
      break;
    }
    Crowd& crowd = *made;
    std::vector<std::size_t> from;
    for (const auto& player : crowd.Players()) from.push_back(player->LineCount());
    p_state.ResumeTiming();

    const auto start = Clock::now();
    for (std::size_t i = 0; i < crowd.Players().size(); ++i) {
      if (i > 0) std::this_thread::sleep_for(stagger);
      crowd.Players()[i]->Send("match quick");
    }
    // Until nobody searches and no host hears of a guest for 5 s more (bounded at 3 minutes).
    std::vector<Outcome> outcomes(crowd.Players().size());
    auto lastChange = Clock::now();
    auto lastPair = start;
    int pairedBefore = 0;
    while (Clock::now() - start < 180s) {
      std::this_thread::sleep_for(200ms);
      bool searching = false;
      int paired = 0;
      for (std::size_t i = 0; i < outcomes.size(); ++i) {
        outcomes[i] = Read(*crowd.Players()[i], from[i]);
        searching = searching || outcomes[i].Searching();
        paired += outcomes[i].hostPaired ? 1 : 0;
      }
      if (paired != pairedBefore) {
        pairedBefore = paired;
        lastPair = Clock::now();
      }
      if (searching) lastChange = Clock::now();
      if (!searching && Clock::now() - std::max(lastChange, lastPair) > 5s) break;
    }
    p_state.PauseTiming();
    for (const Outcome& outcome : outcomes) {
      pairs += outcome.hostPaired ? 1 : 0;
      joins += outcome.joins;
      fullJoins += outcome.fullJoins;
      aloneHosts += outcome.hosted && !outcome.hostPaired ? 1 : 0;
      failed += outcome.joinFailed ? 1 : 0;
    }
    minutes += std::chrono::duration<double>(lastPair - start).count() / 60.0;
    p_state.ResumeTiming();
  }
  const double rounds = static_cast<double>(p_state.iterations());
  p_state.counters["pairs"] = pairs / rounds;
  p_state.counters["pairs_per_min"] = minutes > 0 ? pairs / minutes : 0;
  p_state.counters["lobby_full_share"] = joins > 0 ? fullJoins / joins : 0;
  p_state.counters["failed_searches"] = failed / rounds;
  p_state.counters["hosts_alone"] = aloneHosts / rounds;
}

BENCHMARK(BM_QuickMatchCrowd)
    ->ArgNames({"players", "stagger_ms"})
    ->Args({10, 0})
    ->Args({10, 500})
    ->Args({20, 0})
    ->Args({20, 500})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
