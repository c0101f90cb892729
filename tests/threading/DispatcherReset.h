#pragma once

#include "common/Singleton.h"
#include "threading/ZLMThread.h"

namespace ZlmTest {

// Forgets the main-thread dispatcher singleton when made and when destroyed. Declared before the
// fixture's engine harness, it runs before the boot (whose load hook creates the dispatcher) and after
// the shutdown (destroying the persistent dispatcher marks the class as quitting, which would stop the
// next case's boot from creating one).
struct DispatcherReset {
  DispatcherReset() { Zelmor::Singleton<Zelmor::Threading::ZLMThread>::ResetForTests(); }
  ~DispatcherReset() { Zelmor::Singleton<Zelmor::Threading::ZLMThread>::ResetForTests(); }
  DispatcherReset(const DispatcherReset&) = delete;
  DispatcherReset& operator=(const DispatcherReset&) = delete;
};

}  // namespace ZlmTest
