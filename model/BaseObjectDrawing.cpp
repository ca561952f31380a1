// The drawing parts of TBaseObject that every class shares: the link-point crosses shown while link
// points are edited, and the selection handles with their hit areas.
#include "model/BaseObject.h"

#include "foundation/Rounding.h"
#include "model/SelectionHandles.h"

namespace vt {

namespace {

// A device position offset by a few pixels, saturated at the ends of the coordinate range.
int32_t Offset(int32_t v, int32_t by)
{
  return SaturatedInt32(int64_t(v) + by);
}

constexpr TColor LinkPointColor = 0x0000FF;  // red

} // namespace

TRect TBaseObject::PaintedExtent(const TDrawContext& context) const
{
  return NormalizedRect(DocRectToDevice(context, Bounds));
}

void TBaseObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (context.Mode != rmEditingLinkPoints || LinkPoints.empty()) return;
  canvas.SetPen(TPen{LinkPointColor, 1, TPenStyle::Solid});
  const TRect r = DocRectToDevice(context, Bounds);
  const double width = double(r.Right) - r.Left, height = double(r.Bottom) - r.Top;
  for (const TFloatPoint& p : LinkPoints) {
    const int32_t x = SaturatedInt32(r.Left + int64_t(RoundInt(width * p.X)));
    const int32_t y = SaturatedInt32(r.Top + int64_t(RoundInt(height * p.Y)));
    canvas.MoveTo(Offset(x, -2), Offset(y, -2));
    canvas.LineTo(Offset(x, 3), Offset(y, 3));
    canvas.MoveTo(Offset(x, 2), Offset(y, -2));
    canvas.LineTo(Offset(x, -3), Offset(y, 3));
  }
}

void TBaseObject::DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (!Selected) return;
  const TRect r = DocRectToDevice(context, Bounds);
  const int32_t cx = SaturatedInt32((int64_t(r.Left) + r.Right) / 2);
  const int32_t cy = SaturatedInt32((int64_t(r.Top) + r.Bottom) / 2);
  const struct {
    int id;
    TPoint at;
  } handles[] = {
      {hdTopMiddle, {cx, r.Top}},     {hdBottomMiddle, {cx, r.Bottom}}, {hdLeftMiddle, {r.Left, cy}},
      {hdRightMiddle, {r.Right, cy}}, {hdTopLeft, {r.Left, r.Top}},     {hdTopRight, {r.Right, r.Top}},
      {hdBottomLeft, {r.Left, r.Bottom}}, {hdBottomRight, {r.Right, r.Bottom}},
  };
  for (const auto& h : handles) DrawHandle(canvas, context, h.at, hitColor, h.id);
}

} // namespace vt
