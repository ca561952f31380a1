// The four forms a free-form line takes through its points, as point sequences ready to draw:
// - Catmull-Rom: a spline through every point, sampled at 50 steps per inch of chord. A curve whose first
//   and last points are equal is closed and has no corner where it closes; an open one repeats its end
//   points, which gives its ends their tangents.
// - Legacy: piecewise cubic Lagrange interpolation over a sliding window of four points, 32 line pieces
//   between two consecutive points whatever their distance, computed on unrounded device coordinates.
// - Bézier and line segments: the points themselves, padded to a whole number of cubic segments.
//
// Sampling is bounded: the Catmull-Rom steps of a whole curve are thinned proportionally when its chords add
// up to more than MaxCatmullRomPieces, so a curve whose points lie kilometres apart cannot stall drawing or
// exhaust memory. Curves of less than about a kilometre of chords in all are sampled exactly as above.
// Drawn onto a canvas, the long stretches that lie outside what it shows are not sampled at all.
#pragma once

#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "objects/RealPoint.h"

#include <optional>
#include <span>
#include <vector>

namespace vt {

constexpr double CatmullRomStepsPerInch = 50;
constexpr int LegacyPiecesPerStretch = 32;
constexpr double MaxCatmullRomPieces = 1 << 21;

// CR(a, b, c, d, t): the Catmull-Rom blend of four coordinates, b at t = 0 and c at t = 1.
double CatmullRom(double a, double b, double c, double d, double t);

// The device polyline of each form, starting at the first point. Callers draw them only for two points
// or more.
// With a device area, the Catmull-Rom samples of long parts that cannot meet it are left out (a part gets
// only its last sample, so what meets the area is the same line as without one).
std::vector<TPoint> CatmullRomPolyline(std::span<const TPoint> points, const TDrawContext& context,
                                       const std::optional<TRect>& deviceArea = std::nullopt);
std::vector<TPoint> LegacyPolyline(std::span<const TPoint> points, const TDrawContext& context);
// The device points padded by repeating the last one to 3k + 1 entries: a Bézier chain's control points.
std::vector<TPoint> PaddedControlPoints(std::span<const TPoint> points, const TDrawContext& context);

// The outline of a closed Catmull-Rom curve in document units, as a polygon's vertices: per segment its
// inner samples and its end point, nothing for a segment shorter than one step.
std::vector<TRealPoint> CatmullRomOutline(std::span<const TPoint> points);

} // namespace vt
