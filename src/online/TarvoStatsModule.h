#pragma once

#include <cstdint>
#include <optional>

#include "client/StatisticsClientModule.h"
#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/neighbours/GameModeStats.h"
#include "io/Guid.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class StatGameUtils;
class TarvoAccountDataSO;
class VictoryType;

// The game's statistics client: it sends the record the end-of-match step raises, answers the
// profile's per-mode and head-to-head requests with result events, and applies the Elo rating the
// server pushes (555) to the logged account.
class TarvoStatsModule : public Zelmor::Networking::Client::StatisticsClientModule {
 public:
  static constexpr const char* k_tag = "TarvoStatsModule";

  // The head-to-head counters of two accounts, read through the victory texts of the key tables.
  class FriendVersusData {
   public:
    FriendVersusData() = default;
    FriendVersusData(std::optional<Zelmor::Networking::FriendsVersusStatsData> p_statsData,
                     const Zelmor::IO::Guid& p_playerA, const Zelmor::IO::Guid& p_playerB,
                     const StatGameUtils* p_statsGameUtils)
        : m_playerA(p_playerA),
          m_playerB(p_playerB),
          m_statsData(std::move(p_statsData)),
          m_statsGameUtils(p_statsGameUtils) {}

    const Zelmor::IO::Guid& PlayerA() const { return m_playerA; }
    const Zelmor::IO::Guid& PlayerB() const { return m_playerB; }
    // 0 without a readable answer.
    std::int32_t Ties() const { return m_statsData ? m_statsData->Tie : 0; }
    const std::optional<Zelmor::Networking::FriendsVersusStatsData>& StatsData() const { return m_statsData; }

    // Two different accounts that are A and B, in either order.
    bool PlayersMatch(const Zelmor::IO::Guid& p_a, const Zelmor::IO::Guid& p_b) const;
    // The player's victories of that type; 0 for a third account or a type without a counter.
    std::int32_t GetVictory(const Zelmor::IO::Guid& p_player, const VictoryType* p_type) const;
    // The other player's victories of that type.
    std::int32_t GetDefeats(const Zelmor::IO::Guid& p_player, const VictoryType* p_type) const;

   private:
    Zelmor::IO::Guid m_playerA;
    Zelmor::IO::Guid m_playerB;
    std::optional<Zelmor::Networking::FriendsVersusStatsData> m_statsData;
    const StatGameUtils* m_statsGameUtils = nullptr;
  };

  // Requests: [account uuid, GameModeSO] and [uuid A, uuid B].
  Zelmor::Event* m_requestGetPlayerStatsEvent = nullptr;
  Zelmor::Event* m_requestGetFriendsStatsEvent = nullptr;
  // [record] from the end-of-match step.
  Zelmor::Event* m_sendStatsEvent = nullptr;
  // Results: [uuid, GameModeSO, GameModeStats], [FriendVersusData], [rating].
  Zelmor::Event* m_onStatsReceived = nullptr;
  Zelmor::Event* m_onVsFriendsStatsReceived = nullptr;
  Zelmor::Event* m_onEloUpdate = nullptr;
  StatGameUtils* m_statGameUtil = nullptr;
  TarvoAccountDataSO* m_tarvoAccountData = nullptr;
  Zelmor::IntVariable* m_eloAccountSyncVar = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoStatsModule>& p_fields);

  void Run() override;
  void Stop() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  void OnSendStats(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnRequestPlayerStats(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnRequestFriendsStats(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleEloUpdate(const Zelmor::Networking::IncommingMessagePtr& p_message);
  // The push's work, on the main thread.
  void ApplyElo(std::int32_t p_rating);

 private:
  void Listen(bool p_listen);
  bool m_eloHandlerSet = false;
};

}  // namespace Tarvo
