#pragma once

#include <cstdint>
#include <string>

#include "common/ZelmorBehavior.h"
#include "networking/payloads/GameSarnicStatisticsData.h"
#include "networking/payloads/SarnicGameValues.h"
#include "platform/engine/FieldList.h"
#include "server/family/SarnicStatisticsServerRole.h"

namespace Zelmor::Server {

// The game record the role panel builds from its values.
class ServerEditorGameEntry : public Networking::GameSarnicStatisticsData {};

// The developer panel of the family statistics role (zlm_dev famstats-role): beside the role, it adds
// a game of its values for the player UserID, or asks for that player's statistics. The role and its
// store log what happens; the completions do nothing.
class SarnicStatisticsRoleDebugger : public ZelmorBehavior, public Networking::SarnicGameValues {
 public:
  static constexpr const char* k_tag = "SarnicStatisticsRoleDebugger";

  std::string UserID;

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
