#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/threading/IExecutor.h"

namespace Zelmor::Threading {

// Executor for tests: work waits in a FIFO until the test runs it, on the test's thread.
// Any thread may post.
class ManualExecutor final : public IExecutor {
 public:
  void Post(Work p_work) override;

  // Runs the oldest pending item; false when none was pending.
  bool RunOne();
  // Runs items until none is pending, including those posted meanwhile; returns how many ran.
  std::size_t RunAll();
  // Runs only the items pending at the call; returns how many ran.
  std::size_t RunPending();

  std::size_t PendingCount() const;
  // Waits until at least p_count items are pending; false on time-out.
  bool WaitForPending(std::size_t p_count, std::chrono::milliseconds p_timeout) const;
  // Drops every pending item without running it.
  void Clear();

 private:
  bool TakeOne(Work& o_work);

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_posted;
  std::deque<Work> m_queue;
};

}  // namespace Zelmor::Threading
