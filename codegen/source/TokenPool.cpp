// TokenPool: getting blocks from the heap and giving them back.
#include "codegen/source/TokenPool.h"

namespace token_pool::detail {

namespace {
// Blocks start small, so that a small file's parse holds little, and grow with what is held (by
// half of it each time) up to the largest: the spare room stays a third at most.
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;
}  // namespace

void Pool::NewBlock(std::size_t atLeast) {
  std::size_t size = nextBlockSize < kFirstBlock ? kFirstBlock : nextBlockSize;
  while (size < atLeast + sizeof(Block)) size *= 2;
  auto* block = static_cast<Block*>(::operator new(size));
  block->next = blocks;
  block->size = size;
  blocks = block;
  held += size;
  bump = reinterpret_cast<char*>(block) + sizeof(Block);
  end = reinterpret_cast<char*>(block) + size;
  nextBlockSize = held / 2 < kLargestBlock ? held / 2 : kLargestBlock;
}

void Pool::ReleaseBlocks() {
  Block* first = nullptr;
  while (blocks != nullptr) {
    Block* next = blocks->next;
    if (next == nullptr) {
      first = blocks;
    } else {
      held -= blocks->size;
      ::operator delete(blocks);
    }
    blocks = next;
  }
  for (FreeObject*& list : free) list = nullptr;
  freeUsed = 0;
  blocks = first;
  nextBlockSize = kFirstBlock;
  if (first != nullptr) {
    bump = reinterpret_cast<char*>(first) + sizeof(Block);
    end = reinterpret_cast<char*>(first) + first->size;
  } else {
    bump = end = nullptr;
  }
}

}  // namespace token_pool::detail
