#pragma once

#include <vector>

#include "game/model/Element.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/PowerProc.h"

namespace Tarvo::Testing {

// Stand-ins for the player controller's trigger loops, run for the controlled player after a
// build, a chain or a change that dynamic points depend on.
inline void CheckPowersOnElementBuilt(PlayerSO& p_controlled, PlayerSO* p_builder, Element* p_element) {
  const std::vector<PowerProc*> procs = p_controlled.PowerProcs();
  for (PowerProc* proc : procs) {
    proc->OnBuildEvent(p_element, &p_controlled, p_builder, false);
  }
}

inline void CheckPowersOnChain(PlayerSO& p_controlled, PlayerSO* p_chainer) {
  const std::vector<PowerProc*> procs = p_controlled.PowerProcs();
  for (PowerProc* proc : procs) {
    proc->OnChainEvent(&p_controlled, p_chainer, false);
  }
}

inline void ComputeDynamicVPPowers(PlayerSO& p_controlled, PlayerSO* p_updated, Element* p_element) {
  for (PlayerSO::DynamicVPPower& record : p_controlled.DynamicVictoryPointPowers()) {
    if (record.Power != nullptr && record.Power->NeedRefresh(&p_controlled, p_updated, p_element)) {
      const int change = record.ComputeVictoryPoints(false);
      if (change != 0) {
        p_controlled.SetVictoryPoints(p_controlled.VictoryPoints() + change);
      }
    }
  }
}

}  // namespace Tarvo::Testing
