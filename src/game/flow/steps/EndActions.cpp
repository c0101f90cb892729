#include "game/flow/steps/EndActions.h"

#include "common/events/Event.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "platform/localization/Localization.h"

namespace Tarvo {

// ---- CivilVictoryAction ------------------------------------------------------------------------

void CivilVictoryAction::Describe(Zelmor::Engine::FieldList<CivilVictoryAction>& p_fields) {
  p_fields.Field("m_playersCtrl", &CivilVictoryAction::m_playersCtrl);
  p_fields.Field("m_gameOverSO", &CivilVictoryAction::m_gameOverSO);
  p_fields.Field("m_civilVictory", &CivilVictoryAction::m_civilVictory);
  p_fields.Field("m_tie", &CivilVictoryAction::m_tie);
  p_fields.Field("m_civilianVictoryEvent", &CivilVictoryAction::m_civilianVictoryEvent);
}

namespace {

int BlueScore(const PlayerSO& p_player) {
  int blue = 0, green = 0, yellow = 0, guild = 0, obelons = 0, progress = 0, gold = 0, military = 0, total = 0;
  p_player.CalculScores(blue, green, yellow, guild, obelons, progress, gold, military, total);
  return blue;
}

}  // namespace

void CivilVictoryAction::Execute(const Zelmor::Args& /*p_args*/) {
  if (m_playersCtrl == nullptr || m_gameOverSO == nullptr) return;
  PlayerSO* current = m_playersCtrl->CurrentPlayer();
  PlayerSO* opponent = current != nullptr ? current->Opponant() : nullptr;
  if (current == nullptr || opponent == nullptr) return;
  if (current->VictoryPoints() != opponent->VictoryPoints()) {
    m_gameOverSO->VictoryType = m_civilVictory;
    m_gameOverSO->Winner = current->VictoryPoints() > opponent->VictoryPoints() ? current : opponent;
  } else {
    const int currentBlue = BlueScore(*current);
    const int opponentBlue = BlueScore(*opponent);
    if (currentBlue == opponentBlue) {
      m_gameOverSO->VictoryType = m_tie;
    } else {
      m_gameOverSO->VictoryType = m_civilVictory;
      m_gameOverSO->Winner = currentBlue > opponentBlue ? current : opponent;
    }
  }
  if (m_gameOverSO->Winner != nullptr && m_civilianVictoryEvent != nullptr)
    m_civilianVictoryEvent->Raise({m_gameOverSO->Winner});
}

// ---- NetworkNotificationAction -----------------------------------------------------------------

void NetworkNotificationAction::Describe(Zelmor::Engine::FieldList<NetworkNotificationAction>& p_fields) {
  p_fields.Field("m_networkNotificationEvent", &NetworkNotificationAction::m_networkNotificationEvent);
  p_fields.Field("m_networkNotificationType", &NetworkNotificationAction::m_networkNotificationType);
  p_fields.Field("m_messsageNotification", &NetworkNotificationAction::m_messsageNotification);
  p_fields.Field("m_localized", &NetworkNotificationAction::m_localized);
  p_fields.Field("m_localizedID", &NetworkNotificationAction::m_localizedID);
}

void NetworkNotificationAction::Execute(const Zelmor::Args& /*p_args*/) {
  std::string text =
      m_localized ? Zelmor::Localization::Localizer::Instance().Translate(m_localizedID) : m_messsageNotification;
  if (m_networkNotificationEvent != nullptr) m_networkNotificationEvent->Raise({m_networkNotificationType, text});
}

}  // namespace Tarvo
