#pragma once

#include "common/events/AckEventQueue.h"
#include "ui/events/UIEvent.h"

namespace Zelmor {

// The queue of the UI events: one per process, created on first use and kept across scene loads. It is
// a queue of its own, apart from the sequenced channels' one: a UI event never waits behind a sequenced
// event, nor the other way round.
class UIEventManager : public AckEventQueue<UIEvent, UIEventManager> {
 public:
  static constexpr const char* k_tag = "ZLM-UIEventsManager";
  // While paused, a completed UI event starts nothing: the queue waits for Running.
  static constexpr bool k_pauseHoldsNext = true;
};

}  // namespace Zelmor
