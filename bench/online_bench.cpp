// The in-match link between a host and a guest.
//
// The handshake between two real game modules, each on its own client host and lobby module: from the
// host's server-ready (501) to the host's synched, through the guest's copy of the seven containers of
// a full deal (20 cards a box) and the first player, 50 times. Once over in-memory sockets whose frames
// a loop carries across within one engine frame, and once over datagram sockets through the relay of a
// hosted_services process: the host creates a lobby on a relay allocation, the guest joins it, as the
// lobby client does in a match. The relayed form runs its frames as fast as the transport allows
// (frame_rate 0) and at the client's 100 frames a second.
//
// The move round trip of a whole online match between two tarvo_client processes (master server,
// hosted_services, both seats random): from the guest's input sent as a 506, through the host's
// accepted result, to its echo handed to the guest's match, in milliseconds and in the guest's engine
// frames (the guest's syncher replays it at its next update), with the host's share in its own frames.
// Matches are played one after the other until 50 guest moves are measured.
#include <signal.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/support/ClientLines.h"
#include "client/support/ClientProcess.h"
#include "client/support/SeededSettingsServer.h"
#include "common/Singleton.h"
#include "online/InMemoryMatchModule.h"
#include "platform/services/LobbyService.h"
#include "platform/transport/Driver.h"
#include "support/BenchPercentiles.h"
#include "support/HostedServicesProcess.h"
#include "support/TempFolder.h"

