#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/events/Args.h"
#include "common/events/Delegate.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "common/Singleton.h"

namespace Zelmor {

// The process-wide queue of an acknowledged channel type: it raises one event at a time and moves on only
// when every listener of the current one has acknowledged it. TEvent is the channel (an AckEvent), TSelf the
// concrete singleton component (SeqEventManager for SeqEvent; the UI-event queue is another instance).
//
// 1. ManageEvent: while Running with no current event (none, or destroyed), the event is raised at once;
//    otherwise it joins the back of the queue.
// 2. RaiseEvent: an event without registered listeners (or destroyed) is dropped and step 4 runs. Otherwise
//    it becomes current: the queue subscribes to its OnListenersAck, copies its listeners and arguments into
//    the snapshot, and raises it with RaiseImmediate.
// 3. HandleEventAcknowledged: the current event's completion runs step 4; any other event's is ignored.
// 4. ParseNextEvent: unsubscribes from the current event and clears it (the snapshot keeps its listeners
//    and arguments), then raises the front of the queue. So when every listener acknowledges inside its
//    handler, the next event is raised nested inside the last acknowledgement. The sequenced queue does so
//    whatever the state; a queue whose TSelf declares `static constexpr bool k_pauseHoldsNext = true` (the
//    UI-event queue) starts nothing while Paused, so a pause really holds the animations back.
// 5. State: a change to Running raises the front of the queue at once when no event is current; while one
//    is current, the front waits for its completion (step 4), so two events are never current together.
// 6. PreQueue puts entries in front of the queue and never starts a raise.
//
// Another acknowledged channel type is two small classes (see SeqEvent and SeqEventManager):
//   class UIEvent : public AckEvent<UIEvent> { void Raise(const Args& p) override; };  // -> the queue
//   class UIEventManager : public AckEventQueue<UIEvent, UIEventManager> { k_tag };
//   void UIEvent::Raise(const Args& p) { if (auto* q = UIEventManager::Instance()) q->ManageEvent(*this, p); }
template <class TEvent, class TSelf>
class AckEventQueue : public Singleton<TSelf> {
 public:
  enum class ManagerState : std::int32_t { Paused = 0, Running = 1 };

  struct EventData {
    EventData() = default;
    EventData(TEvent* p_event, Args p_params) : uiEvent(p_event), eventParams(std::move(p_params)) {}
    Engine::Ref<TEvent> uiEvent;
    Args eventParams;
  };

  struct UIEventSnapshot {
    Engine::Ref<TEvent> Event;
    std::vector<Engine::Object*> Listeners;
    Args Params;
  };

  void ManageEvent(TEvent& p_event, const Args& p_params) {
    if (m_managerState == ManagerState::Running && !m_currentEvent.Event)
      RaiseEvent(&p_event, p_params);
    else
      m_events.emplace_back(&p_event, p_params);
  }

  // New entries (event, no arguments) in front of the queue, in the given order.
  void PreQueue(const std::vector<TEvent*>& p_events) {
    std::vector<EventData> entries;
    entries.reserve(p_events.size());
    for (TEvent* event : p_events) entries.emplace_back(event, Args{});
    PreQueue(entries);
  }
  void PreQueue(const std::vector<EventData>& p_entries) {
    m_events.insert(m_events.begin(), p_entries.begin(), p_entries.end());
  }

  const std::deque<EventData>& QueuedEvent() const { return m_events; }
  UIEventSnapshot CurrentEvent() const { return m_currentEvent; }

  ManagerState State() const { return m_managerState; }
  void SetState(ManagerState p_state) {
    if (p_state == m_managerState) return;
    m_managerState = p_state;
    if (m_managerState == ManagerState::Running && !m_currentEvent.Event && !m_events.empty()) RaiseNextEvent();
  }

 private:
  Delegate<void(TEvent&)> AckHandler() {
    return Delegate<void(TEvent&)>(this, &AckEventQueue::HandleEventAcknowledged);
  }

  void RaiseEvent(TEvent* p_event, const Args& p_params) {
    if (!Engine::IsPresent(p_event) || p_event->Listeners().empty()) {
      ParseNextEvent();
      return;
    }
    m_currentEvent.Event = p_event;
    p_event->OnListenersAck.Add(AckHandler());
    m_currentEvent.Listeners = p_event->Listeners();
    m_currentEvent.Params = p_params;
    try {
      p_event->RaiseImmediate(p_params);
    } catch (...) {
      // The event stays current until its owed acknowledgements arrive; say why the queue may stall.
      Engine::Log::Error(std::string("<") + TSelf::k_tag + "> a listener of \"" + p_event->Name() +
                         "\" failed; the event stays current until every listener acknowledges");
      throw;
    }
  }

  void RaiseNextEvent() {
    EventData next = std::move(m_events.front());
    m_events.pop_front();
    RaiseEvent(next.uiEvent.Get(), next.eventParams);
  }

  void HandleEventAcknowledged(TEvent& p_event) {
    if (&p_event == m_currentEvent.Event.Get()) ParseNextEvent();
  }

  static constexpr bool PauseHoldsNext() {
    if constexpr (requires { TSelf::k_pauseHoldsNext; })
      return TSelf::k_pauseHoldsNext;
    else
      return false;
  }

  void ParseNextEvent() {
    if (TEvent* current = m_currentEvent.Event.Get()) current->OnListenersAck.Remove(AckHandler());
    m_currentEvent.Event.Reset();
    if (PauseHoldsNext() && m_managerState == ManagerState::Paused) return;
    if (!m_events.empty()) RaiseNextEvent();
  }

  std::deque<EventData> m_events;
  UIEventSnapshot m_currentEvent;
  ManagerState m_managerState = ManagerState::Running;
};

}  // namespace Zelmor
