#include "objects/CurveForms.h"

#include "foundation/Rounding.h"
#include "model/DocumentUnits.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vt {

namespace {

// The weights of cubic Lagrange interpolation through four nodes at the parameters 0, 1, 2 and 3.
constexpr double LagrangeWeight(int node, double s)
{
  switch (node) {
  case 0: return -(s - 1) * (s - 2) * (s - 3) / 6;
  case 1: return s * (s - 2) * (s - 3) / 2;
  case 2: return -s * (s - 1) * (s - 3) / 2;
  default: return s * (s - 1) * (s - 2) / 6;
  }
}

using TLagrangeTable = std::array<std::array<double, LegacyPiecesPerStretch>, 4>;

// table[k][i] is the weight of node k at the parameter offset + (i + 1) / 32: the 32 samples of the stretch
// from node `offset` to node `offset + 1`, its end node included.
constexpr TLagrangeTable MakeLagrangeTable(double offset)
{
  TLagrangeTable table{};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < LegacyPiecesPerStretch; ++i)
      table[k][i] = LagrangeWeight(k, offset + double(i + 1) / LegacyPiecesPerStretch);
  return table;
}

// A: from window node 0 to 1 (the first stretch of a curve), B: from 1 to 2 (every stretch in between),
// C: from 2 to 3 (the last stretch).
constexpr TLagrangeTable TableA = MakeLagrangeTable(0);
constexpr TLagrangeTable TableB = MakeLagrangeTable(1);
constexpr TLagrangeTable TableC = MakeLagrangeTable(2);

double Distance(TPoint a, TPoint b)
{
  return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
}

// 1 for every curve of a drawable size; less when the steps of all chords together would exceed the bound.
double CatmullRomStepScale(std::span<const TPoint> points)
{
  double total = 0;
  for (size_t k = 0; k + 1 < points.size(); ++k) total += Distance(points[k], points[k + 1]);
  total = total / UnitsPerInch * CatmullRomStepsPerInch;
  return total > MaxCatmullRomPieces ? MaxCatmullRomPieces / total : 1;
}

// The samples of one Catmull-Rom segment b -> c (with its neighbours a and d) at j / steps, and the bounding box
// of the part between two of them: the segment is the cubic Bézier curve b, b + (c - a) / 6, c - (d - b) / 6,
// c, which lies within the hull of those control points, and so does each part of it within the control
// points that blossoming gives for that part.
class TCatmullRomSegment {
public:
  TCatmullRomSegment(TPoint a, TPoint b, TPoint c, TPoint d, int steps)
    : a(a), b(b), c(c), d(d), steps(steps),
      controls{{{double(b.X), double(b.Y)},
                {b.X + (double(c.X) - a.X) / 6, b.Y + (double(c.Y) - a.Y) / 6},
                {c.X - (double(d.X) - b.X) / 6, c.Y - (double(d.Y) - b.Y) / 6},
                {double(c.X), double(c.Y)}}}
  {
  }

  TRealPoint Sample(int j) const
  {
    const double t = double(j) / steps;
    return {CatmullRom(a.X, b.X, c.X, d.X, t), CatmullRom(a.Y, b.Y, c.Y, d.Y, t)};
  }

  // Whether the part from sample j0 to sample j1 can meet area.
  bool PartMeets(int j0, int j1, const TRealRect& area) const
  {
    const double u = double(j0) / steps, v = double(j1) / steps;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const auto& [t1, t2, t3] : {std::array{u, u, u}, std::array{u, u, v}, std::array{u, v, v}, std::array{v, v, v}}) {
      const TRealPoint p = Blossom(t1, t2, t3);
      left = std::min(left, p.X), right = std::max(right, p.X);
      top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    }
    return left <= area.Right && right >= area.Left && top <= area.Bottom && bottom >= area.Top;
  }

