// Drawing a masked bitmap object at 100 % and 400 % zoom.
//
// A 512 x 512 picture with a coverage mask (an opaque disc on transparent corners, a soft edge between) is
// drawn by TBitmapObject::Draw onto a white 32-bit page bitmap, and in the same iteration the same
// premultiplied picture is drawn straight with QPainter onto a QImage of the same size: the lower bound of
// the canvas backend. Both sides are timed in the same iterations, so a noisy machine slows them alike;
// "ratio" is ours / direct.
// - Warm: the object's cached premultiplied form exists, as on every repaint after the first.
// - Cold: the cache is dropped before each draw (a new mask), and the direct side converts its picture
//   to premultiplied form each time as well.
#include "WallClock.h"
#include "objects/BitmapObject.h"
#include "platform/GuiSession.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace vt {
namespace {

constexpr int PictureSide = 512;

TLinearBitmap Gradient()
{
  TLinearBitmap picture;
  picture.New(PictureSide, PictureSide, 0, pf24bit);
  for (int y = 0; y < PictureSide; ++y)
    for (int x = 0; x < PictureSide; ++x) {
      uint8_t* p = picture.ScanLine(y) + 3 * x;
      p[0] = uint8_t(x / 2);
      p[1] = uint8_t(y / 2);
      p[2] = uint8_t((x + y) / 4);
    }
  return picture;
}

TLinearBitmap Disc()
{
  TLinearBitmap mask;
  mask.New(PictureSide, PictureSide, 0, pf8bit);
  const double centre = PictureSide / 2.0;
  for (int y = 0; y < PictureSide; ++y)
    for (int x = 0; x < PictureSide; ++x) {
      const double edge = centre - std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      mask.ScanLine(y)[x] = uint8_t(std::clamp(edge * 16, 0.0, 255.0));
    }
  return mask;
}

// The picture with the mask as alpha, as QPainter takes it.
QImage MaskedQImage(const TLinearBitmap& picture, const TLinearBitmap& mask)
{
  QImage image(PictureSide, PictureSide, QImage::Format_ARGB32);
  for (int y = 0; y < PictureSide; ++y) {
    const uint8_t* in = picture.ScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < PictureSide; ++x) out[x] = qRgba(in[3 * x + 2], in[3 * x + 1], in[3 * x], mask.ScanLine(y)[x]);
  }
  return image;
}

void MaskedBitmap(benchmark::State& state, bool warm)
{
  EnsureGuiApplication();
  const int zoom = int(state.range(0));
  const TLinearBitmap mask = Disc();
  TBitmapObject object(Gradient(), &mask);
  object.Bounds = {0, 0, PictureSide, PictureSide};
  TDrawContext context;
  context.ScaleX = context.ScaleY = zoom;
  context.Mode = rmOutput;
  const int side = PictureSide * zoom + 1;  // the inclusive device rectangle
  TFastBitmap page(side, side, 32, clWhite);
  const std::unique_ptr<TCanvas> canvas = page.CreateCanvas();
  const QImage unpremultiplied = MaskedQImage(*object.Bitmap, mask);
  const QImage premultiplied = unpremultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage direct(side, side, QImage::Format_RGB32);
  if (warm) object.Draw(*canvas, context, 0);

  double ours = 0, reference = 0;
  for (auto _ : state) {
    page.Fill(clWhite);
    if (!warm) object.SetProperty(piColorKeyMask, TPropertyValue::Bitmap(const_cast<TLinearBitmap*>(&mask)));
    const double oursSeconds = bench::Milliseconds([&] { object.Draw(*canvas, context, 0); }) / 1000;

    direct.fill(Qt::white);
    reference += bench::Milliseconds([&] {
      QPainter painter(&direct);
      painter.drawImage(QRect(0, 0, side, side),
                        warm ? premultiplied : unpremultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }) / 1000;
    ours += oursSeconds;
    state.SetIterationTime(oursSeconds);
  }
  state.counters["ours_ms"] = 1000 * ours / double(state.iterations());
  state.counters["qpainter_ms"] = 1000 * reference / double(state.iterations());
  state.counters["ratio"] = ours / reference;
}

void MaskedBitmapWarm(benchmark::State& state) { MaskedBitmap(state, true); }
void MaskedBitmapCold(benchmark::State& state) { MaskedBitmap(state, false); }

BENCHMARK(MaskedBitmapWarm)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MaskedBitmapCold)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vt

BENCHMARK_MAIN();
