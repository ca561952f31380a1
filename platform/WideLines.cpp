/*
 * Turns each segment of a line into pixel spans by cutting every visible row through two discs
 * around its ends and the straight band between them. RasteriseWideLines halves the pen width and
 * hands pairs of neighbouring points to RasteriseSegment, which adds to the caller's list without
 * clearing it. Narrow solves the band's limits, along and across the segment, for x.
 */
#include "platform/WideLines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {
namespace {

// The span of x where a <= coefficient * x + offset <= b, narrowed into [low, high].
void Narrow(double coefficient, double offset, double a, double b, double& low, double& high)
{
  if (coefficient == 0) {
    // No x meets the limit. While low is still minus infinity it does not exceed this high, so the
    // span shows as empty only once the other limit has made low finite.
    if (offset < a || offset > b) high = -std::numeric_limits<double>::infinity();
    return;
  }
  double from = (a - offset) / coefficient;
  double to = (b - offset) / coefficient;
  if (from > to) std::swap(from, to);
  low = std::max(low, from);
  high = std::min(high, to);
}

void RasteriseSegment(TPoint from, TPoint to, double radius, const TRect& visible, std::vector<TPixelSpan>& spans)
{
  const double px = from.X + 0.5, py = from.Y + 0.5;
  const double qx = to.X + 0.5, qy = to.Y + 0.5;
  const double length = std::hypot(qx - px, qy - py);
  const double ux = length > 0 ? (qx - px) / length : 1, uy = length > 0 ? (qy - py) / length : 0;
  const bool horizontal = uy == 0;
  const int32_t firstRow = std::max(FirstCentreAtOrAfter(std::min(py, qy) - radius), visible.Top);
  const int32_t endRow = std::min(FirstCentreAtOrAfter(std::max(py, qy) + radius) + 1, visible.Bottom);
  for (int32_t y = firstRow; y < endRow; ++y) {
    const double yc = y + 0.5;
    // Discs and band together form a convex shape, so a row crosses it in one piece and the
    // outermost ends describe it fully.
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    // The round ends.
    for (const auto& [cx, cy] : {std::pair{px, py}, std::pair{qx, qy}}) {
      const double dy = yc - cy;
      if (std::abs(dy) >= radius) continue;
      const double half = std::sqrt(radius * radius - dy * dy);
      left = std::min(left, cx - half);
      right = std::max(right, cx + half);
    }
    // The band between them: along the segment from 0 to its length, across it within the radius. A
    // horizontal band holds the rows of its top edge but not those of its bottom edge.
    const double dy = yc - py;
    // For a horizontal line on row 10 and a pen of width 2, dy is -1, 0 and 1 on rows 9, 10 and
    // 11; only 9 and 10 pass.
    if (!horizontal || (dy >= -radius && dy < radius)) {
      double low = -std::numeric_limits<double>::infinity();
      double high = -low;
      Narrow(ux, dy * uy - px * ux, 0, length, low, high);
      if (!horizontal) Narrow(-uy, dy * ux + px * uy, -radius, radius, low, high);
      if (low <= high) {
        left = std::min(left, low);
        right = std::max(right, high);
      }
    }
    if (!(left < right)) continue;
    const int32_t first = std::max(FirstCentreAtOrAfter(left), visible.Left);
    const int32_t end = std::min(FirstCentreAtOrAfter(right), visible.Right);
    if (first < end) spans.push_back({y, first, end});
  }
}

} // namespace

void RasteriseWideLines(std::span<const TPoint> points, bool closed, int32_t penWidth, const TRect& visible,
                        std::vector<TPixelSpan>& spans)
{
  const double radius = penWidth / 2.0;
  for (size_t i = 1; i < points.size(); ++i) RasteriseSegment(points[i - 1], points[i], radius, visible, spans);
  // With two points the closing segment would only retrace the first.
  if (closed && points.size() > 2) RasteriseSegment(points.back(), points.front(), radius, visible, spans);
}

} // namespace vt
