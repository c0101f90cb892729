#pragma once

// Step actions that move the application's status.

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class CurrentGameStatusSO;
class GameStatusSO;

// The prepare status becomes the playing status; any other status is left alone.
class InitGameStatusAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitGameStatusAction";

  CurrentGameStatusSO* m_currentGameStatus = nullptr;
  GameStatusSO* m_gameStatusPlaying = nullptr;
  GameStatusSO* m_gameStatusPrepare = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitGameStatusAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Sets a configured status.
class SetGameStatusAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "SetGameStatusAction";

  CurrentGameStatusSO* m_currentGameStatus = nullptr;
  GameStatusSO* m_gameStatusToFix = nullptr;

  static void Describe(Zelmor::Engine::FieldList<SetGameStatusAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
