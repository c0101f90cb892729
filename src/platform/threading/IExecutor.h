#pragma once

#include <functional>

namespace Zelmor::Threading {

// Something that runs work items, usually on other threads. Production code posts to the shared
// thread pool; tests substitute a ManualExecutor to decide when work runs.
class IExecutor {
 public:
  using Work = std::function<void()>;

  virtual ~IExecutor() = default;

  // Hands over one work item; never runs it inside the call unless the executor says so.
  virtual void Post(Work p_work) = 0;
};

// The process-wide executor: the shared ThreadPool, unless replaced.
IExecutor& DefaultExecutor();

// Replaces the process-wide executor (nullptr restores the shared pool); returns the previous
// replacement, or nullptr when none was set. The executor must outlive its use.
IExecutor* SetDefaultExecutor(IExecutor* p_executor);

// Replaces the process-wide executor for a scope.
class ScopedDefaultExecutor {
 public:
  explicit ScopedDefaultExecutor(IExecutor& p_executor) : m_previous(SetDefaultExecutor(&p_executor)) {}
  ~ScopedDefaultExecutor() { SetDefaultExecutor(m_previous); }
  ScopedDefaultExecutor(const ScopedDefaultExecutor&) = delete;
  ScopedDefaultExecutor& operator=(const ScopedDefaultExecutor&) = delete;

 private:
  IExecutor* m_previous;
};

}  // namespace Zelmor::Threading
