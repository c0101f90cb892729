#pragma once

#include "common/events/Event.h"
#include "ui/events/UIEvent.h"

namespace Zelmor {

// Acknowledges a UI event for a listener when the handler leaves, whichever way it leaves; a plain
// event is left alone. A listener that forgot one path would hold every later UI event.
class AckOnExit {
 public:
  AckOnExit(Event& p_event, Engine::Object* p_listener)
      : m_event(dynamic_cast<UIEvent*>(&p_event)), m_listener(p_listener) {}
  ~AckOnExit() {
    if (m_event != nullptr) m_event->Ack(m_listener);
  }
  AckOnExit(const AckOnExit&) = delete;
  AckOnExit& operator=(const AckOnExit&) = delete;

 private:
  UIEvent* m_event;
  Engine::Object* m_listener;
};

}  // namespace Zelmor
