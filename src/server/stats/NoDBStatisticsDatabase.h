#pragma once

#include <map>
#include <memory>
#include <vector>

#include "server/stats/IStatisticsDatabase.h"

namespace Zelmor::Server {

// The in-memory statistics store: the players' counters in creation order, never persisted. It keeps
// no raw records and has no head-to-head counters.
class NoDBStatisticsDatabase : public IStatisticsDatabase {
 public:
  using PlayerStatsDataNoDB = PlayerStatisticsData;
  using GameTypePlayerDataNoDB = GameTypePlayerData;

  void InitializeDatabase() override {}

  // Keeps nothing.
  void AddGameEntry(const IO::Guid& p_sender, const IO::StringMap& p_values, ErrorCallback p_callback) override;
  void UpdatePlayerStats(const IO::Guid& p_player, const IO::Guid& p_opponent, bool p_playerWin, bool p_opponentWin,
                         const std::string& p_gameType, const std::string& p_endReason,
                         ErrorCallback p_callback) override;
  // Keeps the record and entry it creates.
  void GetPlayerStats(const IO::Guid& p_player, const std::string& p_gameType, PlayerStatsCallback p_callback) override;
  // Raises std::logic_error "not implemented": this store has no such counters.
  void GetFriendsStats(const IO::Guid& p_playerA, const IO::Guid& p_playerB, FriendsStatsCallback p_callback) override;

  std::size_t PlayerCount() const { return m_players.size(); }

 private:
  // The player's entry for the game type, created when missing; none for the empty GUID.
  GameTypePlayerData* Entry(const IO::Guid& p_player, const std::string& p_gameType);

  std::vector<PlayerStatsDataNoDB> m_players;
  // The position of each player's record in the list.
  std::map<IO::Guid, std::size_t> m_index;
};

}  // namespace Zelmor::Server
