// The handlers of the registry are shared by every thread (a preview loads in a worker while the main
// thread loads too): loads running at the same time must give the same pictures as loads one at a time.
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vt {
namespace {

TEST(Concurrency, SharedHandlersLoadTheSamePicturesInParallel)
{
  TLinearBitmap picture(37, pf24bit, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) picture.SetPixel(x, y, MakeColor(uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y)));
  TLinearBitmap icon(16, pf24bit, 16);
  icon.Clear(0x336699);
  TLinearBitmap indexed(picture);
  indexed.ConvertTo(pf8bit);

  struct TJob { const char* format; std::vector<uint8_t> file; std::vector<uint32_t> expected; };
  std::vector<TJob> jobs;
  for (auto [format, source] : {std::pair{"JPG", &picture}, {"GIF", &indexed}, {"PCX", &picture},
                                {"BMP", &indexed}, {"ICO", &icon}, {"PNG", &picture}}) {
    std::vector<uint8_t> file = test::SaveToBytes(*source, format);
    jobs.push_back({format, file, test::Colors(test::LoadFromBytes(file, format))});
  }

  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round)
        for (size_t j = 0; j < jobs.size(); ++j) {
          const TJob& job = jobs[(j + size_t(t)) % jobs.size()];  // each thread in another order
          if (test::Colors(test::LoadFromBytes(job.file, job.format)) != job.expected) ++mismatches;
        }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
} // namespace vt
