#pragma once

#include <cstddef>
#include <functional>

// A counting replacement of the global operator new, for the binaries that link CountingAllocator.cpp:
// every allocation of the process is counted, from any thread.
namespace Zelmor::Testing {

// Allocations made by the process so far.
long AllocationCount();

// Size of the largest single allocation since the start or the last reset.
std::size_t LargestAllocation();
void ResetLargestAllocation();

// Allocations made while p_work runs.
long CountAllocations(const std::function<void()>& p_work);

// Counts the allocations made during its lifetime.
class AllocationScope {
 public:
  AllocationScope() : m_start(AllocationCount()) {}
  long Count() const { return AllocationCount() - m_start; }

 private:
  long m_start;
};

}  // namespace Zelmor::Testing
