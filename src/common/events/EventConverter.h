#pragma once

#include "common/ZelmorBehavior.h"
#include "common/events/Event.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/Ref.h"

namespace Zelmor {

// Turns a channel's raises into editor-set calls: while enabled, each raise of m_event invokes m_response
// (the channel's arguments are ignored). Without a channel it registers nothing.
class EventConverter : public ZelmorBehavior {
 public:
  Engine::Ref<Event> m_event;
  Engine::PersistentCallList m_response;

  static void Describe(Engine::FieldList<EventConverter>& p_fields) {
    p_fields.Field("m_event", &EventConverter::m_event);
    p_fields.Field("m_response", &EventConverter::m_response);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleEventRaised(Event& p_event, const Args& p_params);
};

}  // namespace Zelmor
