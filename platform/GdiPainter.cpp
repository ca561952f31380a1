/*
 * Carries out decoded drawing calls on a canvas while keeping a device context of its own: pen,
 * brush, font, mapping and current position. Changes to the mapping only mark it dirty; Prepare
 * later combines world, page and destination into one transform and picks unit_, the factor
 * ToCanvas multiplies coordinates by. Shapes then go through ApplyPen and ApplyBrush, are measured
 * by Charge, and reach the canvas if part of them may show. While inPath_ is set, lines, curves
 * and shapes gather in figures_ as logical coordinates instead, until DrawPath or SelectClipPath
 * uses them up. Saved contexts and saved canvas states move in step, with one extra canvas state
 * beneath them for the whole life of the painter.
 */
#include "platform/GdiPainter.h"

#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {

using namespace emf;

namespace {

// Coordinates handed to the canvas stay well inside its range however the picture is scaled, so that
// widths and heights of rectangles between them cannot overflow either.
constexpr double CanvasLimit = double(1 << 28);
// The tallest font and the widest pen handed to the canvas, in its units (the platform's painter takes
// no wider pens).
constexpr int64_t MaxFontHeight = 32767;
constexpr int64_t MaxPenWidth = 32767;
// Counted in device pixels along the axis the mapping stretches most.
constexpr double MaxGlyphPixels = 4096;
// How much more a mapping may stretch text on one axis than on the other.
constexpr double MaxGlyphDistortion = 64;

// Rounds to the nearest integer within plus or minus 2^28, so the distance between two results is
// at most 2^29 and fits 32 bits. NaN is caught first because std::clamp would let it through and
// lround has no defined result for it.
int32_t ClampToCanvas(double v)
{
  if (!(v == v)) return 0; // NaN
  return static_cast<int32_t>(std::lround(std::clamp(v, -CanvasLimit, CanvasLimit)));
}

// The factor by which the transform scales areas, negative when it mirrors. Scaling by 2 and 3
// gives 6.
double Determinant(const TXForm& t)
{
  return t.eM11 * t.eM22 - t.eM12 * t.eM21;
}

// The mixes that the canvas combines with the pixels; black, white and no-op become colours or nothing
// when pen and brush are applied, and the rarer mixes draw as copies.
TRasterOp RasterOpOf(uint32_t rop2)
{
  if (rop2 == R2_NOT) return TRasterOp::Not;
  if (rop2 == R2_XORPEN) return TRasterOp::Xor;
  return TRasterOp::Copy;
}

// The rectangle a figure outlines when it runs only along the edges of its bounds, through their corners.
std::optional<TRect> UprightRectangle(const std::vector<std::pair<double, double>>& figure)
{
  if (figure.empty()) return std::nullopt;
  double left = figure[0].first, right = left, top = figure[0].second, bottom = top;
  for (const auto& [x, y] : figure) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  for (size_t i = 0; i < figure.size(); ++i) {
    const auto& [x, y] = figure[i];
    // Every point has to be a corner of the bounds. In a box from 0 to 10, the point (5, 0) lies
    // on an edge but still rules the figure out, and the path is then clipped as a polygon.
    if ((x != left && x != right) || (y != top && y != bottom)) return std::nullopt;
    // A step that changes both coordinates is a diagonal, such as (0, 0) to (10, 10), even though
    // both of its ends are corners.
    if (i > 0 && x != figure[i - 1].first && y != figure[i - 1].second) return std::nullopt;
  }
  // Still logical coordinates, without unit_: IntersectClip does the conversion to the canvas's.
  return TRect{ClampToCanvas(left), ClampToCanvas(top), ClampToCanvas(right), ClampToCanvas(bottom)};
}

} // namespace

TGdiPainter::TGdiPainter(TCanvas& canvas, const TXForm& deviceToCanvas, const TPageMapping& mapping)
    : canvas_(canvas), deviceToCanvas_(deviceToCanvas), mapping_(mapping)
{
  // With the window equal to the frame, Prepare gets a scale of 1 and no offset, so until the
  // window is set, logical coordinates are frame coordinates.
  if (mapping_.WindowOntoFrame) {
    dc_.WindowOrigin = {mapping_.Frame.Left, mapping_.Frame.Top};
    dc_.WindowExtent = {mapping_.Frame.Width(), mapping_.Frame.Height()};
  }
  // The bottom canvas state. It has no entry in saved_, so RestoreDc never pops it.
  canvas_.SaveState();
}

TGdiPainter::~TGdiPainter()
{
  // One restore more than there are saved contexts, for the state the constructor saved: with two
  // contexts left open, three restores run.
  for (size_t i = 0; i <= saved_.size(); ++i) canvas_.RestoreState();
}

// Restoring may bring back a different world transform, so Prepare has to hand over
// logicalToCanvas_ again before the next drawing.
void TGdiPainter::RestoreCanvasState()
{
  canvas_.RestoreState();
  transformSet_ = false;
}

// The object is copied into the context, so SaveDc and RestoreDc carry the selection along. An
// object holding none of these three kinds changes nothing.
void TGdiPainter::Select(const TGdiObject& object)
{
  if (const auto* pen = std::get_if<TGdiPen>(&object)) dc_.Pen = *pen;
  if (const auto* brush = std::get_if<TGdiBrush>(&object)) dc_.Brush = *brush;
  if (const auto* font = std::get_if<TGdiFont>(&object)) dc_.Font = *font;
}

