#include "game/model/Power.h"

#include <algorithm>
#include <typeinfo>

#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/Kinds.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"

namespace Tarvo {

namespace {

bool IsNoneCondition(const Condition* p_condition) {
  const ConditionManager* conditions = PowerContext::Conditions();
  return conditions != nullptr ? conditions->IsNone(p_condition) : p_condition == nullptr;
}

bool IsCountOf(const Condition* p_condition) {
  const ConditionManager* conditions = PowerContext::Conditions();
  return conditions != nullptr && conditions->IsCountOf(p_condition);
}

bool IsMostOf(const Condition* p_condition) {
  const ConditionManager* conditions = PowerContext::Conditions();
  return conditions != nullptr && conditions->IsMostOf(p_condition);
}

template <class TEffect>
bool IsA(Effect* p_effect) {
  return p_effect != nullptr && p_effect->Kind() == TEffect::k_kind;
}

}  // namespace

void Power::Execute(PlayerSO* p_player) {
  const auto targets = PowerContext::GetTargets(p_player, m_target);
  if (m_effect == nullptr) {
    return;
  }
  if (IsA<GetEffect>(m_effect)) {
    if (IsDynamicVictoryPointPower()) {
      // Points that depend on holdings are kept by each target and recounted on change.
      for (PlayerSO* target : targets) {
        target->AddDynamicVPPower(this);
      }
    } else if (IsNoneCondition(m_condition)) {
      for (PlayerSO* target : targets) {
        m_effect->Apply(target, m_element, m_count);
      }
    } else {
      // The gain is counted once, for the executing player, and given to every target.
      const int gain = CalculGainGetEffect(p_player);
      for (PlayerSO* target : targets) {
        m_effect->Apply(target, m_element, gain);
      }
    }
  } else if (IsA<SetResourceCost>(m_effect)) {
    for (PlayerSO* target : targets) {
      m_effect->Apply(target, m_element, m_count);
    }
  } else if (IsA<Remove>(m_effect)) {
    auto* remove = static_cast<Remove*>(m_effect);
    const ElementManager* elements = PowerContext::Elements();
    if (elements != nullptr && elements->IsCoin(m_element)) {
      for (PlayerSO* target : targets) {
        remove->Apply(target, m_element, m_count);
      }
    } else if (elements != nullptr && p_player != nullptr && m_element != nullptr) {
      // The executing player then chooses a card of that colour to destroy.
      if (m_element == static_cast<const Element*>(elements->GreyCard())) {
        p_player->SetNextAction(remove->m_removeGreyCardEvent);
      } else if (m_element == static_cast<const Element*>(elements->BrownCard())) {
        p_player->SetNextAction(remove->m_removeBrownCardEvent);
      }
    }
  } else if (IsA<BuildFromDiscard>(m_effect) || IsA<GetProgressFrom3OutGame>(m_effect) || IsA<Replay>(m_effect) ||
             IsA<Economy>(m_effect) || IsA<ReduceBuildResource>(m_effect)) {
    for (PlayerSO* target : targets) {
      m_effect->Apply(target, m_element, m_count);
    }
  } else {
    return;
  }
  RaiseOnExecute(p_player, targets);
}

void Power::ExecuteInverse(PlayerSO* p_player) {
  const auto targets = PowerContext::GetTargets(p_player, m_target);
  if (!IsA<GetEffect>(m_effect)) {
    return;
  }
  // Only resources are taken back; conditional gains and dynamic powers stay.
  if (!IsDynamicVictoryPointPower() && IsNoneCondition(m_condition)) {
    for (PlayerSO* target : targets) {
      m_effect->ApplyInverse(target, m_element, m_count);
    }
  }
  RaiseOnExecute(p_player, targets);
}

int Power::CalculGainGetEffect(PlayerSO* p_player) const {
  if (IsCountOf(m_condition)) {
    return CountCountOf(p_player);
  }
  if (IsMostOf(m_condition)) {
    return CountMostOf(p_player);
  }
  return 0;
}

int Power::CountCountOf(PlayerSO* p_player) const {
  const int divisor = Divisor();
  int gain = 0;
  for (PlayerSO* target : PowerContext::GetTargets(p_player, m_conditionTarget)) {
    gain += m_count * (target->GetCountElements(m_conditionElement) / divisor);
  }
  return gain;
}

int Power::CountMostOf(PlayerSO* p_player) const {
  const auto targets = PowerContext::GetTargets(p_player, m_conditionTarget);
  if (targets.empty()) {
    return 0;
  }
  int most = 0;
  bool first = true;
  for (PlayerSO* target : targets) {
    const int count = target->GetCountElements(m_conditionElement);
    most = first ? count : std::max(most, count);
    first = false;
  }
  return m_count * (most / Divisor());
}

bool Power::IsDynamicVictoryPointPower() const {
  const ElementManager* elements = PowerContext::Elements();
  return elements != nullptr && elements->IsVictoryPoint(m_element) &&
         (IsMostOf(m_condition) || IsCountOf(m_condition));
}

bool Power::NeedRefresh(PlayerSO* p_powerOwner, PlayerSO* p_updatedPlayer, Element* p_changed) const {
  if (!IsA<GetEffect>(m_effect) || IsNoneCondition(m_condition)) {
    return false;
  }
  if (m_conditionElement == nullptr || p_changed == nullptr) {
    return false;
  }
  if (ElementAs<CardColor>(m_conditionElement) != nullptr) {
    const auto* card = ElementAs<CardElement>(p_changed);
    if (card == nullptr || static_cast<const Element*>(card->m_color) != m_conditionElement) {
      return false;
    }
  } else if (p_changed->Kind() != m_conditionElement->Kind() || typeid(*p_changed) != typeid(*m_conditionElement)) {
    // Same class only: any monument stands for a monument, any token for a token.
    return false;
  }
  if (IsMostOf(m_condition)) {
    return true;
  }
  if (IsCountOf(m_condition)) {
    return p_updatedPlayer == p_powerOwner;
  }
  return false;
}

int Power::GetVictoryPoints(const std::vector<Power*>& p_powers, PlayerSO* p_player) {
  const ElementManager* elements = PowerContext::Elements();
  if (elements == nullptr) {
    return 0;
  }
  int points = 0;
  for (const Power* power : p_powers) {
    if (power == nullptr || !elements->IsVictoryPoint(power->m_element)) {
      continue;
    }
    // An empty condition counts the plain points; the none asset is a condition, so it counts 0.
    points += power->m_condition == nullptr ? power->m_count : power->CalculGainGetEffect(p_player);
  }
  return points;
}

void Power::RaiseOnExecute(PlayerSO* p_player, const TargetManager::TargetList& p_targets) {
  // A plain channel nobody listens to does nothing when raised: the target list (two blocks on the heap)
  // is made only for a raise that someone hears. Other channel classes are always raised.
  const bool unheard = m_eventSendOnExecute != nullptr && typeid(*m_eventSendOnExecute) == typeid(Zelmor::Event) &&
                       m_eventSendOnExecute->onRaise.IsEmpty();
  if (m_eventSendOnExecute != nullptr && !unheard) {
    // The listeners read the targets as a std::vector.
    m_eventSendOnExecute->Raise({p_player, this, std::vector<PlayerSO*>(p_targets.begin(), p_targets.end())});
  }
}

}  // namespace Tarvo
