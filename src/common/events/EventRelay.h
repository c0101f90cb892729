#pragma once

#include "common/ZelmorBehavior.h"
#include "common/events/Event.h"
#include "platform/engine/Ref.h"

namespace Zelmor {

// Joins two channels that different owners set: while enabled, each raise of m_from raises m_to with
// the same arguments. Without either channel it relays nothing; a channel relayed to itself is refused.
class EventRelay : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "EventRelay";

  Engine::Ref<Event> m_from;
  Engine::Ref<Event> m_to;

  static void Describe(Engine::FieldList<EventRelay>& p_fields) {
    p_fields.Field("m_from", &EventRelay::m_from);
    p_fields.Field("m_to", &EventRelay::m_to);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleEventRaised(Event& p_event, const Args& p_params);
};

}  // namespace Zelmor
