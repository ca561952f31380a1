#include "objects/CurveClipping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vt {

namespace {

int32_t Clamped(double v)
{
  constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::floor(v), low, high));
}

// Whether the bounding box of points meets area (edges included).
bool BoxMeets(std::span<const TPoint> points, const TRect& area)
{
  int32_t left = points[0].X, right = left, top = points[0].Y, bottom = top;
  for (const TPoint& p : points.subspan(1)) {
    left = std::min(left, p.X), right = std::max(right, p.X);
    top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  }
  return left <= area.Right && right >= area.Left && top <= area.Bottom && bottom >= area.Top;
}

// Walks the pieces of points, each `step` points on from the one before and sharing its first point with the
// last point of that one, and calls draw with the runs of pieces that meet area.
void ForEachRun(std::span<const TPoint> points, size_t step, const TRect& area,
                const std::function<void(std::span<const TPoint>)>& draw)
{
  const size_t pieces = points.size() > step ? (points.size() - 1) / step : 0;
  size_t runStart = 0;  // first piece of the run being gathered
  bool inRun = false;
  for (size_t k = 0; k <= pieces; ++k) {
    const bool meets = k < pieces && BoxMeets(points.subspan(k * step, step + 1), area);
    if (meets && !inRun) {
      runStart = k;
      inRun = true;
    } else if (!meets && inRun) {
      draw(points.subspan(runStart * step, (k - runStart) * step + 1));
      inRun = false;
    }
  }
}

} // namespace

std::optional<TRect> VisibleArea(const TCanvas& canvas, int32_t margin)
{
  const TSize size = canvas.Size();
  const TXForm t = canvas.WorldTransform();
  const double det = t.eM11 * t.eM22 - t.eM12 * t.eM21;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
  const std::array<std::array<double, 2>, 4> corners = {{{-double(margin), -double(margin)},
                                                         {double(size.Width) + margin, -double(margin)},
                                                         {-double(margin), double(size.Height) + margin},
                                                         {double(size.Width) + margin, double(size.Height) + margin}}};
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (const auto& [dx, dy] : corners) {
    // Device (dx, dy) back into drawing coordinates.
    const double x = dx - t.eDx, y = dy - t.eDy;
    const double u = (x * t.eM22 - y * t.eM21) / det, v = (y * t.eM11 - x * t.eM12) / det;
    left = std::min(left, u), right = std::max(right, u);
    top = std::min(top, v), bottom = std::max(bottom, v);
  }
  return TRect{Clamped(left), Clamped(top), Clamped(std::ceil(right)), Clamped(std::ceil(bottom))};
}

void ForEachVisibleRun(std::span<const TPoint> line, const TRect& area,
                       const std::function<void(std::span<const TPoint>)>& draw)
{
  ForEachRun(line, 1, area, draw);
}

void ForEachVisibleBezierRun(std::span<const TPoint> chain, const TRect& area,
                             const std::function<void(std::span<const TPoint>)>& draw)
{
  ForEachRun(chain, 3, area, draw);
}

} // namespace vt
