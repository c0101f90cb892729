#pragma once

#include <cstdint>
#include <string>

#include "client/UdpLobbyClientModule.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Client {

// The developer panel of the lobby module on the same scene object: its fields feed the buttons
// below, and the information box shows the current lobby (the join code masked).
class UdpLobbyClientModuleDebugger : public Engine::Component {
 public:
  static constexpr const char* k_tag = "UdpLobbyClientModuleDebugger";
  static constexpr const char* k_errorColour = "#BB0000";
  static constexpr const char* k_errorBackground = "#ffffff";
  static constexpr const char* k_infoColour = "#00AA00";

  // Data : Lobby creation
  std::string m_matchName = "match";
  std::int32_t m_matchSize = 2;
  bool m_public = true;
  std::string m_password;
  std::int32_t m_domain = 0;
  // Data : Lobby listing
  std::string m_nameFilter;
  std::int32_t m_domainFilter = 0;
  // Data : Lobby ID operation
  std::string m_lobbyId;
  // Data : Lobby joining
  std::int32_t m_joinDomain = 0;
  std::string m_joinPassword;
  // Data : Current lobby
  std::string m_currentText;

  struct InfoBox {
    bool error = false;
    std::string colour;
    std::string background;
    std::string text;
  };

  static void Describe(Engine::FieldList<UdpLobbyClientModuleDebugger>& p_fields);

  UdpLobbyClientModule* Module() const { return m_module; }
  bool IsHost() const { return m_isHost; }
  bool IsGuest() const { return m_isGuest; }

  // The buttons. The callbacks (may be empty) see the module's results.
  void Create(UdpLobbyClientModule::MatchCallback p_then = nullptr);
  void List(UdpLobbyClientModule::ListCallback p_then = nullptr);
  void Join(UdpLobbyClientModule::MatchCallback p_then = nullptr);
  void Leave();
  void Ping();
  void SetAllocationId();

  InfoBox Information() const;
  // The information box's text for a lobby.
  static std::string LobbyText(const Services::LobbyRecord& p_lobby);

 protected:
  void Awake() override;

 private:
  UdpLobbyClientModule* m_module = nullptr;
  bool m_isHost = false;
  bool m_isGuest = false;
};

}  // namespace Zelmor::Networking::Client
