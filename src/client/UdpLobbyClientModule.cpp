/*
 * Creates, lists, joins and leaves matches by tying a record of the hosted lobby service to a
 * relay allocation and a game socket. Creating and joining are chains of nested callbacks whose
 * links check the shared token's alive flag before they touch the module, so a late answer does
 * nothing. m_currentLobby is the state they share: set on create or join, replaced by fresher
 * records, emptied on leaving. Two routines watch it and end once it no longer names their lobby.
 * Run supplies the relay and the services, so it must come before the match operations.
 */
#include "client/UdpLobbyClientModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "client/ClientBehaviour.h"
#include "networking/NetworkTypes.h"
#include "networking/ProtocolFamilies.h"
#include "networking/relay/RelayUtils.h"
#include "networking/udp/UdpClientSocket.h"
#include "networking/udp/UdpServerSocket.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/keystore/FileKeyStore.h"
#include "threading/ZLMThread.h"

namespace Zelmor::Networking::Client {

using Services::Done;
using Services::LobbyResult;

namespace {

constexpr const char* k_joinCodeMask = "***";

std::string ErrorName(NetworkError p_error) { return NetworkErrorName(p_error); }

}  // namespace

void UdpLobbyClientModule::Describe(Engine::FieldList<UdpLobbyClientModule>& p_fields) {
  p_fields.Field("m_heartbeatSec", &UdpLobbyClientModule::m_heartbeatSec);
  p_fields.Field("m_refreshLobbySec", &UdpLobbyClientModule::m_refreshLobbySec);
  p_fields.Field("m_gameServerPort", &UdpLobbyClientModule::m_gameServerPort);
  p_fields.Field("m_gameServerAddress", &UdpLobbyClientModule::m_gameServerAddress);
  p_fields.Field("m_localGameAddress", &UdpLobbyClientModule::m_localGameAddress);
}

// Gathers the UDP sockets behind plain functions, so the rest of the module can ask m_sockets for
// a direct or a relayed socket without naming the concrete class. The constructor installs this
// set.
UdpLobbyClientModule::SocketFactory UdpLobbyClientModule::DatagramSockets() {
  SocketFactory factory;
  factory.server = [](std::int32_t p_capacity) { return std::make_shared<UdpServerSocket>(p_capacity); };
  factory.client = [] { return std::make_shared<UdpClientSocket>(); };
  factory.relayServer = [](const Transport::RelayServerData& p_relay, std::int32_t p_capacity) {
    return std::make_shared<UdpServerSocket>(p_relay, p_capacity);
  };
  factory.relayClient = [](const Transport::RelayServerData& p_relay) {
    return std::make_shared<UdpClientSocket>(p_relay);
  };
  factory.connectThroughRelay = [](IClientSocket& p_socket, ResultCallback p_callback) {
    // The relay connection is made on the concrete UdpClientSocket. For another kind of socket the
    // cast gives null, and the callback gets NetworkArgumentMismatch with no connection tried.
    auto* socket = dynamic_cast<UdpClientSocket*>(&p_socket);
    if (!socket) {
      if (p_callback) p_callback(NetworkError::NetworkArgumentMismatch);
      return;
    }
    socket->ConnectThroughRelay(std::move(p_callback));
  };
  return factory;
}

UdpLobbyClientModule::UdpLobbyClientModule() : m_sockets(DatagramSockets()) {}

UdpLobbyClientModule::~UdpLobbyClientModule() { ReplaceSockets(); }

void UdpLobbyClientModule::Write(LogLevel p_level, std::string p_text) {
  LogLine(p_level, ModuleName(), std::move(p_text));
}

// The action is queued and may run after the module is gone, so the alive flag is tested when it
// runs and not when it is queued. Actions passed here may therefore capture this.
void UdpLobbyClientModule::RaiseOnMain(std::function<void()> p_raise) {
  InvokeCallback([token = Token(), raise = std::move(p_raise)] {
    if (token->alive.load()) raise();
  });
}

std::string UdpLobbyClientModule::EnvironmentName(Environment p_environment) {
  return p_environment == Environment::Production ? "production" : "development";
}

// Used wherever lobby or player data is logged, so that the relay join code shows as the mask;
// values under other keys come back unchanged.
std::string UdpLobbyClientModule::PrintedValue(const std::string& p_key, const std::string& p_value) {
  return p_key == LOBBYDATAKEY_RELAYCODE ? k_joinCodeMask : p_value;
}

// Gives a number only when the whole text is one. "12" gives 12 and "-3" gives -3, while a missing
// key, an empty text, "12a", " 7", "+5" and a value beyond 32 bits all give nullopt. Callers can
// thus tell an unreadable domain from domain 0.
std::optional<std::int32_t> UdpLobbyClientModule::ReadInt(const LobbyDataMap& p_data, const std::string& p_key) {
  const auto found = p_data.find(p_key);
  if (found == p_data.end()) return std::nullopt;
  const std::string& text = found->second.value;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer must be compared too: for "12a" it reads 12 and stops at the "a".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Services::ILobbyService& UdpLobbyClientModule::Lobbies() { return m_services->Lobbies(); }

// A stored player wins even when its id is empty, as after a failed sign-in; the services are
// asked only while no player is stored. With neither, the id is an empty string.
std::string UdpLobbyClientModule::SignedInPlayerId() const {
  return m_lobbyPlayer ? m_lobbyPlayer->id : (m_services ? m_services->PlayerId() : std::string());
}

// The return value says whether there was a failure to log, not whether it was dealt with. Callers
// use true as leave to read the failure's reason.
bool UdpLobbyClientModule::TryParseLobbyException(const LobbyFailure& p_failure) {
  if (!p_failure) return false;
  Write(LogLevel::Error, fmt::format("Lobby exception : {} ({})", p_failure->reason, p_failure->message));
  return true;
}

// Only a timeout keeps its own code; other lobby reasons become Undefined, so the precise reason
// is found in the log line of TryParseLobbyException.
NetworkError UdpLobbyClientModule::LobbyToNetworkError(const LobbyServiceFailure& p_failure) {
  return p_failure.reason == LobbyServiceFailure::k_timeout ? NetworkError::Timeout : NetworkError::Undefined;
}

// ---- start-up and sign-in ----

void UdpLobbyClientModule::Run() {
  ClientModuleBehaviour::Run();
  auto* host = dynamic_cast<ClientBehaviour*>(Client());
  // A relay already set is kept, then one on the same scene object is looked for, and only then is
  // a new component added. m_relay is thus set before its first use below.
  if (!m_relay) m_relay = GetComponent<EngineRelayCtrl>();
  if (!m_relay) m_relay = GetSceneObject()->AddComponent<EngineRelayCtrl>();
  if (host) m_relay->SetServicesUrl(host->m_servicesUrl);
  // Services set beforehand are kept, and with them their own address and credentials. The key
  // store is created only on this path, because only the credential file made here needs it.
  if (!m_services) {
    if (!m_keyStore) m_keyStore = std::make_shared<Platform::FileKeyStore>(Platform::FileKeyStore::DefaultFolder());
    m_services = std::make_shared<Services::Services>(
        host ? host->m_servicesUrl : std::string("http://127.0.0.1:7350"),
        std::make_shared<Services::ProtectedCredentialFile>(Engine::Application::PersistentDataPath(), m_keyStore));
  }
  // Comes last because it uses m_services at once. Run does not wait for the sign-in; operations
  // started earlier than its answer go through EnsureSignedIn.
  InitializeAsync();
}

// Initialises the services for the chosen environment, then signs in ahead of the first match
// operation. A failure is logged and leaves m_lobbyPlayer unset, so EnsureSignedIn tries the
// sign-in again when a match is created or joined.
void UdpLobbyClientModule::InitializeAsync() {
  m_services->Initialize(EnvironmentName(m_environment), [this, token = Token()](LobbyResult<Done> p_result) {
    if (!token->alive.load()) return;
    if (p_result.failure) {
      Engine::Log::Error(fmt::format("<{}> Hosted services initialisation failed : {} ({})", ModuleName(),
                                     p_result.failure->message, p_result.failure->reason));
      return;
    }
    GetPlayerFromAnonymousLoginAsync([this](LobbyPlayer p_player) { m_lobbyPlayer = std::move(p_player); });
  });
}

// Calls p_done with a player on failure as well as on success; a failed sign-in shows only as an
// empty id. Callers must test the id, not the presence of a player. The callback is skipped only
// when the module is no longer alive.
void UdpLobbyClientModule::GetPlayerFromAnonymousLoginAsync(std::function<void(LobbyPlayer)> p_done) {
  auto finish = [this, token = Token(), done = std::move(p_done)] {
    if (!token->alive.load()) return;
    LobbyPlayer player;
    if (m_services->IsSignedIn()) player.id = m_services->PlayerId();
    done(std::move(player));
  };
  // When already signed in, p_done runs before this method returns, so a caller must have its own
  // state ready before the call.
  if (m_services->IsSignedIn()) {
    finish();
    return;
  }
  m_services->SignInAnonymously([finish = std::move(finish)](LobbyResult<Done> p_result) {
    if (p_result.failure)
      Engine::Log::Error("Impossible de s'authentifier aux services Engine : " + p_result.failure->message);
    finish();
  });
}

// The gate in front of creating and joining. A stored player with an id passes at once, inside the
// call; a missing player or an empty id leads to a new sign-in attempt, so one failure does not
// block later matches.
void UdpLobbyClientModule::EnsureSignedIn(std::function<void(bool)> p_then) {
  if (m_lobbyPlayer && !m_lobbyPlayer->id.empty()) {
    p_then(true);
    return;
  }
  GetPlayerFromAnonymousLoginAsync([this, then = std::move(p_then)](LobbyPlayer p_player) {
    m_lobbyPlayer = std::move(p_player);
    then(!m_lobbyPlayer->id.empty());
  });
}

// ---- create ----

void UdpLobbyClientModule::CreateMatch(const std::string& p_name, std::int32_t p_size, bool p_public,
                                       const std::string& p_password, std::int32_t p_domain,
                                       const std::optional<LobbyDataMap>& p_customData, MatchCallback p_callback) {
  // The callback is held by a shared pointer because done is copied into each nested step below;
  // the copies then refer to one callback object instead of duplicating it and whatever it
  // captured.
  auto callback = std::make_shared<MatchCallback>(std::move(p_callback));
  auto done = [callback](NetworkError p_error, std::int32_t p_resultDomain, const std::string& p_id) {
    if (*callback) (*callback)(p_error, p_resultDomain, p_id);
  };
  auto fail = [done] { done(NetworkError::Undefined, -1, std::string()); };
  // Capturing by value copies the name, the password and the custom data, although the parameters
  // are references. The steps below run after the caller has returned, when those references may
  // no longer be valid. The inner lambdas copy the token along in the same way.
  EnsureSignedIn([=, this, token = Token()](bool p_signedIn) {
    if (!token->alive.load()) return;
    if (!p_signedIn) {
      done(NetworkError::NotConnected, -1, std::string());
      return;
    }
    Write(LogLevel::Debug, "Creating match...");
    m_relay->RequestAllocation(p_size, [=, this](std::int32_t p_reason) {
      if (!token->alive.load()) return;
      // The allocation is checked besides the reason because the next step dereferences it. No
      // server or lobby has been made for this match yet, so the failure is reported without
      // UndoCreate.
      if (p_reason != EngineRelayCtrl::k_noError || !m_relay->Allocation()) {
        Write(LogLevel::Error, fmt::format("Failed to create allocation : {}", p_reason));
        fail();
        return;
      }
      Write(LogLevel::Debug, "Starting game server...");
      // From here on there is something to take back, so failures go through UndoCreate.
      StartGameServer(*m_relay->Allocation(), p_size, [=, this](NetworkError p_error) {
        if (!token->alive.load()) return;
        if (p_error != NetworkError::NoError) {
          Write(LogLevel::Error, "StartGameServer : " + ErrorName(p_error));
          UndoCreate(done);
          return;
        }
        Write(LogLevel::Debug, "Requesting join code");
        // The code is needed before the lobby is made, since it is part of the lobby's first data.
        // A player who can see the lobby can then find the code in it, without waiting for a
        // second update.
        m_relay->RequestJoinCode([=, this](const std::string& p_code, std::int32_t p_codeReason) {
          if (!token->alive.load()) return;
          if (p_codeReason != EngineRelayCtrl::k_noError) {
            Write(LogLevel::Error, "Failed to request join code.");
            UndoCreate(done);
            return;
          }
          // Each entry holds a value, a visibility and an index name, empty when the entry is not
          // indexed. Domain 3 in a public match is stored as "3" under N1 and "1" under N2, the
          // two fields ListMatches filters on.
          LobbyDataMap data = {
              {LOBBYDATAKEY_DOMAIN, {std::to_string(p_domain), "public", "N1"}},
              {LOBBYDATAKEY_PASSWORD, {p_password, "public", ""}},
              {LOBBYDATAKEY_RELAYCODE, {p_code, "member", ""}},
              {LOBBYDATAKEY_HOST, {SignedInPlayerId(), "member", ""}},
              {LOBBYDATAKEY_PUBLIC, {p_public ? "1" : "0", "member", "N2"}},
          };
          if (p_customData) {
            for (const auto& [key, value] : *p_customData) {
              // The module's own entries are already in the map, so this test protects them and
              // needs no separate list of reserved names. A clash costs only that custom entry: it
              // is logged and the match is still created.
              if (data.contains(key)) {
                Write(LogLevel::Error, "Failed to add custom data : " + key + " - Reserved key.");
                continue;
              }
              data.emplace(key, value);
            }
          }
          Write(LogLevel::Debug, "Creating lobby...");
          CreateLobby(p_name, p_size, data, [=, this](NetworkError p_created) {
            if (!token->alive.load()) return;
            if (p_created != NetworkError::NoError) {
              Write(LogLevel::Error, "Failed to create lobby.");
              UndoCreate(done);
              return;
            }
            Write(LogLevel::Debug, "Updating player data...");
            PlayerUpdate update;
            // The host's player entry can be updated only now, because UpdatePlayerData needs
            // m_currentLobby, which CreateLobby has just set.
            update.allocationId = m_relay->AllocationID().ToString();
            UpdatePlayerData(update, [=, this](bool p_updated, std::int32_t) {
              if (!token->alive.load()) return;
              if (!p_updated) {
                Write(LogLevel::Error, "Failed to set Allocation ID for host.");
                UndoCreate(done);
                return;
              }
              const std::string lobbyId = m_currentLobby ? m_currentLobby->id : std::string();
              Write(LogLevel::Debug, "Match created");
              Write(LogLevel::Debug, "Lobby : " + lobbyId);
              Write(LogLevel::Debug, fmt::format("Relay : {} (region : {})", m_relay->AllocationID().ToString(),
                                                 m_relay->AllocationRegion()));
              done(NetworkError::NoError, p_domain, lobbyId);
            });
          });
        });
      });
    });
  });
}

// Takes back whatever a failed CreateMatch has built so far, with m_currentLobby telling how far
// it came. The failure is reported at once, without waiting for the service to confirm the
// removal, and always as Undefined with domain -1 and an empty id.
void UdpLobbyClientModule::UndoCreate(const MatchCallback& p_callback) {
  if (m_currentLobby) {
    LeaveCurrentMatch(nullptr);  // the lobby, the relay and the game server
  } else {
    // No lobby was reached, so there is no player to remove and LeaveCurrentMatch would not reset
    // the relay; the allocation and the socket are released directly.
    if (m_relay) m_relay->Reset();
    if (m_serverSocket || m_clientSocket) DisconnectSocket(nullptr);
  }
  p_callback(NetworkError::Undefined, -1, std::string());
}

// Creates the record, keeps it as the current lobby and starts both routines for it. Whatever the
// service's reason, the callback sees a failure as Undefined; the reason itself goes to the log.
void UdpLobbyClientModule::CreateLobby(const std::string& p_name, std::int32_t p_size, const LobbyDataMap& p_data,
                                       ErrorCallback p_callback) {
  Write(LogLevel::Trace, fmt::format("Creating lobby : {} for {} players", p_name, p_size));
  Lobbies().Create(p_name, p_size, false, p_data, {},
                   [this, token = Token(), callback = std::move(p_callback)](LobbyResult<LobbyRecord> p_result) {
                     if (!token->alive.load()) return;
                     if (p_result.failure) {
                       TryParseLobbyException(p_result.failure);
                       Write(LogLevel::Error, fmt::format("Error while creating lobby : {}", p_result.failure->reason));
                       if (callback) callback(NetworkError::Undefined);
                       return;
                     }
                     // Must be set before the routines start: they compare their id with
                     // m_currentLobby and would stop on their first pass. The value is read only
                     // after the failure check above.
                     m_currentLobby = std::move(*p_result.value);
                     Write(LogLevel::Debug, "Lobby created : " + m_currentLobby->id);
                     // Only the creator of a lobby sends heartbeats; a player who joins starts the
                     // refreshing routine alone.
                     StartRoutine(HeartbeatLobbyLoop(m_currentLobby->id));
                     StartRoutine(LobbyDataRefreshingLoop(m_currentLobby->id));
                     if (callback) callback(NetworkError::NoError);
                   });
}

// ---- list ----

void UdpLobbyClientModule::ListMatches(const std::string& p_nameFilter, std::int32_t p_domain,
                                       const std::optional<std::vector<Services::LobbyQueryFilter>>& p_filters,
                                       ListCallback p_callback) {
  auto done = [callback = std::move(p_callback)](bool p_ok, const std::vector<LobbyRecord>& p_lobbies) {
    if (callback) callback(p_ok, p_lobbies);
  };
  // These conditions apply to every search: a free slot, the same domain and a listed match. For
  // domain 3 the service is asked for N1 equal to "3" and N2 equal to "1". A name, when given, has
  // to match exactly.
  std::vector<Services::LobbyQueryFilter> filters = {
      {"AvailableSlots", "GT", "0"}, {"N1", "EQ", std::to_string(p_domain)}, {"N2", "EQ", "1"}};
  if (!p_nameFilter.empty()) filters.push_back({"Name", "EQ", p_nameFilter});
  if (p_filters) {
    for (const Services::LobbyQueryFilter& filter : *p_filters) {
      // Such a filter would compete with the ones set above. The whole search is given up, not
      // just the filter: the callback gets false with an empty list and no query is sent.
      if (filter.field == "AvailableSlots" || filter.field == "Name" || filter.field == "N1") {
        Write(LogLevel::Warning, "Reserved field : " + filter.field + " - Research matches ignored.");
        done(false, {});
        return;
      }
      filters.push_back(filter);
    }
  }
  Write(LogLevel::Debug, "List match - Fields");
  for (const auto& filter : filters) Write(LogLevel::Debug, fmt::format("\t{} = {}", filter.field, filter.value));
  const std::vector<Services::LobbyQueryOrder> orders = {{"AvailableSlots", true}, {"Created", true}};
  Lobbies().Query(
      filters, orders, k_queryCount, [this, token = Token(), done](LobbyResult<std::vector<LobbyRecord>> p_result) {
        if (!token->alive.load()) return;
        if (p_result.failure) {
          Write(LogLevel::Error,
                fmt::format("Failed to list matches : {} ({})", p_result.failure->reason, p_result.failure->message));
          TryParseLobbyException(p_result.failure);
          done(false, {});
          return;
        }
        done(true, *p_result.value);
      });
}

// ---- join ----

void UdpLobbyClientModule::JoinMatch(const std::string& p_lobbyId, std::int32_t p_domain, const std::string& p_password,
                                     MatchCallback p_callback) {
  // Fetches the record first, so that a wrong domain or password in it is reported without
  // entering the lobby. The checks cost one extra request; the join itself is left to JoinLobby.
  Lobbies().Get(p_lobbyId,
                [=, this, token = Token(), callback = std::move(p_callback)](LobbyResult<LobbyRecord> p_result) {
                  if (!token->alive.load()) return;
                  // Holding the callback by reference is enough here, because done is used only
                  // while this lambda runs. JoinLobby outlives it and is given its own copy.
                  auto done = [&callback](NetworkError p_error, std::int32_t p_value, const std::string& p_id) {
                    if (callback) callback(p_error, p_value, p_id);
                  };
                  if (p_result.failure) {
                    Write(LogLevel::Error, "Failed to join match " + p_lobbyId);
                    TryParseLobbyException(p_result.failure);
                    LeaveCurrentMatch(nullptr);
                    JoinLobby(p_lobbyId, false, callback);
                    return;
                  }
                  const LobbyRecord& lobby = *p_result.value;
                  const std::optional<std::int32_t> domain = ReadInt(lobby.data, LOBBYDATAKEY_DOMAIN);
                  // An unreadable domain and a different one have separate codes:
                  // OperationImpossible here, NetworkArgumentMismatch below. A wrong password
                  // shares the latter, so only the log tells those two apart.
                  if (!domain) {
                    Write(LogLevel::Error, "Join lobby " + p_lobbyId + " failed : Unable to retrieve lobby domain");
                    done(NetworkError::OperationImpossible, p_domain, p_lobbyId);
                    return;
                  }
                  if (*domain != p_domain) {
                    Write(LogLevel::Error, "Join lobby " + p_lobbyId + " failed : Domain not matching");
                    done(NetworkError::NetworkArgumentMismatch, p_domain, p_lobbyId);
                    return;
                  }
                  const auto password = lobby.data.find(LOBBYDATAKEY_PASSWORD);
                  // A lobby without a password entry counts as one with an empty password: joining
                  // it with "" passes and with "abc" fails.
                  const bool passwordMatches =
                      password == lobby.data.end() ? p_password.empty() : password->second.value == p_password;
                  if (!passwordMatches) {
                    Write(LogLevel::Error, "Join lobby " + p_lobbyId + " failed : Wrong password");
                    done(NetworkError::NetworkArgumentMismatch, p_domain, p_lobbyId);
                    return;
                  }
                  JoinLobby(p_lobbyId, false, callback);
                });
}

void UdpLobbyClientModule::JoinLobby(const std::string& p_lobbyId, bool, MatchCallback p_callback) {
  auto callback = std::make_shared<MatchCallback>(std::move(p_callback));
  auto done = [callback](NetworkError p_error, std::int32_t p_domain, const std::string& p_id) {
    if (*callback) (*callback)(p_error, p_domain, p_id);
  };
  // From here the chain is sign-in, lobby, relay, game connection, player data. Each step needs
  // the result of the one before: the relay code is read from the joined lobby, and the game
  // connection uses the joined allocation.
  EnsureSignedIn([=, this, token = Token()](bool p_signedIn) {
    if (!token->alive.load()) return;
    if (!p_signedIn) {
      done(NetworkError::NotConnected, -1, std::string());
      return;
    }
    Write(LogLevel::Debug, "Joining to lobby : " + p_lobbyId);
    Lobbies().JoinById(p_lobbyId, [=, this](LobbyResult<LobbyRecord> p_joined) {
      if (!token->alive.load()) return;
      if (p_joined.failure) {
        Write(LogLevel::Error, "Failed to join match " + p_lobbyId);
        TryParseLobbyException(p_joined.failure);
        LeaveCurrentMatch(nullptr);
        done(NetworkError::Undefined, -1, p_lobbyId);
        return;
      }
      m_currentLobby = std::move(*p_joined.value);
      // The domain is read from the joined record itself, since JoinLobby is not given the
      // expected one. It is passed to the callback in later results; before this point those carry
      // -1.
      const std::optional<std::int32_t> domain = ReadInt(m_currentLobby->data, LOBBYDATAKEY_DOMAIN);
      if (!domain) {
        Write(LogLevel::Error, "Failed to retrieve domain : " + p_lobbyId);
        LeaveCurrentMatch(nullptr);
        done(NetworkError::NetworkArgumentMismatch, -1, p_lobbyId);
        return;
      }
      Write(LogLevel::Debug, "Joined Lobby : " + p_lobbyId);
      const auto code = m_currentLobby->data.find(LOBBYDATAKEY_RELAYCODE);
      if (code == m_currentLobby->data.end()) {
        Write(LogLevel::Error, "Failed to retrieve relay code.");
        done(NetworkError::NetworkArgumentMismatch, *domain, p_lobbyId);
        return;
      }
      // Copied out of the record, because m_currentLobby may be replaced or emptied before the
      // relay answers.
      const std::string joinCode = code->second.value;
      m_relay->JoinAllocation(joinCode, [=, this](std::int32_t p_reason) {
        if (!token->alive.load()) return;
        const auto& joined = m_relay->JoinedAllocation();
        if (p_reason != EngineRelayCtrl::k_noError || !joined) {
          // The log tells only whether a code was present: it prints the word "null" for an empty
          // one and the word "joinCode" otherwise, not the code itself.
          Write(LogLevel::Error, fmt::format("Failed to join allocation : {} - Join code : {}", p_reason,
                                             joinCode.empty() ? "null" : "joinCode"));
          done(NetworkError::HostUnavailable, *domain, p_lobbyId);
          return;
        }
        // Looked up for the log line alone; ConnectToGame receives the whole allocation. Without a
        // "udp" endpoint the line shows an empty host and port 0, and the join goes on.
        const auto endpoint = RelayUtils::GetEndpointForConnectionType(joined->serverEndpoints, "udp");
        Write(LogLevel::Info,
              fmt::format("Joined allocation : {} (Relay server : {}:{})", joined->allocationId.ToString(),
                          endpoint ? endpoint->host : std::string(), endpoint ? endpoint->port : 0));
        ConnectToGame(*joined, [=, this](NetworkError p_connected) {
          if (!token->alive.load()) return;
          Write(p_connected == NetworkError::NoError ? LogLevel::Info : LogLevel::Error,
                "Connect to game : " + ErrorName(p_connected));
          // The lobby has been entered by now, so a failed connection also leaves it. The caller
          // receives the connection's own error, not a general one.
          if (p_connected != NetworkError::NoError) {
            LeaveCurrentMatch(nullptr);
            done(p_connected, *domain, p_lobbyId);
            return;
          }
          Write(LogLevel::Debug, "Updating player data...");
          PlayerUpdate update;
          update.allocationId =
              m_relay->JoinedAllocation() ? m_relay->JoinedAllocation()->allocationId.ToString() : std::string();
          UpdatePlayerData(update, [=, this](bool p_updated, std::int32_t) {
            if (!token->alive.load()) return;
            if (!p_updated) {
              LeaveCurrentMatch(nullptr);
              Write(LogLevel::Error, "Failed to set Allocation ID.");
              done(NetworkError::Undefined, *domain, std::string());
              return;
            }
            const auto& allocation = m_relay->JoinedAllocation();
            Write(LogLevel::Debug, "Match joined");
            Write(LogLevel::Debug, "Lobby : " + p_lobbyId);
            Write(LogLevel::Debug, fmt::format("Relay : {} (region : {})",
                                               allocation ? allocation->allocationId.ToString() : std::string(),
                                               allocation ? allocation->region : std::string()));
            // Started last, so a join that fails on the way leaves no routine behind.
            StartRoutine(LobbyDataRefreshingLoop(p_lobbyId));
            done(NetworkError::NoError, *domain, p_lobbyId);
          });
        });
      });
    });
  });
}

// ---- leave and updates ----

void UdpLobbyClientModule::LeaveCurrentMatch(ErrorCallback p_callback) {
  // Removes the player from the lobby, then drops the relay, the record and the socket. The local
  // part waits for the service's answer, so m_currentLobby is still set when this method returns,
  // unless the answer came at once. Calling it without a lobby is allowed and reports NoError.
  Write(LogLevel::Debug, "Leaving current match...");
  if (!m_currentLobby) {
    Write(LogLevel::Debug, "No lobby to leave.");
    // A local-network match has no lobby: its game socket is closed here too.
    if (m_serverSocket || m_clientSocket) DisconnectSocket(nullptr);
    if (p_callback) p_callback(NetworkError::NoError);
    return;
  }
  // Copied because the record is emptied in the answer, where the id is still wanted for the log.
  const std::string lobbyId = m_currentLobby->id;
  Lobbies().RemovePlayer(
      lobbyId, SignedInPlayerId(),
      [this, token = Token(), lobbyId, callback = std::move(p_callback)](LobbyResult<Done> p_result) {
        if (!token->alive.load()) return;
        if (p_result.failure)
          Write(LogLevel::Error, "Failed to leave lobby match");
        else
          Write(LogLevel::Debug, "Lobby left : " + lobbyId);
        // Done on failure as well: if the service cannot be reached, the player still leaves
        // locally, and the error is only reported. Emptying the record is also what ends the two
        // routines.
        if (m_relay) m_relay->Reset();
        m_currentLobby.reset();
        if (m_serverSocket || m_clientSocket) DisconnectSocket(nullptr);
        NetworkError result = NetworkError::NoError;
        if (p_result.failure)
          result = TryParseLobbyException(p_result.failure) ? LobbyToNetworkError(*p_result.failure)
                                                            : NetworkError::Undefined;
        if (callback) callback(result);
      });
}

// Sends the allocation id and the custom data of the signed-in player, and takes the returned
// record as the new current lobby. The callback's reason means something only with false, as
// success passes k_unknown too.
void UdpLobbyClientModule::UpdatePlayerData(const PlayerUpdate& p_update, UpdateCallback p_callback) {
  auto done = [callback = std::move(p_callback)](bool p_ok, std::int32_t p_reason) {
    if (callback) callback(p_ok, p_reason);
  };
  if (!m_currentLobby) {
    Write(LogLevel::Error, "No lobby joined. Impossible to update data player");
    done(false, LobbyServiceFailure::k_unknown);
    return;
  }
  const std::string playerId = SignedInPlayerId();
  Write(LogLevel::Debug, "Updating lobby " + m_currentLobby->id + ". Set player " + playerId + " data");
  Lobbies().UpdatePlayer(m_currentLobby->id, playerId, p_update.allocationId, p_update.data,
                         [this, token = Token(), done](LobbyResult<LobbyRecord> p_result) {
                           if (!token->alive.load()) return;
                           if (p_result.failure) {
                             done(false, TryParseLobbyException(p_result.failure) ? p_result.failure->reason
                                                                                  : LobbyServiceFailure::k_unknown);
                             return;
                           }
                           m_currentLobby = std::move(*p_result.value);
                           done(true, LobbyServiceFailure::k_unknown);
                         });
}

// Changes the value behind N2, which ListMatches requires to be "1". With false the stored value
// becomes "0", so the match drops out of searches while its players stay in it.
void UdpLobbyClientModule::SetCurrentMatchListable(bool p_listed, ErrorCallback p_callback) {
  UpdateLobbyValue(LOBBYDATAKEY_PUBLIC, {p_listed ? "1" : "0", "member", "N2"}, std::move(p_callback));
}

// Changes one entry of the current lobby, and both setters go through it. Without a lobby nothing
// is sent and the callback gets OperationImpossible. On success the service's answer replaces the
// whole local record, not just this entry.
void UdpLobbyClientModule::UpdateLobbyValue(const std::string& p_key, const LobbyDataValue& p_value,
                                            ErrorCallback p_callback) {
  auto done = [callback = std::move(p_callback)](NetworkError p_error) {
    if (callback) callback(p_error);
  };
  if (!m_currentLobby) {
    done(NetworkError::OperationImpossible);
    return;
  }
  Lobbies().UpdateLobby(m_currentLobby->id, {{p_key, p_value}},
                        [this, token = Token(), done](LobbyResult<LobbyRecord> p_result) {
                          if (!token->alive.load()) return;
                          if (p_result.failure) {
                            done(TryParseLobbyException(p_result.failure) ? LobbyToNetworkError(*p_result.failure)
                                                                          : NetworkError::Undefined);
                            return;
                          }
                          m_currentLobby = std::move(*p_result.value);
                          done(NetworkError::NoError);
                        });
}

// The visibility and the empty index are the same as in CreateMatch, so replacing the code does
// not change who can read it.
void UdpLobbyClientModule::SetCurrentMatchJoinCode(const std::string& p_joinCode, ErrorCallback p_callback) {
  UpdateLobbyValue(LOBBYDATAKEY_RELAYCODE, {p_joinCode, "member", ""}, std::move(p_callback));
}

// Prints the local copy without asking the service, so what it shows is as old as the last create,
// join, update or refresh.
void UdpLobbyClientModule::PrintCurrentLobbyData() {
  if (!m_currentLobby) {
    Write(LogLevel::Debug, "No lobby joined.");
    return;
  }
  const LobbyRecord& lobby = *m_currentLobby;
  Write(LogLevel::Debug, "Data for lobby #" + lobby.id);
  Write(LogLevel::Debug, "Host ID : " + lobby.hostId);
  if (lobby.data.empty()) Write(LogLevel::Debug, "No custom data");
  for (const auto& [key, value] : lobby.data)
    Write(LogLevel::Debug, fmt::format("{} : {} ({})", key, PrintedValue(key, value.value), value.visibility));
  for (const LobbyPlayer& player : lobby.players) {
    Write(LogLevel::Debug, "Player : " + player.id);
    Write(LogLevel::Debug, "\tAllocation ID : " + player.allocationId);
    Write(LogLevel::Debug, fmt::format("\tLast Update : {}", player.lastUpdated));
    Write(LogLevel::Debug, "\tCustom data :");
    if (player.data.empty()) Write(LogLevel::Debug, "\t No custom data");
    for (const auto& [key, value] : player.data)
      Write(LogLevel::Debug, fmt::format("\t\t{} : {} ({})", key, PrintedValue(key, value.value), value.visibility));
  }
}

// ---- the two loops ----

Engine::Routine UdpLobbyClientModule::HeartbeatLobbyLoop(std::string p_lobbyId) {
  // The id is taken by value because the coroutine keeps running after the caller's string may be
  // gone. The routine has no stop call of its own: it ends on the first pass that finds another
  // lobby or none, which can be up to m_heartbeatSec after leaving.
  for (;;) {
    if (!m_currentLobby || m_currentLobby->id != p_lobbyId) {
      Write(LogLevel::Trace, "Heartbeat to " + p_lobbyId + " stopped.");
      co_return;
    }
    const std::optional<LobbyServiceFailure> failure = Lobbies().SendHeartbeat(p_lobbyId);
    Write(LogLevel::Trace, "Heartbeat sent to : " + p_lobbyId);
    if (failure) {
      // The services library never fails a heartbeat at once; a stand-in of it may.
      TryParseLobbyException(failure);
      Write(LogLevel::Trace, fmt::format("Heartbeat failed : {}", failure->reason));
      const NetworkError error = LobbyToNetworkError(*failure);
      // The game is told of the loss from the disconnect's callback, and the token is checked
      // again because the module may be gone by then.
      DisconnectSocket([this, token = Token(), error](NetworkError) {
        if (token->alive.load()) GameDisconnection(error);
      });
    }
    co_await Engine::WaitForSecondsRealtime{m_heartbeatSec};
  }
}

// Pulls the record, waits for the answer, then pauses m_refreshLobbySec before the next pull. The
// pause starts after the answer, so a slow service stretches the interval and this routine does
// not stack requests.
Engine::Routine UdpLobbyClientModule::LobbyDataRefreshingLoop(std::string p_lobbyId) {
  for (;;) {
    if (!m_currentLobby || m_currentLobby->id != p_lobbyId) {
      Write(LogLevel::Trace, "Pulling data for lobby " + p_lobbyId + " stopped.");
      co_return;
    }
    // A copy, since the refresh replaces m_currentLobby. OnLobbyRefreshed finds the players who
    // left by comparing this list with the new one.
    const std::vector<LobbyPlayer> before = m_currentLobby->players;
    RefreshLobbyData([this, before](bool, const LobbyRecord&) { OnLobbyRefreshed(before); });
    // Waits on the flag and not on the callback, because RefreshLobbyData does not call back after
    // a failure. The lobby may be left during any of these frames, hence the check after each one.
    while (m_refreshingLobbyData) {
      co_await Engine::WaitForNextFrame{};
      if (!m_currentLobby) co_return;
    }
    // An answer can clear the flag at once, and the lobby may have been replaced during the wait,
    // so the id is compared again before the record is read.
    if (!m_currentLobby || m_currentLobby->id != p_lobbyId) co_return;
    Write(LogLevel::Debug, fmt::format("Last lobby update : {}", m_currentLobby->lastUpdated));
    co_await Engine::WaitForSecondsRealtime{m_refreshLobbySec};
  }
}

// The callback runs only after a successful pull of the lobby that is still current. Without a
// lobby, on failure, or when the lobby has changed meanwhile, it is not called.
void UdpLobbyClientModule::RefreshLobbyData(std::function<void(bool, const LobbyRecord&)> p_callback) {
  if (!m_currentLobby) {
    Write(LogLevel::Error, "<color=red>Failed</color> - No lobby joined. Impossible to pull lobby data");
    return;
  }
  Write(LogLevel::Trace, "Pull Lobby Data...");
  // Set before the request goes out, so that an answer arriving within the call can clear it. Set
  // afterwards, it would stay true and keep the refreshing routine waiting.
  m_refreshingLobbyData = true;
  const std::string lobbyId = m_currentLobby->id;
  Lobbies().Get(lobbyId,
                [this, token = Token(), lobbyId, callback = std::move(p_callback)](LobbyResult<LobbyRecord> p_result) {
                  if (!token->alive.load()) return;
                  // Cleared ahead of the failure check, so a failed pull also releases the waiting
                  // routine and the next one is tried after the usual pause.
                  m_refreshingLobbyData = false;
                  if (p_result.failure) {
                    Write(LogLevel::Error, fmt::format("Failed to pull lobby data : {} ({})", p_result.failure->reason,
                                                       p_result.failure->message));
                    return;
                  }
                  // A lobby left while the refresh was on its way stays left.
                  if (!m_currentLobby || m_currentLobby->id != lobbyId) return;
                  m_currentLobby = std::move(*p_result.value);
                  Write(LogLevel::Trace, "<color=green>Success</color> - Lobby Data updated.");
                  if (callback) callback(true, *m_currentLobby);
                });
}

// Announces the new record, logs the players and works out who left. With A and B before and only
// A now, B has left; if the lobby's host entry names B, the game is also told that the host is
// unavailable. Newcomers appear in the player list but get no notice of their own.
void UdpLobbyClientModule::OnLobbyRefreshed(const std::vector<LobbyPlayer>& p_before) {
  if (!m_currentLobby) return;
  // Copied because the queued action runs later, when m_currentLobby may already hold another
  // record or none.
  const LobbyRecord lobby = *m_currentLobby;
  RaiseOnMain([this, lobby] { LobbyDataUpdate(lobby); });
  const auto host = lobby.data.find(LOBBYDATAKEY_HOST);
  // Without a host entry no player is marked as host, and no departure counts as the host's.
  const std::optional<std::string> hostId =
      host == lobby.data.end() ? std::nullopt : std::optional<std::string>(host->second.value);
  auto hostMark = [&hostId](const std::string& p_id) { return hostId && *hostId == p_id ? " (Host)" : ""; };
  Write(LogLevel::Trace, "Players in Lobby :");
  for (const LobbyPlayer& player : lobby.players) {
    Write(LogLevel::Trace, "\t- " + player.id + hostMark(player.id));
    Write(LogLevel::Trace, "\t\t");
    if (player.data.empty()) Write(LogLevel::Trace, "\t\t<i>No data</i>");
    for (const auto& [key, value] : player.data)
      Write(LogLevel::Trace, "\t\t[" + key + "] " + PrintedValue(key, value.value));
  }
  // The comparer serves as both hash and equality, so it alone decides when an old and a new entry
  // are the same player.
  const std::unordered_set<LobbyPlayer, PlayerLobbyEqualityComparer, PlayerLobbyEqualityComparer> now(
      lobby.players.begin(), lobby.players.end());
  bool hostLeft = false;
  for (const LobbyPlayer& player : p_before) {
    if (now.contains(player)) continue;
    Write(LogLevel::Debug,
          "A player <color=red>left</color> the Lobby : Player Lobby ID : " + player.id + hostMark(player.id) + " - ");
    if (hostId && *hostId == player.id) hostLeft = true;
  }
  // Raised after the loop, so a refresh reports the host's departure at most once and after the
  // other departures have been logged.
  if (hostLeft) RaiseOnMain([this] { GameDisconnection(NetworkError::HostUnavailable); });
}

void UdpLobbyClientModule::OnDestroy() {
  // Leaving comes first, while the record and the player id are still there to build the removal
  // request. Stopping the routines next ends them without waiting for their next pass.
  LeaveCurrentMatch(nullptr);
  StopAllRoutines();
  ClientModuleBehaviour::OnDestroy();
}

}  // namespace Zelmor::Networking::Client
