#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientModuleBehaviour.h"
#include "common/events/Event.h"
#include "networking/ISocket.h"
#include "online/TarvoMatchmaking.h"
#include "online/TarvoProtocol.h"

namespace Zelmor {
class IntVariable;
}
namespace Zelmor::Engine {
class SceneObject;
class SceneTemplate;
struct LifeToken;
}  // namespace Zelmor::Engine
namespace Zelmor::Networking::Client {
class AuthClientModule;
}
namespace Zelmor::Services {
struct LobbyRecord;
}

namespace Tarvo {

class CardsContainer;
class GameAccessors;
class NetworkNotifier;
class ObelonsContainer;
class PlayersControllerSO;
class ProgressContainer;
class TarvoMatchClientModule;
class TarvoNetworkIDsManager;

// The in-match messages of an online match over the lobby module's game link. The host owns the only
// deciding model; the guest copies its shuffled containers and its first player, then only relays
// moves. The module has no order of its own: each side's game-step graph raises the events it sends
// on, and every message received becomes an event that moves the receiving graph on. Main thread
// only, except the awaited list of a synchronisation, which answers from any thread may touch.
class TarvoGameModule : public Zelmor::Networking::Client::ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "TarvoGameModule";
  static constexpr const char* k_guestName = TarvoLobbyKeys::GUESTNAME;

  using NetworkError = Zelmor::Networking::NetworkError;
  using ResponseStatus = Zelmor::Networking::ResponseStatus;
  using IncommingMessagePtr = Zelmor::Networking::IncommingMessagePtr;
  using ResultCallback = Zelmor::Networking::ResultCallback;
  using ResponseCallback = Zelmor::Networking::ResponseCallback;

  // References.
  TarvoNetworkIDsManager* m_netIDs = nullptr;
  GameAccessors* m_gameAccessors = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  Zelmor::Engine::SceneTemplate* m_netGameControllerClient = nullptr;
  Zelmor::Engine::SceneTemplate* m_netGameControllerServer = nullptr;
  Zelmor::IntVariable* m_accountPortrait = nullptr;
  Zelmor::IntVariable* m_accountElo = nullptr;
  Zelmor::IntVariable* m_opponantEloIG = nullptr;

  // Listened to.
  Zelmor::Event* m_joiningQuickMatchEvent = nullptr;
  Zelmor::Event* m_joiningLocalMatchEvent = nullptr;
  Zelmor::Event* m_sendClientReady = nullptr;
  Zelmor::Event* m_sendServerReady = nullptr;
  Zelmor::Event* m_syncGame = nullptr;
  Zelmor::Event* m_syncAction = nullptr;
  Zelmor::Event* m_sendClientSynched = nullptr;

