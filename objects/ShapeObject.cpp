#include "objects/ShapeObject.h"

#include "foundation/Rounding.h"
#include "model/DiagramContainer.h"
#include "objects/HitArea.h"
#include "objects/ScopedValue.h"

#include <algorithm>

namespace vt {

namespace {

// New figures: a black outline of three quarter points.
constexpr int32_t NewShapeLineWidth = 666;

const TPen ClearPen{clBlack, 0, TPenStyle::Clear};

// With shadows on, the supersampled pass paints every shadow again, so a figure must redraw itself there
// to stay on top of its own shadow.
bool CastsShadows(const TDrawContext& context)
{
  return context.Document && context.Document->Shadows;
}

// The figure family of DrawRectShape: an ellipse, a rounded rectangle or a plain one.
void DrawFigure(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerW,
                int32_t cornerH)
{
  if (cornerW == EllipseCorners)
    canvas.Ellipse(left, top, right, bottom);
  else if (cornerW != 0 || cornerH != 0)
    canvas.RoundRect(left, top, right, bottom, cornerW, cornerH);
  else
    canvas.Rectangle(left, top, right, bottom);
}

bool IsAxisAligned(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return x0 == x1 || y0 == y1;
}

} // namespace

TShapeObject::TShapeObject()
  : TBaseLineObject(TLinkPoints{{0.5, 0.5}, {0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}})
{
}

void TShapeObject::SaveToStream(TBaseStream& stream)
{
  TBaseLineObject::SaveToStream(stream);
  WriteValue<uint32_t>(stream, FillColor);
}

void TShapeObject::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseLineObject::LoadVersioned(stream, version);
  FillColor = ReadValue<uint32_t>(stream);
}

TPropertyValue TShapeObject::GetProperty(int id) const
{
  if (id == piFillColor) return TPropertyValue::Integer(static_cast<int32_t>(FillColor));
  return TBaseLineObject::GetProperty(id);
}

void TShapeObject::SetProperty(int id, const TPropertyValue& value)
{
  if (id == piFillColor)
    FillColor = static_cast<TColor>(value.AsInteger());
  else
    TBaseLineObject::SetProperty(id, value);
}

std::unique_ptr<TBaseObject> TShapeObject::CreateFrom(const TBaseObject* templ) const
{
  std::unique_ptr<TShapeObject> shape = NewEmpty();
  shape->FillColor = clWhite;
  shape->LineWidth = NewShapeLineWidth;
  shape->Name = shape->DefaultName();
  shape->TextMargin = DefaultTextMargin;
  if (templ) shape->Assign(*templ);
  return shape;
}

std::unique_ptr<TBaseObject> TShapeObject::Clone() const
{
  std::unique_ptr<TShapeObject> copy = NewEmpty();
  copy->Assign(*this);
  return copy;
}

void TShapeObject::DrawShadow(TCanvas& canvas, const TDrawContext& context)
{
  if (FillColor == clNone) return;
  const TScopedValue<TPooledString> withoutText(Text, {});
  const TScopedValue<TColor> withoutOutline(LineColor, clNone);
  const TScopedValue<TColor> inShadowColor(FillColor, ShadowColor);
  Draw(canvas, context, 0);
}

void TShapeObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  if ((flags & mfKeepSquare) && handle >= hdTopLeft && handle <= hdBottomRight) {
    MoveCornerKeepingSquare(dx, delta, grid, handle);
    NotifyLinkedObjects();
  } else {
    TBaseLineObject::MoveHandle(dx, dy, delta, flags, grid, handle);
  }
}

// The corner's side edge follows the mouse to the nearest grid column (never past the opposite edge); the
// top or bottom edge then moves so that the height equals the new width.
void TShapeObject::MoveCornerKeepingSquare(int32_t dx, TPoint& delta, TPoint grid, int handle)
{
  const int64_t gx = std::max<int32_t>(grid.X, 1);
  const auto snap = [gx](int64_t v) { return gx * RoundInt64(double(v) / double(gx)); };
  TRect& b = Bounds;
  const auto moveEdge = [](int32_t& edge, int64_t to) {
    const int32_t moved = SaturatedInt32(to - edge);
    edge = SaturatedInt32(to);
    return moved;
  };
  const bool leftCorner = handle == hdTopLeft || handle == hdBottomLeft;
  const bool topCorner = handle == hdTopLeft || handle == hdTopRight;
  if (leftCorner)
    delta.X = moveEdge(b.Left, std::min<int64_t>(snap(int64_t(b.Left) + dx), b.Right));
  else
    delta.X = moveEdge(b.Right, std::max<int64_t>(snap(int64_t(b.Right) + dx), b.Left));
  const int64_t width = int64_t(b.Right) - b.Left;
  if (topCorner)
    delta.Y = moveEdge(b.Top, b.Bottom - width);
  else
    delta.Y = moveEdge(b.Bottom, b.Top + width);
}

TBrush TShapeObject::FillBrush() const
{
  return FillColor == clNone ? TBrush::ClearBrush() : TBrush::SolidBrush(FillColor);
}

void TShapeObject::DrawRectShape(TCanvas& canvas, const TDrawContext& context, const TRect& rect, int32_t cornerW,
                                 int32_t cornerH)
{
  canvas.SetPen(OutlinePen(context));
  canvas.SetBrush(FillBrush());
  if (context.Mode == rmAntialiasFirstPass)
    DrawRectShapeFirstPass(canvas, context, rect, cornerW, cornerH);
  else
    DrawFigure(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, cornerW, cornerH);
}

