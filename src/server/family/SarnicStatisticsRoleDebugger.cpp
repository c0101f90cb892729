#include "server/family/SarnicStatisticsRoleDebugger.h"

#include <stdexcept>

#include "common/extensions/DateTimeExtension.h"
#include "platform/engine/SceneObject.h"

namespace Zelmor::Server {

void SarnicStatisticsRoleDebugger::Describe(Engine::FieldList<SarnicStatisticsRoleDebugger>& p_fields) {
  using D = SarnicStatisticsRoleDebugger;
  p_fields.Field("UserID", &D::UserID);
  p_fields.Field("ClientVersion", &D::ClientVersion);
  p_fields.Field("GameID", &D::GameID);
  p_fields.Field("Expansions", &D::Expansions);
  p_fields.Field("GameMode", &D::GameMode);
  p_fields.Field("PlayerCount", &D::PlayerCount);
  p_fields.Field("Position", &D::Position);
  p_fields.Field("Obelon", &D::Obelon);
  p_fields.Field("ObelonFace", &D::ObelonFace);
  p_fields.Field("ScoreMilitaire", &D::ScoreMilitaire);
  p_fields.Field("ScoreTresor", &D::ScoreTresor);
  p_fields.Field("ScoreObelon", &D::ScoreObelon);
  p_fields.Field("ScoreCivil", &D::ScoreCivil);
  p_fields.Field("ScoreCommerce", &D::ScoreCommerce);
  p_fields.Field("ScoreGuildes", &D::ScoreGuildes);
  p_fields.Field("ScoreScientifique", &D::ScoreScientifique);
  p_fields.Field("ScoreQuorvel", &D::ScoreQuorvel);
  p_fields.Field("ScoreDremma", &D::ScoreDremma);
  p_fields.Field("ObelonStepBuilt", &D::ObelonStepBuilt);
  p_fields.Field("Shields", &D::Shields);
  p_fields.Field("DefeatToken", &D::DefeatToken);
  p_fields.Field("WarToken1", &D::WarToken1);
  p_fields.Field("WarToken3", &D::WarToken3);
  p_fields.Field("WarToken5", &D::WarToken5);
  p_fields.Field("Gold", &D::Gold);
  p_fields.Field("Debts", &D::Debts);
}

void SarnicStatisticsRoleDebugger::Awake() { m_stats = GetComponent<SarnicStatisticsServerRole>(); }

ServerEditorGameEntry SarnicStatisticsRoleDebugger::Entry() const {
  ServerEditorGameEntry entry;
  entry.SetClientVersion(ClientVersion);
  entry.SetGameID(GameID);
  entry.SetExpansions(Expansions);
  entry.SetGameMode(GameMode);
  entry.SetPlayerCount(PlayerCount);
  entry.SetPosition(Position);
  entry.SetObelon(Obelon);
  entry.SetObelonFace(ObelonFace);
  entry.SetScoreMilitaire(ScoreMilitaire);
  entry.SetScoreTresor(ScoreTresor);
  entry.SetScoreObelon(ScoreObelon);
  entry.SetScoreCivil(ScoreCivil);
  entry.SetScoreCommerce(ScoreCommerce);
  entry.SetScoreGuildes(ScoreGuildes);
  entry.SetScoreScientifique(ScoreScientifique);
  entry.SetScoreQuorvel(ScoreQuorvel);
  entry.SetScoreDremma(ScoreDremma);
  entry.SetObelonStepBuilt(ObelonStepBuilt);
  entry.SetShields(Shields);
  entry.SetDefeatToken(DefeatToken);
  entry.SetWarToken1(WarToken1);
  entry.SetWarToken3(WarToken3);
  entry.SetWarToken5(WarToken5);
  entry.SetGold(Gold);
  entry.SetDebts(Debts);
  entry.SetTimestamp(DateTimeExtension::ToUnixEpoch(std::chrono::system_clock::now()));
  return entry;
}

IO::Guid SarnicStatisticsRoleDebugger::ParsedUser() const {
  const auto uuid = IO::Guid::TryParse(UserID);
  if (!uuid) throw std::invalid_argument("Unrecognized Guid format: '" + UserID + "'");
  return *uuid;
}

bool SarnicStatisticsRoleDebugger::AddGameEntry() {
  const IO::Guid user = ParsedUser();
  if (m_stats == nullptr) throw std::logic_error("No SarnicStatisticsServerRole beside the panel.");
  return m_stats->AddGameEntry(user, Entry(), [](Networking::SarnicStatisticsDatabaseError) {});
}

bool SarnicStatisticsRoleDebugger::PrintPlayerStats() {
  const IO::Guid user = ParsedUser();
  if (m_stats == nullptr) throw std::logic_error("No SarnicStatisticsServerRole beside the panel.");
  return m_stats->GetPlayerStats(
      user, [](Networking::SarnicStatisticsDatabaseError, const std::shared_ptr<IPlayerGameModeStatisticsData>&) {});
}

}  // namespace Zelmor::Server
