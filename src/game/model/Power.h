#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "game/model/TargetManager.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class Condition;
class Effect;
class Element;
class PlayerSO;
class Target;

// What a card, monument or token does once built or taken: an effect given to targets, with an
// element and a count, and optionally a condition (count of, most of, on build, on chain).
class Power : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "PowerSO";

  // What happens; may be empty.
  Effect* m_effect = nullptr;
  // Who receives the effect, relative to the player who executes the power.
  Target* m_target = nullptr;
  // What is gained, lost, reduced or priced; may be empty.
  Element* m_element = nullptr;
  int32_t m_count = 0;
  // Empty or one of the five condition kinds.
  Condition* m_condition = nullptr;
  // Whose holdings the condition counts, or whose builds and chains trigger a triggered power.
  Target* m_conditionTarget = nullptr;
  // What the condition counts, or what a build must be to trigger.
  Element* m_conditionElement = nullptr;
  // Divisor of a count-of or most-of condition; below 2 counts as 1.
  int32_t m_conditionElementCount = 0;
  // Raised after execution; may be empty.
  Zelmor::Event* m_eventSendOnExecute = nullptr;

  ~Power() override = default;

  static void Describe(Zelmor::Engine::FieldList<Power>& p_fields);

  virtual void Execute(PlayerSO* p_player);
  virtual void ExecuteInverse(PlayerSO* p_player);

  // The current gain of a count-of or most-of power for the player; 0 for any other condition.
  int CalculGainGetEffect(PlayerSO* p_player) const;
  int CountCountOf(PlayerSO* p_player) const;
  int CountMostOf(PlayerSO* p_player) const;
  // A victory-point power with a count-of or most-of condition.
  bool IsDynamicVictoryPointPower() const;
  // Whether a dynamic victory-point power must be recomputed after a change of p_changed.
  bool NeedRefresh(PlayerSO* p_powerOwner, PlayerSO* p_updatedPlayer, Element* p_changed) const;

  // Points of the points-giving powers of the list; conditional ones are computed now.
  static int GetVictoryPoints(const std::vector<Power*>& p_powers, PlayerSO* p_player);

 protected:
  int Divisor() const { return m_conditionElementCount >= 2 ? m_conditionElementCount : 1; }
  void RaiseOnExecute(PlayerSO* p_player, const TargetManager::TargetList& p_targets);
};

}  // namespace Tarvo