void TGdiPainter::SetMapMode(uint32_t mode)
{
  // An unknown mode leaves the former one in force.
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
  dc_.MapMode = mode;
  MappingChanged();
}

void TGdiPainter::SetWindowOrigin(TPoint origin)
{
  dc_.WindowOrigin = origin;
  MappingChanged();
}

void TGdiPainter::SetWindowExtent(TSize extent)
{
  if (extent.Width == 0 || extent.Height == 0) return; // refused by the platform too
  dc_.WindowExtent = extent;
  MappingChanged();
}

void TGdiPainter::SetViewportOrigin(TPoint origin)
{
  dc_.ViewportOrigin = origin;
  MappingChanged();
}

void TGdiPainter::SetViewportExtent(TSize extent)
{
  // A zero extent keeps the former one. When the window is mapped onto a frame, Prepare reads
  // neither the viewport nor the map mode.
  if (extent.Width == 0 || extent.Height == 0) return;
  dc_.ViewportExtent = extent;
  MappingChanged();
}

void TGdiPainter::SetWorldTransform(const TXForm& world)
{
  const double values[] = {world.eM11, world.eM12, world.eM21, world.eM22, world.eDx, world.eDy};
  // One infinite or NaN element refuses the whole transform. Otherwise it would spread through the
  // product in Prepare into the scales and the canvas transform.
  if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); })) return;
  dc_.World = world;
  MappingChanged();
}

void TGdiPainter::SaveDc()
{
  // Bounds both stacks, since each saved context also holds a saved canvas state. The exception
  // comes before either stack has grown, so they still match.
  if (saved_.size() >= MaxSavedContexts) throw EMetafileError("too many saved device contexts");
  saved_.push_back(dc_);
  canvas_.SaveState();
}

// With three contexts saved, level -1 gives target 2 and pops one, while level 1 gives target 0
// and pops all three. Targets outside the stack are ignored. A path being built is not part of the
// context and stays as it is.
void TGdiPainter::RestoreDc(int32_t level)
{
  const int64_t depth = int64_t(saved_.size());
  // Worked out in 64 bits, so that even the lowest level a record can hold does not overflow.
  const int64_t target = level < 0 ? depth + level : int64_t{level} - 1;
  if (level == 0 || target < 0 || target >= depth) return;
  // Copied before the loop below destroys the entry.
  dc_ = saved_[size_t(target)];
  while (int64_t(saved_.size()) > target) {
    saved_.pop_back();
    RestoreCanvasState();
  }
  MappingChanged();
}

// Brings unit_, the scales and the canvas transform up to date, so a coordinate is converted with
// the current factor only after this call. Two flags keep repeated calls cheap: mappingDirty_
// means the numbers are stale, transformSet_ being false means only that the canvas may hold
// another transform.
void TGdiPainter::Prepare()
{
  if (mappingDirty_) {
    TXForm page;
    if (mapping_.WindowOntoFrame) {
      // A frame 1000 wide showing a window 500 wide gives sx = 2; with both left edges at 0,
      // logical x = 10 lands at 20. A negative extent gives a negative scale, which mirrors the
      // axis.
      const double sx = double(mapping_.Frame.Width()) / dc_.WindowExtent.Width;
      const double sy = double(mapping_.Frame.Height()) / dc_.WindowExtent.Height;
      page = {sx, 0, 0, sy, mapping_.Frame.Left - dc_.WindowOrigin.X * sx, mapping_.Frame.Top - dc_.WindowOrigin.Y * sy};
    } else {
      page = PageTransform(dc_, mapping_.PixelsPerMillimetreX, mapping_.PixelsPerMillimetreY);
    }
    const TXForm logicalToDevice = Then(Then(dc_.World, page), deviceToCanvas_);
    // The square root of the area factor is the geometric mean of the two scales: 2 across and 8
    // down give 4, with deviceStretch_ 8 and deviceShrink_ 2.
    deviceScale_ = std::sqrt(std::abs(Determinant(logicalToDevice)));
    const TXForm& t = logicalToDevice;
    // The lengths of the transformed unit vectors, so a rotation alone does not change them.
    const double xAxis = std::hypot(t.eM11, t.eM12), yAxis = std::hypot(t.eM21, t.eM22);
    deviceStretch_ = std::max(xAxis, yAxis);
    deviceShrink_ = std::min(xAxis, yAxis);
    unit_ = deviceScale_ >= 1.5 ? 4 : 1;
    // Dividing by unit_ first undoes the multiplication in ToCanvas. With unit_ 4, logical 10 goes
    // out as 40 and still lands where 10 belongs.
    logicalToCanvas_ = Then(TXForm{1.0 / unit_, 0, 0, 1.0 / unit_, 0, 0}, logicalToDevice);
    mappingDirty_ = false;
    transformSet_ = false;
  }
  if (!transformSet_) {
    canvas_.SetWorldTransform(logicalToCanvas_);
    transformSet_ = true;
  }
}

// Rounding happens after the multiplication, so with unit_ 4 points of curves keep quarter units:
// 10.3 becomes 41, which stands for 10.25.
TPoint TGdiPainter::ToCanvas(double x, double y) const
{
  return {ClampToCanvas(x * unit_), ClampToCanvas(y * unit_)};
}

