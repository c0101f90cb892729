#pragma once

#include "game/model/Power.h"

namespace Tarvo {

// A triggered power: once its element is built or taken it is registered with its targets, and it
// fires its wrapped power on every matching build or chain.
class PowerProc : public Power {
 public:
  static constexpr const char* k_tag = "PowerSO";

  // Raised before each firing, once per target; may be empty.
  Zelmor::Event* m_powerProcEvent = nullptr;
  // The power it fires.
  Tarvo::Power* m_power = nullptr;

  Tarvo::Power* GetPower() const { return m_power; }

  static void Describe(Zelmor::Engine::FieldList<PowerProc>& p_fields);

  // Registers the triggered power with its targets; nothing fires now.
  void Execute(PlayerSO* p_player) override;

  // Whether this build (or chain) triggers the power; when it does and it is not a simulation,
  // the power fires for its owner.
  bool OnBuildEvent(Element* p_built, PlayerSO* p_powerOwner, PlayerSO* p_builder, bool p_simulation);
  bool OnChainEvent(PlayerSO* p_powerOwner, PlayerSO* p_chainer, bool p_simulation);
  void FirePower(PlayerSO* p_player);

 private:
  bool IsConditionTarget(PlayerSO* p_powerOwner, PlayerSO* p_player) const;
};

}  // namespace Tarvo
