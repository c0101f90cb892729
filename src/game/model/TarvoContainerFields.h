#pragma once

// Saved fields of the owned containers. Kept apart because they need the complete PlayerSO and Event
// classes; only the type registration includes it.

#include "common/events/Event.h"
#include "game/model/PlayerSO.h"
#include "game/model/TarvoContainer.h"
#include "game/model/TarvoDictionaryContainer.h"

namespace Tarvo {

template <class T>
void TarvoContainer<T>::Describe(Zelmor::Engine::FieldList<TarvoContainer>& p_fields) {
  p_fields.template Base<Container<T>>();
  p_fields.Field("m_owner", &TarvoContainer::m_owner);
  p_fields.Field("m_eventOnAdd", &TarvoContainer::m_eventOnAdd);
  p_fields.Field("m_eventOnRemove", &TarvoContainer::m_eventOnRemove);
  p_fields.Field("m_eventOnClear", &TarvoContainer::m_eventOnClear);
}

template <class T>
void TarvoDictionaryContainer<T>::Describe(Zelmor::Engine::FieldList<TarvoDictionaryContainer>& p_fields) {
  p_fields.template Base<DictionaryContainer<T>>();
  p_fields.Field("m_owner", &TarvoDictionaryContainer::m_owner);
  p_fields.Field("m_eventOnAdd", &TarvoDictionaryContainer::m_eventOnAdd);
  p_fields.Field("m_eventOnRemove", &TarvoDictionaryContainer::m_eventOnRemove);
  p_fields.Field("m_eventOnClear", &TarvoDictionaryContainer::m_eventOnClear);
}

}  // namespace Tarvo