// The corners keep their order, so a rectangle given right to left stays that way. Callers that
// need sorted edges sort them themselves.
TRect TGdiPainter::ToCanvas(const TRect& r) const
{
  const TPoint a = ToCanvas(r.Left, r.Top);
  const TPoint b = ToCanvas(r.Right, r.Bottom);
  return {a.X, a.Y, b.X, b.Y};
}

std::vector<TPoint> TGdiPainter::ToCanvas(std::span<const TPoint> points) const
{
  std::vector<TPoint> result;
  result.reserve(points.size());
  for (const TPoint& p : points) result.push_back(ToCanvas(p));
  return result;
}

std::vector<TPoint> TGdiPainter::ToCanvas(const TFigure& figure) const
{
  std::vector<TPoint> result;
  result.reserve(figure.size());
  for (const auto& [x, y] : figure) result.push_back(ToCanvas(x, y));
  return result;
}

bool TGdiPainter::DrawsNothing() const
{
  return dc_.Rop2 == R2_NOP;
}

void TGdiPainter::ApplyPen()
{
  TPen pen{dc_.Pen.Color, 0, dc_.Pen.Style};
  if (dc_.Rop2 == R2_BLACK) pen.Color = clBlack;
  if (dc_.Rop2 == R2_WHITE) pen.Color = clWhite;
  if (DrawsNothing()) pen.Style = TPenStyle::Clear;
  // Pens thinner than a device pixel and a half keep width 0, the hairline. Width 3 at scale 0.4
  // is 1.2 pixels and stays 0; width 2 at scale 2 is 4 pixels and becomes 2 * 4 = 8 canvas units.
  // The product is taken in 64 bits before it is capped.
  if (dc_.Pen.Width > 0 && dc_.Pen.Width * deviceScale_ >= 1.5)
    pen.Width = static_cast<int32_t>(std::min<int64_t>(int64_t{dc_.Pen.Width} * unit_, MaxPenWidth));
  canvas_.SetPen(pen);
  canvas_.SetRasterOp(RasterOpOf(dc_.Rop2));
}

void TGdiPainter::ApplyBrush()
{
  const TGdiBrush& b = dc_.Brush;
  TBrush brush = TBrush::SolidBrush(b.Color);
  if (b.Style == TBrushStyle::Clear || DrawsNothing()) brush = TBrush::ClearBrush();
  if (b.Style == TBrushStyle::Pattern)
    brush = TBrush::PatternBrush(b.Pattern, b.Color, b.Hatched ? dc_.BackgroundColor : b.PatternBackground);
  if (dc_.Rop2 == R2_BLACK || dc_.Rop2 == R2_WHITE)
    brush = TBrush::SolidBrush(dc_.Rop2 == R2_BLACK ? clBlack : clWhite);
  canvas_.SetBrush(brush);
  // The fill mode goes out together with the brush, so a change made directly through Dc() takes
  // effect with the next figure filled.
  canvas_.SetPolyFillMode(dc_.FillMode);
  canvas_.SetRasterOp(RasterOpOf(dc_.Rop2));
}

void TGdiPainter::MoveTo(TPoint p)
{
  dc_.Position = p;
  // The next figure is only begun when a point is added to it, so several moves in a row leave no
  // empty figures behind.
  if (inPath_) figureOpen_ = false;
}

// A new figure starts at the current position, so the caller adds only the points after it. The
// reference points into figures_ and holds only until another figure is added there.
TGdiPainter::TFigure& TGdiPainter::OpenFigure()
{
  if (!figureOpen_) {
    figures_.push_back({{double(dc_.Position.X), double(dc_.Position.Y)}});
    figureOpen_ = true;
  }
  return figures_.back();
}

void TGdiPainter::AddClosedFigure(TFigure figure)
{
  if (figure.empty()) return;
  // Repeating the first point is what marks a figure as closed: DrawPath compares the two ends.
  figure.push_back(figure.front());
  figures_.push_back(std::move(figure));
  figureOpen_ = false;
}

void TGdiPainter::LineTo(TPoint p)
{
  if (inPath_) {
    OpenFigure().push_back({double(p.X), double(p.Y)});
  } else {
    Prepare();
    ApplyPen();
    const TPoint from = ToCanvas(dc_.Position);
    const TPoint to = ToCanvas(p);
    if (Charge(std::array{from, to})) {
      canvas_.MoveTo(from.X, from.Y);
      canvas_.LineTo(to.X, to.Y);
    }
  }
  // The position moves even when the line lies outside the visible area, because later records
  // continue from it.
  dc_.Position = p;
}

void TGdiPainter::Polyline(std::span<const TPoint> points)
{
  Stroke(points, false);
}

// An open figure from its first point: drawn at once, or added to the path as a new figure.
void TGdiPainter::Stroke(std::span<const TPoint> points, bool curves)
{
  if (points.empty()) return;
  if (inPath_) {
    // Going through MoveTo ends the figure in progress, so these points begin one of their own.
    MoveTo(points[0]);
    if (curves) PolyBezierTo(points.subspan(1)); else PolylineTo(points.subspan(1));
    return;
  }
  Prepare();
  ApplyPen();
  const std::vector<TPoint> onCanvas = ToCanvas(points);
  if (!Charge(onCanvas)) return;
  if (curves) canvas_.PolyBezier(onCanvas); else canvas_.Polyline(onCanvas);
}

