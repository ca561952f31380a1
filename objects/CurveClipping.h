// Drawing only what a canvas can show of a long line.
//
// A curve whose points lie far outside the page samples into up to millions of pieces (CurveForms.h). Drawn
// whole they cost a raster surface seconds of work for pixels that are never seen, and a vector output
// (SVG, PDF, a metafile) gigabytes of coordinates. So each piece is tested against the area the canvas
// shows, widened by the pen: runs of consecutive pieces that meet it are drawn, each as a line of its own,
// and the pieces between them are left out. A line that lies within the area is one run, drawn exactly as
// before; only where a line leaves the area (VisibleArea, Canvas.h) and comes back does a new run start (a dashed line's pattern
// then starts afresh there, out of sight up to the margin).
#pragma once

#include "platform/Canvas.h"

#include <functional>
#include <span>

namespace vt {

// Device pixels beyond the surface (and its pen) within which a curve is still drawn in one run.
constexpr int32_t CurveClipMargin = 256;

// Calls draw with each run of consecutive pieces of the polyline line whose bounding boxes meet area.
void ForEachVisibleRun(std::span<const TPoint> line, const TRect& area,
                       const std::function<void(std::span<const TPoint>)>& draw);

// The same for a cubic Bézier chain (a first point, then three points per segment): runs of segments whose
// control points' bounding box meets area, each passed as a chain of its own.
void ForEachVisibleBezierRun(std::span<const TPoint> chain, const TRect& area,
                             const std::function<void(std::span<const TPoint>)>& draw);

} // namespace vt
