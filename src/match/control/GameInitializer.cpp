/*
 * Resets the shared match objects in one pass during Awake: four groups of containers are emptied,
 * then the game over state is cleared, two counters go to zero and the military track's front line
 * is reset. Nothing is created or owned here, and Start is empty.
 */
#include "match/control/GameInitializer.h"

#include "common/variables/Variables.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/CardsContainer.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ResourcesContainer.h"

namespace Tarvo {

namespace {

// Works for any container type with a Clear method. An empty list does nothing, and a null entry
// is skipped without stopping the ones after it.
template <class C>
void ClearAll(const std::vector<C*>& p_containers) {
  for (C* container : p_containers)
    if (container != nullptr) container->Clear();
}

}  // namespace

void GameInitializer::Describe(Zelmor::Engine::FieldList<GameInitializer>& p_fields) {
  p_fields.Field("m_cardsContainer", &GameInitializer::m_cardsContainer);
  p_fields.Field("m_progressContainer", &GameInitializer::m_progressContainer);
  p_fields.Field("m_obelonsContainer", &GameInitializer::m_obelonsContainer);
  p_fields.Field("m_scientificSymbolContainer", &GameInitializer::m_scientificSymbolContainer);
  p_fields.Field("m_gameOver", &GameInitializer::m_gameOver);
  p_fields.Field("m_ageCounter", &GameInitializer::m_ageCounter);
  p_fields.Field("m_obelonDraft", &GameInitializer::m_obelonDraft);
  p_fields.Field("m_militaryTrack", &GameInitializer::m_militaryTrack);
}

void GameInitializer::Awake() {
  ClearAll(m_cardsContainer);
  ClearAll(m_progressContainer);
  ClearAll(m_obelonsContainer);
  ClearAll(m_scientificSymbolContainer);
  // Each of these single objects is optional; when one is unset, the others are still reset.
  if (m_gameOver != nullptr) m_gameOver->Clear();
  if (m_ageCounter != nullptr) m_ageCounter->Value(0);
  if (m_obelonDraft != nullptr) m_obelonDraft->Value(0);
  if (m_militaryTrack != nullptr) m_militaryTrack->ResetFrontline();
}

}  // namespace Tarvo
