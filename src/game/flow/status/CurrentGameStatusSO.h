#pragma once

#include "common/variables/SynchVariable.h"
#include "game/flow/status/GameStatusSO.h"

namespace Tarvo {

// The observable current status of the application.
class CurrentGameStatusSO : public Zelmor::SynchVariable<GameStatusSO*> {
 public:
  static constexpr const char* k_tag = "CurrentGameStatusSO";

  // The status of an application outside any match.
  GameStatusSO* m_notInGame = nullptr;

  static void Describe(Zelmor::Engine::FieldList<CurrentGameStatusSO>& p_fields) {
    p_fields.Base<Zelmor::SynchVariable<GameStatusSO*>>();
    p_fields.Field("m_notInGame", &CurrentGameStatusSO::m_notInGame);
  }

  // A match may be launched: the current status is the not-in-game one.
  bool IsAvailableForGame() const { return Value() == m_notInGame; }
};

}  // namespace Tarvo
