#pragma once

// How a step action moves the game on: its follow-up work is queued on the main-thread dispatcher
// (Frame phase, no delay), so the machine has reached its next state before the work runs. The action
// is held weakly: a step queued by an action that is gone by then does nothing.

#include <utility>

#include "platform/engine/Ref.h"
#include "threading/ZLMThread.h"

namespace Tarvo {

template <class TAction, class F>
void QueueStep(TAction* p_action, F&& p_step) {
  Zelmor::Engine::Ref<TAction> self(p_action);
  Zelmor::Threading::ZLMThread::ExecuteOnMainThread(
      Zelmor::Threading::Action([self, step = std::forward<F>(p_step)]() mutable {
        if (TAction* action = self.Get()) step(*action);
      }),
      0.0f);
}

}  // namespace Tarvo
