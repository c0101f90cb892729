/*
 * Turns a power's effect into changes on a player: Apply gets the player, the element concerned
 * and a count, and the override calls PlayerSO or, for Replay, raises an event. Some effects
 * change amounts at once, some set a flag, and some leave an event for a later move. Where the
 * element's kind matters, it is found through ElementAs or the registry from PowerContext.
 * GetEffect alone overrides ApplyInverse, so undoing the others does nothing.
 */
#include "game/model/Effect.h"

#include "common/events/Event.h"
#include "game/model/ElementManager.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"
#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"

namespace Tarvo {

void Effect::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_player;
  (void)p_element;
  (void)p_count;
}

void Effect::ApplyInverse(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_player;
  (void)p_element;
  (void)p_count;
}

void GetEffect::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  if (p_player == nullptr || p_element == nullptr) {
    return;
  }
  // Resources and symbols are settled before the registry is fetched, so they are granted even
  // when PowerContext has none. A count of 3 adds the same pointer three times; zero or less adds
  // nothing.
  if (auto* resource = ElementAs<ResourceElement>(p_element)) {
    for (int i = 0; i < p_count; ++i) {
      p_player->AddResource(resource);
    }
    return;
  }
  if (auto* symbol = ElementAs<ScientificSymbol>(p_element)) {
    for (int i = 0; i < p_count; ++i) {
      p_player->AddScientificSymbol(symbol);
    }
    return;
  }
  const ElementManager* elements = PowerContext::Elements();
  if (elements == nullptr) {
    return;
  }
  // Amounts go in with one call: 2 shields held and a count of 1 set 3. An element matching none
  // of the three is ignored.
  if (elements->IsShield(p_element)) {
    p_player->SetShields(p_player->Shields() + p_count);
  } else if (elements->IsCoin(p_element)) {
    p_player->AddGold(p_count);
  } else if (elements->IsVictoryPoint(p_element)) {
    p_player->SetVictoryPoints(p_player->VictoryPoints() + p_count);
  }
}

void GetEffect::ApplyInverse(PlayerSO* p_player, Element* p_element, int p_count) {
  // Coins, shields, points and symbols stay: only production is taken back.
  auto* resource = ElementAs<ResourceElement>(p_element);
  // A null element also ends here, since ElementAs turns null into null.
  if (p_player == nullptr || resource == nullptr) {
    return;
  }
  for (int i = 0; i < p_count; ++i) {
    p_player->RemoveResource(resource);
  }
}

void SetResourceCost::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  // The count is the price here, not a quantity, so one call is enough.
  auto* resource = ElementAs<ResourceElement>(p_element);
  if (p_player != nullptr && resource != nullptr) {
    p_player->SetResourceCost(resource, p_count, true);
  }
}

void Remove::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  const ElementManager* elements = PowerContext::Elements();
  // IsCoin is false for null and for anything but the registry's coin, so other elements leave the
  // gold alone. A count of 3 adds -3.
  if (p_player != nullptr && elements != nullptr && elements->IsCoin(p_element)) {
    p_player->AddGold(-p_count);
  }
}

void BuildFromDiscard::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_element;
  (void)p_count;
  if (p_player != nullptr) {
    // The event is only handed over, not raised; Replay below raises its own at once.
    p_player->SetNextAction(m_waitForBuildFromDiscard);
  }
}

void GetProgressFrom3OutGame::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_element;
  (void)p_count;
  if (p_player != nullptr) {
    p_player->SetNextAction(m_pickOutProgress);
  }
}

void Replay::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_element;
  (void)p_count;
  if (m_replayEvent != nullptr) {
    m_replayEvent->Raise({p_player});
  }
}

void Economy::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_element;
  (void)p_count;
  if (p_player != nullptr) {
    p_player->SetHasEconomy(true);
  }
}

void ReduceBuildResource::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  if (p_player != nullptr) {
    p_player->AddCostReduction(p_element, p_count);
  }
}

void ReplayOnBuild::Apply(PlayerSO* p_player, Element* p_element, int p_count) {
  (void)p_element;
  (void)p_count;
  if (p_player != nullptr) {
    p_player->SetHasTheology(true);
  }
}

}  // namespace Tarvo
