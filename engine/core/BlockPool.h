#pragma once

#include <cstddef>

namespace eng {

// Storage for the engine's objects (game objects and components), kept when they are freed and
// handed out again for the next one of about the same size: bullets, shells and bursts come and
// go all through a level, and each would otherwise cost the heap a round trip. What is built in
// a block is built from scratch, so a reused block is indistinguishable from a new one.
//
// Blocks come in 16-byte steps up to kLargest bytes; larger requests go to the heap directly.
// Each thread keeps its own free blocks. Under AddressSanitizer every block goes back to the
// heap, so that a use after free is still caught.
class BlockPool {
 public:
  static constexpr std::size_t kLargest = 4096;

  static void* allocate(std::size_t size);
  static void release(void* block, std::size_t size) noexcept;
  // False under AddressSanitizer.
  static bool keepsBlocks();
  // Free blocks kept by this thread, for tests.
  static std::size_t keptBlocks();
};

// A standard allocator over the block pool, for what is made and dropped all through play
// through std::allocate_shared (tweens).
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
