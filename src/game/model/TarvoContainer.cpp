/*
 * Builds the argument lists for the container events and raises them, and supplies the index draw
 * that TarvoContainer's Shuffle uses.
 */
#include "game/model/TarvoContainer.h"

#include "common/events/Event.h"
#include "game/model/PlayerSO.h"
#include "platform/engine/Random.h"

namespace Tarvo::ContainerEvents {

void RaiseElement(Zelmor::Event* p_event, Zelmor::Engine::Object* p_first, Zelmor::Engine::Object* p_element,
                  PlayerSO* p_owner, bool p_ownerAlways) {
  // An unset or idle event returns before an argument list is built.
  if (p_event == nullptr || p_event->IsIdle()) {
    return;
  }
  // A null owner with p_ownerAlways still gives three entries, the last one null; without the flag
  // it gives two.
  if (p_owner != nullptr || p_ownerAlways) {
    p_event->Raise(Zelmor::Args{p_first, p_element, p_owner});
  } else {
    p_event->Raise(Zelmor::Args{p_first, p_element});
  }
}

void RaiseClear(Zelmor::Event* p_event, Zelmor::Engine::Object* p_container, PlayerSO* p_owner, bool p_ownerAlways) {
  if (p_event == nullptr) {
    return;
  }
  if (p_owner != nullptr || p_ownerAlways) {
    p_event->Raise(Zelmor::Args{p_container, p_owner});
  } else {
    p_event->Raise(Zelmor::Args{p_container});
  }
}

int DrawIndex(int p_upperExclusive) { return Zelmor::Engine::Random::Range(0, p_upperExclusive); }

}  // namespace Tarvo::ContainerEvents
