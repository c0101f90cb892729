#pragma once

#include "common/events/AckEvent.h"

namespace Zelmor {

// A UI event channel: its raises go through the process's UIEventManager, which plays one UI event at a
// time and moves on when every listener of the current one has acknowledged it (Ack). The views pace
// their animations with it; the brains announce their moves with it.
class UIEvent : public AckEvent<UIEvent> {
 public:
  static constexpr const char* k_tag = "ZLM-UIEvent";

  // Hands the raise to the queue (created by this call when absent; nothing once the application is
  // quitting).
  void Raise(const Args& p_params = {}) override;

  // Runs the listeners now, bypassing the queue (the forced switch of the board view needs it).
  void RaiseImediate(const Args& p_params = {}) { RaiseImmediate(p_params); }

  static void Describe(Engine::FieldList<UIEvent>&) {}
};

}  // namespace Zelmor
