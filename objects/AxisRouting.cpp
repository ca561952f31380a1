#include "objects/AxisRouting.h"

#include "model/Geometry.h"

#include <algorithm>
#include <cstdlib>

namespace vt {

namespace {

int32_t Middle(int32_t from, int32_t to)
{
  return SaturatedInt32(from + (int64_t(to) - from) / 2);
}

int32_t Sign(int64_t v)
{
  return (v > 0) - (v < 0);
}

// The leg stops this far before the bend (and the next starts as far after it): just inside the box of the
// quarter ellipse, whose own outline joins the legs.
int32_t LegOffset(int32_t size)
{
  if (size > 0) return size / 2 - 1;
  if (size < 0) return size / 2 + 1;
  return 0;
}

TPoint Shifted(TPoint p, int64_t dx, int64_t dy)
{
  return {SaturatedInt32(p.X + dx), SaturatedInt32(p.Y + dy)};
}

bool TurnsAt(const TAxisRoute& route, int i)
{
  const TPoint before = route.Points[i - 1], after = route.Points[i + 1];
  return before.X != after.X && before.Y != after.Y;
}

// The quarter of the ellipse in the |DX| x |DY| box that has the bend as its corner and lies inside the
// bend, from the end of the arriving leg to the start of the leaving one.
void DrawBendArc(TCanvas& canvas, TPoint bend, bool arrivesHorizontally, const TBendSize& b)
{
  // The box reaches back along the arriving axis and on along the leaving one.
  const int64_t x0 = arrivesHorizontally ? int64_t(bend.X) - b.DX : bend.X;
  const int64_t y0 = arrivesHorizontally ? bend.Y : int64_t(bend.Y) - b.DY;
  const int64_t x1 = x0 + b.DX, y1 = y0 + b.DY;
  const TPoint arriving = arrivesHorizontally ? Shifted(bend, -b.DX / 2, 0) : Shifted(bend, 0, -b.DY / 2);
  const TPoint leaving = arrivesHorizontally ? Shifted(bend, 0, b.DY / 2) : Shifted(bend, b.DX / 2, 0);
  // Arc runs counter-clockwise on the screen (y down): that is the short way from a to c when the cross
  // product of their radii is negative.
  const double cx = (double(x0) + x1) / 2, cy = (double(y0) + y1) / 2;
  const double cross =
      (arriving.X - cx) * (leaving.Y - cy) - (arriving.Y - cy) * (leaving.X - cx);
  const TPoint from = cross < 0 ? arriving : leaving, to = cross < 0 ? leaving : arriving;
  canvas.Arc(SaturatedInt32(std::min(x0, x1)), SaturatedInt32(std::min(y0, y1)), SaturatedInt32(std::max(x0, x1)),
             SaturatedInt32(std::max(y0, y1)), from.X, from.Y, to.X, to.Y);
}

} // namespace

TAxisRoute RouteAxisLine(TPoint s, TPoint e, bool startHorizontal, bool endHorizontal)
{
  if (startHorizontal && endHorizontal) {
    const int32_t mx = Middle(s.X, e.X);
    return {{{s, {mx, s.Y}, {mx, e.Y}, e}}, 4};
  }
  if (startHorizontal) return {{{s, {e.X, s.Y}, e}}, 3};
  if (endHorizontal) return {{{s, {s.X, e.Y}, e}}, 3};
  const int32_t my = Middle(s.Y, e.Y);
  return {{{s, {s.X, my}, {e.X, my}, e}}, 4};
}

TBendSize BendSizeOf(TPoint start, TPoint end, int64_t diameterX, int64_t diameterY)
{
  const int64_t spanX = int64_t(end.X) - start.X, spanY = int64_t(end.Y) - start.Y;
  TBendSize b;
  b.DX = SaturatedInt32(Sign(spanX) * std::min<int64_t>(std::llabs(spanX), std::max<int64_t>(diameterX, 0)));
  b.DY = SaturatedInt32(Sign(spanY) * std::min<int64_t>(std::llabs(spanY), std::max<int64_t>(diameterY, 0)));
  b.OX = LegOffset(b.DX);
  b.OY = LegOffset(b.DY);
  return b;
}

void DrawAxisRoute(TCanvas& canvas, const TAxisRoute& route, const TBendSize& bends, bool legs, bool arcs)
{
  TPoint legStart = route.Points[0];
  const auto leg = [&](TPoint to) {
    if (!legs) return;
    canvas.MoveTo(legStart.X, legStart.Y);
    canvas.LineTo(to.X, to.Y);
  };
  for (int i = 1; i + 1 < route.Count; ++i) {
    if (!TurnsAt(route, i)) continue;
    const TPoint bend = route.Points[i];
    const bool arrivesHorizontally = route.Points[i - 1].Y == bend.Y;
    leg(arrivesHorizontally ? Shifted(bend, -bends.OX, 0) : Shifted(bend, 0, -bends.OY));
    if (arcs && bends.Rounded()) DrawBendArc(canvas, bend, arrivesHorizontally, bends);
    legStart = arrivesHorizontally ? Shifted(bend, 0, bends.OY) : Shifted(bend, bends.OX, 0);
  }
  leg(route.Points[route.Count - 1]);
}

} // namespace vt
