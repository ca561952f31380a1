// Wall-clock time of one piece of work, for benchmarks that time ours and a reference in the same iteration
// (so that a busy machine slows both alike) and hand our side to Google Benchmark as manual time.
#pragma once

#include <chrono>

namespace vt::bench {

template <typename Work>
double Milliseconds(Work&& work)
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace vt::bench
