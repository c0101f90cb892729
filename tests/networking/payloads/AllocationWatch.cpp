// The allocation watch of the payload check for the test binaries: a replaced operator new that keeps
// the largest size asked for while the watch is armed on this thread.
#include <cstdlib>
#include <new>

#include "networking/payloads/PayloadFuzzCheck.h"

namespace {
thread_local bool t_watching = false;
thread_local std::size_t t_largest = 0;

void* Allocate(std::size_t p_size) {
  if (t_watching && p_size > t_largest) t_largest = p_size;
  if (void* memory = std::malloc(p_size == 0 ? 1 : p_size)) return memory;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t p_size) { return Allocate(p_size); }
void* operator new[](std::size_t p_size) { return Allocate(p_size); }
void operator delete(void* p_memory) noexcept { std::free(p_memory); }
void operator delete[](void* p_memory) noexcept { std::free(p_memory); }
void operator delete(void* p_memory, std::size_t) noexcept { std::free(p_memory); }
void operator delete[](void* p_memory, std::size_t) noexcept { std::free(p_memory); }

namespace ZlmTest::Payloads {

void ArmAllocationWatch() {
  t_largest = 0;
  t_watching = true;
}

std::size_t DisarmAllocationWatch() {
  t_watching = false;
  return t_largest;
}

}  // namespace ZlmTest::Payloads
