#pragma once

#include <vector>

#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Engine {
class SceneTemplate;
}

namespace Tarvo {

class GameModeSO;
class SyncGameModeSO;

// The controller objects to create for one game mode.
struct InstanceRequest {
  GameModeSO* m_gameMode = nullptr;
  std::vector<Zelmor::Engine::SceneTemplate*> m_sceneObjects;

  GameModeSO* GameMode() const { return m_gameMode; }
  const std::vector<Zelmor::Engine::SceneTemplate*>& SceneObjects() const { return m_sceneObjects; }

  static void Describe(Zelmor::Engine::FieldList<InstanceRequest>& p_fields);
};

// Creates, under its own object, the controller objects listed for the current game mode.
class ControllerInstancier : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "ControllerInstancier";

  SyncGameModeSO* m_currentGameMode = nullptr;
  std::vector<InstanceRequest> m_sceneObjectsByGameMode;

  static void Describe(Zelmor::Engine::FieldList<ControllerInstancier>& p_fields);

  void ParseGameMode(GameModeSO* p_gameMode);

 protected:
  void OnEnable() override;
};

}  // namespace Tarvo
