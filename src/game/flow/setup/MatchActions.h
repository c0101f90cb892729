#pragma once

// Step actions that reset the match's own state before the first move.

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class GameHistorySO;
class GameOverSO;

// Clears the outcome, zeroes the age, draft, turn and action counters and empties the history.
class InitializeGameSO : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitializeGameSO";

  GameOverSO* m_gameOverSO = nullptr;
  Zelmor::IntVariable* m_ageCounter = nullptr;
  Zelmor::IntVariable* m_obelonDraft = nullptr;
  Zelmor::IntVariable* m_turnCounter = nullptr;
  GameHistorySO* m_gameHistory = nullptr;
  Zelmor::IntVariable* m_actionCounter = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitializeGameSO>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