// Puts the current position in front, since the calls that continue from it leave that point out.
std::vector<TPoint> TGdiPainter::FromPosition(std::span<const TPoint> points) const
{
  std::vector<TPoint> all{dc_.Position};
  all.insert(all.end(), points.begin(), points.end());
  return all;
}

void TGdiPainter::PolylineTo(std::span<const TPoint> points)
{
  if (points.empty()) return;
  if (inPath_) {
    TFigure& figure = OpenFigure();
    for (const TPoint& p : points) figure.push_back({double(p.X), double(p.Y)});
  } else {
    Stroke(FromPosition(points), false);
  }
  dc_.Position = points.back();
}

// Segments enough for a smooth curve at the device size: one per four device pixels of control polygon.
void TGdiPainter::AddFlattenedBezier(TFigure& figure, std::pair<double, double> from,
                                     std::span<const TPoint> controls) const
{
  // The start is taken by value because PolyBezierTo passes figure.back(), and growing the figure
  // may move its points in memory.
  auto [x0, y0] = from;
  for (size_t i = 0; i + 2 < controls.size(); i += 3) {
    const double x1 = controls[i].X, y1 = controls[i].Y;
    const double x2 = controls[i + 1].X, y2 = controls[i + 1].Y;
    const double x3 = controls[i + 2].X, y3 = controls[i + 2].Y;
    const double length = std::hypot(x1 - x0, y1 - y0) + std::hypot(x2 - x1, y2 - y1) + std::hypot(x3 - x2, y3 - y2);
    // A control polygon 100 logical units long at scale 2 is 200 device pixels and gives 50 steps.
    // At least 2 and at most 64 are used for each curve.
    const int steps = static_cast<int>(std::clamp(length * deviceScale_ / 4, 2.0, 64.0));
    // Begins at 1 because the start point is already in the figure; the last step has t = 1 and
    // gives the end point itself.
    for (int s = 1; s <= steps; ++s) {
      const double t = double(s) / steps, u = 1 - t;
      figure.push_back({u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                        u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3});
    }
    x0 = x3, y0 = y3;
  }
}

void TGdiPainter::PolyBezier(std::span<const TPoint> points)
{
  Stroke(points, true);
}

void TGdiPainter::PolyBezierTo(std::span<const TPoint> points)
{
  // Each curve takes two control points and an end point, so a remainder is dropped: of 7 points,
  // 6 are used. With fewer than 3, neither the path nor the position changes.
  const size_t usable = points.size() / 3 * 3;
  if (usable == 0) return;
  points = points.first(usable);
  if (inPath_) {
    TFigure& figure = OpenFigure();
    AddFlattenedBezier(figure, figure.back(), points);
  } else {
    Stroke(FromPosition(points), true);
  }
  dc_.Position = points.back();
}

void TGdiPainter::Polygon(std::span<const TPoint> points)
{
  const uint32_t count[] = {static_cast<uint32_t>(points.size())};
  PolyPolygon(points, count);
}

// Several figures fill as one: they are joined into one polygon through bridges to the first point, each
// travelled there and back, so that the bridges cancel out under either fill rule. Outlines are drawn
// figure by figure.
void TGdiPainter::FillAndOutline(const std::vector<std::vector<TPoint>>& figures, bool fill, bool outline)
{
  if (figures.empty()) return;
  Prepare();
  ApplyPen();
  ApplyBrush();
  // Read back because the steps below replace pen and brush on the canvas. These are the final
  // ones, with the mix mode already worked in.
  const TPen pen = canvas_.Pen();
  const TBrush brush = canvas_.Brush();
  std::vector<TPoint> all;
  for (const std::vector<TPoint>& figure : figures) all.insert(all.end(), figure.begin(), figure.end());
  // All figures are charged once, as one box. Measuring comes after ApplyPen because Charge widens
  // the box by the canvas's current pen.
  if (all.empty() || !Charge(all)) return;
  if (figures.size() == 1 && fill && outline) {
    canvas_.Polygon(figures[0]);
    return;
  }
  if (fill && brush.Style != TBrushStyle::Clear) {
    std::vector<TPoint> joined;
    // Needs every figure to have at least one point; callers pass figures of two or more.
    const TPoint anchor = figures[0][0];
    for (const std::vector<TPoint>& figure : figures) {
      // Figures a0 a1 a2 and b0 b1 b2 become a0 a1 a2 a0 a0 b0 b1 b2 b0 a0. The edge from a0 to b0
      // is matched by the one from b0 to a0, so neither adds to the area.
      joined.insert(joined.end(), figure.begin(), figure.end());
      joined.push_back(figure[0]);
      joined.push_back(anchor);
    }
    // A clear pen, or the bridges between the figures would show as lines.
    canvas_.SetPen(TPen{clBlack, 0, TPenStyle::Clear});
    canvas_.Polygon(joined);
  }
  if (outline && pen.Style != TPenStyle::Clear) {
    canvas_.SetPen(pen);
    canvas_.SetBrush(TBrush::ClearBrush());
    for (const std::vector<TPoint>& figure : figures) canvas_.Polygon(figure);
  }
}