namespace {

using namespace Tarvo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Json = ZlmTest::ClientProcess::Json;
using Zelmor::Networking::NetworkError;

// The quick match's lobby domain.
constexpr std::int32_t k_domain = 257;
constexpr std::size_t k_moveSamples = 50;

using ZlmTest::TempFolder;

// Median and 99th percentile of p_values as counters named p_name + "_median" and "_p99".
void Report(benchmark::State& p_state, const std::string& p_name, std::vector<double> p_values) {
  BenchSupport::ReportMedianAndP99(p_state, std::move(p_values), p_name + "_median", p_name + "_p99");
}

void BM_HandshakeFromServerReadyToHostSynched(benchmark::State& p_state) {
  std::optional<TempFolder> folder;
  try {
    folder.emplace("zlm_online_bench_");
  } catch (const std::exception& e) {
    p_state.SkipWithError(e.what());
    return;
  }
  Testing::LinkedDevices devices(folder->Path());
  devices.Deal(true);
  std::vector<double> micros;
  int failures = 0;
  for (auto _ : p_state) {
    const auto start = Clock::now();
    if (!devices.Handshake()) ++failures;
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Report(p_state, "us", micros);
  p_state.counters["unsynched"] = failures;
  p_state.counters["guest_age1_cards"] = devices.guest->model.ageI.Count();
}
BENCHMARK(BM_HandshakeFromServerReadyToHostSynched)->Iterations(50)->Unit(benchmark::kMicrosecond);

// Two devices whose matchmaking modules use the hosted services at p_servicesUrl (each signed in as a
// player of its own) and datagram game sockets: the host creates a lobby on a relay allocation and the
// guest joins it, so the game link runs through the relay. Each frame is stepped by the time since the
// last; at p_frameRate 0 a frame starts as soon as the transport has something (or after 1 ms), else
// at the frame rate's pace, as the client's loop runs.
class RelayedDevices : public Testing::DevicePair {
 public:
  RelayedDevices(const std::filesystem::path& p_folder, const std::string& p_servicesUrl, int p_frameRate)
      : DevicePair(p_folder, RelayedMatchModule(p_servicesUrl)), m_frameRate(p_frameRate) {
    std::optional<NetworkError> created;
    std::string lobbyId;
    host->match->CreateMatch("online_bench", 2, true, "", k_domain, std::nullopt,
                             [&](NetworkError p_error, std::int32_t, const std::string& p_id) {
                               created = p_error;
                               lobbyId = p_id;
                             });
    if (!Until([&] { return created.has_value(); }) || *created != NetworkError::NoError)
      throw std::runtime_error("the host made no relayed lobby");
    std::optional<NetworkError> joined;
    guest->match->JoinMatch(lobbyId, k_domain, "",
                            [&](NetworkError p_error, std::int32_t, const std::string&) { joined = p_error; });
    if (!Until([&] { return joined.has_value(); }) || *joined != NetworkError::NoError)
      throw std::runtime_error("the guest did not join the relayed lobby");
    if (!Until([&] { return guest->match->ConnectionEstablished() && !host->match->ConnectedPeers().empty(); }))
      throw std::runtime_error("no relayed game link");
  }

  // Waits for the frame's turn first, so a handshake ends with the frame that brought the synched.
  void Step() override {
    if (m_frameRate > 0)
      std::this_thread::sleep_until(m_lastFrame + std::chrono::duration<double>(1.0 / m_frameRate));
    else
      Zelmor::Transport::Driver::WaitForAny(1);
    const auto start = Clock::now();
    engine->Step(std::max(std::chrono::duration<float>(start - m_lastFrame).count(), 1e-4f));
    m_lastFrame = start;
    ++frames;
  }

  std::int64_t frames = 0;

 private:
  static Testing::MatchModuleMaker RelayedMatchModule(const std::string& p_servicesUrl) {
    return [p_servicesUrl](Zelmor::Engine::SceneObject& p_object) {
      p_object.GetComponent<Zelmor::Networking::Client::ClientBehaviour>()->m_servicesUrl = p_servicesUrl;
      auto* match = p_object.AddComponent<TarvoMatchClientModule>();
      match->SetServices(std::make_shared<Zelmor::Services::Services>(p_servicesUrl, nullptr));
      match->m_gameServerAddress = "127.0.0.1";
      match->m_gameServerPort = 0;
      match->m_localGameAddress = "127.0.0.1";
      return match;
    };
  }
  bool Until(const std::function<bool()>& p_done) {
    const auto giveUp = Clock::now() + 20s;
    while (!p_done()) {
      if (Clock::now() > giveUp) return false;
      Step();
    }
    return true;
  }

  int m_frameRate = 0;
  Clock::time_point m_lastFrame = Clock::now();
};

// The datagrams the relay forwarded, over all its allocations.
std::int64_t RelayForwarded(const ZlmTest::HostedServicesProcess& p_services) {
  std::int64_t forwarded = 0;
  const Json relay = p_services.AdminState().value("relay", Json::object());
  for (const Json& allocation : relay.value("allocations", Json::array()))
    forwarded += allocation.value("forwarded", std::int64_t{0});
  return forwarded;
}

void BM_RelayedHandshakeFromServerReadyToHostSynched(benchmark::State& p_state) {
  const int frameRate = static_cast<int>(p_state.range(0));
  // Each run starts its own main-thread dispatcher, as the client does.
  Zelmor::Singleton<Zelmor::Threading::ZLMThread>::ResetForTests();
  std::optional<TempFolder> folder;
  std::optional<ZlmTest::HostedServicesProcess> services;
  std::optional<RelayedDevices> devices;
  try {
    folder.emplace("zlm_online_bench_");
    services.emplace();
    devices.emplace(folder->Path(), services->Url(), frameRate);
  } catch (const std::exception& e) {
    p_state.SkipWithError(e.what());
    return;
  }
  devices->Deal(true);
  const std::int64_t forwardedBefore = RelayForwarded(*services);
  std::vector<double> millis, frames;
  int failures = 0;
  for (auto _ : p_state) {
    const std::int64_t frameBefore = devices->frames;
    const auto start = Clock::now();
    if (!devices->Handshake(frameRate > 0 ? 1000 : 20000)) ++failures;
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    frames.push_back(static_cast<double>(devices->frames - frameBefore));
  }
  Report(p_state, "ms", millis);
  Report(p_state, "frames", frames);
  p_state.counters["unsynched"] = failures;
  p_state.counters["guest_age1_cards"] = devices->guest->model.ageI.Count();
  p_state.counters["relay_forwarded"] = static_cast<double>(RelayForwarded(*services) - forwardedBefore);
  p_state.SetLabel(frameRate > 0 ? std::to_string(frameRate) + " frames/s" : "frames as fast as the transport");
  devices.reset();
  Zelmor::Singleton<Zelmor::Threading::ZLMThread>::ResetForTests();
}
BENCHMARK(BM_RelayedHandshakeFromServerReadyToHostSynched)
    ->ArgName("frame_rate")
    ->Arg(0)
    ->Arg(100)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A host and a guest tarvo_client, logged in to a master server and meeting through hosted_services,
// both seats random. The server's settings make each quick match start soon whatever the Elo of the
// two after their previous matches: the host lists once before hosting, and the guest's first listing
// takes a lobby up to 1000 points away.
class RelayedClients {
 public:
  RelayedClients() : m_root("zlm_online_bench_clients_") {
    ZlmTest::SeededSettingsServer::Options settings;
    settings.overrides["mm_maxResearchCount"] = "1";
    settings.overrides["mm_eloToleranceGrowth"] = "1000";
    m_server = std::make_unique<ZlmTest::SeededSettingsServer>(settings);
    m_host = Player("host", "7");
    m_guest = Player("guest", "8");
  }

  // One quick match to its game over, then both leave (the guest first). Empty when it ended and both
  // left, else what did not come in time. o_forwarded: the datagrams the relay forwarded for it.
  std::string PlayMatch(std::size_t& o_hostFrom, std::size_t& o_guestFrom, std::int64_t& o_forwarded) {
    o_hostFrom = m_host->LineCount();
    o_guestFrom = m_guest->LineCount();
    const std::int64_t forwardedBefore = RelayForwarded(m_services);
    if (!m_host->Run("match quick", "MatchRequest")) return "the host's search";
    if (!m_host->WaitFor(ZlmTest::MatchLine("m_onQuickMatchCreated"), o_hostFrom, 60s)) return "the host's lobby";
    o_guestFrom = m_guest->LineCount();
    if (!m_guest->Run("match quick", "MatchRequest")) return "the guest's search";
    std::string missing;
    if (!m_host->WaitFor(Online("GameOver"), o_hostFrom, 120s))
      missing = "the host's game over";
    else if (!m_guest->WaitFor(Online("GameOver"), o_guestFrom, 30s))
      missing = "the guest's game over";
    o_forwarded = RelayForwarded(m_services) - forwardedBefore;
    if (!m_guest->Run("match leave", "LeavingGameScene", 15s) && missing.empty()) missing = "the guest's leave";
    if (!m_host->Run("match leave", "LeavingGameScene", 15s) && missing.empty()) missing = "the host's leave";
    return missing;
  }

  const ZlmTest::ClientProcess& Host() const { return *m_host; }
  const ZlmTest::ClientProcess& Guest() const { return *m_guest; }

 private:
  static std::function<bool(const Json&)> Online(const std::string& p_event) {
    return [p_event](const Json& j) { return j.value("ev", "") == "online" && j.value("event", "") == p_event; };
  }
  std::unique_ptr<ZlmTest::ClientProcess> Player(const std::string& p_name, const std::string& p_seed) {
    ZlmTest::ClientProcess::Options options;
    options.arguments = {"--master",
                         "127.0.0.1:" + std::to_string(m_server->Port()),
                         "--data-dir",
                         (m_root.Path() / p_name / "data").string(),
                         "--key-dir",
                         (m_root.Path() / p_name / "keys").string(),
                         "--services",
                         m_services.Url(),
                         "--game-address",
                         "127.0.0.1",
                         "--game-port",
                         "0",
                         "--lobby-refresh",
                         "1000",
                         "--lobby-heartbeat",
                         "1000",
                         "--no-auto-connect",
                         "--seat",
                         "random",
                         "--seed",
                         p_seed};
    auto client = std::make_unique<ZlmTest::ClientProcess>(options);
    for (const auto& [command, op] : {std::pair<std::string, std::string>{"connect", "Connect"},
                                      {"protocol", "ProtocolVersion"},
                                      {"secure", "SecureConnection"},
                                      {"register " + p_name + "@x.io secret1 " + p_name, "RegisterAccount"},
                                      {"login " + p_name + "@x.io secret1", "LogIn"}}) {
      const auto line = client->Run(command, op);
      if (!line || line->value("error", "") != "NoError")
        throw std::runtime_error(p_name + ": " + command + " failed\n" + client->Output());
    }
    return client;
  }

  // Declared in the order they start; the clients go first.
  TempFolder m_root;
  ZlmTest::HostedServicesProcess m_services;
  std::unique_ptr<ZlmTest::SeededSettingsServer> m_server;
  std::unique_ptr<ZlmTest::ClientProcess> m_host;
  std::unique_ptr<ZlmTest::ClientProcess> m_guest;
};

// The 506 lines of p_client from p_from on.
std::vector<Json> Actions(const ZlmTest::ClientProcess& p_client, std::size_t p_from) {
  std::vector<Json> actions;
  const auto lines = p_client.Lines();
  for (std::size_t i = p_from; i < lines.size(); ++i)
    if (lines[i].value("ev", "") == "action" && lines[i].contains("frame")) actions.push_back(lines[i]);
  return actions;
}

// The first line from p_from on of direction p_direction that carries the move of p_move as the other
// side's: the same action at the same order (an order has one action; the element of a first-player
// choice names the player from the receiver's side, so it is not compared).
const Json* Answer(const std::vector<Json>& p_lines, std::size_t p_from, const Json& p_move,
                   const std::string& p_direction) {
  for (std::size_t i = p_from; i < p_lines.size(); ++i) {
    const Json& line = p_lines[i];
    if (line.value("dir", "") == p_direction && !line.value("own", true) &&
        line.value("action", "") == p_move.value("action", "?") && line.value("order", -1) == p_move.value("order", -2))
      return &line;
  }
  return nullptr;
}

void BM_RelayedMoveRoundTrip(benchmark::State& p_state) {
  // A client that died is read, not written to.
  ::signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<RelayedClients> clients;
  try {
    clients = std::make_unique<RelayedClients>();
  } catch (const std::exception& e) {
    p_state.SkipWithError(e.what());
    return;
  }
  std::vector<double> millis, guestFrames, hostFrames;
  int matches = 0;
  int unfinished = 0;
  int unanswered = 0;
  std::int64_t forwarded = 0;
  for (auto _ : p_state) {
    const auto start = Clock::now();
    while (millis.size() < k_moveSamples && matches + unfinished < 8 && Clock::now() - start < 150s) {
      std::size_t hostFrom = 0, guestFrom = 0;
      std::int64_t matchForwarded = 0;
      const std::string missing = clients->PlayMatch(hostFrom, guestFrom, matchForwarded);
      forwarded += matchForwarded;
      if (!missing.empty()) {
        std::fprintf(stderr, "online_bench: a match left out, no %s\n", missing.c_str());
        ++unfinished;
        continue;
      }
      ++matches;
      const std::vector<Json> guest = Actions(clients->Guest(), guestFrom);
      const std::vector<Json> host = Actions(clients->Host(), hostFrom);
      for (std::size_t i = 0; i < guest.size(); ++i) {
        const Json& input = guest[i];
        if (input.value("dir", "") != "sent" || !input.value("own", false)) continue;
        const Json* echo = Answer(guest, i + 1, input, "received");
        if (echo == nullptr) {
          ++unanswered;
          continue;
        }
        millis.push_back((echo->value("realtime", 0.0) - input.value("realtime", 0.0)) * 1000.0);
        guestFrames.push_back(static_cast<double>(echo->value("frame", 0) - input.value("frame", 0)));
        // On the host: the guest's move received, then its accepted result sent.
        for (std::size_t j = 0; j < host.size(); ++j) {
          const Json& received = host[j];
          if (received.value("dir", "") != "received" || received.value("code", -1) != input.value("code", -2))
            continue;
          if (const Json* accepted = Answer(host, j + 1, input, "sent"))
            hostFrames.push_back(static_cast<double>(accepted->value("frame", 0) - received.value("frame", 0)));
          break;
        }
      }
    }
  }
  Report(p_state, "ms", millis);
  Report(p_state, "guest_frames", guestFrames);
  Report(p_state, "host_frames", hostFrames);
  p_state.counters["moves"] = static_cast<double>(millis.size());
  p_state.counters["matches"] = matches;
  p_state.counters["unfinished_matches"] = unfinished;
  p_state.counters["unanswered_moves"] = unanswered;
  p_state.counters["relay_forwarded"] = static_cast<double>(forwarded);
}
BENCHMARK(BM_RelayedMoveRoundTrip)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
