#include "foundation/SmallBlockPool.h"

#include <cstdint>
#include <mutex>

namespace vt {

namespace pool_detail {

constinit thread_local std::array<TFreeBlock*, ClassCount> FreeLists{};

} // namespace pool_detail

namespace {

using namespace pool_detail;

constexpr std::size_t SlabSize = 64 * 1024;

static_assert(Granule % alignof(std::max_align_t) == 0);
static_assert(sizeof(TFreeBlock) <= Granule);

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size)
{
#ifdef VT_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size)
{
#ifdef VT_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

void PushBlock(TFreeBlock*& list, void* block, std::size_t size)
{
  Unpoison(block, size);
  list = new (block) TFreeBlock{list, nullptr};
  Poison(block, size);
}

// The first bytes of every slab; the chain keeps all slabs reachable for the leak checker.
struct TSlab {
  TSlab* Next;
};

// What the threads share: the slabs, and per size class the lists that ended threads left behind (and
// single blocks freed while a thread was ending). Guarded by Lock.
struct TSharedPool {
  std::mutex Lock;
  TSlab* Slabs = nullptr;
  std::array<TFreeBlock*, ClassCount> Chains{};

  void PushChain(int sizeClass, TFreeBlock* head)
  {
    const std::size_t size = ClassSize(sizeClass);
    Unpoison(head, size);
    head->NextChain = Chains[sizeClass];
    Poison(head, size);
    Chains[sizeClass] = head;
  }

  TFreeBlock* PopChain(int sizeClass)
  {
    TFreeBlock* head = Chains[sizeClass];
    if (!head) return nullptr;
    const std::size_t size = ClassSize(sizeClass);
    Unpoison(head, size);
    Chains[sizeClass] = head->NextChain;
    Poison(head, size);
    return head;
  }

  // A new slab, poisoned but for its header; returns its first usable byte.
  std::byte* NewSlab()
  {
    auto* slab = static_cast<TSlab*>(::operator new(SlabSize));
    slab->Next = Slabs;
    Slabs = slab;
    std::byte* usable = reinterpret_cast<std::byte*>(slab) + Granule;
    Poison(usable, SlabSize - Granule);
    return usable;
  }
};

// Never destroyed: objects with static lifetime may free their blocks while the program ends.
TSharedPool& Shared()
{
  static TSharedPool* const pool = new TSharedPool;
  return *pool;
}

// Trivially destructible, so it stays usable until the very end of its thread, also in destructors
// that run after the closer below.
struct TThreadCache {
  std::array<std::byte*, ClassCount> FreshNext{}; // the not yet used rest of a slab per class
  std::array<std::byte*, ClassCount> FreshEnd{};
  bool Registered = false;
  bool Closed = false; // the thread is ending: blocks come from and go to the shared pool
};

thread_local TThreadCache cache;

// Hands the ending thread's blocks to the shared pool.
void CloseCache()
{
  TThreadCache& c = cache;
  c.Closed = true;
  TSharedPool& shared = Shared();
  const std::lock_guard lock(shared.Lock);
  for (int k = 0; k < ClassCount; ++k) {
    const std::size_t size = ClassSize(k);
    TFreeBlock* fresh = nullptr;
    for (std::byte* p = c.FreshNext[k]; p && p + size <= c.FreshEnd[k]; p += size) PushBlock(fresh, p, size);
    if (fresh) shared.PushChain(k, fresh);
    // Pushed last, so the blocks that were in use are taken again first, while the fresh ones stay unused.
    if (FreeLists[k]) shared.PushChain(k, FreeLists[k]);
    FreeLists[k] = nullptr;
    c.FreshNext[k] = c.FreshEnd[k] = nullptr;
  }
}

struct TCacheCloser {
  TCacheCloser() noexcept {}
  ~TCacheCloser() { CloseCache(); }
};

// Also a thread that only frees blocks has to hand them on when it ends.
void OpenCache(TThreadCache& c)
{
  thread_local TCacheCloser closer; // its destructor runs when the thread ends
  (void)closer;
  c.Registered = true;
}

void* AllocateWhileClosing(int sizeClass)
{
  const std::size_t size = ClassSize(sizeClass);
  TSharedPool& shared = Shared();
  {
    const std::lock_guard lock(shared.Lock);
    if (TFreeBlock* chain = shared.PopChain(sizeClass)) {
      void* block = PopBlock(chain, size);
      if (chain) shared.PushChain(sizeClass, chain);
      return block;
    }
  }
  return ::operator new(size);
}

// The slow path: the thread's free list of the class is empty.
void* AllocateFromSlab(TThreadCache& c, int sizeClass)
{
  if (c.Closed) return AllocateWhileClosing(sizeClass);
  if (!c.Registered) OpenCache(c);
  const std::size_t size = ClassSize(sizeClass);
  std::byte*& next = c.FreshNext[sizeClass];
  if (!next || next + size > c.FreshEnd[sizeClass]) {
    TSharedPool& shared = Shared();
    const std::lock_guard lock(shared.Lock);
    if (TFreeBlock* chain = shared.PopChain(sizeClass)) {
      FreeLists[sizeClass] = chain;
      return PopBlock(FreeLists[sizeClass], size);
    }
    next = shared.NewSlab();
    c.FreshEnd[sizeClass] = next + (SlabSize - Granule);
  }
  void* block = next;
  next += size;
  Unpoison(block, size);
  return block;
}

} // namespace

void* pool_detail::AllocateSmallBlockSlow(std::size_t size)
{
  if (size > MaxSmallBlockSize) return ::operator new(size);
  return AllocateFromSlab(cache, SizeClass(size));
}

void FreeSmallBlock(void* block, std::size_t size) noexcept
{
  if (!block) return;
  if (size > MaxSmallBlockSize) {
    ::operator delete(block);
    return;
  }
  const int sizeClass = SizeClass(size);
  TThreadCache& c = cache;
  if (!c.Closed) {
    if (!c.Registered) OpenCache(c);
    PushBlock(FreeLists[sizeClass], block, ClassSize(sizeClass));
    return;
  }
  TFreeBlock* single = nullptr;
  PushBlock(single, block, ClassSize(sizeClass));
  TSharedPool& shared = Shared();
  const std::lock_guard lock(shared.Lock);
  shared.PushChain(sizeClass, single);
}

} // namespace vt
