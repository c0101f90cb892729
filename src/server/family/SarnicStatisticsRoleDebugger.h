#pragma once

#include <cstdint>
#include <string>

#include "common/ZelmorBehavior.h"
#include "networking/payloads/GameSarnicStatisticsData.h"
#include "platform/engine/FieldList.h"
#include "server/family/SarnicStatisticsServerRole.h"

namespace Zelmor::Server {

// The game record the role panel builds from its values.
class ServerEditorGameEntry : public Networking::GameSarnicStatisticsData {};

// The developer panel of the family statistics role (zlm_dev famstats-role): beside the role, it adds
// a game of its values for the player UserID, or asks for that player's statistics. The role and its
// store log what happens; the completions do nothing.
class SarnicStatisticsRoleDebugger : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "SarnicStatisticsRoleDebugger";

  std::string UserID;
  std::string ClientVersion;
  std::string GameID;
  std::int32_t Expansions = 0;
  std::int32_t GameMode = 0;
  std::int32_t PlayerCount = 0;
  std::int32_t Position = 0;
  std::int32_t Obelon = 0;
  std::string ObelonFace;
  std::int32_t ScoreMilitaire = 0;
  std::int32_t ScoreTresor = 0;
  std::int32_t ScoreObelon = 0;
  std::int32_t ScoreCivil = 0;
  std::int32_t ScoreCommerce = 0;
  std::int32_t ScoreGuildes = 0;
  std::int32_t ScoreScientifique = 0;
  std::int32_t ScoreQuorvel = 0;
  std::int32_t ScoreDremma = 0;
  std::int32_t ObelonStepBuilt = 0;
  std::int32_t Shields = 0;
  std::int32_t DefeatToken = 0;
  std::int32_t WarToken1 = 0;
  std::int32_t WarToken3 = 0;
  std::int32_t WarToken5 = 0;
  std::int32_t Gold = 0;
  std::int32_t Debts = 0;

  static void Describe(Engine::FieldList<SarnicStatisticsRoleDebugger>& p_fields);

  void Awake() override;

  // "AddGameEntry": the values and the current time as the record. Raises std::invalid_argument when
  // UserID is no UUID (nothing is stored). False when the role has no store (it logged so).
  bool AddGameEntry();
  // "Player Stats": the same for the player's statistics.
  bool PrintPlayerStats();

  SarnicStatisticsServerRole* Role() const { return m_stats; }
  ServerEditorGameEntry Entry() const;

 private:
  IO::Guid ParsedUser() const;

  SarnicStatisticsServerRole* m_stats = nullptr;
};

}  // namespace Zelmor::Server
