#pragma once

#include "common/events/Event.h"

namespace Zelmor {

// Registration helpers for listeners: they check the channel, then register or unregister with the
// listener itself as the listener object.
class EventExtensions {
 public:
  static constexpr const char* k_tag = "ZLM-Extensions";

  // ArgumentNullException ("Required parameter is null.", parameter "p_event") without a channel.
  static void RegisterToEvent(Engine::Object* p_self, Event* p_event, const OnRaiseDelegate& p_delegate);
  static void UnregisterToEvent(Engine::Object* p_self, Event* p_event, const OnRaiseDelegate& p_delegate);
};

}  // namespace Zelmor
