#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ServiceHost.h"

namespace HostedServices {

struct LobbyOptions {
  int inactiveSeconds = 30;  // no heartbeat this long hides a lobby from queries
  int deleteSeconds = 60;    // and this long deletes it
  int maxPlayers = 8;
};

// The lobby API: create, query, get, join by id, update player, update lobby, remove player and
// heartbeat, per environment, under the host's state lock. Members see every value; anyone else sees
// public values only, but queries filter on indexed values whatever their visibility.
class LobbyService {
 public:
  using Clock = ServiceHost::Clock;

  LobbyService(ServiceHost& p_host, LobbyOptions p_options);

  // The lobbies with member data, for the admin state. State lock held.
  nlohmann::json AdminState() const;

 private:
  struct Value {
    std::string value;
    std::string visibility;  // "public" or "member"
    std::string index;       // "", N1-N5 or S1-S5
  };
  using DataMap = std::map<std::string, Value>;
  struct Player {
    std::string id;
    std::string allocationId;
    DataMap data;
    std::string joined;
    std::string lastUpdated;
  };
  struct Lobby {
    std::string id;
    std::string environment;
    std::string lobbyCode;
    std::string name;
    int maxPlayers = 0;
    bool isPrivate = false;
    std::string hostId;
    std::uint64_t sequence = 0;  // creation order, for ties of equal creation times
    std::string created;
    std::string lastUpdated;
    Clock::time_point lastHeartbeat;
    DataMap data;
    std::vector<Player> players;
  };
  // An injected failure of one lobby operation: a reason, or a delay before it runs.
  struct Fault {
    int reason = 0;
    int delayMs = 0;
    int count = 0;  // -1 for ever
  };

  void Register();
  // Applies and counts down an injected fault of p_operation; the state lock is released while it waits.
  void InjectFault(const std::string& p_operation);
  Lobby& Find(const ServiceHost::Caller& p_caller, const std::string& p_id);
  void Expire();
  bool IsInactive(const Lobby& p_lobby) const;
  nlohmann::json View(const Lobby& p_lobby, bool p_member) const;
  static bool IsMember(const Lobby& p_lobby, const std::string& p_player);
  // Merges p_data into o_data (null deletes a key), then checks the whole map; throws HttpError(16400).
  static void MergeData(const nlohmann::json& p_data, DataMap& o_data);
  static DataMap ParsePlayerData(const nlohmann::json& p_player);
  nlohmann::json Query(const ServiceHost::Caller& p_caller, const nlohmann::json& p_body) const;
  void RemovePlayer(Lobby& p_lobby, const std::string& p_player);

  ServiceHost& m_host;
  LobbyOptions m_options;
  std::map<std::string, Lobby> m_lobbies;
  std::map<std::string, Fault> m_faults;
  std::uint64_t m_sequence = 0;
};

}  // namespace HostedServices
