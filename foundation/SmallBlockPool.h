// A pool of small memory blocks for what a program makes and frees by the ten thousand: the drawing
// objects of a document and their point lists.
//
// Opening a document right after closing another one is the case general-purpose allocators handle
// worst: the freed objects have been merged into large free areas, which every new object is then cut
// from again. Here every thread keeps unlimited free lists by size class (multiples of 16 bytes up to
// MaxSmallBlockSize), filled from 64 KiB slabs, so a block costs a list pop and a list push. Memory of the
// pool is reused, never returned to the system. A block may be freed on another thread than the one that
// made it; it then serves that thread. Blocks a thread still holds when it ends go to a shared list that
// the other threads draw from.
//
// Under AddressSanitizer free blocks are poisoned, so a use after free is still reported.
#pragma once

#include <cstddef>
#include <new>

namespace vt {

constexpr std::size_t MaxSmallBlockSize = 512;

// A block of at least Size bytes aligned for any fundamental type; sizes above MaxSmallBlockSize come from
// the global operator new. Raises std::bad_alloc.
void* AllocateSmallBlock(std::size_t size);
// Gives back a block from AllocateSmallBlock of the same Size; null is ignored.
void FreeSmallBlock(void* block, std::size_t size) noexcept;

// The pool as a standard allocator, for containers inside pooled objects.
template <class T>
struct TSmallBlockAllocator {
  using value_type = T;

  TSmallBlockAllocator() = default;
  template <class U>
  TSmallBlockAllocator(const TSmallBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n)
  {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateSmallBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeSmallBlock(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const TSmallBlockAllocator<U>&) const noexcept { return true; }
};

} // namespace vt
