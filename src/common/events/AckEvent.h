#pragma once

#include <algorithm>
#include <vector>

#include "common/events/Event.h"

namespace Zelmor {

// The acknowledged channel: every raise waits until each registration present when it started has
// acknowledged (or unregistered). TSelf is the concrete channel (SeqEvent, the UI event); it overrides
// Raise to hand the raise to its own queue (AckEventQueue), which calls RaiseImmediate.
template <class TSelf>
class AckEvent : public Event {
 public:
  // Called each time a removal leaves the waiting list empty.
  MulticastDelegate<void(TSelf&)> OnListenersAck;

  // The registered listener objects, in registration order, duplicates kept (the live list).
  const std::vector<Engine::Object*>& Listeners() const { return m_currentRegisteredObjects; }
  // The acknowledgements still owed for the last raise, one entry each (the live list).
  const std::vector<Engine::Object*>& AwaitingListeners() const { return m_waitingAck; }

  void Register(Engine::Object* p_listener, const OnRaiseDelegate& p_delegate) override {
    m_currentRegisteredObjects.push_back(p_listener);
    Event::Register(p_listener, p_delegate);
  }

  // Drops the first registration of the listener and one acknowledgement it owes, which may complete the
  // raise.
  void Unregister(Engine::Object* p_listener, const OnRaiseDelegate& p_delegate) override {
    const auto it = std::find(m_currentRegisteredObjects.begin(), m_currentRegisteredObjects.end(), p_listener);
    if (it != m_currentRegisteredObjects.end()) m_currentRegisteredObjects.erase(it);
    Event::Unregister(p_listener, p_delegate);
    RemoveListener(p_listener);
  }

  // A listener acknowledges with itself, at the end of its handling, at once or later. An acknowledgement
  // that is not owed changes nothing.
  virtual void Ack(Engine::Object* p_listener) { RemoveListener(p_listener); }

  // Every registration owes one acknowledgement, then the delegates run as Event::Raise runs them. Bypasses
  // the queue: the queue raises through it.
  void RaiseImmediate(const Args& p_params) {
    m_waitingAck.insert(m_waitingAck.end(), m_currentRegisteredObjects.begin(), m_currentRegisteredObjects.end());
    Event::Raise(p_params);
  }

 private:
  bool RemoveListener(Engine::Object* p_listener) {
    const auto it = std::find(m_waitingAck.begin(), m_waitingAck.end(), p_listener);
    if (it == m_waitingAck.end()) return false;
    m_waitingAck.erase(it);
    if (m_waitingAck.empty()) OnListenersAck(static_cast<TSelf&>(*this));
    return true;
  }

  std::vector<Engine::Object*> m_waitingAck;
  std::vector<Engine::Object*> m_currentRegisteredObjects;
};

}  // namespace Zelmor
