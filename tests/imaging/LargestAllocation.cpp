/*
 * Both replaced forms of operator new pass through one function, which raises a shared atomic
 * maximum before it calls malloc, so a request that then fails still counts.
 */
#include "tests/imaging/LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> largest{0};

void* Allocate(size_t size)
{
  size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once size is stored or something at least as
  // large is there.
  while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {}
  // malloc(0) may return null, which would look like exhaustion.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace vt::test {

size_t LargestAllocation()
{
  return largest.load(std::memory_order_relaxed);
}

void ResetLargestAllocation()
{
  largest.store(0, std::memory_order_relaxed);
}

} // namespace vt::test
