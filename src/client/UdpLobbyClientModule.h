#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "client/ClientModuleBehaviour.h"
#include "networking/ConcurrentEvent.h"
#include "networking/ISocket.h"
#include "networking/relay/EngineRelayCtrl.h"
#include "platform/engine/Routine.h"
#include "platform/services/LobbyService.h"
#include "platform/transport/RelayServerData.h"

namespace Zelmor::Platform {
class IKeyStore;
}

namespace Zelmor::Networking::Client {

// The lobby client and the game link. Two devices meet through a hosted lobby record and a hosted
// relay allocation: the host creates the lobby and listens on its allocation, the guest finds the
// lobby, joins the allocation by its join code and connects, then tells the host its lobby player id
// (code 900) so the host can remove it from the lobby when it leaves. In a local-network match the
// host listens on a local port and the guest connects straight to it. Everything runs on the main
// thread; the services' completions and the sockets' events are handed to it.
class UdpLobbyClientModule : public ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "UdpMatchClientModule";
  static constexpr const char* LOBBYDATAKEY_DOMAIN = "domain";
  static constexpr const char* LOBBYDATAKEY_PASSWORD = "password";
  static constexpr const char* LOBBYDATAKEY_RELAYCODE = "relayAlloc";
  static constexpr const char* LOBBYDATAKEY_HOST = "hostId";
  static constexpr const char* LOBBYDATAKEY_PUBLIC = "public";
  static constexpr std::int32_t k_localServerCapacity = 16;
  static constexpr std::int32_t k_queryCount = 25;
  static constexpr float k_announceDelaySeconds = 0.1f;

  enum class Environment : std::int32_t { Development = 0, Production = 1 };

  using LobbyRecord = Services::LobbyRecord;
  using LobbyPlayer = Services::LobbyPlayer;
  using LobbyDataMap = Services::LobbyDataMap;
  using LobbyDataValue = Services::LobbyDataValue;
  using LobbyServiceFailure = Services::LobbyServiceFailure;

  // Two lobby players are the same when their ids are (ordinal).
  struct PlayerLobbyEqualityComparer {
    bool operator()(const LobbyPlayer& p_a, const LobbyPlayer& p_b) const { return p_a.id == p_b.id; }
    std::size_t operator()(const LobbyPlayer& p_player) const { return std::hash<std::string>{}(p_player.id); }
  };

  // The lobby player id a guest announced; the host attaches it to the guest's peer.
  class PlayerLobbyExt {
   public:
    explicit PlayerLobbyExt(std::string p_id) : LobbyPlayerID(std::move(p_id)) {}
    std::string LobbyPlayerID;
  };

  // What a player update changes: the allocation id and/or the player's data.
  struct PlayerUpdate {
    std::optional<std::string> allocationId;
    LobbyDataMap data;
  };

  using MatchCallback = std::function<void(NetworkError, std::int32_t, const std::string&)>;
  using ListCallback = std::function<void(bool, const std::vector<LobbyRecord>&)>;
  using ErrorCallback = std::function<void(NetworkError)>;
  using UpdateCallback = std::function<void(bool, std::int32_t)>;
  using GameResponseCallback = ResponseCallback;

  // How the game sockets are made: datagram sockets unless a test puts others in.
  struct SocketFactory {
    std::function<std::shared_ptr<IServerSocket>(std::int32_t)> server;
    std::function<std::shared_ptr<IClientSocket>()> client;
    std::function<std::shared_ptr<IServerSocket>(const Transport::RelayServerData&, std::int32_t)> relayServer;
    std::function<std::shared_ptr<IClientSocket>(const Transport::RelayServerData&)> relayClient;
    // Connects a socket made by relayClient through its relay.
    std::function<void(IClientSocket&, ResultCallback)> connectThroughRelay;
  };
  static SocketFactory DatagramSockets();

