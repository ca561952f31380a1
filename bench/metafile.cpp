// Playback of an enhanced metafile of 10,000 records against drawing the same primitives straight through
// the canvas, side by side in one run: every iteration draws the scene directly onto one 800 x 600 picture
// and plays the metafile recorded from the same calls onto another, so that a busy machine slows both
// alike. The reported time is the playback's; the counter "ratio" is playback / direct (target 1.5).
//
// The scene mixes what diagrams draw: filled rectangles with outlines, ellipses, polylines, polygons and
// short labels, with pen and brush changes between them, so that object records count among the 10,000.
#include "WallClock.h"
#include "platform/BitmapCanvas.h"
#include "platform/EmfRecorder.h"
#include "platform/GuiSession.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vt;
using vt::bench::Milliseconds;

constexpr int32_t Width = 800;
constexpr int32_t Height = 600;

void DrawScene(TCanvas& c)
{
  TFont font;
  font.Height = -11;
  c.SetFont(font);
  for (int i = 0; i < 1000; ++i) {
    const int32_t x = (i * 37) % (Width - 60), y = (i * 53) % (Height - 40);
    const TColor color = RGBColor(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29));
    c.SetPen({clBlack, i % 3, TPenStyle::Solid});
    c.SetBrush(TBrush::SolidBrush(color));
    c.Rectangle(x, y, x + 40, y + 25);
    c.Ellipse(x + 5, y + 5, x + 35, y + 20);
    const TPoint line[] = {{x, y + 30}, {x + 20, y + 35}, {x + 40, y + 30}, {x + 55, y + 38}};
    c.Polyline(line);
    const TPoint triangle[] = {{x + 45, y}, {x + 58, y + 20}, {x + 40, y + 20}};
    c.Polygon(triangle);
    if (i % 4 == 0) {
      c.SetBrush(TBrush::ClearBrush());
      c.TextOut(x + 2, y + 2, "A" + std::to_string(i));
    }
  }
}

struct TScene {
  TMetafile Metafile;
  size_t Records = 0;
};

const TScene& Recorded()
{
  static const TScene scene = [] {
    TEmfRecorder recorder({Width, Height});
    DrawScene(recorder);
    TScene result{recorder.Finish()};
    const std::vector<uint8_t>& bytes = result.Metafile.Bytes();
    for (size_t at = 0; at + 8 <= bytes.size(); ++result.Records)
      at += uint32_t(bytes[at + 4]) | uint32_t(bytes[at + 5]) << 8 | uint32_t(bytes[at + 6]) << 16 |
            uint32_t(bytes[at + 7]) << 24;
    return result;
  }();
  return scene;
}

void MetafilePlayback(benchmark::State& state)
{
  EnsureGuiApplication();
  const TScene& scene = Recorded();
  std::vector<uint8_t> direct(size_t(Width) * Height * 4, 0xFF), played(direct.size(), 0xFF);
  const TPixelBufferView directView{direct.data(), Width, Height, 32, Width * 4, nullptr, 0};
  const TPixelBufferView playedView{played.data(), Width, Height, 32, Width * 4, nullptr, 0};
  auto directCanvas = CreateBitmapCanvas(directView);
  auto playedCanvas = CreateBitmapCanvas(playedView);
  double directMs = 0, playbackMs = 0;
  for (auto _ : state) {
    directMs += Milliseconds([&] { DrawScene(*directCanvas); });
    const double playback = Milliseconds([&] { scene.Metafile.Draw(*playedCanvas, {0, 0, Width, Height}); });
    playbackMs += playback;
    state.SetIterationTime(playback / 1000);
  }
  state.counters["records"] = double(scene.Records);
  state.counters["direct_ms"] = directMs / double(state.iterations());
  state.counters["ratio"] = playbackMs / directMs;
}

BENCHMARK(MetafilePlayback)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
