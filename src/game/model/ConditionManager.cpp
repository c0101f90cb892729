/*
 * Tells the kind of a power condition by comparing its address with the assets held in the
 * registry.
 */
#include "game/model/ConditionManager.h"

#include "game/model/Kinds.h"

namespace Tarvo {

bool ConditionManager::IsNone(const Condition* p_condition) const {
  return p_condition == nullptr || p_condition == m_none;
}

// The null test matters while m_countOf is unset: without it a null condition would equal the null
// entry and count as this kind.
bool ConditionManager::IsCountOf(const Condition* p_condition) const {
  return p_condition != nullptr && p_condition == m_countOf;
}

bool ConditionManager::IsMostOf(const Condition* p_condition) const {
  return p_condition != nullptr && p_condition == m_mostOf;
}

bool ConditionManager::IsOnBuild(const Condition* p_condition) const {
  return p_condition != nullptr && p_condition == m_onBuild;
}

bool ConditionManager::IsOnChain(const Condition* p_condition) const {
  return p_condition != nullptr && p_condition == m_onChain;
}

}  // namespace Tarvo
