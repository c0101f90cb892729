// The match monitor on the console: lists the open lobbies of one search domain every few seconds
// through the hosted services and prints, per listing, its rows (time seen, lobby id, host name
// coloured by avatar, domain, Elo), the count of distinct lobbies seen, and "alert" when a new one
// showed up.
//   tarvo_monitor --services http://IPV4:PORT --domain D [--delay S] [--data-dir DIR]
// A bad option ends the process with exit code 2 before anything starts.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientBehaviour.h"
#include "client/ClientTypes.h"
#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "common/text/NumberText.h"
#include "online/OnlineContent.h"
#include "online/TarvoMatchMonitor.h"
#include "online/TarvoMatchmaking.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/keystore/FileKeyStore.h"
#include "threading/ZLMThread.h"

namespace {

using namespace Tarvo::TarvoMonitorNetwork;
using Zelmor::Event;

struct MonitorOptions {
  std::string servicesUrl;
  std::string domain;
  float delay = 3.0f;
  std::optional<std::string> dataDir;
};

const char* k_usage =
    "usage: tarvo_monitor --services http://IPV4:PORT --domain D [--delay SECONDS] [--data-dir DIR]\n"
    "  D: the search domain to watch (257 for quick matches of network version 1, 513 for challenges)\n";

std::optional<MonitorOptions> Parse(const std::vector<std::string>& p_args, std::string& o_error, bool& o_help) {
  MonitorOptions options;
  bool haveDomain = false;
  for (std::size_t i = 0; i < p_args.size(); ++i) {
    const std::string& arg = p_args[i];
    if (arg == "--help" || arg == "-h") {
      o_help = true;
      return options;
    }
    if (arg != "--services" && arg != "--domain" && arg != "--delay" && arg != "--data-dir") {
      o_error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
    if (i + 1 >= p_args.size()) {
      o_error = arg + " wants a value";
      return std::nullopt;
    }
    const std::string& value = p_args[++i];
    if (arg == "--services") {
      if (value.rfind("http://", 0) != 0 || value.size() <= 7) {
        o_error = "--services wants an address like http://127.0.0.1:7350, not '" + value + "'";
        return std::nullopt;
      }
      options.servicesUrl = value;
    } else if (arg == "--domain") {
      std::int32_t domain = 0;
      if (!Tarvo::ParseDecimalInt(value, domain)) {
        o_error = "--domain wants a whole number, not '" + value + "'";
        return std::nullopt;
      }
      options.domain = value;
      haveDomain = true;
    } else if (arg == "--delay") {
      double seconds = 0;
      if (!Zelmor::ParseDecimalNumber(value, 0.2, 3600, seconds)) {
        o_error = "--delay wants seconds from 0.2 to 3600, not '" + value + "'";
        return std::nullopt;
      }
      options.delay = static_cast<float>(seconds);
    } else {
      options.dataDir = value;
    }
  }
  if (options.servicesUrl.empty() || !haveDomain) {
    o_error = "--services and --domain are both needed";
    return std::nullopt;
  }
  return options;
}

MonitorOptions g_options;

struct ConsoleSound : IMonitorSound {
  bool played = false;
  void Play() override { played = true; }
};

struct ConsoleInput : IMonitorInput {
  std::string text;
  std::string Text() const override { return text; }
};

// Wires the tool's behaviours to the console, prints each listing, and starts the repeat timer again
// when a request got no result (a failed listing raises none, which would stop the loop for good).
class MonitorConsole : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "TarvoMatchMonitor";

  Event m_request;
  Event m_listed;
  Event m_start;

 protected:
  void Awake() override {
    auto* object = GetSceneObject();
    m_input.text = g_options.domain;
    auto* client = object->AddComponent<Zelmor::Networking::Client::ClientBehaviour>();
    client->m_servicesUrl = g_options.servicesUrl;
    auto* modules = Zelmor::Engine::SceneObject::Create("Modules", object);
    auto* monitor = modules->AddComponent<TarvoMatchMonitor>();
    monitor->SetKeyStore(std::make_shared<Zelmor::Platform::FileKeyStore>(
        g_options.dataDir ? *g_options.dataDir + "/keys" : Zelmor::Platform::FileKeyStore::DefaultFolder()));
    monitor->m_requestMatches = &m_request;
    monitor->m_onMatchListed = &m_listed;
    auto* view = object->AddComponent<ListMatchView>();
    view->m_matchParent = &m_rows;
    view->m_onMatchResult = &m_listed;
    view->m_audioSource = &m_sound;
    view->m_matchCount = &m_count;
    m_sender = object->AddComponent<SliderEventSender>();
    m_sender->m_startEvent = &m_start;
    m_sender->m_eventToSend = &m_request;
    m_sender->m_domain = &m_input;
    m_sender->m_delaySend = g_options.delay;
    // The fields are set after the components woke: enable them again so they listen.
    object->SetActive(false);
    object->SetActive(true);
    // After the view, so the rows are made when this prints them.
    m_listed.Register(this, {this, &MonitorConsole::OnListed});
    m_request.Register(this, {this, &MonitorConsole::OnRequest});
    std::printf("watching domain %s every %.1f s at %s\n", g_options.domain.c_str(), g_options.delay,
                g_options.servicesUrl.c_str());
    std::fflush(stdout);
  }
  void Start() override { m_start.Raise(); }
  void Update() override {
    // A listing takes well under a second; one without result after the delay plus a margin failed.
    if (m_requestedAt >= 0 && Zelmor::Engine::Time::SceneTime() - m_requestedAt > m_sender->Delay() + 5.0) {
      m_requestedAt = -1;
      std::printf("no listing result; listing again\n");
      std::fflush(stdout);
      m_start.Raise();
    }
  }
  void OnDestroy() override {
    m_listed.Unregister(this, {this, &MonitorConsole::OnListed});
    m_request.Unregister(this, {this, &MonitorConsole::OnRequest});
  }

 private:
  void OnRequest(Event&, const Zelmor::Args&) { m_requestedAt = Zelmor::Engine::Time::SceneTime(); }
  void OnListed(Event&, const Zelmor::Args&) {
    m_requestedAt = -1;
    for (const std::string& row : m_rows.Lines()) std::printf("%s\n", row.c_str());
    std::printf("count %s\n", m_count.text.c_str());
    if (m_sound.played) std::printf("alert\n");
    m_sound.played = false;
    std::fflush(stdout);
    // The loop: each result starts the timer towards the next request.
    m_start.Raise();
  }

  MonitorTextRows m_rows;
  MonitorTextValue m_count;
  ConsoleSound m_sound;
  ConsoleInput m_input;
  SliderEventSender* m_sender = nullptr;
  double m_requestedAt = -1;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  bool help = false;
  const auto options = Parse(std::vector<std::string>(argv + 1, argv + argc), error, help);
  if (help) {
    std::fputs(k_usage, stdout);
    return 0;
  }
  if (!options) {
    std::fprintf(stderr, "tarvo_monitor: %s\n%s", error.c_str(), k_usage);
    return 2;
  }
  g_options = *options;

  Zelmor::RegisterCommonTypes();
  Zelmor::Networking::Client::RegisterClientTypes();
  Tarvo::RegisterOnlineTypes();
  Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("Tarvo");
  if (g_options.dataDir) config.folders.persistentDataPath = *g_options.dataDir;
  config.loadHooks.push_back(&Zelmor::Threading::ZLMThread::CreateOnMainThread);
  config.buildScenes = {Zelmor::Engine::SceneSource::Code("Monitor", [](Zelmor::Engine::SceneBuilder& p_builder) {
    auto* root = p_builder.CreateRoot("MatchMonitor");
    root->AddComponent<MonitorConsole>();
  })};
  config.targetFrameRate = 30;
  return Zelmor::Engine::Engine::Run(std::move(config), argc, argv);
}
