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

  // Registers (p_subscribe) or unregisters a component's handler on one of its optional channels; a
  // channel left unset is skipped. The component is the listener object.
  template <class T>
  static void Link(bool p_subscribe, Event* p_event, T* p_owner, void (T::*p_handler)(Event&, const Args&)) {
    if (p_event == nullptr) return;
    if (p_subscribe)
      p_event->Register(p_owner, OnRaiseDelegate(p_owner, p_handler));
    else
      p_event->Unregister(p_owner, OnRaiseDelegate(p_owner, p_handler));
  }
};

}  // namespace Zelmor
