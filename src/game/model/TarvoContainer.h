#pragma once

#include <string>
#include <utility>

#include "game/model/Container.h"

namespace Zelmor {
class Event;
}
namespace Zelmor::Engine {
class Object;
}

namespace Tarvo {

class PlayerSO;

namespace ContainerEvents {
// Raises [p_first, p_element, owner] on p_event when it is set; the owner entry is left out when there is
// no owner, unless p_ownerAlways.
void RaiseElement(Zelmor::Event* p_event, Zelmor::Engine::Object* p_first, Zelmor::Engine::Object* p_element,
                  PlayerSO* p_owner, bool p_ownerAlways);
// Raises [p_container, owner] on p_event when it is set, with the same rule for the owner entry.
void RaiseClear(Zelmor::Event* p_event, Zelmor::Engine::Object* p_container, PlayerSO* p_owner, bool p_ownerAlways);
// A uniform draw in [0, p_upperExclusive) from the engine's global random source.
int DrawIndex(int p_upperExclusive);
}  // namespace ContainerEvents

// An ordered container with an owner and add, remove and clear events.
template <class T>
class TarvoContainer : public Container<T> {
 public:
  PlayerSO* m_owner = nullptr;
  Zelmor::Event* m_eventOnAdd = nullptr;
  Zelmor::Event* m_eventOnRemove = nullptr;
  Zelmor::Event* m_eventOnClear = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoContainer>& p_fields);

  ~TarvoContainer() override = default;

  PlayerSO* Owner() const { return m_owner; }
  void SetOwner(PlayerSO* p_owner) { m_owner = p_owner; }
  Zelmor::Event* EventOnAdd() const { return m_eventOnAdd; }
  Zelmor::Event* EventOnRemove() const { return m_eventOnRemove; }
  Zelmor::Event* EventOnClear() const { return m_eventOnClear; }

  std::string GetTag() const override { return this->Name(); }

  // Uniform permutation in place (from the end), from the engine's global random source. No events.
  void Shuffle() {
    auto& objects = this->m_objects;
    for (int i = static_cast<int>(objects.size()) - 1; i >= 1; --i) {
      int j = ContainerEvents::DrawIndex(i + 1);
      std::swap(objects[static_cast<size_t>(i)], objects[static_cast<size_t>(j)]);
    }
  }

 protected:
  void OnNewObject(T* p_element) override {
    ContainerEvents::RaiseElement(m_eventOnAdd, this, p_element, m_owner, false);
  }
  void OnObjectRemoved(T* p_element) override {
    ContainerEvents::RaiseElement(m_eventOnRemove, this, p_element, m_owner, false);
  }
  void OnObjectsClear() override { ContainerEvents::RaiseClear(m_eventOnClear, this, m_owner, false); }
};

}  // namespace Tarvo
