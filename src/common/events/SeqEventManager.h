#pragma once

#include "common/events/AckEventQueue.h"
#include "common/events/SeqEvent.h"

namespace Zelmor {

// The queue of the sequenced channels: one per process, created on first use and kept across scene loads.
class SeqEventManager : public AckEventQueue<SeqEvent, SeqEventManager> {
 public:
  static constexpr const char* k_tag = "ZLM-UIEventsManager";
};

}  // namespace Zelmor
