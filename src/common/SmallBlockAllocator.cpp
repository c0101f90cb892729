#include "common/SmallBlockAllocator.h"

#include <cstdint>

namespace Zelmor::SmallBlocks {

namespace {

// Blocks are rounded up to 16 bytes; each size keeps at most k_keep free blocks.
constexpr std::size_t k_granule = 16;
constexpr std::size_t k_sizes = k_pooledBytes / k_granule;
constexpr std::uint16_t k_keep = 64;

struct FreeBlock {
  FreeBlock* next;
};

// Trivial, so that it stays usable while the thread's other objects are destroyed.
struct FreeLists {
  FreeBlock* head[k_sizes];
  std::uint16_t count[k_sizes];
  bool closed;
};
thread_local FreeLists t_free{};

// Frees the kept blocks when the thread ends; later frees go straight back to the heap.
struct Closer {
  ~Closer() {
    t_free.closed = true;
    for (std::size_t i = 0; i < k_sizes; ++i) {
      while (FreeBlock* block = t_free.head[i]) {
        t_free.head[i] = block->next;
        ::operator delete(block);
      }
      t_free.count[i] = 0;
    }
  }
};
thread_local Closer t_closer;

std::size_t SizeOf(std::size_t p_bytes) { return (p_bytes + k_granule - 1) / k_granule; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool k_pooling = false;  // the address sanitizer must see every free
#else
constexpr bool k_pooling = true;
#endif

}  // namespace

void* TakeBlock(std::size_t p_bytes) {
  const std::size_t size = SizeOf(p_bytes);
  if (k_pooling && size > 0 && !t_free.closed) {
    if (FreeBlock* block = t_free.head[size - 1]) {
      t_free.head[size - 1] = block->next;
      --t_free.count[size - 1];
      return block;
    }
  }
  return ::operator new(size* k_granule);
}

void GiveBlock(void* p_block, std::size_t p_bytes) noexcept {
  if (p_block == nullptr) return;
  const std::size_t size = SizeOf(p_bytes);
  if (k_pooling && size > 0 && !t_free.closed && t_free.count[size - 1] < k_keep) {
    static_cast<void>(&t_closer);  // constructed on the thread's first kept block: it frees them at the end
    auto* block = static_cast<FreeBlock*>(p_block);
    block->next = t_free.head[size - 1];
    t_free.head[size - 1] = block;
    ++t_free.count[size - 1];
    return;
  }
  ::operator delete(p_block);
}

}  // namespace Zelmor::SmallBlocks
