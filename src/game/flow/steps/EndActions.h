#pragma once

// Step actions of the match end: the civil victory after the last age, and the network notices.

#include <string>

#include "game/flow/GameStep.h"
#include "game/flow/neighbours/NetworkNotificationType.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class GameOverSO;
class PlayersControllerSO;
class VictoryType;

// Decides the civil outcome: more running points, then more blue-card points, else a tie.
class CivilVictoryAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "CivilVictoryAction";

  PlayersControllerSO* m_playersCtrl = nullptr;
  GameOverSO* m_gameOverSO = nullptr;
  VictoryType* m_civilVictory = nullptr;
  VictoryType* m_tie = nullptr;
  Zelmor::Event* m_civilianVictoryEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<CivilVictoryAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Raises a network notice [kind, text], the text translated when localised.
class NetworkNotificationAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "NetworkNotificationAction";

  Zelmor::Event* m_networkNotificationEvent = nullptr;
  NetworkNotificationType m_networkNotificationType = NetworkNotificationType::Info;
  std::string m_messsageNotification;
  bool m_localized = false;
  std::string m_localizedID;

  bool IsLocalized() const { return m_localized; }
  bool IsNotLocalized() const { return !m_localized; }

  static void Describe(Zelmor::Engine::FieldList<NetworkNotificationAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
