#include "objects/CurveClipping.h"

#include <algorithm>

namespace vt {

namespace {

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
