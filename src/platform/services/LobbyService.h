#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/DeviceCredential.h"

// The hosted services' initialisation, anonymous sign-in and lobbies as their callers see them.
namespace Zelmor::Services {

// A failure of the lobby service: the service's reason, 16408 for a time-out, 16999 for anything else.
struct LobbyServiceFailure {
  static constexpr std::int32_t k_timeout = 16408;
  static constexpr std::int32_t k_unknown = 16999;
  std::int32_t reason = k_unknown;
  std::string message;
};

struct LobbyDataValue {
  std::string value;
  std::string visibility = "public";  // "public" or "member"
  std::string index;                  // "", N1-N5 or S1-S5
};
using LobbyDataMap = std::map<std::string, LobbyDataValue>;

struct LobbyPlayer {
  std::string id;
  std::string allocationId;  // members see it only
  LobbyDataMap data;
  std::string joined;
  std::string lastUpdated;
};

struct LobbyRecord {
  std::string id;
  std::string name;
  std::int32_t maxPlayers = 0;
  std::int32_t availableSlots = 0;
  bool isPrivate = false;
  std::string hostId;
  std::string lobbyCode;  // members see it only
  std::string created;
  std::string lastUpdated;
  LobbyDataMap data;
  std::vector<LobbyPlayer> players;
};

struct LobbyQueryFilter {
  std::string field;  // AvailableSlots, MaxPlayers, Name, Created, LastUpdated, N1-N5, S1-S5
  std::string op;     // EQ NE LT LE GT GE
  std::string value;
};
struct LobbyQueryOrder {
  std::string field;
  bool descending = false;
};

// The outcome of one call: a value, or the failure.
template <class T>
struct LobbyResult {
  std::optional<T> value;
  std::optional<LobbyServiceFailure> failure;
};
struct Done {};
template <class T>
using LobbyCompletion = std::function<void(LobbyResult<T>)>;

class ServiceClientCore;

// The lobby calls. Every call returns at once, never throws, and calls back exactly once on the main
// thread (kept across scene unloads); a missing callback is allowed.
class ILobbyService {
 public:
  virtual ~ILobbyService() = default;
  virtual void Create(const std::string& p_name, std::int32_t p_maxPlayers, bool p_isPrivate,
                      const LobbyDataMap& p_data, const LobbyDataMap& p_playerData,
                      LobbyCompletion<LobbyRecord> p_done) = 0;
  virtual void Query(const std::vector<LobbyQueryFilter>& p_filters, const std::vector<LobbyQueryOrder>& p_orders,
                     std::int32_t p_count, LobbyCompletion<std::vector<LobbyRecord>> p_done) = 0;
  virtual void Get(const std::string& p_lobbyId, LobbyCompletion<LobbyRecord> p_done) = 0;
  virtual void JoinById(const std::string& p_lobbyId, LobbyCompletion<LobbyRecord> p_done) = 0;
  // An empty optional leaves the allocation id as it is; data merges.
  virtual void UpdatePlayer(const std::string& p_lobbyId, const std::string& p_playerId,
                            std::optional<std::string> p_allocationId, const LobbyDataMap& p_data,
                            LobbyCompletion<LobbyRecord> p_done) = 0;
  virtual void UpdateLobby(const std::string& p_lobbyId, const LobbyDataMap& p_data,
                           LobbyCompletion<LobbyRecord> p_done) = 0;
  virtual void RemovePlayer(const std::string& p_lobbyId, const std::string& p_playerId,
                            LobbyCompletion<Done> p_done) = 0;
  // Not waited for; a failure that comes later is only logged. The answer is a failure known at once.
  virtual std::optional<LobbyServiceFailure> SendHeartbeat(const std::string& p_lobbyId) = 0;
};

// The services as a client sees them: initialisation, anonymous sign-in and the lobby calls.
class IHostedServices {
 public:
  virtual ~IHostedServices() = default;
  // Checks the environment ("development" or "production") and signs in to it from then on.
  virtual void Initialize(const std::string& p_environment, LobbyCompletion<Done> p_done) = 0;
  virtual void SignInAnonymously(LobbyCompletion<Done> p_done) = 0;
  virtual bool IsSignedIn() const = 0;
  virtual std::string PlayerId() const = 0;
  virtual ILobbyService& Lobbies() = 0;
};

class Lobby final : public ILobbyService {
 public:
  explicit Lobby(std::shared_ptr<ServiceClientCore> p_core) : m_core(std::move(p_core)) {}

  void Create(const std::string& p_name, std::int32_t p_maxPlayers, bool p_isPrivate, const LobbyDataMap& p_data,
              const LobbyDataMap& p_playerData, LobbyCompletion<LobbyRecord> p_done) override;
  void Query(const std::vector<LobbyQueryFilter>& p_filters, const std::vector<LobbyQueryOrder>& p_orders,
             std::int32_t p_count, LobbyCompletion<std::vector<LobbyRecord>> p_done) override;
  void Get(const std::string& p_lobbyId, LobbyCompletion<LobbyRecord> p_done) override;
  void JoinById(const std::string& p_lobbyId, LobbyCompletion<LobbyRecord> p_done) override;
  void UpdatePlayer(const std::string& p_lobbyId, const std::string& p_playerId,
                    std::optional<std::string> p_allocationId, const LobbyDataMap& p_data,
                    LobbyCompletion<LobbyRecord> p_done) override;
  void UpdateLobby(const std::string& p_lobbyId, const LobbyDataMap& p_data,
                   LobbyCompletion<LobbyRecord> p_done) override;
  void RemovePlayer(const std::string& p_lobbyId, const std::string& p_playerId, LobbyCompletion<Done> p_done) override;
  // Never fails at once: none, always.
  std::optional<LobbyServiceFailure> SendHeartbeat(const std::string& p_lobbyId) override;

 private:
  std::shared_ptr<ServiceClientCore> m_core;
};

// The hosted services at p_baseUrl ("http://127.0.0.1:7350"): one worker thread, connect time-out 2 s,
// read time-out 5 s; the device credential in p_credentials (none: a new player each run).
class Services final : public IHostedServices {
 public:
  static constexpr const char* k_tag = "ZLM-Services";

  Services(const std::string& p_baseUrl, std::shared_ptr<IDeviceCredentialStore> p_credentials);
  ~Services() override;

  void Initialize(const std::string& p_environment, LobbyCompletion<Done> p_done) override;
  void SignInAnonymously(LobbyCompletion<Done> p_done) override;
  bool IsSignedIn() const override;
  std::string PlayerId() const override;

  Lobby& Lobbies() override { return m_lobby; }

 private:
  std::shared_ptr<ServiceClientCore> m_core;
  Lobby m_lobby;
};

}  // namespace Zelmor::Services
