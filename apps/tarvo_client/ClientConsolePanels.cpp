// The developer panels of the scene as commands: "panel client ...", "panel user ..." and "panel stats ...". A field
// command sets the panel's field, a button command presses the button (the panel calls the host or
// the module without a callback; their log lines tell what happened), "show" and "status" print the
// panel as one JSON line.

#include <charconv>

#include "ClientConsole.h"
#include "client/dev/ClientBehaviourDebugger.h"
#include "client/dev/SarnicStatisticsModuleDebugger.h"
#include "client/dev/SarnicUserClientModuleDebugger.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {

using namespace Zelmor;
using namespace Zelmor::Networking;
using Json = nlohmann::ordered_json;
using ClientPanel = Networking::Client::ClientBehaviourDebugger;
using UserPanel = Networking::Client::SarnicUserClientModuleDebugger;
using StatsPanel = Networking::Client::SarnicStatisticsModuleDebugger;
using SendResult = Networking::Client::SarnicStatisticsClientModule::SendResult;

namespace {

Json Pressed(const char* p_panel, const char* p_button) {
  return Json{{"ev", "result"}, {"op", "PanelButton"}, {"panel", p_panel}, {"button", p_button}};
}

Json FieldSet(const char* p_panel, const char* p_field, Json p_value) {
  return Json{{"ev", "result"}, {"op", "PanelField"}, {"panel", p_panel}, {"field", p_field}, {"value", p_value}};
}

std::string SendResultName(SendResult p_result) {
  switch (p_result) {
    case SendResult::Sent:
      return "Sent";
    case SendResult::Refused:
      return "Refused";
    case SendResult::OutOfRange:
      return "OutOfRange";
    case SendResult::NoRecord:
      return "NoRecord";
  }
  return "Unknown";
}

std::string ValueNames() {
  std::string names;
  for (const auto& text : SarnicGameValues::Texts()) names += std::string(names.empty() ? "" : ", ") + text.name;
  for (const auto& number : SarnicGameValues::Numbers()) names += std::string(", ") + number.name;
  return names;
}

}  // namespace

std::optional<std::int32_t> TarvoClientConsole::PanelInt(const std::string& p_text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(p_text.data(), p_text.data() + p_text.size(), value);
  if (p_text.empty() || error != std::errc() || end != p_text.data() + p_text.size()) return std::nullopt;
  return value;
}

std::string TarvoClientConsole::PanelText(const std::string& p_line, std::size_t p_words) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < p_words && at != std::string::npos; ++i) {
    at = p_line.find_first_not_of(" \t", at);
    if (at != std::string::npos) at = p_line.find_first_of(" \t", at);
  }
  const auto first = at == std::string::npos ? at : p_line.find_first_not_of(" \t", at);
  const auto last = p_line.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : p_line.substr(first, last - first + 1);
}

template <class T>
T* TarvoClientConsole::FindPanel(const char* p_what) const {
  T* panel = GetSceneObject()->GetComponentInChildren<T>();
  if (!panel) WriteError(std::string("the client scene has no ") + p_what);
  return panel;
}

bool TarvoClientConsole::ExecutePanel(const std::vector<std::string>& p_words, const std::string& p_line) {
  const std::string panel = p_words.size() > 1 ? p_words[1] : std::string();
  if (panel == "client") return ExecuteClientPanel(p_words);
  if (panel == "user") return ExecuteUserPanel(p_words, p_line);
  if (panel == "stats") return ExecuteStatsPanel(p_words, p_line);
  WriteError("usage: panel client ... | panel user ... | panel stats ...");
  return false;
}

bool TarvoClientConsole::ExecuteClientPanel(const std::vector<std::string>& p_words) {
  auto usage = [] {
    WriteError("usage: panel client address A | port P | connect | secure | disconnect | ping | status");
    return false;
  };
  auto* panel = FindPanel<ClientPanel>("client panel (ClientBehaviourDebugger)");
  if (!panel) return false;
  const std::string what = p_words.size() > 2 ? p_words[2] : std::string();
  if (p_words.size() == 4 && what == "address") {
    panel->m_address = p_words[3];
    Write(FieldSet("client", "m_address", panel->m_address));
    return true;
  }
  if (p_words.size() == 4 && what == "port") {
    const auto port = PanelInt(p_words[3]);
    if (!port) {
      WriteError("'" + p_words[3] + "' is no 32-bit integer; m_port stays " + std::to_string(panel->m_port));
      return false;
    }
    panel->m_port = *port;
    Write(FieldSet("client", "m_port", panel->m_port));
    return true;
  }
  if (p_words.size() != 3) return usage();
  if (what == "connect") {
    panel->Connect();
    Write(Pressed("client", "Connect"));
  } else if (what == "secure") {
    panel->Secure();
    Write(Pressed("client", "Secure"));
  } else if (what == "disconnect") {
    panel->Disconnect();
    Write(Pressed("client", "Disconnect"));
  } else if (what == "ping") {
    panel->Ping();
    Write(Pressed("client", "Ping"));
  } else if (what == "status") {
    const auto box = panel->InfoBoxUpdate();
    Write(Json{{"ev", "result"},
               {"op", "PanelStatus"},
               {"panel", "client"},
               {"text", box.text},
               {"colour", box.colour},
               {"m_address", panel->m_address},
               {"m_port", panel->m_port}});
  } else {
    return usage();
  }
  return true;
}

