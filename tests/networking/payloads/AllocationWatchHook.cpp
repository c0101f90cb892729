// The allocation watch of the payload check for the sanitizer builds of the fuzz targets: an
// allocation hook of the sanitizer runtime, which keeps its own allocator (operator new cannot be
// replaced there).
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <mutex>

#include "networking/payloads/PayloadFuzzCheck.h"

namespace {

std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void OnMalloc(const volatile void*, std::size_t p_size) {
  if (!g_watching.load(std::memory_order_relaxed)) return;
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (p_size > seen && !g_largest.compare_exchange_weak(seen, p_size, std::memory_order_relaxed)) {}
}

void OnFree(const volatile void*) {}

}  // namespace

namespace ZlmTest::Payloads {

void ArmAllocationWatch() {
  static std::once_flag s_installed;
  std::call_once(s_installed, [] { __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree); });
  g_largest.store(0, std::memory_order_relaxed);
  g_watching.store(true, std::memory_order_relaxed);
}

std::size_t DisarmAllocationWatch() {
  g_watching.store(false, std::memory_order_relaxed);
  return g_largest.load(std::memory_order_relaxed);
}

}  // namespace ZlmTest::Payloads