private:
  TRealPoint Blossom(double t1, double t2, double t3) const
  {
    const auto lerp = [](const TRealPoint& p, const TRealPoint& q, double t) {
      return TRealPoint{p.X + (q.X - p.X) * t, p.Y + (q.Y - p.Y) * t};
    };
    std::array<TRealPoint, 4> level = controls;
    for (int i = 0; i < 3; ++i) level[i] = lerp(level[i], level[i + 1], t1);
    for (int i = 0; i < 2; ++i) level[i] = lerp(level[i], level[i + 1], t2);
    return lerp(level[0], level[1], t3);
  }

  TPoint a, b, c, d;
  int steps;
  std::array<TRealPoint, 4> controls;
};

// Parts of a segment of at most this many steps are sampled without looking at the area.
constexpr int PlainSamplingSteps = 64;

// Emits the samples j of (j0, j1] (the end sample itself excluded) that can be seen: a part that cannot meet
// the area gets only its last sample, so the line stays continuous and its chord lies outside the area too.
template <class TEmit>
void EmitSeenSamples(const TCatmullRomSegment& segment, int j0, int j1, int steps, const TRealRect& area, TEmit& emit)
{
  if (j1 - j0 > PlainSamplingSteps && !segment.PartMeets(j0, j1, area)) {
    if (j1 < steps) emit(segment.Sample(j1).X, segment.Sample(j1).Y);
    return;
  }
  if (j1 - j0 > PlainSamplingSteps) {
    const int middle = j0 + (j1 - j0) / 2;
    EmitSeenSamples(segment, j0, middle, steps, area, emit);
    EmitSeenSamples(segment, middle, j1, steps, area, emit);
    return;
  }
  for (int j = j0 + 1; j <= std::min(j1, steps - 1); ++j) {
    const TRealPoint p = segment.Sample(j);
    emit(p.X, p.Y);
  }
}

// Walks the window (P0, P1, P2, P3) over the points and emits, for each segment P1 -> P2 with m steps, the
// samples j / m for j = 1 .. m - 1 and then P2. A segment of no step (shorter than 1/50 inch) emits only P2,
// or nothing at all with skipShortSegments. With an area (in document units), the samples of long parts
// that cannot meet it are left out as EmitSeenSamples says. Needs three points or more.
template <class TEmit>
void SampleCatmullRom(std::span<const TPoint> points, bool skipShortSegments, const TRealRect* area, TEmit&& emit)
{
  const size_t n = points.size();
  const bool closed = points.front() == points.back();
  const double stepScale = CatmullRomStepScale(points);
  // A closed curve continues through its closing point; an open one repeats its end points.
  TPoint p0 = closed ? points[n - 2] : points[0];
  TPoint p1 = points[0], p2 = points[1], p3 = points[2];
  for (size_t k = 0; k + 1 < n; ++k) {
    const int steps =
        static_cast<int>(std::floor(Distance(p1, p2) / UnitsPerInch * CatmullRomStepsPerInch * stepScale));
    if (steps > 0 || !skipShortSegments) {
      const TCatmullRomSegment segment(p0, p1, p2, p3, std::max(steps, 1));
      if (area) {
        EmitSeenSamples(segment, 0, steps, steps, *area, emit);
      } else {
        for (int j = 1; j < steps; ++j) {
          const TRealPoint p = segment.Sample(j);
          emit(p.X, p.Y);
        }
      }
      emit(double(p2.X), double(p2.Y));
    }
    p0 = p1;
    p1 = p2;
    p2 = p3;
    if (closed)
      p3 = points[(k + 3) % (n - 1)];
    else if (k + 3 < n)
      p3 = points[k + 3];
  }
}

TRealPoint Midpoint(const TRealPoint& a, const TRealPoint& b)
{
  return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

TPoint Rounded(const TRealPoint& p)
{
  return {RoundInt(p.X), RoundInt(p.Y)};
}

} // namespace

double CatmullRom(double a, double b, double c, double d, double t)
{
  return 0.5 * (2 * b + t * (c - a) + t * t * (2 * a - 5 * b + 4 * c - d) + t * t * t * (3 * b + d - a - 3 * c));
}

