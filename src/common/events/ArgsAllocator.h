#pragma once

#include <cstddef>
#include <new>

namespace Zelmor {

namespace ArgDetail {

// Blocks of up to k_pooledBytes, kept per thread once freed and handed out again by the next
// allocation of the same size: argument arrays are built and dropped on every raise.
constexpr std::size_t k_pooledBytes = 8 * 64;
void* TakeBlock(std::size_t p_bytes);
void GiveBlock(void* p_block, std::size_t p_bytes) noexcept;

}  // namespace ArgDetail

// The allocator of argument arrays: small arrays reuse the blocks freed on the same thread.
template <class T>
class ArgsAllocator {
 public:
  using value_type = T;

  ArgsAllocator() noexcept = default;
  template <class U>
  ArgsAllocator(const ArgsAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t p_count) {
    const std::size_t bytes = p_count * sizeof(T);
    if (bytes <= ArgDetail::k_pooledBytes) return static_cast<T*>(ArgDetail::TakeBlock(bytes));
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* p_block, std::size_t p_count) noexcept {
    const std::size_t bytes = p_count * sizeof(T);
    if (bytes <= ArgDetail::k_pooledBytes) {
      ArgDetail::GiveBlock(p_block, bytes);
      return;
    }
    ::operator delete(p_block);
  }

  template <class U>
  friend bool operator==(const ArgsAllocator&, const ArgsAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace Zelmor
