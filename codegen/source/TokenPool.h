// TokenPool: where tokens and their child lists live. A parse makes and drops hundreds of
// thousands of small objects; taking them from a few large blocks instead of one heap
// allocation each costs a fraction of the time and of the memory, and the blocks go back to the
// heap as soon as no token is left (that is, after each file's parse).
#pragma once

#include <cstddef>

namespace token_pool {

// Memory for one object of that size; larger objects come from the heap directly.
void* Allocate(std::size_t bytes);
// Gives back what Allocate handed out, with the same size.
void Release(void* p, std::size_t bytes) noexcept;
// Bytes held in blocks now (for tests and the parse benchmark).
std::size_t HeldBytes();

}  // namespace token_pool
