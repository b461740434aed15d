// TokenPool: blocks carved into objects by bumping a pointer, a free list per size for the
// objects given back, and every block but the first freed once nothing is allocated from them.
#include "codegen/source/TokenPool.h"

#include <cstdint>
#include <new>

namespace token_pool {
namespace {

// Sizes are kept in steps of 8 bytes up to this; larger requests go to the heap.
constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 256;
constexpr std::size_t kClasses = kLargest / kGranule + 1;
// Blocks start small, so that a small file's parse holds little, and double up to this.
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer then sees every token's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct Block {
  Block* next;
  std::size_t size;
};

struct FreeObject {
  FreeObject* next;
};

struct Pool {
  Block* blocks = nullptr;  // newest first; the last in the chain is the first block
  char* bump = nullptr;
  char* end = nullptr;
  std::size_t nextBlockSize = kFirstBlock;
  std::size_t held = 0;
  std::size_t live = 0;  // objects handed out and not given back
  FreeObject* free[kClasses] = {};

  void NewBlock(std::size_t atLeast) {
    std::size_t size = nextBlockSize;
    while (size < atLeast + sizeof(Block)) size *= 2;
    auto* block = static_cast<Block*>(::operator new(size));
    block->next = blocks;
    block->size = size;
    blocks = block;
    held += size;
    bump = reinterpret_cast<char*>(block) + sizeof(Block);
    end = reinterpret_cast<char*>(block) + size;
    if (nextBlockSize < kLargestBlock) nextBlockSize *= 2;
  }

  // With keepFirst the first block stays for the next parse (bumping starts over in it).
  void ReleaseBlocks(bool keepFirst) {
    Block* first = nullptr;
    while (blocks != nullptr) {
      Block* next = blocks->next;
      if (keepFirst && next == nullptr) {
        first = blocks;
      } else {
        held -= blocks->size;
        ::operator delete(blocks);
      }
      blocks = next;
    }
    for (FreeObject*& list : free) list = nullptr;
    blocks = first;
    nextBlockSize = kFirstBlock;
    if (first != nullptr) {
      bump = reinterpret_cast<char*>(first) + sizeof(Block);
      end = reinterpret_cast<char*>(first) + first->size;
    } else {
      bump = end = nullptr;
    }
  }
};

// Never destroyed (its destructor is trivial), so that a token deleted late at exit still finds
// its pool.
Pool& ThePool() {
  thread_local Pool pool;
  return pool;
}

std::size_t Rounded(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* Allocate(std::size_t bytes) {
  if (!kPooled || bytes > kLargest) return ::operator new(bytes);
  if (bytes == 0) bytes = 1;
  std::size_t size = Rounded(bytes);
  Pool& pool = ThePool();
  FreeObject*& list = pool.free[size / kGranule];
  ++pool.live;
  if (list != nullptr) {
    FreeObject* object = list;
    list = object->next;
    return object;
  }
  if (static_cast<std::size_t>(pool.end - pool.bump) < size) pool.NewBlock(size);
  void* p = pool.bump;
  pool.bump += size;
  return p;
}

void Release(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (!kPooled || bytes > kLargest) {
    ::operator delete(p);
    return;
  }
  if (bytes == 0) bytes = 1;
  Pool& pool = ThePool();
  if (--pool.live == 0) {
    pool.ReleaseBlocks(true);
    return;
  }
  auto* object = static_cast<FreeObject*>(p);
  FreeObject*& list = pool.free[Rounded(bytes) / kGranule];
  object->next = list;
  list = object;
}

std::size_t HeldBytes() { return ThePool().held; }

}  // namespace token_pool
