/*
 * Gives the assets their small run-time behaviour: an action that logs its name, a guard that asks
 * a bound function, and the persistence setting turned into text and back.
 */
#include "game/flow/statemachine/StateMachineAssets.h"

#include "platform/engine/Log.h"

namespace Zelmor {

const char* ToString(PersistenceType p_persistence) {
  switch (p_persistence) {
    case PersistenceType::None:
      return "None";
    case PersistenceType::FirstSubstate:
      return "FirstSubstate";
    case PersistenceType::AllSubstates:
      return "AllSubstates";
  }
  return "None";
}

// Matches the exact spelling, case included; on failure o_persistence keeps its old value.
bool TryParsePersistence(const std::string& p_text, PersistenceType& o_persistence) {
  for (PersistenceType p : {PersistenceType::None, PersistenceType::FirstSubstate, PersistenceType::AllSubstates}) {
    if (p_text == ToString(p)) {
      o_persistence = p;
      return true;
    }
  }
  return false;
}

void ActionSO::Execute(const Args& /*p_args*/) { Engine::Log::Message("Executing action " + Name()); }

void TraceAction::Execute(const Args& /*p_args*/) {}

// An unbound guard refuses, and one refusal stops the transition.
bool GuardSO::Authorize(const Args& p_args) { return funcGuard ? funcGuard(p_args) : false; }

}  // namespace Zelmor
