// The small-block pool: blocks fit, are reused, survive the thread that freed them, and stay poisoned while
// free under AddressSanitizer.
#include "foundation/SmallBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace vt {
namespace {

TEST(SmallBlockPool, BlocksAreAlignedAndKeepTheirBytes)
{
  const std::size_t sizes[] = {0, 1, 15, 16, 17, 100, 255, 511, 512, 513, 5000};
  std::vector<std::pair<uint8_t*, std::size_t>> blocks;
  for (int round = 0; round < 50; ++round)
    for (std::size_t size : sizes) {
      auto* block = static_cast<uint8_t*>(AllocateSmallBlock(size));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
      std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
      blocks.emplace_back(block, size);
    }
  // No block overlaps another: each still holds its own pattern.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    EXPECT_TRUE(std::all_of(block, block + size, [&](uint8_t b) { return b == (i & 0xFF); })) << i;
  }
  for (const auto& [block, size] : blocks) FreeSmallBlock(block, size);
  FreeSmallBlock(nullptr, 8);
}

TEST(SmallBlockPool, AFreedBlockServesTheNextRequestOfItsSizeClass)
{
  void* first = AllocateSmallBlock(40);
  FreeSmallBlock(first, 40);
  void* second = AllocateSmallBlock(33);  // 33 and 40 bytes share the 48-byte class
  EXPECT_EQ(second, first);
  FreeSmallBlock(second, 33);
}

// The blocks a thread freed are not lost when it ends, whether it made them itself or only freed them.
TEST(SmallBlockPool, BlocksLeftByAnEndedThreadAreUsedByOthers)
{
  constexpr int Count = 2000;
  constexpr std::size_t Size = 208;
  const auto allocate = [] {
    std::vector<void*> blocks;
    for (int i = 0; i < Count; ++i) blocks.push_back(AllocateSmallBlock(Size));
    return blocks;
  };
  const auto freeAll = [](const std::vector<void*>& blocks) {
    for (void* block : blocks) FreeSmallBlock(block, Size);
  };
  for (const bool madeByTheEndingThread : {true, false}) {
    SCOPED_TRACE(madeByTheEndingThread ? "made and freed there" : "only freed there");
    std::vector<void*> left = madeByTheEndingThread ? std::vector<void*>{} : allocate();
    std::thread([&] {
      if (madeByTheEndingThread) left = allocate();
      freeAll(left);
    }).join();

    std::vector<void*> reused;
    std::thread([&] {
      reused = allocate();
      freeAll(reused);
    }).join();
    const std::set<void*> leftBehind(left.begin(), left.end());
    EXPECT_EQ(std::count_if(reused.begin(), reused.end(), [&](void* b) { return leftBehind.count(b) > 0; }), Count);
  }
}

TEST(SmallBlockPool, ContainersCanKeepTheirElementsInThePool)
{
  std::vector<int, TSmallBlockAllocator<int>> values;
  for (int i = 0; i < 1000; ++i) values.push_back(i);  // grows past the pooled sizes
  EXPECT_EQ(values[999], 999);
  std::vector<int, TSmallBlockAllocator<int>> copy(values.begin(), values.begin() + 10);
  EXPECT_EQ(copy.back(), 9);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SmallBlockPoolDeathTest, UseAfterFreeIsReported)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
    {
      auto* block = static_cast<volatile uint8_t*>(AllocateSmallBlock(64));
      FreeSmallBlock(const_cast<uint8_t*>(block), 64);
      block[8] = 1;
    },
    "use-after-poison");
}
#endif

} // namespace
} // namespace vt