  // Raised.
  Zelmor::Event* m_showPlayernamesEvent = nullptr;
  Zelmor::Event* m_onClientReady = nullptr;
  Zelmor::Event* m_onServerReady = nullptr;
  Zelmor::Event* m_onGameSynched = nullptr;
  Zelmor::Event* m_onNetworkedGameAction = nullptr;
  Zelmor::Event* m_onGameConnectionLost = nullptr;
  Zelmor::Event* m_onOpponentLeaves = nullptr;
  Zelmor::Event* m_onTarvoGameDisconnectEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoGameModule>& p_fields);

  std::string ModuleName() const override { return k_tag; }
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

  // Sending. Each goes to every connected peer of the game link (there is one), sequenced; callbacks
  // run on the main thread. Without a connected peer nothing is sent and no callback comes.
  void SendClientReady(ResultCallback p_callback);
  void SendServerReadyToPlay(ResultCallback p_callback);
  void SendClientSynced(ResultCallback p_callback);
  void SyncContainer(std::uint8_t p_containerId, ResponseCallback p_callback);
  void SendRequestFirstPlayer(ResponseCallback p_callback);
  void SendGameAction(std::int32_t p_action, ResultCallback p_callback);

  // The guest's copy of the host's containers and first player; nothing on the host.
  void HandleSyncGame();

  // How many copies the current synchronisation still awaits.
  std::size_t AwaitedCount() const;
  // The copied containers, each as "#<id>:" and its element ids, in the order of the synchronisation,
  // then who starts ("first:player" or "first:opponent" as this side sees it): once synched the two
  // sides give the same text with the two names swapped.
  std::string SynchronisedDigest() const;
  bool IsServer() const;
  // The match scene the in-match controllers are instantiated under (they go with it); without one,
  // or once it is gone, they are instantiated at the top of the world.
  void SetMatchScene(Zelmor::Engine::SceneObject* p_scene);

 protected:
  void OnDestroy() override;

 private:
  enum class Kind { Cards, Progress, Obelons };
  struct Awaited {
    Kind kind;
    const void* container;
  };

  void Listen(bool p_listen);
  // The seven containers the guest copies, in the order it asks for them.
  std::vector<Awaited> CopiedContainers() const;
  bool ContainerId(const Awaited& p_container, std::uint8_t& o_id) const;
  NetworkNotifier* Notifier();
  void NotifyError(const std::string& p_text, const std::optional<std::string>& p_error);
  void Write(Zelmor::LogLevel p_level, std::string p_text);
  void Post(std::function<void()> p_effect);
  // True for a message of the guest peer on the host; others are logged and dropped.
  bool FromMatchPeer(const IncommingMessagePtr& p_message, const char* p_what);
  void SetOpponent(const std::string& p_name, std::int32_t p_portrait, std::int32_t p_elo);
  // A send result that shows the term's error notice on a failure.
  ResultCallback ReportFailure(std::string (*p_term)());
  void Send(const Zelmor::Networking::MessagePtr& p_message, ResultCallback p_callback);
  void Request(const Zelmor::Networking::MessagePtr& p_message, ResponseCallback p_callback);

  // Synchronisation.
  void RequestContainer(std::uint64_t p_round, Kind p_kind, const void* p_container);
  void OnContainerAnswer(std::uint64_t p_round, Kind p_kind, const void* p_container, std::uint8_t p_id,
                         ResponseStatus p_status, const IncommingMessagePtr& p_reply, NetworkError p_error);
  void Refill(Kind p_kind, const void* p_container, bool p_success, const std::vector<std::uint8_t>& p_ids,
              ResponseStatus p_status, NetworkError p_error);
  void OnFirstPlayerAnswer(std::uint64_t p_round, ResponseStatus p_status, const IncommingMessagePtr& p_reply,
                           NetworkError p_error);
  void OnObjectSynchronized(std::uint64_t p_round, const void* p_object);
  // The round ends without its synched event: the notice, the match left, the disconnect event.
  void FailSynchronisation(std::uint64_t p_round, const std::string& p_notice);
  static std::string ErrorText(ResponseStatus p_status, NetworkError p_error);

  // Message handlers.
  void HandleClientReady(const IncommingMessagePtr& p_message);
  void HandleServerReadyToPlay(const IncommingMessagePtr& p_message);
  void HandleRequestDataContainer(const IncommingMessagePtr& p_message);
  void HandleClientSynched(const IncommingMessagePtr& p_message);
  void HandleRequestFirstPlayer(const IncommingMessagePtr& p_message);
  void HandleGameAction(const IncommingMessagePtr& p_message);

  // Link events.
  void OnGameConnected();
  void OnPlayerJoinedTheGame();
  void OnGameConnectionLost(GameDisconnectionReason p_reason, NetworkError p_error);

  // Listened events.
  void OnJoiningQuickMatch(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnJoiningLocalMatch(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnSendClientReady(Zelmor::Event&, const Zelmor::Args&);
  void OnSendServerReady(Zelmor::Event&, const Zelmor::Args&);
  void OnSyncGame(Zelmor::Event&, const Zelmor::Args&) { HandleSyncGame(); }
  void OnSyncAction(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnSendClientSynched(Zelmor::Event&, const Zelmor::Args&);

  Zelmor::Networking::Client::AuthClientModule* m_authModule = nullptr;
  TarvoMatchClientModule* m_tarvoMatchModule = nullptr;
  NetworkNotifier* m_networkNotifier = nullptr;
  bool m_running = false;
  std::optional<std::size_t> m_disconnectSlot;
  void InstantiateController(const Zelmor::Engine::SceneTemplate* p_template);
  Zelmor::Engine::SceneObject* m_matchScene = nullptr;
  std::shared_ptr<Zelmor::Engine::LifeToken> m_matchSceneToken;

  // The copies still awaited, one entry per copy (an object may be awaited more than once). A round
  // counts the synchronisations: an answer of an earlier one changes nothing, and a failed round never
  // raises its synched event.
  mutable std::mutex syncLocker;
  std::vector<const void*> _synchronizingObject;
  std::uint64_t m_syncRound = 0;
  bool m_syncFailed = false;
};

}  // namespace Tarvo
