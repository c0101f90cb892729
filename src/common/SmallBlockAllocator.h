#pragma once

#include <cstddef>
#include <new>

namespace Zelmor {

namespace SmallBlocks {

// Blocks of up to k_pooledBytes, kept per thread once freed and handed out again by the next
// allocation of the same size: argument arrays and posted closures are made and dropped all the time.
constexpr std::size_t k_pooledBytes = 8 * 64;
void* TakeBlock(std::size_t p_bytes);
void GiveBlock(void* p_block, std::size_t p_bytes) noexcept;

}  // namespace SmallBlocks

// An allocator whose small blocks reuse those freed before on the same thread (a block freed on another
// thread joins that thread's blocks).
template <class T>
class SmallBlockAllocator {
 public:
  using value_type = T;

  SmallBlockAllocator() noexcept = default;
  template <class U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t p_count) {
    const std::size_t bytes = p_count * sizeof(T);
    if (bytes <= SmallBlocks::k_pooledBytes) return static_cast<T*>(SmallBlocks::TakeBlock(bytes));
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* p_block, std::size_t p_count) noexcept {
    const std::size_t bytes = p_count * sizeof(T);
    if (bytes <= SmallBlocks::k_pooledBytes) {
      SmallBlocks::GiveBlock(p_block, bytes);
      return;
    }
    ::operator delete(p_block);
  }

  template <class U>
  friend bool operator==(const SmallBlockAllocator&, const SmallBlockAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace Zelmor
