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

#include <array>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VT_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_POOL_POISONS 1
#endif
#endif
#ifdef VT_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace vt {

constexpr std::size_t MaxSmallBlockSize = 512;

namespace pool_detail {

constexpr std::size_t Granule = 16;
constexpr int ClassCount = MaxSmallBlockSize / Granule;

// A free block: the next block of its list, and in the shared pool the next list.
struct TFreeBlock {
  TFreeBlock* Next;
  TFreeBlock* NextChain;
};

constexpr int SizeClass(std::size_t size) { return static_cast<int>((size + Granule - 1) / Granule) - (size > 0); }
constexpr std::size_t ClassSize(int sizeClass) { return static_cast<std::size_t>(sizeClass + 1) * Granule; }

// The calling thread's free lists by size class. Kept apart from the rest of the thread's pool state so
// that taking a block, which a document load does for every object, is inlined where the size is known.
extern constinit thread_local std::array<TFreeBlock*, ClassCount> FreeLists;

// Takes a block of the class from a list that is known not to be empty.
inline void* PopBlock(TFreeBlock*& list, std::size_t size)
{
  TFreeBlock* block = list;
#ifdef VT_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
  (void)size;
#endif
  list = block->Next;
  // Freed blocks have mostly left the cache when they are reused; fetching the next one now hides the wait
  // for its link.
  if (list) __builtin_prefetch(list, 1);
  return block;
}

// The rest of AllocateSmallBlock: large blocks, and a class whose list is empty.
void* AllocateSmallBlockSlow(std::size_t size);

} // namespace pool_detail

// A block of at least Size bytes aligned for any fundamental type; sizes above MaxSmallBlockSize come from
// the global operator new. Raises std::bad_alloc.
inline void* AllocateSmallBlock(std::size_t size)
{
  using namespace pool_detail;
  if (size <= MaxSmallBlockSize) {
    const int sizeClass = SizeClass(size);
    if (TFreeBlock*& list = FreeLists[sizeClass]) return PopBlock(list, ClassSize(sizeClass));
  }
  return AllocateSmallBlockSlow(size);
}
// Gives back a block from AllocateSmallBlock of the same Size; null is ignored.
void FreeSmallBlock(void* block, std::size_t size) noexcept;

// A base that makes the objects of a class in the pool, for classes whose objects a document makes and
// frees by the ten thousand. Freeing needs the size of the object's class: a class used through a base
// pointer needs a virtual destructor.
struct TSmallBlockObject {
  static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { FreeSmallBlock(block, size); }
};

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
