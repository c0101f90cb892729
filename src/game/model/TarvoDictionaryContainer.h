/*
 * Adds an owner and change events to DictionaryContainer by overriding its protected hooks, which
 * hand each change to ContainerEvents.
 */
#pragma once

#include "game/model/DictionaryContainer.h"
#include "game/model/TarvoContainer.h"

namespace Tarvo {

class PlayerSO;

// A counted container with an owner and add, remove and clear events, which always carry the owner entry.
template <class T>
class TarvoDictionaryContainer : public DictionaryContainer<T> {
 public:
  // When null, the events still carry a null entry in its place, so listeners can rely on the
  // position but must check the value.
  PlayerSO* m_owner = nullptr;
  Zelmor::Event* m_eventOnAdd = nullptr;
  Zelmor::Event* m_eventOnRemove = nullptr;
  Zelmor::Event* m_eventOnClear = nullptr;

  // Defined in TarvoContainerFields.h; code that instantiates it needs that header.
  static void Describe(Zelmor::Engine::FieldList<TarvoDictionaryContainer>& p_fields);

  ~TarvoDictionaryContainer() override = default;

  PlayerSO* Owner() const { return m_owner; }
  void SetOwner(PlayerSO* p_owner) { m_owner = p_owner; }
  Zelmor::Event* EventOnAdd() const { return m_eventOnAdd; }
  Zelmor::Event* EventOnRemove() const { return m_eventOnRemove; }
  Zelmor::Event* EventOnClear() const { return m_eventOnClear; }

 protected:
  void OnNewObject(T* p_element) override {
    ContainerEvents::RaiseElement(m_eventOnAdd, this, p_element, m_owner, true);
  }
  void OnObjectRemoved(T* p_element) override {
    ContainerEvents::RaiseElement(m_eventOnRemove, this, p_element, m_owner, true);
  }
  // This base names the hook OnClearObjects, while TarvoContainer overrides OnObjectsClear.
  void OnClearObjects() override { ContainerEvents::RaiseClear(m_eventOnClear, this, m_owner, true); }
};

}  // namespace Tarvo
