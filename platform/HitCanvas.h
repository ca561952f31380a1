// The hit canvas: a 32-bit picture of the view in which every object paints the area where it can be
// hit in a colour that encodes it (its index in its list, a handle id in the blue byte). It starts white
// (0xFFFFFF, "nothing here"); drawing never blends, so every pixel decodes to exactly one object.
#pragma once

#include "platform/Canvas.h"

#include <memory>
#include <vector>

namespace vt {

constexpr TColor HitNothing = 0xFFFFFF;

class THitCanvas {
public:
  THitCanvas(int32_t width, int32_t height);
  ~THitCanvas();
  THitCanvas(const THitCanvas&) = delete;
  THitCanvas& operator=(const THitCanvas&) = delete;

  TCanvas& Canvas() { return *canvas_; }
  int32_t Width() const { return view_.Width; }
  int32_t Height() const { return view_.Height; }
  // The colour at a pixel without its fourth byte; HitNothing outside the picture.
  TColor ColorAt(int32_t x, int32_t y) const;
  // The pixels, for scans over an area (selection boxes).
  const TPixelBufferView& Pixels() const { return view_; }
  // Back to all white.
  void Clear();

private:
  std::vector<uint8_t> pixels_;
  TPixelBufferView view_;
  std::unique_ptr<TCanvas> canvas_;
};

} // namespace vt
