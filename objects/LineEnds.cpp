#include "objects/LineEnds.h"

#include "foundation/Rounding.h"
#include "model/Geometry.h"

#include <cmath>
#include <vector>

namespace vt {

namespace {

// The frame of one marker: the tip and the two scaled directions along and across the line.
struct TMarkerFrame {
  TPoint Tip;
  double DX, DY;  // d
  double NX() const { return -DY; }
  double NY() const { return DX; }

  // T + a d + b n, rounded per coordinate.
  TPoint At(double a, double b) const
  {
    return {SaturatedInt32(Tip.X + int64_t(RoundInt(a * DX + b * NX()))),
            SaturatedInt32(Tip.Y + int64_t(RoundInt(a * DY + b * NY())))};
  }
};

bool HasThinOutline(uint8_t style)
{
  return style == msBall || style == msDiamond || style == msArrowFilled || style == msArrowBarbed ||
         style == msDoubleArrow;
}

bool IsHead(uint8_t style)
{
  return style == msArrowFilled || style == msArrowBarbed || style == msDoubleArrow;
}

void Line(TCanvas& canvas, TPoint a, TPoint b)
{
  canvas.MoveTo(a.X, a.Y);
  canvas.LineTo(b.X, b.Y);
}

void DrawFigure(TCanvas& canvas, uint8_t style, const TMarkerFrame& f, int32_t radius)
{
  const TPoint t = f.Tip;
  switch (style) {
  case msArrowOpen:
    Line(canvas, f.At(-2, 1), t);
    Line(canvas, f.At(-2, -1), t);
    break;
  case msArrowFilled:
  case msUmlIsA: {
    const TPoint triangle[] = {t, f.At(-2, 1), f.At(-2, -1)};
    canvas.Polygon(triangle);
    break;
  }
  case msArrowBarbed: {
    const TPoint head[] = {t, f.At(-2, 1), f.At(-1, 0), f.At(-2, -1)};
    canvas.Polygon(head);
    break;
  }
  case msDoubleArrow: {
    const TPoint front[] = {t, f.At(-2, 1), f.At(-2, -1)};
    const TPoint back[] = {f.At(-2, 0), f.At(-4, 1), f.At(-4, -1)};
    canvas.Polygon(front);
    canvas.Polygon(back);
    break;
  }
  case msStop: Line(canvas, f.At(0, 1), f.At(0, -1)); break;
  case msCircle:
  case msBall:
    // Right and bottom are exclusive, so the circle is centred on the tip pixel.
    canvas.Ellipse(SaturatedInt32(int64_t(t.X) - radius), SaturatedInt32(int64_t(t.Y) - radius),
                   SaturatedInt32(int64_t(t.X) + radius + 1), SaturatedInt32(int64_t(t.Y) + radius + 1));
    break;
  case msDiamond:
  case msUmlHasA: {
    const TPoint rhombus[] = {t, f.At(-1, 1), f.At(-2, 0), f.At(-1, -1)};
    canvas.Polygon(rhombus);
    break;
  }
  default: break;
  }
}

} // namespace

void DrawMarker(TCanvas& canvas, int32_t code, TPoint from, TPoint tip, const TMarkerPaint& paint)
{
  const uint8_t style = MarkerStyleOf(code);
  const double s = MarkerSizeOf(code) * 889.0 * paint.ScaleX;
  // A marker of size 0 has no direction to scale; it is not drawn (nor divided by).
  if (style == msNone || !(s > 0)) return;

  TMarkerFrame frame{tip, s, 0};
  const double lx = double(tip.X) - from.X, ly = double(tip.Y) - from.Y;
  if (const double length = std::hypot(lx, ly); length > 0) {
    frame.DX = lx / length * s;
    frame.DY = ly / length * s;
  }

  // The first antialiasing pass keeps only what stays crisp: a bar across an axis-aligned line.
  if (paint.FirstAntialiasPass && !(style == msStop && (frame.DX == 0 || frame.DY == 0))) return;

  const TPen pen = canvas.Pen();
  const TBrush brush = canvas.Brush();
  if (paint.DoubleLine) {
    const int32_t w = pen.Width;
    if (HasThinOutline(style)) canvas.SetPen(TPen{pen.Color, (w + 2) / 4, pen.Style});
    // Pushed outwards, a head covers the end of the wide line.
    if (IsHead(style))
      frame.Tip = {SaturatedInt32(tip.X + int64_t(RoundInt(frame.DX * 0.9 * w / s))),
                   SaturatedInt32(tip.Y + int64_t(RoundInt(frame.DY * 0.9 * w / s)))};
  }
  canvas.SetBrush(style == msCircle || paint.Fill == clNone ? TBrush::ClearBrush() : TBrush::SolidBrush(paint.Fill));
  DrawFigure(canvas, style, frame, paint.CircleRadius);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

} // namespace vt
