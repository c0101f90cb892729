/*
 * Drives the lobby module from a panel's fields: each button method passes the stored inputs to
 * the module found in Awake, and the text methods turn the module's current lobby into display
 * text. Without a module the buttons return at once and their callbacks are not called. Create and
 * Join finish later through a callback, which records the host or guest role on success and then
 * passes the result on to the caller.
 */
#include "client/UdpLobbyClientModuleDebugger.h"

#include <fmt/format.h>

#include "platform/engine/SceneObject.h"

namespace Zelmor::Networking::Client {

// The role flags and the module pointer are not registered, as they are set at run time.
void UdpLobbyClientModuleDebugger::Describe(Engine::FieldList<UdpLobbyClientModuleDebugger>& p_fields) {
  p_fields.Field("m_matchName", &UdpLobbyClientModuleDebugger::m_matchName);
  p_fields.Field("m_matchSize", &UdpLobbyClientModuleDebugger::m_matchSize);
  p_fields.Field("m_public", &UdpLobbyClientModuleDebugger::m_public);
  p_fields.Field("m_password", &UdpLobbyClientModuleDebugger::m_password);
  p_fields.Field("m_domain", &UdpLobbyClientModuleDebugger::m_domain);
  p_fields.Field("m_nameFilter", &UdpLobbyClientModuleDebugger::m_nameFilter);
  p_fields.Field("m_domainFilter", &UdpLobbyClientModuleDebugger::m_domainFilter);
  p_fields.Field("m_lobbyId", &UdpLobbyClientModuleDebugger::m_lobbyId);
  p_fields.Field("m_joinDomain", &UdpLobbyClientModuleDebugger::m_joinDomain);
  p_fields.Field("m_joinPassword", &UdpLobbyClientModuleDebugger::m_joinPassword);
  p_fields.Field("m_currentText", &UdpLobbyClientModuleDebugger::m_currentText);
}

void UdpLobbyClientModuleDebugger::Awake() { m_module = GetComponent<UdpLobbyClientModule>(); }

void UdpLobbyClientModuleDebugger::Create(UdpLobbyClientModule::MatchCallback p_then) {
  if (!m_module) return;
  m_module->CreateMatch(m_matchName, m_matchSize, m_public, m_password, m_domain, std::nullopt,
                        [this, token = Token(), then = std::move(p_then)](NetworkError p_error, std::int32_t p_domain,
                                                                          const std::string& p_id) {
                          if (token->alive.load() && p_error == NetworkError::NoError) {
                            // The lobby is tested again because it is an optional, and reading an
                            // empty one is undefined.
                            if (m_module->CurrentLobby()) m_currentText = m_module->CurrentLobby()->id;
                            m_isHost = true;
                            m_isGuest = false;
                          }
                          if (then) then(p_error, p_domain, p_id);
                        });
}

void UdpLobbyClientModuleDebugger::List(UdpLobbyClientModule::ListCallback p_then) {
  // The callback goes straight through: nothing here captures this component, so no token is
  // needed.
  if (m_module) m_module->ListMatches(m_nameFilter, m_domainFilter, std::nullopt, std::move(p_then));
}

void UdpLobbyClientModuleDebugger::Join(UdpLobbyClientModule::MatchCallback p_then) {
  if (!m_module) return;
  m_module->JoinMatch(m_lobbyId, m_joinDomain, m_joinPassword,
                      [this, token = Token(), then = std::move(p_then)](NetworkError p_error, std::int32_t p_domain,
                                                                        const std::string& p_id) {
                        if (token->alive.load() && p_error == NetworkError::NoError) {
                          // The roles exclude each other, so each success sets one flag and clears
                          // the other. A failed join leaves both as they were.
                          m_isGuest = true;
                          m_isHost = false;
                        }
                        if (then) then(p_error, p_domain, p_id);
                      });
}

void UdpLobbyClientModuleDebugger::Leave() {
  if (m_module) m_module->LeaveCurrentMatch(nullptr);
}

void UdpLobbyClientModuleDebugger::Ping() {
  // Goes past the module to the lobby service with the typed m_lobbyId, which need not be the
  // current lobby.
  if (m_module && m_module->HostedServices()) m_module->HostedServices()->Lobbies().SendHeartbeat(m_lobbyId);
}

void UdpLobbyClientModuleDebugger::SetAllocationId() {
  if (!m_module) return;
  UdpLobbyClientModule::PlayerUpdate update;
  // Only the allocation id is set; the update's data map stays empty.
  update.allocationId = m_currentText;
  m_module->UpdatePlayerData(update, nullptr);
}

std::string UdpLobbyClientModuleDebugger::LobbyText(const Services::LobbyRecord& p_lobby) {
  std::string text = "\n<b>--- Lobby data ---</b>";
  auto row = [&text](const char* p_name, const std::string& p_value) {
    // Names are padded to 20 columns: "HostId" has 6 characters and gets 14 spaces.
    text += fmt::format("\n\t{:<20} <i>{}</i>", p_name, p_value);
  };
  row("LastUpdated", p_lobby.lastUpdated);
  row("HostId", p_lobby.hostId);
  row("Name", p_lobby.name);
  row("LobbyCode", p_lobby.lobbyCode);
  text += "\n";
  text += "\n<b>--- Custom Lobby dataa ---</b>";
  // PrintedValue masks the join code here, so values should not be appended directly.
  for (const auto& [key, value] : p_lobby.data)
    text += "\n" + key + " : <i>" + UdpLobbyClientModule::PrintedValue(key, value.value) + "</i>";
  text += "\n";
  text += fmt::format("\nPlayers : {}/{}", p_lobby.players.size(), p_lobby.maxPlayers);
  // The host mark comes from the "hostId" entry in the lobby's data, not from the record's own
  // hostId. Without that entry no player is marked.
  const auto host = p_lobby.data.find(UdpLobbyClientModule::LOBBYDATAKEY_HOST);
  for (const auto& player : p_lobby.players) {
    text += "\n\t- <i>" + player.id + "</i>";
    if (host != p_lobby.data.end() && host->second.value == player.id) text += " (Host)";
  }
  return text;
}

UdpLobbyClientModuleDebugger::InfoBox UdpLobbyClientModuleDebugger::Information() const {
  // The module is tested first, since CurrentLobby is called through it.
  if (!m_module || !m_module->CurrentLobby()) return InfoBox{true, k_errorColour, k_errorBackground, "No lobby joined"};
  return InfoBox{false, k_infoColour, "", LobbyText(*m_module->CurrentLobby())};
}

}  // namespace Zelmor::Networking::Client
