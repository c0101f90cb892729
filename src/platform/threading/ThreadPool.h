#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threading/IExecutor.h"

namespace Zelmor::Threading {

// Fixed number of worker threads over one FIFO queue. Work items should be short: long-lived
// loops get a thread of their own, or they would starve everything queued behind them.
// A work item that throws is reported on stderr and the worker goes on.
class ThreadPool final : public IExecutor {
 public:
  explicit ThreadPool(std::size_t p_workerCount);
  ~ThreadPool() override;  // Shutdown()
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues the work; dropped once Shutdown has begun.
  void Post(Work p_work) override;

  // Runs what is already queued, then joins the workers. Idempotent; not from a worker.
  void Shutdown();

  std::size_t WorkerCount() const { return m_workers.size(); }
  std::size_t PendingCount() const;

  // Process-wide pool (hardware threads, at least 4), created on first use, joined at exit.
  static ThreadPool& Shared();

 private:
  void WorkerLoop();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Work> m_queue;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace Zelmor::Threading
