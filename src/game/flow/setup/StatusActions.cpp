/*
 * Changes the current game status held in a shared asset, either on condition that it is the
 * prepare status or unconditionally.
 */
#include "game/flow/setup/StatusActions.h"

#include "game/flow/status/CurrentGameStatusSO.h"

namespace Tarvo {

void InitGameStatusAction::Describe(Zelmor::Engine::FieldList<InitGameStatusAction>& p_fields) {
  p_fields.Field("m_currentGameStatus", &InitGameStatusAction::m_currentGameStatus);
  p_fields.Field("m_gameStatusPlaying", &InitGameStatusAction::m_gameStatusPlaying);
  p_fields.Field("m_gameStatusPrepare", &InitGameStatusAction::m_gameStatusPrepare);
}

void InitGameStatusAction::Execute(const Zelmor::Args& /*p_args*/) {
  // Statuses are compared by pointer, so m_gameStatusPrepare must be the very asset the current
  // status holds. Once the status is playing, running this again changes nothing.
  if (m_currentGameStatus != nullptr && m_currentGameStatus->Value() == m_gameStatusPrepare)
    m_currentGameStatus->Value(m_gameStatusPlaying);
}

void SetGameStatusAction::Describe(Zelmor::Engine::FieldList<SetGameStatusAction>& p_fields) {
  p_fields.Field("m_currentGameStatus", &SetGameStatusAction::m_currentGameStatus);
  p_fields.Field("m_gameStatusToFix", &SetGameStatusAction::m_gameStatusToFix);
}

void SetGameStatusAction::Execute(const Zelmor::Args& /*p_args*/) {
  // The former status is not looked at, and m_gameStatusToFix is passed as it stands, even when
  // null.
  if (m_currentGameStatus != nullptr) m_currentGameStatus->Value(m_gameStatusToFix);
}

}  // namespace Tarvo
