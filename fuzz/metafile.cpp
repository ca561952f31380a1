// Fuzz target for the metafile players: the input is taken as an enhanced or a Windows metafile and played
// onto a small picture through the Qt canvas, once at its own mapping and once turned and mirrored, so that
// every record meets both the whole-pixel and the transformed drawing paths. One input in eight is also
// played onto a large picture, where the drawing budget and the large-figure paths of the canvas come in. A damaged record ends playback
// with EMetafileError, an expected outcome; a crash, a sanitizer report, a hang or another exception is a
// finding.
#include "GuiFuzzing.h"

#include "foundation/Errors.h"
#include "platform/BitmapCanvas.h"
#include "platform/Metafile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::EnsureGui();
  constexpr int32_t Side = 48;
  static std::vector<uint8_t> pixels(Side * Side * 4);
  const TPixelBufferView view{pixels.data(), Side, Side, 32, Side * 4, nullptr, 0};
  try {
    const TMetafile metafile(std::vector<uint8_t>(data, data + size));
    auto canvas = CreateBitmapCanvas(view);
    metafile.Draw(*canvas, {0, 0, Side, Side});
    canvas->SetWorldTransform({0.8, 0.6, -0.6, 0.8, 20, 0});
    metafile.Draw(*canvas, {Side, 0, 0, Side});
  } catch (const Exception&) {
  }
  if (size % 8 == 0) {
    constexpr int32_t LargeSide = 1024;
    static std::vector<uint8_t> large(LargeSide * LargeSide * 4);
    const TPixelBufferView largeView{large.data(), LargeSide, LargeSide, 32, LargeSide * 4, nullptr, 0};
    try {
      const TMetafile metafile(std::vector<uint8_t>(data, data + size));
      metafile.Draw(*CreateBitmapCanvas(largeView), {-LargeSide, -LargeSide, 2 * LargeSide, 2 * LargeSide});
    } catch (const Exception&) {
    }
  }
  return 0;
}
