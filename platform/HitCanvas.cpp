/*
 * Owns the pixel memory, describes it with a view and has a bitmap canvas draw into it.
 */
#include "platform/HitCanvas.h"

#include "platform/BitmapCanvas.h"

#include <algorithm>

namespace vt {

THitCanvas::THitCanvas(int32_t width, int32_t height)
{
  pixels_.resize(PixelBufferBytes(width, height, 32));
  // The view keeps this raw pointer, so pixels_ must not be resized afterwards.
  view_.Bits = pixels_.data();
  view_.Width = width;
  view_.Height = height;
  view_.BitsPerPixel = 32;
  view_.Stride = static_cast<int32_t>(AlignedStride(width, 32));
  Clear();
  canvas_ = CreateBitmapCanvas(view_, TCanvasKind::Hit);
}

THitCanvas::~THitCanvas() = default;

TColor THitCanvas::ColorAt(int32_t x, int32_t y) const
{
  if (x < 0 || y < 0 || x >= view_.Width || y >= view_.Height) return HitNothing;
  // Bytes lie blue first, hence the reversed indices.
  const uint8_t* pixel = view_.Row(y) + 4 * x;
  return RGBColor(pixel[2], pixel[1], pixel[0]);
}

void THitCanvas::Clear()
{
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0xFF});
}

} // namespace vt
