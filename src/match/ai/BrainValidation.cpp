/*
 * Follows a brain through its wrappers and stops at the first fault, described in o_error. A
 * tutorial brain leads on to its fallback and a delayed brain to its inner brain, a scoring brain
 * is judged by its own Validate, and a brain of another class ends the walk as accepted.
 */
#include "match/ai/BrainValidation.h"

#include <vector>

#include "match/ai/BrainIA.h"
#include "match/ai/BrainRandom.h"
#include "match/ai/BrainTutorial.h"

namespace Tarvo {

bool ValidateBrain(const BrainBase* p_brain, std::string& o_error) {
  o_error.clear();
  if (p_brain == nullptr) {
    o_error = "No brain set";
    return false;
  }
  std::vector<const BrainBase*> chain;
  for (const BrainBase* brain = p_brain; brain != nullptr;) {
    // Searched before the brain is added: for A -> B -> A the third step finds A and fails instead
    // of looping.
    for (const BrainBase* seen : chain) {
      if (seen == brain) {
        o_error = "Brain '" + p_brain->Name() + "': its inner brains lead back to '" + brain->Name() + "'";
        return false;
      }
    }
    chain.push_back(brain);
    if (const auto* scoring = dynamic_cast<const BrainIA*>(brain)) {
      return scoring->Validate(o_error);
    }
    if (const auto* tutorial = dynamic_cast<const BrainTutorial*>(brain)) {
      o_error = tutorial->CheckFallback();
      if (!o_error.empty()) {
        return false;
      }
      brain = tutorial->m_fallbackBrain;
      continue;
    }
    const auto* delayed = dynamic_cast<const BrainDelayed*>(brain);
    if (delayed == nullptr) {
      return true;
    }
    if (delayed->m_brain == nullptr) {
      o_error = "Brain '" + delayed->Name() + "' has no inner brain";
      return false;
    }
    brain = delayed->m_brain;
  }
  return true;
}

}  // namespace Tarvo
