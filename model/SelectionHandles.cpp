/*
 * Draws a handle square as a patterned frame and, if there is a hit canvas, as a solid fill that
 * identifies object and handle.
 */
#include "model/SelectionHandles.h"

#include "model/Geometry.h"

namespace vt {

namespace {

int32_t Offset(int32_t v, int32_t by)
{
  return SaturatedInt32(int64_t(v) + by);
}

} // namespace

TBrush HandleBrush()
{
  return TBrush::PatternBrush({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, clBlack, clWhite);
}

void DrawHandle(TCanvas& canvas, const TDrawContext& context, TPoint at, uint32_t hitColor, int id)
{
  const TRect square{Offset(at.X, -4), Offset(at.Y, -4), Offset(at.X, 5), Offset(at.Y, 5)};
  canvas.SetBrush(HandleBrush());
  canvas.FrameRect(square);
  if (context.HitCanvas) {
    // Object index 5 with handle 3 gives 0x030005.
    context.HitCanvas->SetBrush(TBrush::SolidBrush(hitColor | uint32_t(id) << 16));
    context.HitCanvas->FillRect(square);
  }
}

} // namespace vt
