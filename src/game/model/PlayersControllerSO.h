#pragma once

#include "platform/engine/DataAsset.h"
#include "platform/engine/Ref.h"

namespace Zelmor::Engine {
class Component;
class SceneTemplate;
}  // namespace Zelmor::Engine

namespace Tarvo {

class IBrain;
class IPlayerController;
class PlayerSO;

// Ties the two sides of a match together and owns the turn order: the players, their brains, the
// controllers made for the match, the first player, the current one (one slot for the whole class,
// kept across scene loads) and the next one.
class PlayersControllerSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "PlayersControllerSO";

  // Carries the controller component; instantiated once per side.
  Zelmor::Engine::SceneTemplate* m_playerTemplate = nullptr;
  PlayerSO* m_player = nullptr;
  IBrain* m_playerBrain = nullptr;
  PlayerSO* m_opponent = nullptr;
  IBrain* m_opponantBrain = nullptr;

  static void Describe(Zelmor::Engine::FieldList<PlayersControllerSO>& p_fields);

  PlayerSO* FirstPlayer() const { return m_firstPlayer; }
  PlayerSO* NextPlayer() const { return m_nextPlayer; }
  void SetNextPlayer(PlayerSO* p_player) { m_nextPlayer = p_player; }
  // One slot for the whole class, readable without an instance.
  static PlayerSO* CurrentPlayer();
  void SetCurrentPlayer(PlayerSO* p_player);
  PlayerSO* Player() const { return m_player; }
  PlayerSO* Opponent() const { return m_opponent; }
  bool ReplayNextTurn() const { return m_replayNextTurn; }
  void SetReplayNextTurn(bool p_replay) { m_replayNextTurn = p_replay; }
  IBrain* PlayerBrain() const { return m_playerBrain; }
  IBrain* OpponantBrain() const { return m_opponantBrain; }
  IPlayerController* PlayerCtrl() const { return m_playerCtrl.Get(); }
  IPlayerController* OpposantCtrl() const { return m_opposantCtrl.Get(); }

  // The player side's controller when the player side is current, else the opponent side's (also
  // when no player is current).
  IPlayerController* CurrentPlayerCtrl() const;
  // The same, as the match layer's controller class.
  template <class T>
  T* CurrentPlayerCtrlAs() const {
    return dynamic_cast<T*>(CurrentPlayerCtrl());
  }
  bool IsCurrentPlayer(const PlayerSO* p_player) const;
  // Null for null or for a player of neither side.
  IPlayerController* GetPlayerController(const PlayerSO* p_player) const;

  void FixBrain(IBrain* p_playerBrain, IBrain* p_opponantBrain);
  // One controller per side from the template, in the active scene, each knowing the other.
  void CreatePlayers();
  void InitPlayers();
  void FixFirstPlayer(PlayerSO* p_player);
  // Draws the first player: each side with even chance.
  void FixFirstPlayer();
  void SetFirstAgePlayer(PlayerSO* p_player);
  void SwapCurrentPlayer();
  void SwapPlayerToNext();
  void ResetCurrentPlayer();

 private:
  // A controller of the match scene; it reads as absent once its component is destroyed.
  struct ControllerRef {
    Zelmor::Engine::Ref<Zelmor::Engine::Component> component;
    IPlayerController* controller = nullptr;
    IPlayerController* Get() const { return component ? controller : nullptr; }
  };

  ControllerRef CreateController(PlayerSO* p_player, IBrain* p_brain) const;

  static Zelmor::Engine::Ref<PlayerSO> s_currentPlayer;

  PlayerSO* m_firstPlayer = nullptr;
  PlayerSO* m_nextPlayer = nullptr;
  ControllerRef m_playerCtrl;
  ControllerRef m_opposantCtrl;
  bool m_replayNextTurn = false;
};

}  // namespace Tarvo
