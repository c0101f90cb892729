#include "game/model/PlayerCounter.h"

#include <algorithm>

#include "common/events/Event.h"
#include "game/model/PlayerSO.h"

namespace Tarvo {

void PlayerCounter::SetValue(int p_value) {
  const int oldValue = Value();
  const int newValue = std::max(0, p_value);
  Zelmor::IntVariable::SetValue(newValue);
  // Raised on every call, also when nothing changed: listeners read [old, new, owner].
  if (m_eventOnChange != nullptr && !m_eventOnChange->IsIdle()) {
    m_eventOnChange->Raise({oldValue, newValue, m_owner});
  }
}

void PlayerCounter::SilentSetValue(int p_value) { m_runtimeValue = std::max(0, p_value); }

}  // namespace Tarvo
