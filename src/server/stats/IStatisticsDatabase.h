#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/payloads/ServiceResults.h"
#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// The result of every statistics-store operation (logged by name with ToString).
using Networking::StatisticsDatabaseError;

// One player's counters for one game type: ties, and victories and defeats by end reason. A map that
// a stored entry lacks stays absent (it cannot be counted into).
class IGameTypePlayerData {
 public:
  virtual ~IGameTypePlayerData() = default;
  virtual std::int32_t TieCount() const = 0;
  virtual void SetTieCount(std::int32_t p_value) = 0;
  virtual const std::optional<IO::StringIntMap>& VictoryValues() const = 0;
  virtual std::optional<IO::StringIntMap>& VictoryValues() = 0;
  virtual const std::optional<IO::StringIntMap>& DefeatValues() const = 0;
  virtual std::optional<IO::StringIntMap>& DefeatValues() = 0;
};

// The counters as plain values; a new entry has no ties and two empty maps.
class GameTypePlayerData : public IGameTypePlayerData {
 public:
  std::int32_t TieCount() const override { return m_tieCount; }
  void SetTieCount(std::int32_t p_value) override { m_tieCount = p_value; }
  const std::optional<IO::StringIntMap>& VictoryValues() const override { return m_victoryValues; }
  std::optional<IO::StringIntMap>& VictoryValues() override { return m_victoryValues; }
  const std::optional<IO::StringIntMap>& DefeatValues() const override { return m_defeatValues; }
  std::optional<IO::StringIntMap>& DefeatValues() override { return m_defeatValues; }

 private:
  std::int32_t m_tieCount = 0;
  std::optional<IO::StringIntMap> m_victoryValues = IO::StringIntMap();
  std::optional<IO::StringIntMap> m_defeatValues = IO::StringIntMap();
};

// One player's counters by game type.
class IPlayerStatisticsData {
 public:
  virtual ~IPlayerStatisticsData() = default;
  virtual const IO::Guid& UUID() const = 0;
  virtual const std::map<std::string, GameTypePlayerData>& GameTypesValues() const = 0;
  virtual std::map<std::string, GameTypePlayerData>& GameTypesValues() = 0;
};

class PlayerStatisticsData : public IPlayerStatisticsData {
 public:
  explicit PlayerStatisticsData(const IO::Guid& p_uuid) : m_uuid(p_uuid) {}
  const IO::Guid& UUID() const override { return m_uuid; }
  const std::map<std::string, GameTypePlayerData>& GameTypesValues() const override { return m_gameTypes; }
  std::map<std::string, GameTypePlayerData>& GameTypesValues() override { return m_gameTypes; }

 private:
  IO::Guid m_uuid;
  std::map<std::string, GameTypePlayerData> m_gameTypes;
};

// One stored end-of-match record, as it came.
class IGameStatisticsData {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~IGameStatisticsData() = default;
  virtual const IO::Guid& UUID() const = 0;
  virtual TimePoint CreationDate() const = 0;
  virtual const IO::StringMap& StringValues() const = 0;
};

// One player's victories in the head-to-head counters of two friends.
class IGamesVSFriendPlayerStatData {
 public:
  virtual ~IGamesVSFriendPlayerStatData() = default;
  virtual const IO::Guid& UUID() const = 0;
  virtual const IO::StringIntMap& VictoryValues() const = 0;
};

class IEncounterFriendsStatisticsData {
 public:
  virtual ~IEncounterFriendsStatisticsData() = default;
  virtual const std::vector<IO::Guid>& UUIDs() const = 0;
  virtual const std::vector<std::string>& Usernames() const = 0;
  virtual const std::vector<std::shared_ptr<IGamesVSFriendPlayerStatData>>& GameWonValues() const = 0;
};

// The match statistics store. Main thread only; each operation calls its callback (when given one)
// exactly once before it returns, unless an exception leaves the operation first.
class IStatisticsDatabase : public IDatabaseProvider {
 public:
  using ErrorCallback = std::function<void(StatisticsDatabaseError)>;
  // The entry is the caller's own copy.
  using PlayerStatsCallback = std::function<void(StatisticsDatabaseError, std::shared_ptr<IGameTypePlayerData>)>;
  using FriendsStatsCallback =
      std::function<void(StatisticsDatabaseError, std::shared_ptr<IEncounterFriendsStatisticsData>)>;

  // Keeps the record as it came, under the sender.
  virtual void AddGameEntry(const IO::Guid& p_sender, const IO::StringMap& p_values, ErrorCallback p_callback) = 0;
  // Counts one result for both players under the game type and end reason; an empty GUID is no
  // player, and an opponent who is the player himself is none.
  virtual void UpdatePlayerStats(const IO::Guid& p_player, const IO::Guid& p_opponent, bool p_playerWin,
                                 bool p_opponentWin, const std::string& p_gameType, const std::string& p_endReason,
                                 ErrorCallback p_callback) = 0;
  // The player's counters for that game type; a player or game type without counters gets a new
  // empty entry.
  virtual void GetPlayerStats(const IO::Guid& p_player, const std::string& p_gameType,
                              PlayerStatsCallback p_callback) = 0;
  // The head-to-head counters of the two players, or none.
  virtual void GetFriendsStats(const IO::Guid& p_playerA, const IO::Guid& p_playerB,
                               FriendsStatsCallback p_callback) = 0;
};

// The counting both stores share: p is the player's entry, o the opponent's (either may be missing).
// A win adds a victory to p and a defeat to o under the end reason, a loss the reverse, anything else
// a tie to both; the player's win counts when both flags are set. A map that an entry lacks is
// skipped, and p_onMissingMap (when given) is told.
void CountResult(IGameTypePlayerData* p_player, IGameTypePlayerData* p_opponent, bool p_playerWin, bool p_opponentWin,
                 const std::string& p_endReason, const std::function<void()>& p_onMissingMap);

}  // namespace Zelmor::Server
