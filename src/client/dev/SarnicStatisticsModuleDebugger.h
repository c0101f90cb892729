#pragma once

#include <string>

#include "client/AuthClientModule.h"
#include "client/SarnicStatisticsClientModule.h"
#include "common/ZelmorBehavior.h"
#include "networking/payloads/GameSarnicStatisticsData.h"
#include "networking/payloads/SarnicGameValues.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Client {

// The game record the statistics module panel builds from its values, with a timestamp of 0.
class ClientEditorGameEntry : public GameSarnicStatisticsData {};

// The developer panel beside the family statistics client module: it sends a game of its values for
// the player Guid (700), or asks for that player's statistics (701). The module logs the answers.
class SarnicStatisticsModuleDebugger : public ZelmorBehavior, public SarnicGameValues {
 public:
  static constexpr const char* k_tag = "SarnicStatisticsModuleDebugger";

  // Player GUID, in text form.
  std::string Guid;

  static void Describe(Engine::FieldList<SarnicStatisticsModuleDebugger>& p_fields);

  SarnicStatisticsClientModule* Module() const { return m_stats; }
  ClientEditorGameEntry Entry() const;

  // "UsersOperation/Get stats" and "UsersOperation/Send game stats". Both raise std::invalid_argument
  // when Guid is no UUID and std::logic_error without the module; nothing is sent then. A value that
  // does not fit its wire field is the module's refusal: OutOfRange, o_error naming it.
  void GetUserStats();
  SarnicStatisticsClientModule::SendResult SendGameStats(std::string* o_error = nullptr);
  // Takes a record and does nothing with it.
  void SendGameStats(const IGameSarnicStatisticsData& p_record);

 protected:
  void Awake() override;

 private:
  IO::Guid ParsedGuid() const;
  SarnicStatisticsClientModule& StatsModule() const;

  SarnicStatisticsClientModule* m_stats = nullptr;
  // Found beside the panel; not used.
  AuthClientModule* m_auth = nullptr;
};

}  // namespace Zelmor::Networking::Client
