#include "objects/DashStyles.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The part [first, last] of the segment (as distances from its start) whose device points can show on the
// canvas, with room for the pen. A stored line may be billions of units long, and walking all of its
// dashes would take seconds; the walk covers only this part. Canvases under a world transform are not
// clipped, as their device pixels are not known here.
bool VisibleSpan(const TCanvas& canvas, const TDrawContext& c, TPoint from, TPoint to, double length, double& first,
                 double& last)
{
  first = 0;
  last = length;
  if (!(canvas.WorldTransform() == TXForm{})) return true;
  const TSize size = canvas.Size();
  const double margin = std::max(canvas.Pen().Width, 0) + 2.0;
  const double x0 = from.X * c.ScaleX + c.OriginX, y0 = from.Y * c.ScaleY + c.OriginY;
  const double dx = (double(to.X) - from.X) * c.ScaleX, dy = (double(to.Y) - from.Y) * c.ScaleY;
  // Liang-Barsky: s in [lo, hi] keeps x0 + s dx and y0 + s dy inside the widened surface.
  double lo = 0, hi = 1;
  const auto within = [&](double p, double q) {  // p s <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0)
      lo = std::max(lo, r);
    else
      hi = std::min(hi, r);
    return lo <= hi;
  };
  if (!within(-dx, x0 + margin) || !within(dx, size.Width + margin - x0) || !within(-dy, y0 + margin) ||
      !within(dy, size.Height + margin - y0))
    return false;
  first = lo * length;
  last = hi * length;
  return true;
}

} // namespace

const std::array<int32_t, 4>* FindDashPattern(int32_t code)
{
  for (const TDashStyle& style : DashStyles)
    if (style.Code == code) return style.Pattern[0] > 0 ? &style.Pattern : nullptr;
  return nullptr;
}

void DrawDashedSegment(TCanvas& canvas, const TDrawContext& context, TPoint from, TPoint to,
                       const std::array<int32_t, 4>& pattern)
{
  const double dx = double(to.X) - from.X, dy = double(to.Y) - from.Y;
  const double length = std::hypot(dx, dy);
  double first, last;
  if (length == 0 || !VisibleSpan(canvas, context, from, to, length, first, last)) return;
  const double ux = dx / length, uy = dy / length;
  const auto at = [&](double t) { return DocToDevice(context, from.X + ux * t, from.Y + uy * t); };

  // Dashes and gaps alternate: even entries are dashes. A dash that would pass the end stops at it; a gap
  // that reaches the end finishes the segment. The walk starts at the whole pattern before the visible part,
  // so the dashes keep the places they have on the whole segment.
  const double period = double(pattern[0]) + pattern[1] + pattern[2] + pattern[3];
  double t = std::floor(first / period) * period;
  for (size_t i = 0; t <= last; i = (i + 1) % pattern.size()) {
    const bool reachesEnd = t + pattern[i] >= length;
    const double next = reachesEnd ? length : t + pattern[i];
    if (i % 2 == 0) {
      const TPoint a = at(t), b = at(next);
      canvas.MoveTo(a.X, a.Y);
      canvas.LineTo(b.X, b.Y);
    }
    if (reachesEnd) return;
    t = next;
  }
}

} // namespace vt
