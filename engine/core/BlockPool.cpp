#include "engine/core/BlockPool.h"

#include <array>
#include <new>

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = BlockPool::kLargest / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible on purpose: an object freed late at exit, after the thread's
// locals are gone, still finds its list. The blocks live as long as the thread.
struct FreeLists {
  std::array<FreeBlock*, kClasses + 1> heads{};
  std::size_t kept = 0;
};

FreeLists& lists() {
  thread_local FreeLists l;
  return l;
}

std::size_t classOf(std::size_t size) {
  return size < kStep ? 1 : (size + kStep - 1) / kStep;
}

}  // namespace

void* BlockPool::allocate(std::size_t size) {
  if (!kKeepBlocks || size > kLargest) return ::operator new(size);
  const std::size_t c = classOf(size);
  FreeLists& l = lists();
  if (FreeBlock* block = l.heads[c]) {
    l.heads[c] = block->next;
    --l.kept;
    return block;
  }
  return ::operator new(c* kStep);
}

void BlockPool::release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kKeepBlocks || size > kLargest) {
    ::operator delete(block);
    return;
  }
  FreeLists& l = lists();
  auto* free = static_cast<FreeBlock*>(block);
  const std::size_t c = classOf(size);
  free->next = l.heads[c];
  l.heads[c] = free;
  ++l.kept;
}

bool BlockPool::keepsBlocks() {
  return kKeepBlocks;
}

std::size_t BlockPool::keptBlocks() {
  return lists().kept;
}

}  // namespace eng
