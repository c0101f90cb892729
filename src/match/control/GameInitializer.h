#pragma once

#include <vector>

#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class CardsContainer;
class GameOverSO;
class MilitaryTrack;
class ObelonsContainer;
class ProgressContainer;
class ScientificSymbolsContainer;

// Empties the match model when the match scene loads, so a new match never sees the last one's state.
class GameInitializer : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "GameInitializer";

  std::vector<CardsContainer*> m_cardsContainer;
  std::vector<ProgressContainer*> m_progressContainer;
  std::vector<ObelonsContainer*> m_obelonsContainer;
  std::vector<ScientificSymbolsContainer*> m_scientificSymbolContainer;
  GameOverSO* m_gameOver = nullptr;
  Zelmor::IntVariable* m_ageCounter = nullptr;
  Zelmor::IntVariable* m_obelonDraft = nullptr;
  MilitaryTrack* m_militaryTrack = nullptr;

  static void Describe(Zelmor::Engine::FieldList<GameInitializer>& p_fields);

 protected:
  void Awake() override;
  void Start() override {}
};

}  // namespace Tarvo
