#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/Guid.h"
#include "networking/payloads/GameSarnicStatisticsData.h"
#include "networking/payloads/ServiceResults.h"
#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// A double's shortest text that reads back as the same value ("4", "2.5"), as the statistics are logged.
inline std::string ShortestText(double p_value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, p_value);
  return std::string(buffer, result.ptr);
}

// A counter table of the aggregate, text key to count, in stored order.
using SarnicCountTable = std::vector<std::pair<std::string, std::int32_t>>;

// A player's aggregated family statistics, as the store keeps them. A table is absent when the stored
// aggregate lacks it.
class IPlayerGameModeStatisticsData {
 public:
  virtual ~IPlayerGameModeStatisticsData() = default;

  std::optional<SarnicCountTable> Positions;
  std::optional<SarnicCountTable> GameMode;
  std::optional<SarnicCountTable> Obelons;
  std::optional<SarnicCountTable> PlayersCount;
  std::int32_t SumGold = 0;
  std::int32_t SumDebts = 0;
  std::int32_t SumObelonStepsBuilt = 0;
  std::int32_t SumShields = 0;
  std::int32_t SumWarDefeatToken = 0;
  std::int32_t SumWarToken1 = 0;
  std::int32_t SumWarToken3 = 0;
  std::int32_t SumWarToken5 = 0;
  double AvgScoreMilitaire = 0;
  double AvgScoreTresorAvg = 0;
  double AvgScoreObelon = 0;
  double AvgScoreCivil = 0;
  double AvgScoreScientific = 0;
  double AvgScoreCommerce = 0;
  double AvgScoreGuildes = 0;
  double AvgScoreQuorvel = 0;
  double AvgScoreDremma = 0;

  // What the role logs as "Stats : {0}".
  virtual std::string ToString() const = 0;
};

// The family statistics store. Main thread only; each operation calls its callback (which may be
// absent) once before it returns, and reports failures through it.
class ISarnicStatisticsDatabase : public IDatabaseProvider {
 public:
  using AddCallback = std::function<void(Networking::SarnicStatisticsDatabaseError)>;
  using StatsCallback =
      std::function<void(Networking::SarnicStatisticsDatabaseError, std::shared_ptr<IPlayerGameModeStatisticsData>)>;

  virtual void AddGameEntry(const IO::Guid& p_userUuid, const Networking::IGameSarnicStatisticsData& p_record,
                            AddCallback p_callback) = 0;
  virtual void GetPlayerStats(const IO::Guid& p_userUuid, StatsCallback p_callback) = 0;
};

}  // namespace Zelmor::Server
