#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/StatisticsModuleBase.h"
#include "io/Guid.h"
#include "io/OrderedStringMap.h"
#include "networking/payloads/ServiceResults.h"
#include "networking/payloads/StatisticsData.h"

namespace Zelmor::Networking::Client {

// The client of the match statistics role: end-of-match records (228), one player's per-mode counters
// (229) and the head-to-head counters of two players (230). It does not check the log-in: the role
// answers a peer that is not logged in with NotLogged.
class StatisticsClientModule : public StatisticsModuleBase {
 public:
  static constexpr const char* k_tag = "StatisticsClientModule";

  using PlayerStatsCallback = std::function<void(const std::optional<PlayerStatsData>&, ResponseStatus, NetworkError,
                                                 StatisticsOperationResult)>;
  using FriendsStatsCallback = std::function<void(const std::optional<FriendsVersusStatsData>&, ResponseStatus,
                                                  NetworkError, StatisticsOperationResult)>;

  // Sent once, no answer awaited; a missing or empty record is only logged. The keys travel in the
  // record's order.
  void NewGameStatsEntry(const std::optional<IO::OrderedStringMap>& p_record);
  // An empty uuid is answered at once with Unauthorized / NoError / NotLogged.
  void GetUserStats(const IO::Guid& p_uuid, const std::string& p_gameMode, PlayerStatsCallback p_callback);
  void GetFriendsStats(const IO::Guid& p_uuidA, const IO::Guid& p_uuidB, FriendsStatsCallback p_callback);
};

}  // namespace Zelmor::Networking::Client
