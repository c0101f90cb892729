#pragma once

#include "common/events/AckEvent.h"

namespace Zelmor {

// A sequenced channel: its raises go through the process's SeqEventManager, which raises one sequenced
// event at a time and moves on when every listener of the current one has acknowledged it (Ack).
class SeqEvent : public AckEvent<SeqEvent> {
 public:
  static constexpr const char* k_tag = "ZLM-SeqEvent";

  // Hands the raise to the queue (created by this call when absent; nothing once the application is
  // quitting).
  void Raise(const Args& p_params = {}) override;

  static void Describe(Engine::FieldList<SeqEvent>&) {}
};

}  // namespace Zelmor
