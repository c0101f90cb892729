/*
 * Works out what a card gives by scanning its powers for those whose effect is the registry's gain
 * effect. When the managers or that effect are not available, a card gives nothing.
 */
#include "game/model/CardElement.h"

#include "game/model/ElementManager.h"
#include "game/model/Power.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"

namespace Tarvo {

namespace {
const Effect* RegistryGetEffect() {
  SOManagers* managers = SOManagers::Instance();
  if (managers == nullptr || managers->ElementManager() == nullptr) {
    return nullptr;
  }
  return managers->ElementManager()->GetEffect();
}
}  // namespace

bool CardElement::DoGiveScientificSymbols(ScientificSymbol*& o_symbol) const {
  o_symbol = nullptr;
  const Effect* getEffect = RegistryGetEffect();
  // Without this return, a null effect would match powers whose own m_effect is null.
  if (getEffect == nullptr) {
    return false;
  }
  for (const Power* power : m_powers) {
    if (power == nullptr || power->m_effect != getEffect || power->m_element == nullptr) {
      continue;
    }
    // A gained element of another kind gives null here, and the scan moves on to the next power.
    if (auto* symbol = ElementAs<ScientificSymbol>(power->m_element)) {
      o_symbol = symbol;
      return true;
    }
  }
  return false;
}

int32_t CardElement::DoGiveShield() const {
  SOManagers* managers = SOManagers::Instance();
  const Tarvo::ElementManager* elements = managers != nullptr ? managers->ElementManager() : nullptr;
  if (elements == nullptr || elements->GetEffect() == nullptr) {
    return 0;
  }
  // Counts add up over the powers: two shield powers with counts 1 and 2 give 3.
  int32_t shields = 0;
  for (const Power* power : m_powers) {
    if (power != nullptr && power->m_effect == elements->GetEffect() && elements->IsShield(power->m_element)) {
      shields += power->m_count;
    }
  }
  return shields;
}

}  // namespace Tarvo
