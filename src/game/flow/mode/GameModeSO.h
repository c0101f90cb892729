#pragma once

// The kinds of match: game modes, the challenge mode and the current mode.

#include <cstdint>
#include <string>

#include "common/events/Event.h"
#include "common/variables/SynchVariable.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class IBrain;
class PlayersControllerSO;
class LoggedAccountSO;

// One way of playing: the scene, the event that starts the game-step machine, the two brains and
// how names, portraits and ratings are filled in.
class GameModeSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "GameModeSO";
  enum class SceneGame : int32_t { InGame = 0, Tutorial = 1 };

  SceneGame m_sceneGame = SceneGame::InGame;
  Zelmor::Event* m_startStateMachineEvent = nullptr;
  bool m_switchView = false;
  PlayersControllerSO* m_playersCtrl = nullptr;
  IBrain* m_playerBrain = nullptr;
  IBrain* m_opponantBrain = nullptr;
  Zelmor::IntVariable* m_avatarAccountPlayerID = nullptr;
  Zelmor::IntVariable* m_avatarPlayerID = nullptr;
  int32_t m_avatarPlayer = 0;
  bool m_overridePlayerAvatar = false;
  Zelmor::IntVariable* m_playerEloRankIG = nullptr;
  Zelmor::IntVariable* m_eloPlayerAccount = nullptr;
  bool m_overrideEloRankPlayer = false;
  int32_t m_playerEloRank = 0;
  int32_t m_avatarOpponant = 0;
  Zelmor::IntVariable* m_opponantPortraitID = nullptr;
  bool m_useStaticPlayerPseudo = false;
  LoggedAccountSO* m_tarvoAccountDataSO = nullptr;
  std::string m_playerPseudo;
  std::string m_opponantPseudo;
  Zelmor::IntVariable* m_opponantEloSyncVar = nullptr;
  bool m_forceEloOpponent = false;
  int32_t m_eloOpponant = 0;

  static void Describe(Zelmor::Engine::FieldList<GameModeSO>& p_fields);

  virtual Zelmor::Event* GetStartStateMachineEvent() const { return m_startStateMachineEvent; }

  SceneGame Scene() const { return m_sceneGame; }
  bool SwitchView() const { return m_switchView; }
  bool UseEloPlayerAccount() const { return !m_overrideEloRankPlayer; }
  bool UseAccountPseudo() const { return !m_useStaticPlayerPseudo; }
  int32_t AvatarOpponant() const { return m_avatarOpponant; }
  // Stores the portrait id and shows it as the opponent's portrait.
  void AvatarOpponant(int32_t p_avatar);
  // The opponent's rating in the match (0 without its variable).
  int32_t EloOpponent() const;
  void EloOpponent(int32_t p_elo);

  // Applies the mode before a match: brains, portraits, names and ratings.
  void SetupGameMode();
};

// The challenge mode: the joining side starts the machine with its own event.
class DefiModeSO : public GameModeSO {
 public:
  static constexpr const char* k_tag = "DefiModeSO";

  bool m_isClient = false;
  Zelmor::Event* m_forceClientStateMachineEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<DefiModeSO>& p_fields);

  bool IsClient() const { return m_isClient; }
  void IsClient(bool p_isClient) { m_isClient = p_isClient; }

  Zelmor::Event* GetStartStateMachineEvent() const override {
    return m_isClient ? m_forceClientStateMachineEvent : m_startStateMachineEvent;
  }
};

// The mode of the current or next match.
class SyncGameModeSO : public Zelmor::SynchVariable<GameModeSO*> {
 public:
  static constexpr const char* k_tag = "SyncGameModeSO";
  static void Describe(Zelmor::Engine::FieldList<SyncGameModeSO>& p_fields) {
    p_fields.Base<Zelmor::SynchVariable<GameModeSO*>>();
  }
};

}  // namespace Tarvo