  // Settings.
  float m_heartbeatSec = 5;
  float m_refreshLobbySec = 5;
  Environment m_environment = Environment::Development;
  EngineRelayCtrl* m_relay = nullptr;  // the scene object's own when not set
  std::int32_t m_gameServerPort = 25000;
  std::string m_gameServerAddress = "0.0.0.0";
  // Where the local-network host listens.
  std::string m_localGameAddress = "0.0.0.0";

  ConcurrentEvent<void(const LobbyRecord&)> LobbyDataUpdate;
  ConcurrentEvent<void()> GameConnection;
  ConcurrentEvent<void()> GameJoinedByPeer;
  ConcurrentEvent<void(NetworkError)> GameDisconnection;
  ConcurrentEvent<void(NetworkError, const PeerPtr&)> GameLeftByPeer;

  static void Describe(Engine::FieldList<UdpLobbyClientModule>& p_fields);

  UdpLobbyClientModule();
  ~UdpLobbyClientModule() override;

  std::string ModuleName() const override { return k_tag; }
  void Run() override;

  // Before Run: the hosted services (by default those at the client's services address, with the
  // device credential in the data folder under the key store's protection) and the sockets.
  void SetServices(std::shared_ptr<Services::IHostedServices> p_services) { m_services = std::move(p_services); }
  void SetKeyStore(std::shared_ptr<Platform::IKeyStore> p_keyStore) { m_keyStore = std::move(p_keyStore); }
  void SetSocketFactory(SocketFactory p_factory) { m_sockets = std::move(p_factory); }
  Services::IHostedServices* HostedServices() const { return m_services.get(); }
  EngineRelayCtrl* Relay() const { return m_relay; }

  // Lobby side. Every callback may be empty; each is called once, on the main thread.
  void CreateMatch(const std::string& p_name, std::int32_t p_size, bool p_public, const std::string& p_password,
                   std::int32_t p_domain, const std::optional<LobbyDataMap>& p_customData, MatchCallback p_callback);
  void ListMatches(const std::string& p_nameFilter, std::int32_t p_domain,
                   const std::optional<std::vector<Services::LobbyQueryFilter>>& p_filters, ListCallback p_callback);
  void JoinMatch(const std::string& p_lobbyId, std::int32_t p_domain, const std::string& p_password,
                 MatchCallback p_callback);
  void JoinLobby(const std::string& p_lobbyId, bool p_reconnect, MatchCallback p_callback);
  void LeaveCurrentMatch(ErrorCallback p_callback);
  void UpdatePlayerData(const PlayerUpdate& p_update, UpdateCallback p_callback);
  void SetCurrentMatchListable(bool p_listed, ErrorCallback p_callback);
  // The host gives its guests another join code (a developer action: a wrong one fails their relay join).
  void SetCurrentMatchJoinCode(const std::string& p_joinCode, ErrorCallback p_callback);
  void PrintCurrentLobbyData();
  const std::optional<LobbyRecord>& CurrentLobby() const { return m_currentLobby; }
  const std::optional<LobbyPlayer>& LocalLobbyPlayer() const { return m_lobbyPlayer; }

  // Game link.
  void SetGameHandler(std::int16_t p_code, const MessageHandler& p_handler);
  void UnsetGameHandler(std::int16_t p_code, const MessageHandler& p_handler);
  void SendGameMessage(const MessagePtr& p_message, const ResponseCallback& p_callback, std::int32_t p_timeoutSecs,
                       DeliveryType p_delivery);
  void SendGameMessage(const MessagePtr& p_message, DeliveryType p_delivery, const ResultCallback& p_callback);
  void StartLocalGameServer(std::int32_t p_port, ErrorCallback p_callback);
  void ConnectToGame(const std::string& p_address, std::int32_t p_port, ErrorCallback p_callback);
  bool ConnectionEstablished() const;
  bool IsServer() const { return m_isServer; }
  std::shared_ptr<ISocket> ConnectedSocket() const;
  const std::vector<PeerPtr>& ConnectedPeers() const { return m_connectedPeers; }
  const std::shared_ptr<IServerSocket>& ServerSocket() const { return m_serverSocket; }
  const std::shared_ptr<IClientSocket>& GameClientSocket() const { return m_clientSocket; }

