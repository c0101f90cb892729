#pragma once

#include "common/events/Event.h"
#include "game/flow/GameStepBehaviour.h"
#include "platform/engine/FieldList.h"
#include "platform/engine/Routine.h"

namespace Zelmor {
class BoolVariable;
class GuardSO;
}  // namespace Zelmor

namespace Tarvo {

class CardElement;
class CurrentGameStatusSO;
class GameConfigSO;
class GameModeSO;
class GameOverSO;
class GameStatusSO;
class PlayerSO;
class PlayersControllerSO;
class SyncGameModeSO;
class VictoryType;

// The match scene's controller: starts the game-step machine, judges every move through the guards
// bound to its own functions, and decides the outcomes no step action decides (supremacies, the
// symbol-pair token pick, the seventh monument, the replay power, surrender).
class GameController : public GameStepBehaviour {
 public:
  static constexpr const char* k_tag = "GameController";

  // The match content: the single argument of the current mode's start event.
  GameConfigSO* m_gameConfig = nullptr;
  SyncGameModeSO* m_gameMode = nullptr;
  CurrentGameStatusSO* m_gameStatus = nullptr;
  GameStatusSO* m_leavingGameStatus = nullptr;
  GameStatusSO* m_playingGameStatus = nullptr;
  Zelmor::BoolVariable* m_synchingGame = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  Zelmor::Event* m_leaveGameEvent = nullptr;
  Zelmor::Event* m_waitForPickProgress = nullptr;
  Zelmor::Event* m_replayEvent = nullptr;
  Zelmor::Event* m_scientificSymbolAdded = nullptr;
  Zelmor::Event* m_scientificSupremacyEvent = nullptr;
  Zelmor::Event* m_militarySupremacyEvent = nullptr;
  Zelmor::Event* m_playerWonBySurrenderEvent = nullptr;
  Zelmor::Event* m_militaryTrackReachEnd = nullptr;
  Zelmor::Event* m_obelonBuilt = nullptr;
  Zelmor::Event* m_onOpponentLeaves = nullptr;
  Zelmor::Event* m_onPlayerLostConnection = nullptr;
  Zelmor::Event* m_messageNotifier = nullptr;
  Zelmor::GuardSO* m_isCurrentPlayerGuard = nullptr;
  Zelmor::GuardSO* m_isDraftableObelonGuard = nullptr;
  Zelmor::GuardSO* m_isDiscardableCardGuard = nullptr;
  Zelmor::GuardSO* m_isBuildableCardGuard = nullptr;
  Zelmor::GuardSO* m_isBuildableObelonGuard = nullptr;
  Zelmor::GuardSO* m_isDestroyableGreyCard = nullptr;
  Zelmor::GuardSO* m_isDestroyableBrownCard = nullptr;
  Zelmor::GuardSO* m_isBuildableFromDiscard = nullptr;
  Zelmor::GuardSO* m_isOutProgressPickable = nullptr;
  Zelmor::GuardSO* m_isProgressPickable = nullptr;
  Zelmor::GuardSO* m_isPlayerChoosable = nullptr;
  GameOverSO* m_gameOverSO = nullptr;
  VictoryType* m_scientificSupremacy = nullptr;
  VictoryType* m_militarySupremacy = nullptr;
  VictoryType* m_abandon = nullptr;
  Zelmor::Event* m_debugGameOverEvent = nullptr;
  VictoryType* m_debugVictoryType = nullptr;
  PlayerSO* m_debugPlayer = nullptr;

  static void Describe(Zelmor::Engine::FieldList<GameController>& p_fields);

  PlayersControllerSO* PlayersCtrl() const { return m_playersCtrl; }

  bool IsSceneReady() const;
  // Raises the current mode's start event with the match content; without a mode, or a mode without
  // a start event, nothing starts.
  void InitGame();
  Zelmor::Engine::Routine WaitingForSceneready();

  virtual void HandleLeaveGame(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  virtual bool VerifyPlayerTurn(const Zelmor::Args& p_args);
  virtual bool IsDiscardableCardBoard(const Zelmor::Args& p_args);
  virtual bool IsBuildableCard(const Zelmor::Args& p_args);
  virtual bool IsPickableObelon(const Zelmor::Args& p_args);
  virtual bool IsBuildableObelon(const Zelmor::Args& p_args);
  virtual bool IsDestroyableGreyCard(const Zelmor::Args& p_args);
  virtual bool IsDestroyableBrownCard(const Zelmor::Args& p_args);
  virtual bool IsBuildableFromDiscard(const Zelmor::Args& p_args);
  virtual bool IsPickableOutProgress(const Zelmor::Args& p_args);
  virtual bool IsPickableProgress(const Zelmor::Args& p_args);
  virtual bool IsChoosablePlayer(const Zelmor::Args& p_args);
  virtual bool IsDestroyableCard(PlayerSO* p_player, PlayerSO* p_target, CardElement* p_card);

  void SetPlayerWonBySurrender(PlayerSO* p_winner);
  void RemoveUnbuiltObelons(PlayerSO* p_player);
  // Developer operation: forces the debug outcome, decided or not.
  void FakeVictory();

  void HandleReplay(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleScientificSymbolAdded(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleMilitaryTrackReachEnd(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleObelonBuilt(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleOpponentLeaves(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandlePlayerLostConnection(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  // Writes the outcome unless the match is already decided; false when it was.
  bool WriteOutcome(VictoryType* p_type, PlayerSO* p_winner);
  bool IsPlaying() const;
  void Notify(int32_t p_kind, const std::string& p_text);
  void BindGuards(bool p_bind);
};

// Registers the match control types. Safe to call more than once.
void RegisterGameControllerTypes();

}  // namespace Tarvo
