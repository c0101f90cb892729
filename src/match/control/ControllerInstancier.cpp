/*
 * When enabled, reads the current game mode and instantiates, under its own scene object, the
 * templates of the entries listed for that mode.
 */
#include "match/control/ControllerInstancier.h"

#include "game/flow/mode/GameModeSO.h"
#include "platform/engine/SceneFile.h"

namespace Tarvo {

void InstanceRequest::Describe(Zelmor::Engine::FieldList<InstanceRequest>& p_fields) {
  p_fields.Field("m_gameMode", &InstanceRequest::m_gameMode);
  p_fields.Field("m_sceneObjects", &InstanceRequest::m_sceneObjects);
}

void ControllerInstancier::Describe(Zelmor::Engine::FieldList<ControllerInstancier>& p_fields) {
  p_fields.Field("m_currentGameMode", &ControllerInstancier::m_currentGameMode);
  p_fields.Field("m_sceneObjectsByGameMode", &ControllerInstancier::m_sceneObjectsByGameMode);
}

void ControllerInstancier::ParseGameMode(GameModeSO* p_gameMode) {
  // The loop doesn't stop at the first match: two entries for the same mode both get their
  // templates created, in list order. Null templates are skipped.
  for (const InstanceRequest& request : m_sceneObjectsByGameMode) {
    if (request.GameMode() != p_gameMode) continue;
    for (Zelmor::Engine::SceneTemplate* sceneObject : request.SceneObjects())
      if (sceneObject != nullptr) Zelmor::Engine::Instantiate(*sceneObject, GetSceneObject());
  }
}

void ControllerInstancier::OnEnable() {
  // Without a mode variable the lookup runs with null, which matches only entries whose own mode
  // is null.
  ParseGameMode(m_currentGameMode != nullptr ? m_currentGameMode->Value() : nullptr);
}

}  // namespace Tarvo
