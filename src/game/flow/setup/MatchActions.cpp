/*
 * Puts the shared assets that track a match back to their starting state. Each reference is
 * checked on its own, so a missing one does not keep the rest from being reset.
 */
#include "game/flow/setup/MatchActions.h"

#include "common/variables/Variables.h"
#include "game/flow/status/GameOverSO.h"
#include "game/record/GameHistorySO.h"

namespace Tarvo {

void InitializeGameSO::Describe(Zelmor::Engine::FieldList<InitializeGameSO>& p_fields) {
  p_fields.Field("m_gameOverSO", &InitializeGameSO::m_gameOverSO);
  p_fields.Field("m_ageCounter", &InitializeGameSO::m_ageCounter);
  p_fields.Field("m_obelonDraft", &InitializeGameSO::m_obelonDraft);
  p_fields.Field("m_turnCounter", &InitializeGameSO::m_turnCounter);
  p_fields.Field("m_gameHistory", &InitializeGameSO::m_gameHistory);
  p_fields.Field("m_actionCounter", &InitializeGameSO::m_actionCounter);
}

void InitializeGameSO::Execute(const Zelmor::Args& /*p_args*/) {
  if (m_gameOverSO != nullptr) m_gameOverSO->Clear();
  // The counters are variables shared by pointer, so writing 0 here is seen by everything that
  // reads the same asset. A new per-match counter has to join this list, or it would carry its
  // value into the next match.
  for (Zelmor::IntVariable* counter : {m_ageCounter, m_obelonDraft, m_turnCounter, m_actionCounter})
    if (counter != nullptr) counter->Value(0);
  if (m_gameHistory != nullptr) m_gameHistory->ResetGameHistory();
}

}  // namespace Tarvo