void TGdiPainter::PolyPolygon(std::span<const TPoint> points, std::span<const uint32_t> counts)
{
  std::vector<std::vector<TPoint>> figures;
  size_t at = 0;
  for (uint32_t count : counts) {
    // Since at never passes the number of points, the subtraction cannot wrap, whereas at + count
    // could on a narrow size type. With 5 points and counts 3 and 4, the first figure is kept and
    // the second ends the loop.
    if (count > points.size() - at) break;
    if (inPath_) {
      TFigure figure;
      for (size_t i = at; i < at + count; ++i) figure.push_back({double(points[i].X), double(points[i].Y)});
      AddClosedFigure(std::move(figure));
    } else if (count >= 2) {
      figures.push_back(ToCanvas(points.subspan(at, count)));
    }
    at += count;
  }
  if (!inPath_) FillAndOutline(figures, true, true);
}

void TGdiPainter::PolyPolyline(std::span<const TPoint> points, std::span<const uint32_t> counts)
{
  size_t at = 0;
  for (uint32_t count : counts) {
    if (count > points.size() - at) break;
    // Polyline itself decides between drawing and adding to the path, so each run becomes a
    // separate figure either way.
    Polyline(points.subspan(at, count));
    at += count;
  }
}

void TGdiPainter::Rectangle(const TRect& box)
{
  if (inPath_) {
    AddClosedFigure({{double(box.Left), double(box.Top)}, {double(box.Right), double(box.Top)},
                     {double(box.Right), double(box.Bottom)}, {double(box.Left), double(box.Bottom)}});
    return;
  }
  Prepare();
  ApplyPen();
  ApplyBrush();
  const TRect r = ToCanvas(box);
  if (Charge(r)) canvas_.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TGdiPainter::Ellipse(const TRect& box)
{
  if (inPath_) {
    // The edges of a box from a file may lie anywhere in the integer range: their sum is taken in 64 bits.
    const TPoint start{box.Right, static_cast<int32_t>((int64_t(box.Top) + box.Bottom) / 2)};
    // Equal start and end points make ArcPoints go a full turn.
    AddClosedFigure(ArcPoints(box, start, start));
    return;
  }
  Prepare();
  ApplyPen();
  ApplyBrush();
  const TRect r = ToCanvas(box);
  if (Charge(r)) canvas_.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
}

void TGdiPainter::RoundRect(const TRect& box, TSize corner)
{
  if (inPath_) {
    Rectangle(box);
    return;
  }
  Prepare();
  ApplyPen();
  ApplyBrush();
  const TRect r = ToCanvas(box);
  // The corner is a size, not a place, but ToCanvas only multiplies by unit_ and adds no offset,
  // so it serves for both.
  const TPoint c = ToCanvas(TPoint{corner.Width, corner.Height});
  if (Charge(r)) canvas_.RoundRect(r.Left, r.Top, r.Right, r.Bottom, c.X, c.Y);
}

// Points along the ellipse of the box from the ray through start to the ray through end, in the arc
// direction of the context (counter-clockwise on the screen unless set clockwise).
TGdiPainter::TFigure TGdiPainter::ArcPoints(const TRect& box, TPoint start, TPoint end) const
{
  const double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
  const double rx = std::abs(double(box.Right) - box.Left) / 2, ry = std::abs(double(box.Bottom) - box.Top) / 2;
  // Y is subtracted from the centre because it grows downwards, so angles increase
  // counter-clockwise as seen on the screen.
  const double a0 = std::atan2(cy - start.Y, start.X - cx);
  double sweep = std::atan2(cy - end.Y, end.X - cx) - a0;
  // The difference is brought to the side of zero that the direction asks for. From 90 to 0
  // degrees it is -90: clockwise keeps that, counter-clockwise makes it 270. A difference of zero
  // becomes a full turn in both cases.
  if (dc_.Clockwise) {
    while (sweep >= 0) sweep -= 2 * std::numbers::pi;
  } else {
    while (sweep <= 0) sweep += 2 * std::numbers::pi;
  }
  const double size = (rx + ry) * deviceScale_;
  // About one chord for every two device pixels of arc. A quarter of a circle with radius 100 at
  // scale 1 gives 1.57 * 200 / 4, so 78 steps; the full circle would need 314 and is held at 256.
  const int steps = static_cast<int>(std::clamp(std::abs(sweep) * size / 4, 4.0, 256.0));
  TFigure points;
  for (int s = 0; s <= steps; ++s) {
    const double a = a0 + sweep * s / steps;
    points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return points;
}

void TGdiPainter::Arc(TArcKind kind, const TRect& box, TPoint start, TPoint end)
{
  TFigure points = ArcPoints(box, start, end);
  const double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
  // With the centre as first point, closing the figure draws both radii; a chord is closed by the
  // straight line between its ends.
  if (kind == TArcKind::Pie) points.insert(points.begin(), {cx, cy});
  if (kind == TArcKind::Chord || kind == TArcKind::Pie) {
    if (inPath_) {
      AddClosedFigure(std::move(points));
    } else {
      FillAndOutline({ToCanvas(points)}, true, true);
    }
    return;
  }
  // The current position comes first, so a line joins it to the start of the arc.
  if (kind == TArcKind::ArcTo) points.insert(points.begin(), {double(dc_.Position.X), double(dc_.Position.Y)});
  if (inPath_) {
    TFigure& figure = kind == TArcKind::ArcTo ? OpenFigure() : (figureOpen_ = false, OpenFigure());
    figure.insert(figure.end(), points.begin() + (kind == TArcKind::ArcTo ? 1 : 0), points.end());
  } else {
    Prepare();
    ApplyPen();
    const std::vector<TPoint> onCanvas = ToCanvas(points);
    if (Charge(onCanvas)) canvas_.Polyline(onCanvas);
  }
  // The new position is the end of the arc rounded to whole logical units; unit_ plays no part
  // here, as the context holds logical coordinates.
  if (kind == TArcKind::ArcTo)
    dc_.Position = {ClampToCanvas(points.back().first), ClampToCanvas(points.back().second)};
}

void TGdiPainter::AngleArc(TPoint centre, uint32_t radius, float startDegrees, float sweepDegrees)
{
  if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
  const double r = std::min<double>(radius, 1 << 30);
  const double a0 = startDegrees * std::numbers::pi / 180;
  // More than one turn would only trace the same circle again, so the sweep is held to 360 degrees
  // either way. A negative sweep runs clockwise.
  const double sweep = std::clamp<double>(sweepDegrees, -360, 360) * std::numbers::pi / 180;
  const int steps = static_cast<int>(std::clamp(std::abs(sweep) * r * deviceScale_ / 4, 4.0, 256.0));
  std::vector<TPoint> points;
  for (int s = 0; s <= steps; ++s) {
    const double a = a0 + sweep * s / steps;
    points.push_back({ClampToCanvas(centre.X + r * std::cos(a)), ClampToCanvas(centre.Y - r * std::sin(a))});
  }
  // Draws the line from the current position to the start of the arc as well, and leaves the
  // position at the arc's end.
  PolylineTo(points);
}

void TGdiPainter::SetPixel(TPoint p, TColor color)
{
  if (inPath_ || DrawsNothing()) return;
  Prepare();
  const TPoint c = ToCanvas(p);
  if (!Charge(TRect{c.X, c.Y, c.X + unit_, c.Y + unit_})) return;
  canvas_.SetBrush(TBrush::SolidBrush(color));
  // One logical unit is unit_ canvas units, so with unit_ 4 the pixel (10, 5) fills 40 to 44
  // across and 20 to 24 down.
  canvas_.FillRect({c.X, c.Y, c.X + unit_, c.Y + unit_});
}

void TGdiPainter::BeginPath()
{
  // An earlier path that was never used is dropped.
  figures_.clear();
  figureOpen_ = false;
  inPath_ = true;
}

void TGdiPainter::AbortPath()
{
  figures_.clear();
  figureOpen_ = false;
  inPath_ = false;
}

void TGdiPainter::CloseFigure()
{
  if (!figureOpen_ || figures_.empty()) return;
  // The position of the context stays put, and the next point added begins a new figure from
  // there.
  figures_.back().push_back(figures_.back().front());
  figureOpen_ = false;
}

void TGdiPainter::DrawPath(bool fill, bool stroke)
{
  inPath_ = false;
  std::vector<std::vector<TPoint>> closed;
  std::vector<std::vector<TPoint>> open;
  for (const TFigure& figure : figures_) {
    // A lone point has neither area nor line, and FillAndOutline relies on figures that are not
    // empty.
    if (figure.size() < 2) continue;
    // An exact comparison, so a figure led back to its starting point by ordinary lines counts as
    // closed too.
    const bool isClosed = figure.front() == figure.back();
    (isClosed ? closed : open).push_back(ToCanvas(figure));
  }
  if (fill) {
    // Filling closes every figure.
    std::vector<std::vector<TPoint>> all = closed;
    all.insert(all.end(), open.begin(), open.end());
    // Filling comes before stroking, so the outlines lie on top of the filled area.
    FillAndOutline(all, true, false);
  }
  if (stroke) {
    FillAndOutline(closed, false, true);
    // Needed again: FillAndOutline returns before setting a pen when there are no closed figures,
    // and the fill above may have left the clear pen on the canvas.
    Prepare();
    ApplyPen();
    for (const std::vector<TPoint>& figure : open)
      if (Charge(figure)) canvas_.Polyline(figure);
  }
  figures_.clear();
  figureOpen_ = false;
}

// A path of one upright rectangle clips as a rectangle, which keeps the canvas's fast path for clipped
// figures; every other path clips to its polygons under the fill mode.
void TGdiPainter::SelectClipPath()
{
  inPath_ = false;
  // An empty path falls through both branches and leaves the clip alone.
  const std::optional<TRect> rectangle = figures_.size() == 1 ? UprightRectangle(figures_[0]) : std::nullopt;
  if (rectangle) {
    IntersectClip(*rectangle);
  } else if (!figures_.empty()) {
    Prepare();
    std::vector<std::vector<TPoint>> polygons;
    polygons.reserve(figures_.size());
    for (const TFigure& figure : figures_) polygons.push_back(ToCanvas(figure));
    canvas_.IntersectClipPolygons(polygons, dc_.FillMode);
  }
  figures_.clear();
  figureOpen_ = false;
}

void TGdiPainter::IntersectClip(const TRect& logical)
{
  Prepare();
  canvas_.IntersectClipRect(ToCanvas(logical));
}

void TGdiPainter::ExcludeClip(const TRect& logical)
{
  Prepare();
  canvas_.ExcludeClipRect(ToCanvas(logical));
}

void TGdiPainter::IntersectDeviceClip(std::span<const TRect> region)
{
  // The region is already in device space, so the logical mapping and unit_ must not apply to it.
  // The flag cleared at the end makes Prepare put the logical transform back.
  canvas_.SetWorldTransform(deviceToCanvas_);
  auto clamped = [](const TRect& r) {
    return TRect{ClampToCanvas(r.Left), ClampToCanvas(r.Top), ClampToCanvas(r.Right), ClampToCanvas(r.Bottom)};
  };
  if (region.size() == 1) {
    canvas_.IntersectClipRect(clamped(region[0]));
  } else {
    // The rectangles of a region do not overlap, so any fill rule gives their union.
    std::vector<std::vector<TPoint>> polygons;
    polygons.reserve(region.size());
    for (const TRect& given : region) {
      const TRect r = clamped(given);
      polygons.push_back({{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
    }
    canvas_.IntersectClipPolygons(polygons, TPolyFillMode::Winding);
  }
  transformSet_ = false;
}

void TGdiPainter::ResetClip()
{
  // Returns to the canvas state of the latest save and at once saves it again. This drops the
  // clips made since then and keeps the number of canvas states matched to saved_.
  RestoreCanvasState();
  canvas_.SaveState();
}

void TGdiPainter::Text(TPoint reference, std::u16string_view text, std::span<const int32_t> dx, uint32_t options,
                       const TRect& rect)
{
  if (inPath_) return;
  Prepare();
  // The background rectangle is painted before the test for empty text, so a record without
  // characters can still fill an area.
  if (options & ETO_OPAQUE) {
    canvas_.SetBrush(TBrush::SolidBrush(dc_.BackgroundColor));
    const TRect r = ToCanvas(rect);
    if (Charge(r))
      canvas_.FillRect({std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                        std::max(r.Top, r.Bottom)});
  }
  if (text.empty()) return;
  // Where a text lands is known only once the canvas has measured it; each character costs the minimum.
  ChargeCost(MinimumDrawingCost * double(text.size()));
  const bool clipped = (options & ETO_CLIPPED) != 0;
  if (clipped) {
    // Both ways out below, for a refused font size and at the end, must undo this save, or the
    // canvas states would no longer match saved_.
    canvas_.SaveState();
    canvas_.IntersectClipRect(ToCanvas(rect));
  }
  // In this mode the context's position replaces the reference point from the record.
  if (dc_.TextAlign & TA_UPDATECP) reference = dc_.Position;

  const std::string bytes = Cp1252FromUtf16(text);

  TFont font = dc_.Font.Font;
  // Heights beyond what any font is made at only occur in damaged files; the canvas need not meet them,
  // in its own units nor on the device (where the platform's glyph cache would have to hold the glyphs).
  const int64_t height = int64_t{font.Height} * unit_;
  // Text squeezed below a pixel on one axis shows nothing, and the glyph cache fails on such glyphs.
  const double longest = std::abs(double(font.Height)) * deviceStretch_;
  const double shortest = std::abs(double(font.Height)) * deviceShrink_;
  // A height of 20 stretched 50 times on one axis and 0.5 times on the other gives 1000 and 10
  // pixels; 1000 exceeds 64 * 10, so the text is left out. A height of 0 fails the test for one
  // pixel.
  if (height > MaxFontHeight || height < -MaxFontHeight || longest > MaxGlyphPixels || shortest < 1 ||
      longest > MaxGlyphDistortion * shortest) {
    if (clipped) RestoreCanvasState();
    return;
  }
  font.Height = static_cast<int32_t>(height);
  font.Color = dc_.Rop2 == R2_NOP ? clNone : dc_.TextColor;
  canvas_.SetFont(font);
  canvas_.SetBrush(dc_.OpaqueBackground ? TBrush::SolidBrush(dc_.BackgroundColor) : TBrush::ClearBrush());

  // Drawn at the origin of a transform placed at the reference point, the y axis turned downwards.
  const TPoint origin = ToCanvas(reference);
  TXForm atReference{1, 0, 0, 1, double(origin.X), double(origin.Y)};
  const double downY = logicalToCanvas_.eM22; // where the logical y axis points on the device
  // With y pointing upwards, eM22 might be -0.5; the factor -1 turns it to 0.5 and the letters
  // stand upright. Under a quarter turn eM22 is 0, and the sign of eM21 decides.
  if (downY < 0 || (downY == 0 && logicalToCanvas_.eM21 < 0)) atReference.eM22 = -1;
  canvas_.SetWorldTransform(Then(atReference, logicalToCanvas_));
  // The canvas now holds the transform of this text alone, so the next Prepare must set the
  // general one again.
  transformSet_ = false;

  const uint32_t align = dc_.TextAlign;
  TTextAlign canvasAlign;
  // TA_BASELINE includes the bit of TA_BOTTOM, so the full mask is compared first; testing the
  // single bit first would take baseline text for bottom-aligned.
  canvasAlign.Vertical = (align & TA_BASELINE) == TA_BASELINE ? TVerticalTextAlign::Baseline
                         : (align & TA_BOTTOM)                ? TVerticalTextAlign::Bottom
                                                              : TVerticalTextAlign::Top;
  // TA_CENTER likewise includes the bit of TA_RIGHT, hence the comparison with the whole mask and
  // the exclusion in the next line.
  const bool centred = (align & TA_CENTER) == TA_CENTER;
  const bool right = !centred && (align & TA_RIGHT);
  int64_t advance = 0;
  // Given advances are used only when there is one for every byte; with fewer, the canvas spaces
  // the whole text itself.
  if (dx.size() >= bytes.size()) {
    for (size_t i = 0; i < bytes.size(); ++i) advance += dx[i];
    // Advances 10, 10 and 20 add up to 40, so centred text starts at -20 and right-aligned text at
    // -40. Each character is then placed from its left edge.
    const int64_t start = centred ? -advance / 2 : right ? -advance : 0;
    canvasAlign.Horizontal = THorizontalTextAlign::Left;
    canvas_.SetTextAlign(canvasAlign);
    // Escapement counts tenths of a degree, so 1800 of them make pi.
    const double angle = font.Escapement * std::numbers::pi / 1800;
    int64_t along = start;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const double distance = double(along) * unit_;
      // Steps along the slanted baseline; the minus sign makes positive angles climb, as y grows
      // downwards here.
      canvas_.TextOut(ClampToCanvas(distance * std::cos(angle)), ClampToCanvas(-distance * std::sin(angle)),
                      std::string_view(bytes).substr(i, 1));
      along += dx[i];
    }
  } else {
    canvasAlign.Horizontal = centred ? THorizontalTextAlign::Center
                             : right ? THorizontalTextAlign::Right
                                     : THorizontalTextAlign::Left;
    canvas_.SetTextAlign(canvasAlign);
    canvas_.TextOut(0, 0, bytes);
    if (align & TA_UPDATECP) advance = canvas_.TextWidth(bytes) / unit_;
  }
  if (align & TA_UPDATECP) dc_.Position.X = ClampToCanvas(double(dc_.Position.X) + advance);
  if (clipped) RestoreCanvasState();
}

void TGdiPainter::DrawBitmap(const TRect& dest, TDibPicture& picture, uint32_t rop)
{
  if (inPath_ || (rop != SRCCOPY && rop != MERGECOPY)) return; // other operations combine with the target
  Prepare();
  // The corners pass on unsorted, since their order is what tells of a mirrored picture.
  const TRect r = ToCanvas(dest);
  if (Charge(r)) canvas_.StretchDraw(r, picture.View(), dc_.SmoothStretch);
}

void TGdiPainter::AlphaBlendBitmap(const TRect& dest, TDibPicture& picture, uint8_t opacity, bool perPixelAlpha)
{
  if (inPath_) return;
  Prepare();
  TRect r = ToCanvas(dest);
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  if (Charge(r)) canvas_.AlphaBlend(r, picture.View(), opacity, perPixelAlpha);
}

void TGdiPainter::PatternBlt(const TRect& dest, uint32_t rop)
{
  if (inPath_) return;
  Prepare();
  if (rop == PATCOPY) {
    ApplyBrush();
  } else if (rop == BLACKNESS || rop == WHITENESS) {
    canvas_.SetBrush(TBrush::SolidBrush(rop == BLACKNESS ? clBlack : clWhite));
  } else {
    return; // operations that combine with the target
  }
  const TRect r = ToCanvas(dest);
  if (!Charge(r)) return;
  canvas_.FillRect({std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                    std::max(r.Top, r.Bottom)});
}

// Takes canvas coordinates and sets their box against the visible area under the canvas's current
// pen and transform. A false result means the caller skips the drawing, and nothing is charged.
bool TGdiPainter::Charge(std::span<const TPoint> points)
{
  const std::optional<TRect> area = VisibleArea(canvas_, 2);
  // Without a known visible area the figure is drawn for the minimum charge.
  if (!area || points.empty()) {
    ChargeCost(MinimumDrawingCost);
    return true;
  }
  double left = points[0].X, right = left, top = points[0].Y, bottom = top;
  for (const TPoint& p : points.subspan(1)) {
    left = std::min<double>(left, p.X), right = std::max<double>(right, p.X);
    top = std::min<double>(top, p.Y), bottom = std::max<double>(bottom, p.Y);
  }
  // Widths 0 and 1 both count as one unit, and a clear pen adds nothing.
  const double pen = canvas_.Pen().Style == TPenStyle::Clear ? 0 : std::max(canvas_.Pen().Width, 1);
  left = std::max<double>(left - pen, area->Left), right = std::min<double>(right + pen, area->Right);
  top = std::max<double>(top - pen, area->Top), bottom = std::min<double>(bottom + pen, area->Bottom);
  if (left > right || top > bottom) return false;
  const TXForm t = canvas_.WorldTransform();
  // Adding 1 keeps a flat line from costing nothing. With unit_ 4 at scale 2 the transform scales
  // by 0.5, so a visible box of 100 by 50 units covers 5000 * 0.25 = 1250 pixels; anything below
  // 1024 is raised to that.
  const double devicePixels = (right - left + 1) * (bottom - top + 1) * std::abs(t.eM11 * t.eM22 - t.eM12 * t.eM21);
  ChargeCost(std::max(devicePixels, MinimumDrawingCost));
  return true;
}

void TGdiPainter::ChargeCost(double pixels)
{
  // Never reset, so the budget holds for the life of the painter. At the minimum of 1024 each,
  // 2^33 pixels allow 2^23 charges, about 8.4 million, before the exception.
  spent_ += pixels;
  if (spent_ > PixelBudget) throw EMetafileTooComplex(LookupString("Metafile too complex to draw"));
}

} // namespace vt
