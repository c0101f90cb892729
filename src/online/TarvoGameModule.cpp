/*
 * Links the game model to the network match: engine events raised by the game go out as messages,
 * and messages that come in are raised as engine events. The guest copies the host's containers
 * and starting player. Each awaited answer has an entry in _synchronizingObject, guarded by
 * syncLocker, and the synched event follows when the last entry is removed. A round number tells
 * the answers of the current copy from late ones. Message handlers pass their effects on the game
 * through Post, which runs them on the main thread while the module is alive.
 */
#include "online/TarvoGameModule.h"

#include <fmt/format.h>

#include <algorithm>

#include "client/AuthClientModule.h"
#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "networking/Message.h"
#include "networking/PeerBase.h"
#include "networking/payloads/TarvoGameData.h"
#include "online/NetworkNotifier.h"
#include "online/S_Network.h"
#include "online/ScriptLocalization.h"
#include "online/TarvoMatchClientModule.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/LobbyService.h"
#include "threading/ZLMThread.h"

namespace Tarvo {

using Zelmor::Args;
using Zelmor::Event;
using Zelmor::LogLevel;
using Zelmor::OnRaiseDelegate;
using Zelmor::Networking::ContainerData;
using Zelmor::Networking::DeliveryType;
using Zelmor::Networking::GameActionData;
using Zelmor::Networking::Message;
using Zelmor::Networking::MessageHandler;
using Zelmor::Networking::MessagePtr;
using Zelmor::Networking::PlayerInfoData;
using Zelmor::Networking::ReplyFirstPlayerData;
using Zelmor::Networking::SyncContainerData;
namespace Terms = ScriptLocalization::networkMsg_game;

namespace {

constexpr DeliveryType k_delivery = DeliveryType::ReliableSequenced;

// Puts one space after each id, the last one included: ids 3 and 7 give "3 7 ", and an empty list
// gives an empty string. SynchronisedDigest builds on this exact form.
template <class T>
std::string IdsText(const std::vector<T>& p_ids) {
  std::string text;
  for (const T id : p_ids) text += fmt::format("{} ", static_cast<int>(id));
  return text;
}

// Lets Refill log an id that the table doesn't know, where the looked-up element is null.
template <class Element>
std::string ElementName(const Element* p_element) {
  return p_element != nullptr ? p_element->Id() : std::string("null");
}

}  // namespace

void TarvoGameModule::Describe(Zelmor::Engine::FieldList<TarvoGameModule>& p_fields) {
  using M = TarvoGameModule;
  p_fields.Field("m_netIDs", &M::m_netIDs);
  p_fields.Field("m_gameAccessors", &M::m_gameAccessors);
  p_fields.Field("m_playersCtrl", &M::m_playersCtrl);
  p_fields.Field("m_netGameControllerClient", &M::m_netGameControllerClient);
  p_fields.Field("m_netGameControllerServer", &M::m_netGameControllerServer);
  p_fields.Field("m_accountPortrait", &M::m_accountPortrait);
  p_fields.Field("m_accountElo", &M::m_accountElo);
  p_fields.Field("m_opponantEloIG", &M::m_opponantEloIG);
  p_fields.Field("m_joiningQuickMatchEvent", &M::m_joiningQuickMatchEvent);
  p_fields.Field("m_joiningLocalMatchEvent", &M::m_joiningLocalMatchEvent);
  p_fields.Field("m_sendClientReady", &M::m_sendClientReady);
  p_fields.Field("m_sendServerReady", &M::m_sendServerReady);
  p_fields.Field("m_syncGame", &M::m_syncGame);
  p_fields.Field("m_syncAction", &M::m_syncAction);
  p_fields.Field("m_sendClientSynched", &M::m_sendClientSynched);
  p_fields.Field("m_showPlayernamesEvent", &M::m_showPlayernamesEvent);
  p_fields.Field("m_onClientReady", &M::m_onClientReady);
  p_fields.Field("m_onServerReady", &M::m_onServerReady);
  p_fields.Field("m_onGameSynched", &M::m_onGameSynched);
  p_fields.Field("m_onNetworkedGameAction", &M::m_onNetworkedGameAction);
  p_fields.Field("m_onGameConnectionLost", &M::m_onGameConnectionLost);
  p_fields.Field("m_onOpponentLeaves", &M::m_onOpponentLeaves);
  p_fields.Field("m_onTarvoGameDisconnectEvent", &M::m_onTarvoGameDisconnectEvent);
}

// ---- life ----

void TarvoGameModule::InitializeDependancies() {
  // Run looks up both modules. Without the match module it gives up; without the account module
  // the match still runs, and SendClientReady uses the guest name.
  AddDependency<Zelmor::Networking::Client::AuthClientModule>();
  AddDependency<TarvoMatchClientModule>();
}

void TarvoGameModule::Run() {
  ClientModuleBehaviour::Run();
  {
    // This reset comes before the m_running test, so a repeated Run also drops the awaited
    // entries. Successful answers to the old requests then find no entry in OnObjectSynchronized
    // and raise nothing.
    std::lock_guard lock(syncLocker);
    _synchronizingObject.clear();
    m_syncFailed = false;
  }
  if (m_running) return;
  m_authModule = Client() != nullptr ? Client()->GetModule<Zelmor::Networking::Client::AuthClientModule>() : nullptr;
  m_tarvoMatchModule = Client() != nullptr ? Client()->GetModule<TarvoMatchClientModule>() : nullptr;
  // m_running stays false on this path. Stop and OnDestroy test it before they call Listen, which
  // dereferences the match module without a check of its own.
  if (m_tarvoMatchModule == nullptr) {
    Write(LogLevel::Error, "No TarvoMatchClientModule: the in-match messages are not handled.");
    return;
  }
  m_running = true;
  Listen(true);
}

void TarvoGameModule::Stop() {
  ClientModuleBehaviour::Stop();
  if (!m_running) return;
  // Cleared so that an OnDestroy after this Stop does not take the listeners off a second time.
  m_running = false;
  Listen(false);
}

// Handles a module destroyed without a Stop. The listeners hold this object, so they are removed
// before the base class tears down its part.
void TarvoGameModule::OnDestroy() {
  if (m_running) {
    m_running = false;
    Listen(false);
  }
  ClientModuleBehaviour::OnDestroy();
}

// Adds or removes all the listeners of the module. Both tables are built anew on each call, so
// removal passes handlers made from the same object and method as registration did. A new message
// or event needs one row here and is then covered in both directions. m_tarvoMatchModule must be
// set before the call.
void TarvoGameModule::Listen(bool p_listen) {
  using Self = TarvoGameModule;
  TarvoMatchClientModule& match = *m_tarvoMatchModule;
  const std::pair<TarvoProtocol, MessageHandler> handlers[] = {
      {TarvoProtocol::ClientReady, MessageHandler(this, &Self::HandleClientReady)},
      {TarvoProtocol::ClientSynched, MessageHandler(this, &Self::HandleClientSynched)},
      {TarvoProtocol::ServerReadyToPlay, MessageHandler(this, &Self::HandleServerReadyToPlay)},
      {TarvoProtocol::RequestDataContainer, MessageHandler(this, &Self::HandleRequestDataContainer)},
      {TarvoProtocol::RequestFirstPlayer, MessageHandler(this, &Self::HandleRequestFirstPlayer)},
      {TarvoProtocol::GameAction, MessageHandler(this, &Self::HandleGameAction)},
  };
  // These pointers are fields filled from outside the class and may be null; both loops below skip
  // a null event, so an unassigned one merely goes unheard.
  const std::pair<Event*, OnRaiseDelegate> events[] = {
      {m_joiningQuickMatchEvent, OnRaiseDelegate(this, &Self::OnJoiningQuickMatch)},
      {m_joiningLocalMatchEvent, OnRaiseDelegate(this, &Self::OnJoiningLocalMatch)},
      {m_sendClientReady, OnRaiseDelegate(this, &Self::OnSendClientReady)},
      {m_sendServerReady, OnRaiseDelegate(this, &Self::OnSendServerReady)},
      {m_syncGame, OnRaiseDelegate(this, &Self::OnSyncGame)},
      {m_syncAction, OnRaiseDelegate(this, &Self::OnSyncAction)},
      {m_sendClientSynched, OnRaiseDelegate(this, &Self::OnSendClientSynched)},
  };
  if (p_listen) {
    match.GameConnection.Add({this, &Self::OnGameConnected});
    match.GameJoinedByPeer.Add({this, &Self::OnPlayerJoinedTheGame});
    // A slot of our own in the list of disconnection callbacks; emptied, not erased, at Stop.
    auto callback = [this, token = Token()](GameDisconnectionReason p_reason, NetworkError p_error) {
      // The lambda holds a bare this, so the token is tested first: the list belongs to the match
      // module and can outlive this object.
      if (token->alive.load()) OnGameConnectionLost(p_reason, p_error);
    };
    auto& callbacks = match.OnGameDisconnectResult;
    // Takes the first empty slot before growing the list, so repeated Run and Stop cycles don't
    // lengthen it. With entries A, empty, B the callback goes to index 1; with A, B it is appended
    // at index 2.
    const auto free = std::find_if(callbacks.begin(), callbacks.end(), [](const auto& p_entry) { return !p_entry; });
    if (free != callbacks.end()) {
      *free = callback;
      m_disconnectSlot = static_cast<std::size_t>(free - callbacks.begin());
    } else {
      callbacks.push_back(callback);
      m_disconnectSlot = callbacks.size() - 1;
    }
    for (const auto& [event, handler] : events)
      if (event != nullptr) event->Register(this, handler);
    for (const auto& [code, handler] : handlers) match.SetGameHandler(Code(code), handler);
    return;
  }
  match.GameConnection.Remove({this, &Self::OnGameConnected});
  match.GameJoinedByPeer.Remove({this, &Self::OnPlayerJoinedTheGame});
  // The slot is found by its index because std::function objects can't be compared with each
  // other. Erasing it would shift the later entries and make any index kept for them point at the
  // wrong callback.
  if (m_disconnectSlot && *m_disconnectSlot < match.OnGameDisconnectResult.size())
    match.OnGameDisconnectResult[*m_disconnectSlot] = nullptr;
  m_disconnectSlot.reset();
  for (const auto& [event, handler] : events)
    if (event != nullptr) event->Unregister(this, handler);
  for (const auto& [code, handler] : handlers) match.UnsetGameHandler(Code(code), handler);
}

// ---- helpers ----

bool TarvoGameModule::IsServer() const { return m_tarvoMatchModule != nullptr && m_tarvoMatchModule->IsServer(); }

// The component is cached once found. While it is missing the search is repeated on each call, so
// a notifier added later is still picked up.
NetworkNotifier* TarvoGameModule::Notifier() {
  if (m_networkNotifier == nullptr) m_networkNotifier = GetComponent<NetworkNotifier>();
  return m_networkNotifier;
}

// With p_error the text is a pattern that ParseErrorParam completes; without it the text is shown
// as it stands. No notifier means no notice, so callers need not test for one.
void TarvoGameModule::NotifyError(const std::string& p_text, const std::optional<std::string>& p_error) {
  NetworkNotifier* notifier = Notifier();
  if (notifier == nullptr) return;
  notifier->NotifyError(p_error ? notifier->ParseErrorParam(p_text, *p_error) : p_text, k_tag);
}

void TarvoGameModule::Write(LogLevel p_level, std::string p_text) { LogLine(p_level, k_tag, std::move(p_text)); }

// Effects usually capture a bare this. The token is therefore tested when the effect runs and not
// when it is queued, since the module may be destroyed in between.
void TarvoGameModule::Post(std::function<void()> p_effect) {
  // A plain post: it belongs to the match scene and goes with it when the scene unloads.
  Zelmor::Threading::ZLMThread::ExecuteOnMainThread(
      [token = Token(), effect = std::move(p_effect)] {
        if (token->alive.load()) effect();
      },
      0.0f);
}

// Only the host filters. A guest gets true for every message, even a null one, so callers still
// have to test the pointer before using it. On the host, a null message, a message without a peer,
// or a peer absent from ConnectedPeers is logged and refused.
bool TarvoGameModule::FromMatchPeer(const IncommingMessagePtr& p_message, const char* p_what) {
  if (!IsServer()) return true;
  const auto peer = p_message ? p_message->Peer() : nullptr;
  const auto& peers = m_tarvoMatchModule->ConnectedPeers();
  if (peer && std::find(peers.begin(), peers.end(), peer) != peers.end()) return true;
  Write(LogLevel::Warning, fmt::format("{} d'un peer hors de la partie (#{}) : ignoré.", p_what,
                                       peer ? std::to_string(peer->Id()) : std::string("?")));
  return false;
}

// Stores what is known of the other player and then raises the display event, last, so that its
// listeners read the new values. The Elo goes to a variable of its own and is set even when there
// is no opponent object.
void TarvoGameModule::SetOpponent(const std::string& p_name, std::int32_t p_portrait, std::int32_t p_elo) {
  PlayerSO* opponent = m_playersCtrl != nullptr ? m_playersCtrl->Opponent() : nullptr;
  if (opponent != nullptr) {
    opponent->SetPseudo(p_name);
    if (opponent->PortraitID() != nullptr) opponent->PortraitID()->Value(p_portrait);
  }
  if (m_opponantEloIG != nullptr) m_opponantEloIG->Value(p_elo);
  RaiseIfSet(m_showPlayernamesEvent);
}

// A network error takes precedence over the response status, which is used only when p_error is
// NoError.
std::string TarvoGameModule::ErrorText(ResponseStatus p_status, NetworkError p_error) {
  return p_error != NetworkError::NoError ? S_Network::GetStringError(p_error) : S_Network::GetStringError(p_status);
}

// ---- sending ----

void TarvoGameModule::Send(const MessagePtr& p_message, ResultCallback p_callback) {
  // Without a match module nothing is sent and the callback is not called, so a caller can't count
  // on hearing back. Request follows the same rule.
  if (m_tarvoMatchModule == nullptr) return;
  // Stays empty when the caller gave no callback, as SendGameAction does from OnSyncAction.
  // Otherwise the result is handed to InvokeCallback instead of running the callback at the point
  // where the result arrives.
  ResultCallback onMain;
  if (p_callback)
    onMain = [callback = std::move(p_callback)](NetworkError p_error) {
      InvokeCallback([callback, p_error] { callback(p_error); });
    };
  m_tarvoMatchModule->SendGameMessage(p_message, k_delivery, onMain);
}

// Sends a message that expects a reply. Unlike Send it passes on a wrapper in every case and tests
// for an empty callback inside it. The default timeout is read for each request, so a changed
// value applies from the next request on.
void TarvoGameModule::Request(const MessagePtr& p_message, ResponseCallback p_callback) {
  if (m_tarvoMatchModule == nullptr) return;
  auto onMain = [callback = std::move(p_callback)](ResponseStatus p_status, const IncommingMessagePtr& p_reply,
                                                   NetworkError p_error) {
    if (callback) InvokeCallback([callback, p_status, p_reply, p_error] { callback(p_status, p_reply, p_error); });
  };
  m_tarvoMatchModule->SendGameMessage(p_message, onMain, Zelmor::Networking::PeerBase::DefaultTimeoutSecs.load(),
                                      k_delivery);
}

// Builds a send callback that is silent on success. It takes the function that returns the text,
// not the text itself, so the wording is looked up only when a failure has to be shown. The token
// guards the captured this, as the result can arrive after the module is gone.
Zelmor::Networking::ResultCallback TarvoGameModule::ReportFailure(std::string (*p_term)()) {
  return [this, token = Token(), p_term](NetworkError p_error) {
    if (!token->alive.load() || p_error == NetworkError::NoError) return;
    NotifyError(p_term(), S_Network::GetStringError(p_error));
  };
}

void TarvoGameModule::SendClientReady(ResultCallback p_callback) {
  PlayerInfoData info;
  info.Elo = m_accountElo != nullptr ? m_accountElo->Value() : 0;
  info.PortraitID = m_accountPortrait != nullptr ? m_accountPortrait->Value() : 0;
  // All three tests are needed before AccountInfo is dereferenced below. If one fails the player
  // goes out under k_guestName; Elo and portrait fall back to 0 separately.
  const bool named = m_authModule != nullptr && m_authModule->IsLoggedIn() && m_authModule->AccountInfo();
  info.Username = named ? m_authModule->AccountInfo()->Username() : std::string(k_guestName);
  Send(Message::Create(Code(TarvoProtocol::ClientReady), info), std::move(p_callback));
}

void TarvoGameModule::SendServerReadyToPlay(ResultCallback p_callback) {
  Send(Message::Create(Code(TarvoProtocol::ServerReadyToPlay)), std::move(p_callback));
}

void TarvoGameModule::SendClientSynced(ResultCallback p_callback) {
  Send(Message::Create(Code(TarvoProtocol::ClientSynched)), std::move(p_callback));
}

// The container travels as its one-byte id from the table, so both sides must give the same
// container the same id.
void TarvoGameModule::SyncContainer(std::uint8_t p_containerId, ResponseCallback p_callback) {
  SyncContainerData asked;
  asked.ContainerNetworkID = p_containerId;
  Request(Message::Create(Code(TarvoProtocol::RequestDataContainer), asked), std::move(p_callback));
}

void TarvoGameModule::SendRequestFirstPlayer(ResponseCallback p_callback) {
  Request(Message::Create(Code(TarvoProtocol::RequestFirstPlayer)), std::move(p_callback));
}

void TarvoGameModule::SendGameAction(std::int32_t p_action, ResultCallback p_callback) {
  GameActionData data;
  data.action = p_action;
  Send(Message::Create(Code(TarvoProtocol::GameAction), data), std::move(p_callback));
}

// ---- listened events ----

void TarvoGameModule::OnJoiningQuickMatch(Event&, const Args& p_args) {
  Zelmor::Services::LobbyRecord lobby;
  if (!Event::TryParseArgs(lobby, p_args)) return;
  bool isGuest = false;
  std::string name;
  std::int32_t elo = 0;
  std::int32_t portrait = 0;
  // Elo comes before portrait here, but SetOpponent takes portrait before Elo. Both are 32-bit
  // integers, so the compiler would not notice a swap. A lobby that can't be parsed leaves the
  // opponent as it was.
  if (!TryParseLobbyData(&lobby, isGuest, name, elo, portrait)) return;
  SetOpponent(name, portrait, elo);
}

void TarvoGameModule::OnJoiningLocalMatch(Event&, const Args& p_args) {
  std::string address;
  std::string name;
  std::int32_t portrait = 0;
  std::int32_t elo = 0;
  // The event must carry its values in this order: two strings, then portrait, then Elo. If they
  // don't parse, the opponent is left alone.
  if (!Event::TryParseArgs(address, name, portrait, elo, p_args)) return;
  SetOpponent(name.empty() ? std::string(k_guestName) : name, portrait, elo);
}

void TarvoGameModule::OnSendClientReady(Event&, const Args&) {
  // Only the guest announces itself this way; the host's counterpart is OnSendServerReady, which
  // has the opposite test. The same event can thus be raised on both sides and only the right one
  // sends.
  if (IsServer()) return;
  SendClientReady(ReportFailure(&Terms::sendCReadyFailed));
}

void TarvoGameModule::OnSendServerReady(Event&, const Args&) {
  if (!IsServer()) return;
  Write(LogLevel::Info, "Serveur prêt.");
  SendServerReadyToPlay(ReportFailure(&Terms::sendSReadyFailed));
}

void TarvoGameModule::OnSendClientSynched(Event&, const Args&) {
  if (IsServer()) return;
  SendClientSynced(ReportFailure(&Terms::sendCSyncFailed));
}

// Both sides may send actions, so there is no host test. The null callback means that a failed
// send is not reported to the player from here.
void TarvoGameModule::OnSyncAction(Event&, const Args& p_args) {
  std::int32_t action = 0;
  if (!Event::TryParseArgs(action, p_args)) return;
  SendGameAction(action, nullptr);
}

// ---- synchronisation (guest) ----

std::size_t TarvoGameModule::AwaitedCount() const {
  std::lock_guard lock(syncLocker);
  return _synchronizingObject.size();
}

// Starts the guest's copy of the host's game. Seven containers and the starting player are
// requested, which makes eight awaited entries, and m_onGameSynched is raised once all eight have
// been removed. Each container is emptied and refilled when its own answer arrives, in whatever
// order that happens. The host returns at once, since its model is the source of the copy.
void TarvoGameModule::HandleSyncGame() {
  if (IsServer() || m_gameAccessors == nullptr || m_playersCtrl == nullptr) return;
  if (NetworkNotifier* notifier = Notifier()) notifier->NotifyInfo(Terms::preparingGame(), k_tag);
  GameAccessors& model = *m_gameAccessors;
  const std::vector<Awaited> boxes = CopiedContainers();
  std::uint64_t round = 0;
  {
    // Every entry is in before the first request leaves, so no answer can empty the list early; a
    // list left over by a failed synchronisation does not hold this one back.
    std::lock_guard lock(syncLocker);
    _synchronizingObject.clear();
    for (const Awaited& box : boxes) _synchronizingObject.push_back(box.container);
    // The list holds plain addresses used as keys. No container stands for the starting player, so
    // the controller's address marks that answer; OnFirstPlayerAnswer removes the same key.
    _synchronizingObject.push_back(m_playersCtrl);
    // Makes the answers to an earlier copy recognisable: if round 1 is still waiting when round 2
    // starts, its answers carry 1, differ from m_syncRound and are dropped.
    round = ++m_syncRound;
    m_syncFailed = false;
  }
  auto clear = [](auto* p_container) {
    if (p_container != nullptr) p_container->Clear();
  };
  // The three loops rely on the order of CopiedContainers: indexes 0 to 2 are the card boxes, 3
  // and 4 the progress containers, 5 and 6 the obelon containers. The containers cleared in
  // between are not requested, so no answer would empty them; they are emptied here.
  for (int i = 0; i < 3; ++i) RequestContainer(round, boxes[i].kind, boxes[i].container);
  clear(model.Discard());
  clear(model.PlayerCards());
  clear(model.OpponantCards());
  for (int i = 3; i < 5; ++i) RequestContainer(round, boxes[i].kind, boxes[i].container);
  clear(model.PlayerProgress());
  clear(model.OpponantProgress());
  for (int i = 5; i < 7; ++i) RequestContainer(round, boxes[i].kind, boxes[i].container);
  clear(model.PlayerObelons());
  clear(model.OpponantObelons());
  SendRequestFirstPlayer([this, token = Token(), round](ResponseStatus p_status, const IncommingMessagePtr& p_reply,
                                                        NetworkError p_error) {
    if (token->alive.load()) OnFirstPlayerAnswer(round, p_status, p_reply, p_error);
  });
}

// The order matters to HandleSyncGame, which picks entries by index, and to SynchronisedDigest,
// which writes them in this order. Changing the number of entries means changing the loop bounds
// there too. Each kind must match the real type of its pointer, because the type is lost once the
// pointer is stored as void.
std::vector<TarvoGameModule::Awaited> TarvoGameModule::CopiedContainers() const {
  if (m_gameAccessors == nullptr) return {};
  const GameAccessors& model = *m_gameAccessors;
  return {{Kind::Cards, model.BoxCardsAgeI()},     {Kind::Cards, model.BoxCardsAgeII()},
          {Kind::Cards, model.BoxCardsAgeIII()},   {Kind::Progress, model.BoxProgress()},
          {Kind::Progress, model.BoardProgress()}, {Kind::Obelons, model.BoardObelons()},
          {Kind::Obelons, model.BoxObelons()}};
}

bool TarvoGameModule::ContainerId(const Awaited& p_container, std::uint8_t& o_id) const {
  if (m_netIDs == nullptr || p_container.container == nullptr) return false;
  // The kind selects the type to cast back to. The cast is unchecked, so a wrong kind would make
  // the table read the object as another class.
  switch (p_container.kind) {
    case Kind::Cards:
      return m_netIDs->GetContainerID(static_cast<const CardsContainer*>(p_container.container), o_id);
    case Kind::Progress:
      return m_netIDs->GetContainerID(static_cast<const ProgressContainer*>(p_container.container), o_id);
    case Kind::Obelons:
      return m_netIDs->GetContainerID(static_cast<const ObelonsContainer*>(p_container.container), o_id);
  }
  return false;
}

// Writes the copied state as one line that can be compared. A container with id 2 holding 5 and 9
// adds "#2:5 9 | ", and the starting player closes the line. Containers without an id or data are
// left out. "player" and "opponent" are seen from the local side, so after a correct copy the
// host's "player" is the guest's "opponent".
std::string TarvoGameModule::SynchronisedDigest() const {
  std::string digest;
  for (const Awaited& container : CopiedContainers()) {
    std::uint8_t id = 0;
    std::vector<std::uint8_t> ids;
    if (!ContainerId(container, id) || !m_netIDs->GetContainerData(id, ids)) continue;
    digest += fmt::format("#{}:{}| ", id, IdsText(ids));
  }
  const PlayerSO* first = m_playersCtrl != nullptr ? m_playersCtrl->FirstPlayer() : nullptr;
  const char* starter = first == nullptr ? "none" : first == m_playersCtrl->Player() ? "player" : "opponent";
  return digest + "first:" + starter;
}

void TarvoGameModule::RequestContainer(std::uint64_t p_round, Kind p_kind, const void* p_container) {
  std::uint8_t id = 0;
  // Without an id there is nothing to ask for. The entry stays in the awaited list, so a round
  // that lacks a container is not announced as synched.
  if (!ContainerId({p_kind, p_container}, id)) {
    Write(LogLevel::Error, "[SYNC] A container to copy has no id in the table: it is not requested.");
    return;
  }
  SyncContainer(id, [this, token = Token(), p_round, p_kind, p_container, id](
                        ResponseStatus p_status, const IncommingMessagePtr& p_reply, NetworkError p_error) {
    if (token->alive.load()) OnContainerAnswer(p_round, p_kind, p_container, id, p_status, p_reply, p_error);
  });
}

// Sorts an answer into three outcomes: a readable copy, a failed request, and a reply that arrived
// but can't be read. The refill is queued for all three, and on the last two it only empties the
// container and logs. A good copy then removes its entry from the list; the other two end the
// match through FailSynchronisation, each with its own notice.
void TarvoGameModule::OnContainerAnswer(std::uint64_t p_round, Kind p_kind, const void* p_container, std::uint8_t p_id,
                                        ResponseStatus p_status, const IncommingMessagePtr& p_reply,
                                        NetworkError p_error) {
  {
    std::lock_guard lock(syncLocker);
    if (p_round != m_syncRound) return;  // an answer to an earlier synchronisation
  }
  // Both must hold: the status is what the reply says, while the error tells whether the exchange
  // itself worked.
  bool success = p_status == ResponseStatus::Success && p_error == NetworkError::NoError;
  bool unreadable = false;
  std::vector<std::uint8_t> ids;
  if (success) {
    const auto data = p_reply ? p_reply->TryDeserialize<ContainerData>() : std::nullopt;
    if (data) {
      ids = data->NetworkIDs;
      Write(LogLevel::Info, fmt::format("[SYNC] Container #{} : {} element(s) - {}", p_id, ids.size(), IdsText(ids)));
    } else {
      // A copy that cannot be read is no copy: an empty deck would be a different game.
      success = false;
      unreadable = true;
    }
  }
  // The refill is queued before the mark, so every refill runs before the synched event.
  Post([this, p_kind, p_container, success, ids, p_status, p_error] {
    Refill(p_kind, p_container, success, ids, p_status, p_error);
  });
  if (success) {
    OnObjectSynchronized(p_round, p_container);
    return;
  }
  if (unreadable) {
    FailSynchronisation(p_round, Terms::deserializationError());
    return;
  }
  NetworkNotifier* notifier = Notifier();
  const std::string text = Terms::gameDisconnected();
  FailSynchronisation(p_round,
                      notifier != nullptr ? notifier->ParseErrorParam(text, ErrorText(p_status, p_error)) : text);
}

// Replaces the content of one container with the elements the host listed. The generic lambda does
// the work for all kinds; the switch supplies the real type, the matching table lookup and the
// wording of the error line.
void TarvoGameModule::Refill(Kind p_kind, const void* p_container, bool p_success,
                             const std::vector<std::uint8_t>& p_ids, ResponseStatus p_status, NetworkError p_error) {
  auto refill = [&](auto* p_target, auto p_lookUp, const char* p_errorFormat) {
    if (p_target == nullptr) return;
    // Emptied even when the request failed, so no local content is left that could pass for the
    // host's.
    p_target->Clear();
    if (!p_success) {
      // The pattern arrives as a parameter, so fmt can't check it at compile time and needs
      // fmt::runtime. Every pattern passed in must therefore fit these three arguments.
      Write(LogLevel::Error,
            fmt::format(fmt::runtime(p_errorFormat), p_target->Id(), Zelmor::Networking::ResponseStatusName(p_status),
                        Zelmor::Networking::NetworkErrorName(p_error)));
      return;
    }
    std::string text = fmt::format("[SYNC] {} synchro : {} élément(s)", p_target->Id(), p_ids.size());
    for (const std::uint8_t id : p_ids) {
      auto* element = p_lookUp(id);
      text += fmt::format("\n{} (#{})", ElementName(element), id);
      // An id missing from the table is logged as "null" and skipped. With ids 4 and 200, where
      // 200 is unknown, the log announces two elements but one is added.
      if (element != nullptr) p_target->Add(element, false);
    }
    Write(LogLevel::Info, std::move(text));
  };
  const TarvoNetworkIDsManager* ids = m_netIDs;
  switch (p_kind) {
    case Kind::Cards:
      refill(
          static_cast<CardsContainer*>(const_cast<void*>(p_container)),
          [ids](std::uint8_t p_id) { return ids != nullptr ? ids->GetCard(p_id) : nullptr; },
          "Sync {0} : Status = {1} | {2}");
      break;
    case Kind::Progress:
      refill(
          static_cast<ProgressContainer*>(const_cast<void*>(p_container)),
          [ids](std::uint8_t p_id) { return ids != nullptr ? ids->GetProgress(p_id) : nullptr; },
          "Sync error on {0} : Status = {1} | {2}");
      break;
    case Kind::Obelons:
      refill(
          static_cast<ObelonsContainer*>(const_cast<void*>(p_container)),
          [ids](std::uint8_t p_id) { return ids != nullptr ? ids->GetObelon(p_id) : nullptr; },
          "Sync {0} : Status = {1} | {2}");
      break;
  }
}

// Handles the answer that isn't a container. It is checked like the others, by round, then status,
// then readability, and a failure ends the match. m_playersCtrl is used without a test because
// HandleSyncGame returns before sending the request when it is null.
void TarvoGameModule::OnFirstPlayerAnswer(std::uint64_t p_round, ResponseStatus p_status,
                                          const IncommingMessagePtr& p_reply, NetworkError p_error) {
  {
    std::lock_guard lock(syncLocker);
    if (p_round != m_syncRound) return;
  }
  if (p_status != ResponseStatus::Success || p_error != NetworkError::NoError) {
    NetworkNotifier* notifier = Notifier();
    const std::string text = Terms::syncFPFailed();
    FailSynchronisation(p_round,
                        notifier != nullptr ? notifier->ParseErrorParam(text, ErrorText(p_status, p_error)) : text);
    return;
  }
  const auto data = p_reply ? p_reply->TryDeserialize<ReplyFirstPlayerData>() : std::nullopt;
  if (!data) {
    FailSynchronisation(p_round, Terms::deserializationError());
    return;
  }
  // True: the host's own player, which this side sees as its opponent.
  m_playersCtrl->FixFirstPlayer(data->p_playerServerStart ? m_playersCtrl->Opponent() : m_playersCtrl->Player());
  // Marked only after the starting player is set, so a synched event triggered by this entry finds
  // it in place.
  OnObjectSynchronized(p_round, m_playersCtrl);
}

// Removes one awaited entry and posts the synched event when none is left. With two entries left,
// the first answer leaves one and raises nothing; the second empties the list. A repeated answer
// finds no entry and returns early, so the event isn't raised twice for a round. The decision is
// taken under the lock and the post made after it.
void TarvoGameModule::OnObjectSynchronized(std::uint64_t p_round, const void* p_object) {
  bool synched = false;
  {
    std::lock_guard lock(syncLocker);
    if (p_round != m_syncRound) return;
    const auto found = std::find(_synchronizingObject.begin(), _synchronizingObject.end(), p_object);
    if (found == _synchronizingObject.end()) return;
    _synchronizingObject.erase(found);
    synched = _synchronizingObject.empty() && !m_syncFailed;
  }
  if (synched) Post([this] { RaiseIfSet(m_onGameSynched); });
}

void TarvoGameModule::FailSynchronisation(std::uint64_t p_round, const std::string& p_notice) {
  {
    std::lock_guard lock(syncLocker);
    // Test and set happen under one lock, so only the first failure of a round goes further. If
    // the link drops with eight requests open, their failures lead to one notice and one
    // departure. The calls below run after the lock is released, so a callback they trigger can
    // take syncLocker itself.
    if (p_round != m_syncRound || m_syncFailed) return;
    m_syncFailed = true;
  }
  Write(LogLevel::Error, "[SYNC] Synchronisation échouée : la partie est quittée.");
  if (NetworkNotifier* notifier = Notifier()) notifier->NotifyError(p_notice, k_tag);
  if (m_tarvoMatchModule != nullptr) m_tarvoMatchModule->LeaveCurrentMatch(nullptr);
  RaiseIfSet(m_onTarvoGameDisconnectEvent);
}

// ---- message handlers ----

void TarvoGameModule::HandleClientReady(const IncommingMessagePtr& p_message) {
  if (!FromMatchPeer(p_message, "ClientReady")) return;
  Write(LogLevel::Info, "[TARVO] Client prêt !");
  const auto info = p_message ? p_message->TryDeserialize<PlayerInfoData>() : std::nullopt;
  // Only the host acts on this message. Unreadable player data stops here: the opponent stays
  // unchanged and the ready event is not raised.
  if (!IsServer() || !info) return;
  // The player data is copied into the effect, which runs later. The opponent is set before the
  // event, so listeners to m_onClientReady already find the name, portrait and Elo.
  Post([this, info = *info] {
    SetOpponent(info.Username.empty() ? std::string(k_guestName) : info.Username, info.PortraitID, info.Elo);
    RaiseIfSet(m_onClientReady, {m_gameAccessors != nullptr ? m_gameAccessors->GameConfig() : nullptr});
  });
}

void TarvoGameModule::HandleServerReadyToPlay(const IncommingMessagePtr&) {
  Write(LogLevel::Info, "Server prêt !");
  // The host is the side that sends this message, so it only logs one that comes in.
  if (IsServer()) return;
  Post([this] { RaiseIfSet(m_onServerReady); });
}

// The host's side of SyncContainer: looks up the ids held by the requested container and sends
// them back. The null test comes first because a reply needs the message itself. An unreadable
// request is refused at once with DataInvalid.
void TarvoGameModule::HandleRequestDataContainer(const IncommingMessagePtr& p_message) {
  if (!p_message || !FromMatchPeer(p_message, "RequestDataContainer")) return;
  ContainerData answer;
  const auto asked = p_message->TryDeserialize<SyncContainerData>();
  if (!asked) {
    p_message->Respond(answer, nullptr, ResponseStatus::DataInvalid);
    return;
  }
  Write(LogLevel::Debug, fmt::format("HandleSyncContainer - Container ID : {}", asked->ContainerNetworkID));
  std::vector<std::uint8_t> ids;
  if (m_netIDs == nullptr || !m_netIDs->GetContainerData(asked->ContainerNetworkID, ids)) {
    Write(LogLevel::Warning, fmt::format("HandleSyncContainer - Container ID : {} - no such container, no answer",
                                         asked->ContainerNetworkID));
    // Nothing is sent back for an unknown container; the asking side is left to the timeout it
    // gave its request.
    return;
  }
  // The ids are moved into the answer, so the log line below reads them from there and not from
  // the emptied local list.
  answer = ContainerData(std::move(ids));
  Write(LogLevel::Debug, fmt::format("HandleSyncContainer - Container ID : {} - SUCCESS ({} elements)\n{}",
                                     asked->ContainerNetworkID, answer.Count, IdsText(answer.NetworkIDs)));
  p_message->Respond(answer, nullptr, ResponseStatus::Success);
}

// Raises on the host the same event that OnObjectSynchronized raises on the guest, so game code
// can listen to m_onGameSynched on both sides.
void TarvoGameModule::HandleClientSynched(const IncommingMessagePtr& p_message) {
  if (!FromMatchPeer(p_message, "ClientSynched")) return;
  Write(LogLevel::Info, "Client synchronisé !");
  if (!IsServer()) return;
  Post([this] { RaiseIfSet(m_onGameSynched); });
}

void TarvoGameModule::HandleRequestFirstPlayer(const IncommingMessagePtr& p_message) {
  if (!p_message || !FromMatchPeer(p_message, "RequestFirstPlayer")) return;
  Write(LogLevel::Debug, "HandleRequestFirstPlayer");
  ReplyFirstPlayerData answer;
  // True means that the host's own player starts. The guest turns the view round: true selects its
  // opponent, false its own player. A starting player that isn't set is also sent as false.
  answer.p_playerServerStart = m_playersCtrl != nullptr && m_playersCtrl->FirstPlayer() != nullptr &&
                               m_playersCtrl->FirstPlayer() == m_playersCtrl->Player();
  p_message->Respond(answer, nullptr, ResponseStatus::Success);
}

void TarvoGameModule::HandleGameAction(const IncommingMessagePtr& p_message) {
  if (!FromMatchPeer(p_message, "GameAction")) return;
  const auto data = p_message ? p_message->TryDeserialize<GameActionData>() : std::nullopt;
  Write(LogLevel::Debug, "HandleGameAction - Data : " + (data ? std::to_string(data->action) : std::string("null")));
  // An action of 12 raises the event with 12 as its argument. Unreadable data still raises it, but
  // without arguments, so listeners must cope with an empty list.
  if (data)
    Post([this, action = data->action] { RaiseIfSet(m_onNetworkedGameAction, {action}); });
  else
    Post([this] { RaiseIfSet(m_onNetworkedGameAction); });
}

// ---- link events ----

void TarvoGameModule::SetMatchScene(Zelmor::Engine::SceneObject* p_scene) {
  m_matchScene = p_scene;
  // The token is kept beside the pointer because the scene can be destroyed while this module
  // lives on. It is the token, not the pointer, that tells whether the scene may still be used.
  m_matchSceneToken = p_scene != nullptr ? p_scene->Token() : nullptr;
}

void TarvoGameModule::InstantiateController(const Zelmor::Engine::SceneTemplate* p_template) {
  if (p_template == nullptr) return;
  // A scene that is gone or was never set is replaced by null, so the stale pointer isn't handed
  // to Instantiate.
  const bool sceneAlive = m_matchSceneToken != nullptr && m_matchSceneToken->alive.load();
  Zelmor::Engine::Instantiate(*p_template, sceneAlive ? m_matchScene : nullptr);
}

void TarvoGameModule::OnGameConnected() { InstantiateController(m_netGameControllerClient); }

void TarvoGameModule::OnPlayerJoinedTheGame() { InstantiateController(m_netGameControllerServer); }

// Turns a lost match into engine events on the main thread. A lost connection or a departing
// opponent first raises its own event, an error shows a notice, and the general disconnect event
// follows.
void TarvoGameModule::OnGameConnectionLost(GameDisconnectionReason p_reason, NetworkError p_error) {
  Post([this, p_reason, p_error] {
    switch (p_reason) {
      case GameDisconnectionReason::ConnectionLost:
        RaiseIfSet(m_onGameConnectionLost);
        break;
      case GameDisconnectionReason::OpponentLeave:
        RaiseIfSet(m_onOpponentLeaves);
        break;
      case GameDisconnectionReason::Error:
        // An Error reason without an actual error leaves the whole effect here, so neither the
        // notice nor the general disconnect event follows.
        if (p_error == NetworkError::NoError) return;
        NotifyError(Terms::gameDisconnected(), S_Network::GetStringError(p_error));
        break;
    }
    RaiseIfSet(m_onTarvoGameDisconnectEvent);
  });
}

}  // namespace Tarvo
