/*
 * Holds one asset for each kind of power condition and answers which kind a given condition is. A
 * kind is the identity of its asset, so code compares pointers through the Is methods and reads no
 * data from the condition.
 */
#pragma once

#include "platform/engine/DataAsset.h"

namespace Tarvo {

class Condition;

// The registry of the power condition kinds.
class ConditionManager : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "ConditionManager";

  // Each entry stays null until set, and an unset kind other than none matches no condition.
  Condition* m_none = nullptr;
  Condition* m_countOf = nullptr;
  Condition* m_mostOf = nullptr;
  Condition* m_onBuild = nullptr;
  Condition* m_onChain = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ConditionManager>& p_fields);

  Condition* None() const { return m_none; }
  Condition* CountOf() const { return m_countOf; }
  Condition* MostOf() const { return m_mostOf; }
  Condition* OnBuild() const { return m_onBuild; }
  Condition* OnChain() const { return m_onChain; }

  // True for an empty condition and for the none asset.
  bool IsNone(const Condition* p_condition) const;
  bool IsCountOf(const Condition* p_condition) const;
  bool IsMostOf(const Condition* p_condition) const;
  bool IsOnBuild(const Condition* p_condition) const;
  bool IsOnChain(const Condition* p_condition) const;
};

}  // namespace Tarvo