bool TarvoClientConsole::ExecuteUserPanel(const std::vector<std::string>& p_words, const std::string& p_line) {
  auto usage = [] {
    WriteError("usage: panel user avatar N | game TEXT | set-game | set-avatar | get-avatar | avatars | show");
    return false;
  };
  auto* panel = FindPanel<UserPanel>("family user panel (SarnicUserClientModuleDebugger; start with --scene family)");
  if (!panel) return false;
  const std::string what = p_words.size() > 2 ? p_words[2] : std::string();
  if (what == "game") {
    panel->m_gameId = PanelText(p_line, 3);
    Write(FieldSet("user", "m_gameId", panel->m_gameId));
    return true;
  }
  if (p_words.size() == 4 && what == "avatar") {
    const auto avatar = PanelInt(p_words[3]);
    if (!avatar) {
      WriteError("'" + p_words[3] + "' is no 32-bit integer; m_avatar stays " + std::to_string(panel->m_avatar));
      return false;
    }
    panel->m_avatar = *avatar;
    Write(FieldSet("user", "m_avatar", panel->m_avatar));
    return true;
  }
  if (p_words.size() != 3) return usage();
  if (what == "set-game") {
    panel->SetGame();
    Write(Pressed("user", "Set Game"));
  } else if (what == "set-avatar") {
    panel->SetAvatar();
    Write(Pressed("user", "Set Avatar"));
  } else if (what == "get-avatar") {
    panel->GetAvatar();
    Write(Pressed("user", "Get Avatar"));
  } else if (what == "avatars") {
    panel->AvailablesAvatar();
    Write(Pressed("user", "Availables Avatar"));
  } else if (what == "show") {
    Write(Json{{"ev", "result"},
               {"op", "PanelShow"},
               {"panel", "user"},
               {"m_avatar", panel->m_avatar},
               {"m_avatars", panel->m_avatars},
               {"m_gameId", panel->m_gameId}});
  } else {
    return usage();
  }
  return true;
}

bool TarvoClientConsole::ExecuteStatsPanel(const std::vector<std::string>& p_words, const std::string& p_line) {
  auto usage = [] {
    WriteError("usage: panel stats guid TEXT | set FIELD VALUE | get | send | show");
    return false;
  };
  auto* panel =
      FindPanel<StatsPanel>("family statistics panel (SarnicStatisticsModuleDebugger; start with --scene family)");
  if (!panel) return false;
  const std::string what = p_words.size() > 2 ? p_words[2] : std::string();
  if (what == "guid" && p_words.size() <= 4) {
    panel->Guid = p_words.size() == 4 ? p_words[3] : std::string();
    Write(FieldSet("stats", "Guid", panel->Guid));
    return true;
  }
  if (what == "set" && p_words.size() >= 4) {
    const std::string& field = p_words[3];
    const std::string value = PanelText(p_line, 4);
    for (const auto& text : SarnicGameValues::Texts()) {
      if (field != text.name) continue;
      panel->*text.member = value;
      Write(FieldSet("stats", text.name, value));
      return true;
    }
    for (const auto& number : SarnicGameValues::Numbers()) {
      if (field != number.name) continue;
      const auto parsed = PanelInt(value);
      if (!parsed) {
        WriteError("'" + value + "' is no 32-bit integer; " + field + " stays " +
                   std::to_string(panel->*number.member));
        return false;
      }
      panel->*number.member = *parsed;
      Write(FieldSet("stats", number.name, *parsed));
      return true;
    }
    WriteError("no game value named '" + field + "' (there are: " + ValueNames() + ")");
    return false;
  }
  if (p_words.size() != 3) return usage();
  try {
    if (what == "get") {
      panel->GetUserStats();
      Write(Pressed("stats", "Get stats"));
    } else if (what == "send") {
      std::string why;
      const SendResult sent = panel->SendGameStats(&why);
      if (sent == SendResult::OutOfRange || sent == SendResult::NoRecord) {
        WriteError("Send game stats: nothing sent: " + why);
        return false;
      }
      Json line = Pressed("stats", "Send game stats");
      line["send"] = SendResultName(sent);
      Write(line);
    } else if (what == "show") {
      Json line{{"ev", "result"}, {"op", "PanelShow"}, {"panel", "stats"}};
      for (const auto& text : SarnicGameValues::Texts()) line[text.name] = panel->*text.member;
      for (const auto& number : SarnicGameValues::Numbers()) line[number.name] = panel->*number.member;
      line["Guid"] = panel->Guid;
      Write(line);
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    // A Guid that is no UUID fails the button before anything is sent.
    WriteError(std::string(what == "get" ? "Get stats" : "Send game stats") + " failed: " + e.what());
    return false;
  }
  return true;
}

}  // namespace Tarvo
