// TokenPool: where tokens and their child lists live. A parse makes and drops hundreds of
// thousands of small objects; taking them from a few large blocks instead of one heap
// allocation each costs a fraction of the time and of the memory, and the blocks go back to the
// heap as soon as no token is left (that is, after each file's parse).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace token_pool {

namespace detail {

// Sizes are kept in steps of 8 bytes up to kLargest; larger requests go to the heap.
constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 256;
constexpr std::size_t kClasses = kLargest / kGranule + 1;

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

// Blocks carved by bumping a pointer, and a free list per size for the objects given back.
// Its destructor is trivial, so a token deleted late at exit still finds its pool.
struct Pool {
  Block* blocks = nullptr;  // newest first; the last in the chain is the first block
  char* bump = nullptr;
  char* end = nullptr;
  std::size_t nextBlockSize = 0;
  std::size_t held = 0;
  std::size_t live = 0;  // objects handed out and not given back
  FreeObject* free[kClasses] = {};
  uint64_t freeUsed = 0;  // one bit per free list that may hold objects

  void NewBlock(std::size_t atLeast);
  // Every block but the first back to the heap; bumping starts over in the first.
  void ReleaseBlocks();
  // The same, cheap with the first block alone (as after each token of a lexer on its own).
  void Restart() {
    if (blocks == nullptr) return;
    if (blocks->next != nullptr) {
      ReleaseBlocks();
      return;
    }
    bump = reinterpret_cast<char*>(blocks) + sizeof(Block);
    for (; freeUsed != 0; freeUsed &= freeUsed - 1) free[__builtin_ctzll(freeUsed)] = nullptr;
  }
};

inline thread_local Pool pool;

}  // namespace detail

// Memory for one object of that size; larger objects come from the heap directly.
inline void* Allocate(std::size_t bytes) {
  using namespace detail;
  if (!kPooled || bytes > kLargest) return ::operator new(bytes);
  std::size_t size = bytes == 0 ? kGranule : (bytes + kGranule - 1) & ~(kGranule - 1);
  Pool& p = pool;
  ++p.live;
  FreeObject*& list = p.free[size / kGranule];
  if (list != nullptr) {
    FreeObject* object = list;
    list = object->next;
    return object;
  }
  if (static_cast<std::size_t>(p.end - p.bump) < size) p.NewBlock(size);
  void* at = p.bump;
  p.bump += size;
  return at;
}

// Gives back what Allocate handed out, with the same size.
inline void Release(void* at, std::size_t bytes) noexcept {
  using namespace detail;
  if (at == nullptr) return;
  if (!kPooled || bytes > kLargest) {
    ::operator delete(at);
    return;
  }
  std::size_t size = bytes == 0 ? kGranule : (bytes + kGranule - 1) & ~(kGranule - 1);
  Pool& p = pool;
  // No token left: the next parse starts on an empty first block, whatever sizes it needs.
  if (--p.live == 0) {
    p.Restart();
    return;
  }
  auto* object = static_cast<FreeObject*>(at);
  p.freeUsed |= uint64_t{1} << (size / kGranule);
  FreeObject*& list = p.free[size / kGranule];
  object->next = list;
  list = object;
}

// Bytes held in blocks now; false when tokens come from the heap one by one (sanitizer builds).
inline std::size_t HeldBytes() { return detail::pool.held; }
constexpr bool IsPooled() { return detail::kPooled; }

}  // namespace token_pool