std::vector<TPoint> CatmullRomPolyline(std::span<const TPoint> points, const TDrawContext& context,
                                       const std::optional<TRect>& deviceArea)
{
  std::vector<TPoint> line;
  if (points.empty()) return line;
  line.push_back(DocToDevice(context, points[0]));
  if (points.size() < 3) {
    if (points.size() == 2) line.push_back(DocToDevice(context, points[1]));
    return line;
  }
  // The device area in document units.
  std::optional<TRealRect> area;
  if (deviceArea && context.ScaleX != 0 && context.ScaleY != 0) {
    const double x0 = (deviceArea->Left - context.OriginX) / context.ScaleX;
    const double x1 = (deviceArea->Right - context.OriginX) / context.ScaleX;
    const double y0 = (deviceArea->Top - context.OriginY) / context.ScaleY;
    const double y1 = (deviceArea->Bottom - context.OriginY) / context.ScaleY;
    area = TRealRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  }
  SampleCatmullRom(points, false, area ? &*area : nullptr,
                   [&](double x, double y) { line.push_back(DocToDevice(context, x, y)); });
  return line;
}

std::vector<TRealPoint> CatmullRomOutline(std::span<const TPoint> points)
{
  std::vector<TRealPoint> outline;
  if (points.size() < 3) return outline;
  SampleCatmullRom(points, true, nullptr, [&](double x, double y) { outline.push_back({x, y}); });
  return outline;
}

std::vector<TPoint> LegacyPolyline(std::span<const TPoint> points, const TDrawContext& context)
{
  const auto device = [&context](TPoint p) {
    return TRealPoint{p.X * context.ScaleX + context.OriginX, p.Y * context.ScaleY + context.OriginY};
  };
  std::vector<TPoint> line;
  if (points.size() < 2) return line;
  if (points.size() == 2) return {Rounded(device(points[0])), Rounded(device(points[1]))};

  // The window needs five nodes; shorter curves get midpoints in between.
  std::vector<TRealPoint> nodes;
  nodes.reserve(std::max<size_t>(points.size(), 5));
  for (TPoint p : points) nodes.push_back(device(p));
  if (nodes.size() == 3)
    nodes = {nodes[0], Midpoint(nodes[0], nodes[1]), nodes[1], Midpoint(nodes[1], nodes[2]), nodes[2]};
  else if (nodes.size() == 4)
    nodes = {nodes[0], nodes[1], Midpoint(nodes[1], nodes[2]), nodes[2], nodes[3]};

  std::array<TRealPoint, 4> window = {nodes[0], nodes[1], nodes[2], nodes[3]};
  const auto stretch = [&](const TLagrangeTable& table) {
    for (int i = 0; i < LegacyPiecesPerStretch; ++i) {
      TRealPoint p;
      for (int k = 0; k < 4; ++k) {
        p.X += table[k][i] * window[k].X;
        p.Y += table[k][i] * window[k].Y;
      }
      line.push_back(Rounded(p));
    }
  };
  const auto shiftIn = [&](const TRealPoint& next) { window = {window[1], window[2], window[3], next}; };

  line.reserve((nodes.size() - 1) * LegacyPiecesPerStretch + 1);
  line.push_back(Rounded(window[0]));
  stretch(TableA);
  stretch(TableB);
  const size_t last = nodes.size() - 1;
  for (size_t j = 4; j < last; ++j) {
    shiftIn(nodes[j]);
    stretch(TableB);
  }
  shiftIn(nodes[last]);
  stretch(TableB);
  stretch(TableC);
  return line;
}

std::vector<TPoint> PaddedControlPoints(std::span<const TPoint> points, const TDrawContext& context)
{
  std::vector<TPoint> controls;
  if (points.empty()) return controls;
  const size_t segments = (points.size() - 1 + 2) / 3;
  controls.reserve(3 * segments + 1);
  for (TPoint p : points) controls.push_back(DocToDevice(context, p));
  controls.resize(3 * segments + 1, controls.back());
  return controls;
}

} // namespace vt
