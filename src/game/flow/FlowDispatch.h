#pragma once

#include "threading/Action.h"

namespace Zelmor::Threading {
class MainThreadDispatcher;
}

namespace Tarvo::FlowDispatch {

// Queues an action on the main thread's Frame phase, to run at a later pass once the delay
// (seconds of game time) has elapsed. Without a dispatcher the action is dropped.
void ExecuteOnMainThread(Zelmor::Threading::Action p_action, float p_delaySeconds);

// The dispatcher the flow posts to (headless tools and tests own one and run its passes).
void SetDispatcher(Zelmor::Threading::MainThreadDispatcher* p_dispatcher);
Zelmor::Threading::MainThreadDispatcher* Dispatcher();

}  // namespace Tarvo::FlowDispatch
