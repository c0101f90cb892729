#pragma once

#include <vector>

#include "game/model/InlineList.h"

#include "platform/engine/DataAsset.h"

namespace Tarvo {

class PlayerSO;
class Target;

// The registry of the power target kinds.
class TargetManager : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "TargetManager";

  Target* m_self = nullptr;
  Target* m_opponant = nullptr;
  Target* m_both = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TargetManager>& p_fields);

  Target* Self() const { return m_self; }
  Target* Opponent() const { return m_opponant; }
  Target* Both() const { return m_both; }

  using TargetList = InlineList<PlayerSO*, 2>;

  // The players a target names relative to a player: self, opponent, or both (the player first).
  std::vector<PlayerSO*> GetTargets(PlayerSO* p_player, const Target* p_target) const;
  // The same without a heap list.
  TargetList Targets(PlayerSO* p_player, const Target* p_target) const;
};

}  // namespace Tarvo
