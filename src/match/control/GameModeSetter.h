#pragma once

#include <vector>

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class GameModeSO;
class SyncGameModeSO;

// Raises the set-game-mode event with its mode; bound to a control.
class GameModeSetter : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "GameModeSetter";

  Zelmor::Event* m_gameModeEventSetter = nullptr;
  GameModeSO* m_gameMode = nullptr;

  static void Describe(Zelmor::Engine::FieldList<GameModeSetter>& p_fields);

  void FixGameMode();
};

// A setter whose mode follows the current game mode while that mode is one of the cachable ones, so
// the control brings the player back to the last such mode played.
class CachedGameModeSetter : public GameModeSetter {
 public:
  static constexpr const char* k_tag = "CachedGameModeSetter";

  std::vector<GameModeSO*> m_gameModeCachable;
  SyncGameModeSO* m_currGameMode = nullptr;

  static void Describe(Zelmor::Engine::FieldList<CachedGameModeSetter>& p_fields);

  void OnGameModeChange(GameModeSO* p_gameMode);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tarvo
