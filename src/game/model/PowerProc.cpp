/*
 * Handles powers that wait for a build or a chain. Execute only registers the power with its
 * targets; later OnBuildEvent or OnChainEvent checks the acting player and the condition, and
 * FirePower then runs the wrapped power. The registries are read again at each event, so nothing
 * is cached between registration and firing.
 */
#include "game/model/PowerProc.h"

#include <algorithm>

#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Kinds.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"

namespace Tarvo {

void PowerProc::Execute(PlayerSO* p_player) {
  const auto targets = PowerContext::GetTargets(p_player, m_target);
  const ConditionManager* conditions = PowerContext::Conditions();
  if (conditions == nullptr || !(conditions->IsOnBuild(m_condition) || conditions->IsOnChain(m_condition))) {
    return;
  }
  // Registered for good: nothing fires now and nothing undoes it.
  for (PlayerSO* target : targets) {
    target->AddPowerProc(this);
  }
}

// Targets are resolved from the power owner's side, not the acting player's: with the opponent as
// condition target, a build by the owner does not match.
bool PowerProc::IsConditionTarget(PlayerSO* p_powerOwner, PlayerSO* p_player) const {
  const auto targets = PowerContext::GetTargets(p_powerOwner, m_conditionTarget);
  return std::find(targets.begin(), targets.end(), p_player) != targets.end();
}

bool PowerProc::OnBuildEvent(Element* p_built, PlayerSO* p_powerOwner, PlayerSO* p_builder, bool p_simulation) {
  const ConditionManager* conditions = PowerContext::Conditions();
  if (p_built == nullptr || conditions == nullptr || !IsConditionTarget(p_powerOwner, p_builder) ||
      !conditions->IsOnBuild(m_condition)) {
    return false;
  }
  if (const auto* card = ElementAs<CardElement>(p_built)) {
    // The condition must be a colour and the very same asset as the card's, since pointers are
    // compared. A card never triggers a power whose condition element is empty or a monument.
    if (ElementAs<CardColor>(m_conditionElement) == nullptr ||
        static_cast<const Element*>(card->m_color) != m_conditionElement) {
      return false;
    }
  } else if (ElementAs<ObelonElement>(p_built) != nullptr) {
    // Any monument asset stands for every monument.
    if (ElementAs<ObelonElement>(m_conditionElement) == nullptr) {
      return false;
    }
  } else {
    return false;
  }
  // A simulation gets the same answer as a real build but raises no event and runs no power.
  if (!p_simulation) {
    FirePower(p_powerOwner);
  }
  return true;
}

bool PowerProc::OnChainEvent(PlayerSO* p_powerOwner, PlayerSO* p_chainer, bool p_simulation) {
  const ConditionManager* conditions = PowerContext::Conditions();
  if (conditions == nullptr || !IsConditionTarget(p_powerOwner, p_chainer) || !conditions->IsOnChain(m_condition)) {
    return false;
  }
  if (!p_simulation) {
    FirePower(p_powerOwner);
  }
  return true;
}

void PowerProc::FirePower(PlayerSO* p_player) {
  if (m_power == nullptr) {
    return;
  }
  // The wrapped power resolves its own targets again from each target.
  for (PlayerSO* target : PowerContext::GetTargets(p_player, m_power->m_target)) {
    if (m_powerProcEvent != nullptr) {
      m_powerProcEvent->Raise({this, target});
    }
    m_power->Execute(target);
  }
}

}  // namespace Tarvo