  // "***" for the join code, the value itself for every other key.
  static std::string PrintedValue(const std::string& p_key, const std::string& p_value);
  // True, with the failure logged, for a failure of the lobby service.
  bool TryParseLobbyException(const std::optional<LobbyServiceFailure>& p_failure);
  static NetworkError LobbyToNetworkError(const LobbyServiceFailure& p_failure);

 protected:
  void OnDestroy() override;

  void StartGameServer(const Services::RelayAllocation& p_allocation, std::int32_t p_size, ErrorCallback p_callback);
  void ConnectToGame(const Services::RelayJoinAllocation& p_allocation, ErrorCallback p_callback);
  void DisconnectSocket(ErrorCallback p_callback);

 private:
  using LobbyFailure = std::optional<LobbyServiceFailure>;

  void Write(LogLevel p_level, std::string p_text);
  void RaiseOnMain(std::function<void()> p_raise);
  Services::ILobbyService& Lobbies();
  std::string SignedInPlayerId() const;
  static std::string EnvironmentName(Environment p_environment);
  static std::optional<std::int32_t> ReadInt(const LobbyDataMap& p_data, const std::string& p_key);

  void InitializeAsync();
  void GetPlayerFromAnonymousLoginAsync(std::function<void(LobbyPlayer)> p_done);
  // Signs in when there is no local player id yet; p_then(true) once there is one.
  void EnsureSignedIn(std::function<void(bool)> p_then);
  void UpdateLobbyValue(const std::string& p_key, const LobbyDataValue& p_value, ErrorCallback p_callback);
  void CreateLobby(const std::string& p_name, std::int32_t p_size, const LobbyDataMap& p_data,
                   ErrorCallback p_callback);
  // A create failing from its game server step on: what it made goes, then the callback.
  void UndoCreate(const MatchCallback& p_callback);
  void RefreshLobbyData(std::function<void(bool, const LobbyRecord&)> p_callback);
  void OnLobbyRefreshed(const std::vector<LobbyPlayer>& p_before);
  Engine::Routine HeartbeatLobbyLoop(std::string p_lobbyId);
  Engine::Routine LobbyDataRefreshingLoop(std::string p_lobbyId);

  void SetupSocket(bool p_isServer);
  void ReplaceSockets();
  void AnnouncePlayerLobbyId();
  void RegisterSocketCallback(ISocket& p_socket);
  void UnregisterSocketEvents(ISocket& p_socket);
  void RegisterGameHandlers();
  void HandleRegisterLobbyPlayerPeer(const IncommingMessagePtr& p_message);
  void HandleSocketConnection(const void* p_sender, const PeerPtr& p_peer);
  void HandleSocketDisconnection(const void* p_sender, const PeerPtr& p_peer, NetworkError p_error);
  void HandleErrorSocket(const void* p_sender, const PeerPtr& p_peer, NetworkError p_error);
  void HandleSocketMessage(LogLevel p_level, std::string_view p_tag, const LogTextProducer& p_text);
  void RaiseGameLeft(NetworkError p_error, const PeerPtr& p_peer);

  std::shared_ptr<Services::IHostedServices> m_services;
  std::shared_ptr<Platform::IKeyStore> m_keyStore;
  SocketFactory m_sockets;
  std::optional<LobbyRecord> m_currentLobby;
  std::optional<LobbyPlayer> m_lobbyPlayer;
  bool m_refreshingLobbyData = false;

  bool m_isServer = false;
  std::shared_ptr<IServerSocket> m_serverSocket;
  std::shared_ptr<IClientSocket> m_clientSocket;
  std::vector<PeerPtr> m_connectedPeers;
  // Peers the host turned away (it admits one guest): their disconnection raises nothing.
  std::vector<PeerPtr> m_refusedPeers;
  std::vector<std::pair<std::int16_t, MessageHandler>> m_gameHandlers;
};

}  // namespace Zelmor::Networking::Client
