#include "match/control/GameModeSetter.h"

#include <algorithm>

#include "game/flow/mode/GameModeSO.h"

namespace Tarvo {

void GameModeSetter::Describe(Zelmor::Engine::FieldList<GameModeSetter>& p_fields) {
  p_fields.Field("m_gameModeEventSetter", &GameModeSetter::m_gameModeEventSetter);
  p_fields.Field("m_gameMode", &GameModeSetter::m_gameMode);
}

void GameModeSetter::FixGameMode() {
  if (m_gameModeEventSetter != nullptr) m_gameModeEventSetter->Raise({m_gameMode});
}

void CachedGameModeSetter::Describe(Zelmor::Engine::FieldList<CachedGameModeSetter>& p_fields) {
  p_fields.Base<GameModeSetter>();
  p_fields.Field("m_gameModeCachable", &CachedGameModeSetter::m_gameModeCachable);
  p_fields.Field("m_currGameMode", &CachedGameModeSetter::m_currGameMode);
}

// The variable notifies after taking its new value, so comparing with it would never let a mode
// through: any cachable mode is stored, other modes leave the stored one alone.
void CachedGameModeSetter::OnGameModeChange(GameModeSO* p_gameMode) {
  if (p_gameMode == nullptr) return;
  if (std::find(m_gameModeCachable.begin(), m_gameModeCachable.end(), p_gameMode) == m_gameModeCachable.end()) return;
  m_gameMode = p_gameMode;
}

void CachedGameModeSetter::OnEnable() {
  if (m_currGameMode == nullptr) return;
  m_currGameMode->OnValueChanged.Add(
      Zelmor::Delegate<void(GameModeSO*)>(this, &CachedGameModeSetter::OnGameModeChange));
  OnGameModeChange(m_currGameMode->Value());
}

void CachedGameModeSetter::OnDisable() {
  if (m_currGameMode == nullptr) return;
  m_currGameMode->OnValueChanged.Remove(
      Zelmor::Delegate<void(GameModeSO*)>(this, &CachedGameModeSetter::OnGameModeChange));
}

}  // namespace Tarvo