// Only what stays crisp: fills and straight outline parts at least a pixel wide. Rounded corners, the
// ellipse's outline and hairlines are left to the supersampled pass.
void TShapeObject::DrawRectShapeFirstPass(TCanvas& canvas, const TDrawContext& context, const TRect& r,
                                          int32_t cornerW, int32_t cornerH)
{
  NeedsAntialias = false;
  const bool rounded = cornerW != 0 || cornerH != 0;
  const TPen pen = canvas.Pen();
  if (LineColor == clNone) {
    if (FillColor == clNone) return;
    NeedsAntialias = rounded;
    // A rounded interior shrinks by a pixel so that its jagged edge lies under the smoothed one.
    if (rounded)
      DrawFigure(canvas, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, cornerW, cornerH);
    else
      canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  } else if (!rounded) {
    NeedsAntialias = pen.Width == 0;
    if (NeedsAntialias) canvas.SetPen(ClearPen);
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  } else {
    NeedsAntialias = true;
    if (FillColor != clNone) {
      canvas.SetPen(ClearPen);
      DrawFigure(canvas, r.Left + 1, r.Top + 1, r.Right, r.Bottom, cornerW, cornerH);
      canvas.SetPen(pen);
    }
    if (pen.Width < 1) return;
    // The straight parts between the corners; an ellipse has none.
    const int64_t width = int64_t(r.Right) - r.Left, height = int64_t(r.Bottom) - r.Top;
    if (width > cornerW) {
      const int32_t k = static_cast<int32_t>((int64_t(cornerW) + 1) / 2);
      canvas.MoveTo(r.Left + k, r.Top);
      canvas.LineTo(r.Right - k, r.Top);
      canvas.MoveTo(r.Left + k, r.Bottom - 1);
      canvas.LineTo(r.Right - k, r.Bottom - 1);
    }
    if (height > cornerH) {
      const int32_t k = static_cast<int32_t>((int64_t(cornerH) + 1) / 2);
      canvas.MoveTo(r.Left, r.Top + k);
      canvas.LineTo(r.Left, r.Bottom - k);
      canvas.MoveTo(r.Right - 1, r.Top + k);
      canvas.LineTo(r.Right - 1, r.Bottom - k);
    }
    return;
  }
  if (CastsShadows(context)) NeedsAntialias = true;
}

void TShapeObject::DrawPolygonShape(TCanvas& canvas, const TDrawContext& context, std::span<const TPoint> points,
                                    std::span<const TFloatPoint> floatPoints)
{
  if (points.empty()) return;
  canvas.SetPen(OutlinePen(context));
  canvas.SetBrush(FillBrush());
  if (context.Mode == rmAntialiasFirstPass) {
    DrawPolygonShapeFirstPass(canvas, points, floatPoints);
    return;
  }
  // The supersampled rendering of a fill covers its boundary pixels partly; a one-pixel outline in the
  // fill colour makes the plain rendering cover them too, so the two agree there.
  if (context.Mode == rmOutput && LineColor == clNone && FillColor != clNone)
    canvas.SetPen(TPen{FillColor, 1, TPenStyle::Solid});
  canvas.Polygon(points);
}

// The fill, and the outline's horizontal and vertical edges when it is at least a pixel wide; diagonal
// edges are left to the supersampled pass.
void TShapeObject::DrawPolygonShapeFirstPass(TCanvas& canvas, std::span<const TPoint> points,
                                             std::span<const TFloatPoint> floatPoints)
{
  NeedsAntialias = true;
  const TPen pen = canvas.Pen();
  if (LineColor == clNone) {
    if (FillColor != clNone) canvas.Polygon(points);
    return;
  }
  if (FillColor != clNone) {
    canvas.SetPen(ClearPen);
    canvas.Polygon(points);
    canvas.SetPen(pen);
  }
  if (pen.Width < 1) return;
  const bool precise = floatPoints.size() == points.size();
  for (size_t i = 0, previous = points.size() - 1; i < points.size(); previous = i++) {
    const bool axisAligned =
        precise ? floatPoints[previous].X == floatPoints[i].X || floatPoints[previous].Y == floatPoints[i].Y
                : IsAxisAligned(points[previous].X, points[previous].Y, points[i].X, points[i].Y);
    if (!axisAligned) continue;
    canvas.MoveTo(points[previous].X, points[previous].Y);
    canvas.LineTo(points[i].X, points[i].Y);
    // The line left out its end pixel; thin edges get it back so the corner is closed.
    if (pen.Width <= 1) canvas.SetPixel(points[i].X, points[i].Y, pen.Color);
  }
}

void TShapeObject::DrawBoxFigure(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor, int32_t cornerW,
                                 int32_t cornerH)
{
  const TRect r = DocRectToDeviceInclusive(context, Bounds);
  DrawRectShape(canvas, context, r, cornerW, cornerH);
  if (context.HitCanvas) {
    TCanvas& hit = *context.HitCanvas;
    SetFigureHitStyle(hit, hitColor, LineColor, OutlinePen(context).Width, FillColor);
    DrawFigure(hit, r.Left, r.Top, r.Right, r.Bottom, cornerW, cornerH);
  }
  TTextObject::Draw(canvas, context, hitColor);
}

} // namespace vt
