/*
 * Converts between document units and device pixels. Rectangles are converted corner by corner and
 * not reordered, so a line's end points keep their roles.
 */
#include "model/DrawContext.h"

#include "foundation/Rounding.h"

namespace vt {

TPoint DocToDevice(const TDrawContext& c, const TPoint& p)
{
  return DocToDevice(c, double(p.X), double(p.Y));
}

// The scaled value is rounded before the origin is added: 1890 at scale 0.001 with origin 10 gives
// 2 + 10 = 12.
TPoint DocToDevice(const TDrawContext& c, double x, double y)
{
  // Saturated like every rounding, so that a far-off stored coordinate cannot overflow the device range.
  return {SaturatedInt32(int64_t(RoundInt(x * c.ScaleX)) + c.OriginX),
          SaturatedInt32(int64_t(RoundInt(y * c.ScaleY)) + c.OriginY)};
}

TPoint DocFromDevice(const TDrawContext& c, const TPoint& p)
{
  // The scales must not be zero. Rounding makes the way back inexact: pixel 12 in that example
  // returns 2000, not 1890.
  return {RoundInt((double(p.X) - c.OriginX) / c.ScaleX), RoundInt((double(p.Y) - c.OriginY) / c.ScaleY)};
}

TRect DocRectToDevice(const TDrawContext& c, const TRect& r)
{
  const TPoint a = DocToDevice(c, TPoint{r.Left, r.Top});
  const TPoint b = DocToDevice(c, TPoint{r.Right, r.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

TRect DocRectToDeviceInclusive(const TDrawContext& c, const TRect& r)
{
  TRect d = DocRectToDevice(c, r);
  d.Right = SaturatedInt32(int64_t(d.Right) + 1);
  d.Bottom = SaturatedInt32(int64_t(d.Bottom) + 1);
  return d;
}

TRect DocRectFromDevice(const TDrawContext& c, const TRect& r)
{
  const TPoint a = DocFromDevice(c, TPoint{r.Left, r.Top});
  const TPoint b = DocFromDevice(c, TPoint{r.Right, r.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

} // namespace vt
