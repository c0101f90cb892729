#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/StatisticsModuleBase.h"
#include "io/Guid.h"
#include "networking/payloads/GameSarnicStatisticsData.h"
#include "networking/payloads/SerializedPlayerSarnicStats.h"
#include "networking/payloads/ServiceResults.h"

namespace Zelmor::Networking::Client {

// The client of the family statistics role: one player's result of one family game (700) and a
// player's aggregated family statistics (701).
class SarnicStatisticsClientModule : public StatisticsModuleBase {
 public:
  static constexpr const char* k_tag = "SarnicStatisticsClientModule";

  using GameEntryCallback = std::function<void(ResponseStatus, NetworkError, SarnicStatisticsOperationResult)>;
  using PlayerStatsCallback = std::function<void(const std::optional<SerializedPlayerSarnicStats>&, ResponseStatus,
                                                 NetworkError, SarnicStatisticsOperationResult)>;

  // What SendGameEntry did with the record.
  enum class SendResult { Sent, Refused, OutOfRange, NoRecord };

  // Refused: an empty uuid, answered at once with Unauthorized / NoError / NotLogged. OutOfRange (a
  // value that does not fit its byte, the field named in o_error) and NoRecord send nothing and call
  // nothing back.
  SendResult SendGameEntry(const IO::Guid& p_uuid, const IGameSarnicStatisticsData* p_record,
                           GameEntryCallback p_callback, std::string* o_error = nullptr);
  // An empty uuid is answered at once with Unauthorized / NoError / NotLogged.
  void GetUserStats(const IO::Guid& p_uuid, PlayerStatsCallback p_callback);
};

}  // namespace Zelmor::Networking::Client
