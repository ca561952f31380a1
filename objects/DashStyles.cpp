#include "objects/DashStyles.h"

#include <cmath>

namespace vt {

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
  if (length == 0) return;
  const double ux = dx / length, uy = dy / length;
  const auto at = [&](double t) { return DocToDevice(context, from.X + ux * t, from.Y + uy * t); };

  // Dashes and gaps alternate: even entries are dashes. A dash that would pass the end stops at it; a gap
  // that reaches the end finishes the segment.
  double t = 0;
  for (size_t i = 0;; i = (i + 1) % pattern.size()) {
    const bool dash = i % 2 == 0;
    const bool last = t + pattern[i] >= length;
    const double next = last ? length : t + pattern[i];
    if (dash) {
      const TPoint a = at(t), b = at(next);
      canvas.MoveTo(a.X, a.Y);
      canvas.LineTo(b.X, b.Y);
    }
    if (last) return;
    t = next;
  }
}

} // namespace vt
