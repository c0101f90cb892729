#pragma once

#include <optional>
#include <vector>

#include "common/ZelmorBehavior.h"
#include "common/events/Event.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// Developer tool: an editor-set array of UI event channels read and written by index. Nothing in the
// game calls it.
class TarvoEventsGetter : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "TarvoEventsGetter";

  // Absent when the editor set no array.
  std::optional<std::vector<Zelmor::Event*>> m_events;

  // The event at the index; null when the array is missing or the index lies outside it.
  Zelmor::Event* GetEvent(int p_index) const {
    if (!InRange(p_index)) {
      return nullptr;
    }
    return (*m_events)[static_cast<std::size_t>(p_index)];
  }

  // Stores the event at an index inside the array; false, and nothing changes, otherwise.
  bool SetEvent(int p_index, Zelmor::Event* p_event) {
    if (!InRange(p_index)) {
      return false;
    }
    (*m_events)[static_cast<std::size_t>(p_index)] = p_event;
    return true;
  }

  static void Describe(Zelmor::Engine::FieldList<TarvoEventsGetter>& p_fields) {
    p_fields.Field("m_events", &TarvoEventsGetter::m_events);
  }

 private:
  bool InRange(int p_index) const {
    return m_events.has_value() && p_index >= 0 && static_cast<std::size_t>(p_index) < m_events->size();
  }
};

}  // namespace Tarvo
