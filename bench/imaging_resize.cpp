// Bilinear scaling of a 4096 x 4096 24-bit picture to 3000 x 3000, ours against QImage::scaled with
// Qt::SmoothTransformation on the same pixels, side by side in one run. Each iteration runs both, one after
// the other, so that a busy machine slows both alike; the reported time is ours. Ours runs on every
// processor through RunBands; Qt's smooth scaler splits its work over its global thread pool.
//
// The headline "speedup" is Qt's time over ours with Qt on its fastest path: Qt scales in 32 bits and
// converts a 24-bit picture to 32 bits first, so its reference starts from the same pixels already in 32
// bits (conversion not timed). qt24_ms shows Qt's time from the 24-bit picture, conversion included.
// Qt has no gamma: with gamma 2.2 ours does the extra table work and is compared with the same Qt run.
#include "WallClock.h"
#include "imaging/LinearBitmap.h"
#include "render/BitmapResize.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace vt;
using vt::bench::Milliseconds;

constexpr int SourceSize = 4096;
constexpr int TargetSize = 3000;

// Pseudo-random bytes: the work of bilinear scaling does not depend on what the pixels show.
const TLinearBitmap& SourcePicture()
{
  static const TLinearBitmap picture = [] {
    TLinearBitmap bitmap(SourceSize, pf24bit, SourceSize);
    std::mt19937 random(1);
    for (int y = 0; y < SourceSize; ++y) {
      uint8_t* row = bitmap.ScanLine(y);
      for (int i = 0; i < 3 * SourceSize; ++i) row[i] = static_cast<uint8_t>(random());
    }
    return bitmap;
  }();
  return picture;
}

void BilinearResize24bit(benchmark::State& state)
{
  const double gamma = state.range(0) / 10.0;
  const TLinearBitmap& source = SourcePicture();
  const QImage qtSource(source.Data(), SourceSize, SourceSize, source.BytesPerLine(), QImage::Format_RGB888);
  const QImage qtSource32 = qtSource.convertToFormat(QImage::Format_RGB32);
  TLinearBitmap dest(TargetSize, pf24bit, TargetSize);
  double ours = 0, qt = 0, qt32 = 0;
  for (auto _ : state) {
    const double oursMs = Milliseconds([&] { ResizeBilinear(source, dest, gamma); });
    qt += Milliseconds([&] {
      benchmark::DoNotOptimize(qtSource.scaled(TargetSize, TargetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
    qt32 += Milliseconds([&] {
      benchmark::DoNotOptimize(qtSource32.scaled(TargetSize, TargetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
    ours += oursMs;
    state.SetIterationTime(oursMs / 1000);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n;
  state.counters["qt24_ms"] = qt / n;
  state.counters["qt_ms"] = qt32 / n;
  state.counters["speedup"] = qt32 / ours;
  state.SetLabel("gamma " + std::to_string(gamma).substr(0, 3));
}

// The argument is gamma times 10.
BENCHMARK(BilinearResize24bit)->Arg(10)->Arg(22)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
