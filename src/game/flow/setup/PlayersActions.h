#pragma once

// Step actions that set the two players and the military track up for a match.

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class MilitaryTrack;
class PlayerSO;
class PlayersControllerSO;

// Creates the player controllers, resets both players and fixes the first player (forced or drawn).
class InitializePlayersAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitializePlayersAction";

  PlayersControllerSO* m_playersCtrl = nullptr;
  bool m_forceFirstPlayer = false;
  PlayerSO* m_firstPlayer = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitializePlayersAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

class InitializeMilitaryTrackAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitializeMilitaryTrackAction";

  MilitaryTrack* m_militaryTrack = nullptr;
  PlayerSO* m_player = nullptr;
  PlayerSO* m_opponent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitializeMilitaryTrackAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
