/*
 * Turns canvas drawing calls into the records of a 16-bit Windows metafile. A drawing method first
 * has the Sync methods write the pen, brush, font or mode records that differ from what state_
 * says the metafile's context already holds. It then maps its points through transform_ and unit_
 * to logical units and appends a figure, polygon, text or picture record to out_. Figures the
 * format cannot hold as they are go on as polygons or polylines, which are cut to the guard range.
 * Saves and restores keep state_, the object slots and the transform in step with the metafile's
 * own saved contexts, and Finish wraps the records into a file without ending the recording.
 */
#include "platform/WmfRecorder.h"

#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"
#include "platform/EmfFormat.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vt {

using namespace emf;

namespace {

// UnitFor offers only divisors of this number, so the units per inch that Finish computes come out
// whole: 96 / 4 is 24.
constexpr int32_t ReferenceDpi = 96;
// Logical coordinates are cut to this range; the picture lies within 0 .. MaxUnits of it.
constexpr double GuardLow = -16384;
constexpr double GuardHigh = 32767;
// Records hold at most this many points.
constexpr size_t MaxRecordPoints = 65535;
// Picture parts of at most this many source pixels a side go into one record.
constexpr int32_t MaxPictureTile = 16384;

// Rounds to the nearest integer, then pins to the 16-bit range instead of wrapping. A point far
// outside would be moved by this and bend its figure, so callers test against the guard or clip to
// it first.
int16_t Word16(double v)
{
  return static_cast<int16_t>(std::clamp(std::lround(v), long{INT16_MIN}, long{INT16_MAX}));
}

bool InGuard(double v) { return v >= GuardLow && v <= GuardHigh; }

// The part of a polygon inside the guard rectangle (Sutherland and Hodgman, one side at a time). The new
// edges run along the guard, outside the picture.
template <class TPointType>
std::vector<TPointType> ClipPolygon(std::vector<TPointType> points)
{
  // One pass per side: each edge a..b gives a if it is inside, then the crossing if the edge
  // passes the side. The modulo pairs the last point with the first. The lambda rewrites the
  // captured points, so each call works on the result of the one before; once no points are left
  // the loop does not run.
  const auto clipSide = [&points](auto inside, auto cut) {
    std::vector<TPointType> kept;
    for (size_t i = 0; i < points.size(); ++i) {
      const TPointType& a = points[i];
      const TPointType& b = points[(i + 1) % points.size()];
      if (inside(a)) kept.push_back(a);
      if (inside(a) != inside(b)) kept.push_back(cut(a, b));
    }
    points = std::move(kept);
  };
  // Called only when a and b lie on different sides of x, so the divisor is never zero. An edge
  // from (40000, 0) to (30000, 100) is cut at x = 32767 with Y = 100 * 7233 / 10000, about 72.3.
  const auto atX = [](const TPointType& a, const TPointType& b, double x) {
    return TPointType{x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
  };
  const auto atY = [](const TPointType& a, const TPointType& b, double y) {
    return TPointType{a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
  };
  clipSide([](const TPointType& p) { return p.X >= GuardLow; }, [&](auto& a, auto& b) { return atX(a, b, GuardLow); });
  clipSide([](const TPointType& p) { return p.X <= GuardHigh; }, [&](auto& a, auto& b) { return atX(a, b, GuardHigh); });
  clipSide([](const TPointType& p) { return p.Y >= GuardLow; }, [&](auto& a, auto& b) { return atY(a, b, GuardLow); });
  clipSide([](const TPointType& p) { return p.Y <= GuardHigh; }, [&](auto& a, auto& b) { return atY(a, b, GuardHigh); });
  return points;
}

// The part of the segment a..b inside the guard rectangle as fractions of its length (Liang and Barsky);
// false when none of it is.
template <class TPointType>
bool ClipSegment(const TPointType& a, const TPointType& b, double& from, double& to)
{
  from = 0, to = 1;
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  // Each pair is the rate at which the segment moves towards a side and its distance from that
  // side at a. From (-20000, 0) to (0, 0) the left side gives -3616 / -20000 = 0.1808, so from
  // becomes 0.1808, which is the point at X = -16384.
  const std::pair<double, double> sides[] = {{-dx, a.X - GuardLow}, {dx, GuardHigh - a.X},
                                             {-dy, a.Y - GuardLow}, {dy, GuardHigh - a.Y}};
  for (const auto& [p, q] : sides) {
    // The segment runs parallel to this side: it is either wholly beyond it or not limited by it,
    // and dividing by p would fail.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) from = std::max(from, t);
    else to = std::min(to, t);
  }
  return from <= to;
}

// Points along the ellipse in the box from one angle (radians, counter-clockwise on the screen) to another.
void AddEllipsePoints(std::vector<TPoint>& points, double cx, double cy, double rx, double ry, double from,
                      double to, int steps)
{
  // Writes steps + 1 points, both ends included. The sine is subtracted because Y grows downwards
  // on the canvas.
  for (int i = 0; i <= steps; ++i) {
    const double a = from + (to - from) * i / steps;
    points.push_back({static_cast<int32_t>(std::lround(cx + rx * std::cos(a))),
                      static_cast<int32_t>(std::lround(cy - ry * std::sin(a)))});
  }
}

// The line count grows with the radius in pixels; at least 8 keep small curves round and at most
// 256 bound the size of the records.
int CurveSteps(double radius) { return std::clamp(static_cast<int>(radius), 8, 256); }

// The smallest unit, in pixels, that brings the picture's sides within the limit; 0 when none does.
int32_t UnitFor(TSize size)
{
  // The sums are 64-bit so that rounding up cannot overflow for sizes near the 32-bit limit. A
  // side of 20000 fails with unit 1 and passes with 2, as 10000. The largest side accepted is 96 *
  // 16383 = 1572768 pixels.
  for (const int32_t unit : {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 96})
    if ((int64_t{size.Width} + unit - 1) / unit <= TWmfRecorder::MaxUnits &&
        (int64_t{size.Height} + unit - 1) / unit <= TWmfRecorder::MaxUnits)
      return unit;
  return 0;
}

} // namespace

TWmfRecorder::TWmfRecorder(TSize size) : TRecordingCanvas(size), unit_(UnitFor(size))
{
  // UnitFor accepts negative sizes, which are below every limit, so they are refused here.
  if (unit_ == 0 || size.Width < 0 || size.Height < 0)
    throw EMetafileError(LookupString("The picture is too large for a Windows metafile"));
  const uint16_t width = uint16_t((size_.Width + unit_ - 1) / unit_);
  const uint16_t height = uint16_t((size_.Height + unit_ - 1) / unit_);
  // The window gives the records their frame and must come before any drawing. Parameters go out
  // last first, so height stands before width.
  out_.Record(META_SETWINDOWORG, {0, 0});
  out_.Record(META_SETWINDOWEXT, {height, width});
}

TWmfRecorder::~TWmfRecorder() = default;

TMetafile TWmfRecorder::Finish() const
{
  // The end record goes into a copy. out_ stays open, so drawing can go on and Finish can be
  // called again for a longer metafile.
  TWmfWriter records = out_;
  records.Record(META_EOF, {});
  return TMetafile(WmfFile(records, uint16_t((size_.Width + unit_ - 1) / unit_),
                           uint16_t((size_.Height + unit_ - 1) / unit_), uint16_t(ReferenceDpi / unit_),
                           uint16_t(std::max<size_t>(mostSlots_, 1))));
}

TWmfRecorder::TUnitPoint TWmfRecorder::ToUnits(double x, double y) const
{
  // The transform works in canvas pixels, its offset included, and the division by unit_ comes
  // last. Under the identity with unit 2 the point (100, 50) becomes (50, 25). The result stays
  // fractional, so rounding happens once, when a record is written.
  const TXForm& t = transform_;
  return {(x * t.eM11 + y * t.eM21 + t.eDx) / unit_, (x * t.eM12 + y * t.eM22 + t.eDy) / unit_};
}

std::vector<TWmfRecorder::TUnitPoint> TWmfRecorder::ToUnits(std::span<const TPoint> points) const
{
  std::vector<TUnitPoint> units;
  units.reserve(points.size());
  for (const TPoint& p : points) units.push_back(ToUnits(p.X, p.Y));
  return units;
}

bool TWmfRecorder::AxisAligned() const { return transform_.eM12 == 0 && transform_.eM21 == 0; }

// The square root of the determinant is the mean scale of the two axes: a turn or mirror alone
// leaves lengths as they are, and scaling by 4 across and 1 down gives 2. Multiply by unit_ to get
// canvas pixels again, as the curve methods do.
double TWmfRecorder::LengthScale() const
{
  const TXForm& t = transform_;
  return std::sqrt(std::abs(t.eM11 * t.eM22 - t.eM12 * t.eM21)) / unit_;
}

TRect TWmfRecorder::UnitBox(const TRect& rect) const
{
  // All four corners are needed, since under a turn any of them can be the outermost. The result
  // is in order even for a reversed rectangle. One that lies wholly beyond a side of the guard
  // collapses to zero width or height there.
  double left = GuardHigh, top = GuardHigh, right = GuardLow, bottom = GuardLow;
  for (const auto& [x, y] : {std::pair{rect.Left, rect.Top}, std::pair{rect.Right, rect.Top},
                             std::pair{rect.Left, rect.Bottom}, std::pair{rect.Right, rect.Bottom}}) {
    const TUnitPoint p = ToUnits(x, y);
    left = std::min(left, p.X), top = std::min(top, p.Y), right = std::max(right, p.X), bottom = std::max(bottom, p.Y);
  }
  const auto cut = [](double v) { return int32_t(std::lround(std::clamp(v, GuardLow, GuardHigh))); };
  return {cut(left), cut(top), cut(right), cut(bottom)};
}

// Takes the lowest free slot, the same rule by which a metafile player numbers the objects it
// creates. The numbers written later agree with the player's only if this is called exactly once
// for each create record, in the order of those records.
int32_t TWmfRecorder::NewSlot()
{
  const auto free = std::find(slots_.begin(), slots_.end(), false);
  const int32_t slot = static_cast<int32_t>(free - slots_.begin());
  if (free == slots_.end()) slots_.push_back(true);
  else *free = true;
  // The table never shrinks, so its size is the most objects that were alive at once; the file
  // header needs that number.
  mostSlots_ = std::max(mostSlots_, slots_.size());
  state_.CreatedHere.push_back(slot);
  return slot;
}

// Frees the slot for the next object. The object must no longer be selected in the current
// context, nor in a saved one that will be restored.
void TWmfRecorder::DeleteSlot(int32_t slot)
{
  out_.Record(META_DELETEOBJECT, {uint16_t(slot)});
  slots_[static_cast<size_t>(slot)] = false;
}

void TWmfRecorder::Replace(int32_t& recordedSlot, int32_t newSlot)
{
  // The new object is selected first, so that the old one is out of use when it is deleted.
  out_.Record(META_SELECTOBJECT, {uint16_t(newSlot)});
  const int32_t old = std::exchange(recordedSlot, newSlot);
  const auto made = std::find(state_.CreatedHere.begin(), state_.CreatedHere.end(), old);
  // There is nothing to delete for the first object of a kind. One made before the latest save
  // stays too, because the saved context still has it selected; once that is restored, its slot is
  // back in that level's CreatedHere and the next replacement deletes it.
  if (old < 0 || made == state_.CreatedHere.end()) return;
  state_.CreatedHere.erase(made);
  DeleteSlot(old);
}

// Writes a setting only when it changes. An empty optional equals no value, so the first use after
// the start is always written. Colours need doubleWord; modes fit in one word.
void TWmfRecorder::SyncValue(std::optional<uint32_t>& recorded, uint32_t value, uint16_t function, bool doubleWord)
{
  if (recorded == value) return;
  recorded = value;
  out_.Begin(function);
  if (doubleWord) out_.DoubleWord(value);
  else out_.Word(uint16_t(value));
  out_.End();
}

void TWmfRecorder::SyncPen()
{
  // The raster operation also governs how fills combine, and it is written here because the
  // outlined figures all pass through SyncPen.
  SyncValue(state_.Rop2, Rop2Code(RasterOp()), META_SETROP2);
  TPen pen = Pen();
  // One-pixel pens stay one pixel; wider ones widen with the transform and shrink with the unit.
  pen.Width = pen.Width > 1 ? std::max<int32_t>(1, int32_t(std::lround(pen.Width * LengthScale()))) : 0;
  // Compared after scaling, so a new transform alone can call for a new pen, while canvas pens
  // that come to the same width share one. With a scale of 0.5 a width of 3 becomes 2.
  if (state_.Pen == pen) return;
  state_.Pen = pen;
  const int32_t slot = NewSlot();
  out_.Begin(META_CREATEPENINDIRECT);
  out_.Word(PenStyleCode(pen.Style));
  out_.Int(Word16(pen.Width)), out_.Int(0);
  out_.DoubleWord(pen.Color & 0xFFFFFF);
  out_.End();
  Replace(state_.PenSlot, slot);
}

void TWmfRecorder::SyncBrush()
{
  // The brush is compared as the canvas holds it: unlike pens and fonts, it does not depend on the
  // transform.
  if (state_.Brush == Brush()) return;
  state_.Brush = Brush();
  const int32_t slot = NewSlot();
  if (Brush().Style == TBrushStyle::Pattern) {
    // An 8 x 8 two-colour bitmap: set bits take the brush colour, the second entry of its table.
    out_.Begin(META_DIBCREATEPATTERNBRUSH);
    out_.Word(BS_DIBPATTERNPT), out_.Word(DIB_RGB_COLORS);
    for (const uint32_t v : {40u, 8u, 8u, 1u | 1u << 16, 0u, 32u, 0u, 0u, 2u, 0u}) out_.DoubleWord(v);
    // A bitmap's colour table stores blue in the lowest byte and red in the third, the reverse of
    // the colours in the other records, so the channels are reordered.
    for (const TColor c : {Brush().PatternBackground, Brush().Color})
      out_.DoubleWord(uint32_t(ColorBlue(c)) | uint32_t(ColorGreen(c)) << 8 | uint32_t(ColorRed(c)) << 16);
    // Bitmap rows are stored bottom up and padded to four bytes, hence the countdown and one
    // double word for each row of eight pixels.
    for (int row = 7; row >= 0; --row) out_.DoubleWord(Brush().Pattern[size_t(row)]);
  } else {
    out_.Begin(META_CREATEBRUSHINDIRECT);
    // Any style other than solid or pattern is written as the empty brush, which leaves figures
    // unfilled.
    out_.Word(Brush().Style == TBrushStyle::Solid ? BS_SOLID : BS_NULL);
    out_.DoubleWord(Brush().Color & 0xFFFFFF);
    out_.Word(0);
  }
  out_.End();
  Replace(state_.BrushSlot, slot);
}

void TWmfRecorder::SyncFill()
{
  SyncBrush();
  SyncValue(state_.FillMode, PolyFillMode() == TPolyFillMode::Winding ? WINDING : ALTERNATE, META_SETPOLYFILLMODE);
}

void TWmfRecorder::SyncFont()
{
  // Works on a copy holding the font as the metafile needs it. Without its colour, text that
  // differs only in colour shares a font object; with height and angle already transformed, a
  // changed transform leads to a new one.
  TFont font = Font();
  SyncValue(state_.TextColor, font.Color & 0xFFFFFF, META_SETTEXTCOLOR, true);
  font.Color = clBlack; // colour is the context's, not the font's
  font.Height = int32_t(std::lround(font.Height * LengthScale()));
  // The direction of the text turns with the transform: the angle of its x axis, counter-clockwise.
  const double turn = -std::atan2(transform_.eM12, transform_.eM11) * 1800 / std::numbers::pi;
  // Angles are tenths of a degree, and the remainder brings the sum into -1800 .. 1800, which fits
  // 16 bits. When the x axis is turned to point down the screen, eM11 is 0 and eM12 is 1, so turn
  // is -900 and level text gets -900.
  font.Escapement = int32_t(std::lround(std::remainder(font.Escapement + turn, 3600.0)));
  if (state_.Font == font) return;
  state_.Font = font;
  const int32_t slot = NewSlot();
  out_.Begin(META_CREATEFONTINDIRECT);
  // Height, width, escapement and orientation. A width of 0 leaves the proportions to the font,
  // and the letters turn by the same angle as the line of text.
  out_.Int(Word16(font.Height)), out_.Int(0), out_.Int(Word16(font.Escapement)), out_.Int(Word16(font.Escapement));
  out_.Int(font.Bold ? 700 : 400);
  const uint8_t flags[] = {uint8_t(font.Italic), uint8_t(font.Underline), uint8_t(font.StrikeOut),
                           uint8_t(IsSymbolFont(font.Name) ? 2 : 0), 0, 0, 0, 0};
  out_.Bytes(flags);
  std::vector<uint8_t> name(32, 0);
  // The name field is 32 bytes; at most 31 are copied, so a terminating zero always remains.
  std::copy_n(font.Name.begin(), std::min<size_t>(font.Name.size(), 31), name.begin());
  out_.Bytes(name);
  out_.End();
  Replace(state_.FontSlot, slot);
}

// Points go out cut to the guard rectangle; records longer than the format allows are split (polylines)
// or thinned (polygons, which cannot be split without showing their seams).
void TWmfRecorder::PolyRecord(uint16_t function, const std::vector<TUnitPoint>& points, bool closed)
{
  // Takes at most MaxRecordPoints points, as the count is one word. Fewer than two points draw
  // nothing and are dropped, which covers polygons clipped away entirely. Points go out X first,
  // unlike the reversed parameters of the other records.
  const auto write = [&](std::span<const TUnitPoint> part) {
    if (part.size() < 2) return;
    out_.Begin(function);
    out_.Word(uint16_t(part.size()));
    for (const TUnitPoint& p : part) out_.Int(Word16(p.X)), out_.Int(Word16(p.Y));
    out_.End();
  };
  const bool inside = std::all_of(points.begin(), points.end(), [](const TUnitPoint& p) { return InGuard(p.X) && InGuard(p.Y); });
  if (closed) {
    std::vector<TUnitPoint> kept = inside ? points : ClipPolygon(points);
    if (kept.size() > MaxRecordPoints) {
      std::vector<TUnitPoint> thinned;
      // The step is above 1, so the indices rise and stay below kept.size(): 131070 points give a
      // step of 2 and the indices 0, 2 .. 131068.
      const double step = double(kept.size()) / MaxRecordPoints;
      for (size_t i = 0; i < MaxRecordPoints; ++i) thinned.push_back(kept[size_t(i * step)]);
      kept = std::move(thinned);
    }
    write(kept);
    return;
  }
  // A polyline becomes the runs of its segments' visible parts.
  std::vector<TUnitPoint> run;
  // Successive records share a point, so the line has no gap between them. A run of 70000 points
  // goes out as points 0 .. 65534 and then 65534 .. 69999. The loop stops when a single point is
  // left, since the record before it already ended there.
  const auto flush = [&] {
    for (size_t start = 0; start + 1 < run.size(); start += MaxRecordPoints - 1)
      write(std::span(run).subspan(start, std::min(MaxRecordPoints, run.size() - start)));
    run.clear();
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const TUnitPoint& a = points[i];
    const TUnitPoint& b = points[i + 1];
    double from = 0, to = 1;
    // When every point is inside, the segment keeps from = 0 and to = 1 without a test. A segment
    // with no visible part ends the run, so the pieces on either side of it are not joined.
    if (!inside && !ClipSegment(a, b, from, to)) {
      flush();
      continue;
    }
    const TUnitPoint start{a.X + (b.X - a.X) * from, a.Y + (b.Y - a.Y) * from};
    const TUnitPoint end{a.X + (b.X - a.X) * to, a.Y + (b.Y - a.Y) * to};
    // A segment that enters the guard starts a new run at the crossing. Otherwise the run already
    // ends at a, and only the end point is added.
    if (run.empty() || from > 0) {
      flush();
      run.push_back(start);
    }
    run.push_back(end);
    // The segment left the guard, so whatever becomes visible next is a separate piece.
    if (to < 1) flush();
  }
  flush();
}

void TWmfRecorder::DrawLine(TPoint from, TPoint to)
{
  SyncPen();
  const std::vector<TUnitPoint> points = {ToUnits(from.X, from.Y), ToUnits(to.X, to.Y)};
  // A line wholly inside needs no clipping and goes out as a move and a line, Y before X. Each
  // line writes its own move, so nothing depends on the current position.
  if (std::all_of(points.begin(), points.end(), [](const TUnitPoint& p) { return InGuard(p.X) && InGuard(p.Y); })) {
    out_.Record(META_MOVETO, {uint16_t(Word16(points[0].Y)), uint16_t(Word16(points[0].X))});
    out_.Record(META_LINETO, {uint16_t(Word16(points[1].Y)), uint16_t(Word16(points[1].X))});
    return;
  }
  PolyRecord(META_POLYLINE, points, false);
}

void TWmfRecorder::Polyline(std::span<const TPoint> points)
{
  if (points.size() < 2) return;
  SyncPen();
  PolyRecord(META_POLYLINE, ToUnits(points), false);
}

void TWmfRecorder::Polygon(std::span<const TPoint> points)
{
  if (points.size() < 2) return;
  SyncPen();
  SyncFill();
  PolyRecord(META_POLYGON, ToUnits(points), true);
}

// Each segment becomes enough lines that none is longer than a few pixels.
void TWmfRecorder::PolyBezier(std::span<const TPoint> points)
{
  if (points.size() < 4) return;
  std::vector<TPoint> line{points[0]};
  // Every segment takes three new points and starts at the end of the one before. Points left over
  // after the last full segment are ignored.
  for (size_t i = 0; i + 3 < points.size(); i += 3) {
    const TPoint &p0 = points[i], &p1 = points[i + 1], &p2 = points[i + 2], &p3 = points[i + 3];
    const double length = std::hypot(p1.X - p0.X, p1.Y - p0.Y) + std::hypot(p2.X - p1.X, p2.Y - p1.Y) +
                          std::hypot(p3.X - p2.X, p3.Y - p2.Y);
    // The length of the control polygon is never less than that of the curve. Multiplying by
    // LengthScale() * unit_ gives it in transformed pixels, and a quarter of that is the step
    // count: 100 pixels give 25 lines, and a very long segment stops at 256.
    const int steps = std::clamp(static_cast<int>(length * LengthScale() * unit_ / 4), 1, 256);
    for (int s = 1; s <= steps; ++s) {
      const double t = double(s) / steps, u = 1 - t;
      const double x = u * u * u * p0.X + 3 * u * u * t * p1.X + 3 * u * t * t * p2.X + t * t * t * p3.X;
      const double y = u * u * u * p0.Y + 3 * u * u * t * p1.Y + 3 * u * t * t * p2.Y + t * t * t * p3.Y;
      line.push_back({static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))});
    }
  }
  Polyline(line);
}

// Tells whether a box can go out as a figure record. Without a turn two opposite corners describe
// it fully. Both must lie in the guard, since a pinned corner would change the shape of an ellipse
// or of rounded corners.
bool TWmfRecorder::BoxFits(const TRect& box) const
{
  if (!AxisAligned()) return false;
  const TUnitPoint a = ToUnits(box.Left, box.Top), b = ToUnits(box.Right, box.Bottom);
  return InGuard(a.X) && InGuard(a.Y) && InGuard(b.X) && InGuard(b.Y);
}

// A box record in logical units, corners put in order (a mirroring transform swaps them), and the
// values that follow it; the format stores every parameter list backwards.
void TWmfRecorder::FigureRecord(uint16_t function, const TRect& box, std::initializer_list<int16_t> extra)
{
  const TUnitPoint a = ToUnits(box.Left, box.Top), b = ToUnits(box.Right, box.Bottom);
  std::vector<int16_t> params = {Word16(std::min(a.X, b.X)), Word16(std::min(a.Y, b.Y)), Word16(std::max(a.X, b.X)),
                                 Word16(std::max(a.Y, b.Y))};
  params.insert(params.end(), extra);
  out_.Begin(function);
  // With the identity and unit 1 the box 10, 20, 110, 70 is written as 70, 110, 20, 10. Extra
  // values follow the box in params and therefore come out before it, the last one first.
  for (auto it = params.rbegin(); it != params.rend(); ++it) out_.Int(*it);
  out_.End();
}

void TWmfRecorder::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  if (BoxFits({left, top, right, bottom})) {
    SyncPen();
    SyncFill();
    FigureRecord(META_RECTANGLE, {left, top, right, bottom}, {});
    return;
  }
  // Right and bottom lie just outside the figure, while polygon corners lie on the outline, hence
  // the subtraction: a box 0 .. 10 gets corners at 0 and 9.
  Polygon(std::vector<TPoint>{{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
}

void TWmfRecorder::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  if (BoxFits({left, top, right, bottom})) {
    SyncPen();
    SyncFill();
    FigureRecord(META_ELLIPSE, {left, top, right, bottom}, {});
    return;
  }
  // A box 0 .. 10 gives a radius and centre of 4.5, so the outline runs from 0 to 9 as in
  // Rectangle.
  const double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
  std::vector<TPoint> outline;
  AddEllipsePoints(outline, left + rx, top + ry, rx, ry, 0, 2 * std::numbers::pi,
                   4 * CurveSteps(std::max(rx, ry) * LengthScale() * unit_));
  // The full turn ends on its starting point, and the polygon closes itself, so the repeated point
  // is dropped.
  outline.pop_back();
  Polygon(outline);
}

void TWmfRecorder::RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                             int32_t cornerHeight)
{
  if (BoxFits({left, top, right, bottom})) {
    SyncPen();
    SyncFill();
    FigureRecord(META_ROUNDRECT, {left, top, right, bottom},
                 {Word16(cornerWidth * LengthScale()), Word16(cornerHeight * LengthScale())});
    return;
  }
  // The corner sizes are whole ellipse diameters, so they are halved, and held to half the box so
  // that opposite corners cannot overlap.
  const double rx = std::min(cornerWidth / 2.0, (right - left - 1) / 2.0);
  const double ry = std::min(cornerHeight / 2.0, (bottom - top - 1) / 2.0);
  const double pi = std::numbers::pi;
  const int steps = CurveSteps(std::max(rx, ry) * LengthScale() * unit_);
  std::vector<TPoint> outline;
  // The corners follow in counter-clockwise order from the right edge: top right, top left, bottom
  // left, bottom right. The straight sides arise from joining the end of one corner to the start
  // of the next.
  AddEllipsePoints(outline, right - 1 - rx, top + ry, rx, ry, 0, pi / 2, steps);
  AddEllipsePoints(outline, left + rx, top + ry, rx, ry, pi / 2, pi, steps);
  AddEllipsePoints(outline, left + rx, bottom - 1 - ry, rx, ry, pi, 3 * pi / 2, steps);
  AddEllipsePoints(outline, right - 1 - rx, bottom - 1 - ry, rx, ry, 3 * pi / 2, 2 * pi, steps);
  Polygon(outline);
}

void TWmfRecorder::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX, int32_t startY,
                       int32_t endX, int32_t endY)
{
  const TXForm& t = transform_;
  if (BoxFits({left, top, right, bottom})) {
    SyncPen();
    SyncFill();
    // A mirroring transform turns the arc's direction; its ends swap to keep the same part.
    const bool mirrored = t.eM11 * t.eM22 < 0;
    const TUnitPoint start = ToUnits(startX, startY), end = ToUnits(endX, endY);
    const TUnitPoint& first = mirrored ? end : start;
    const TUnitPoint& last = mirrored ? start : end;
    FigureRecord(META_ARC, {left, top, right, bottom}, {Word16(first.X), Word16(first.Y), Word16(last.X), Word16(last.Y)});
    return;
  }
  const double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
  const double cx = left + rx, cy = top + ry;
  const double from = std::atan2(cy - startY, startX - cx);
  double to = std::atan2(cy - endY, endX - cx);
  // The arc runs counter-clockwise, so its end angle must be the larger one. From 90 degrees to 0
  // becomes 90 to 360, three quarters of the ellipse, and equal angles give the whole of it.
  if (to <= from) to += 2 * std::numbers::pi;
  std::vector<TPoint> outline;
  AddEllipsePoints(outline, cx, cy, rx, ry, from, to, CurveSteps(std::max(rx, ry) * LengthScale() * unit_));
  Polyline(outline);
}

// A blit without a source: the rectangle takes the brush exactly, without an outline.
void TWmfRecorder::PatternFill(const TRect& rect)
{
  // The caller must have written the brush with SyncBrush. A box across the whole guard is 49151
  // wide and Word16 pins that to 32767, which from -16384 still reaches 16383, the furthest edge a
  // picture can have.
  const TRect box = UnitBox(rect);
  out_.Begin(META_PATBLT);
  out_.DoubleWord(PATCOPY);
  out_.Int(Word16(box.Height())), out_.Int(Word16(box.Width())), out_.Int(Word16(box.Top)), out_.Int(Word16(box.Left));
  out_.End();
}

void TWmfRecorder::FillRect(const TRect& rect)
{
  if (rect.Width() <= 0 || rect.Height() <= 0 || Brush().Style == TBrushStyle::Clear) return;
  if (AxisAligned()) {
    SyncBrush();
    PatternFill(rect);
    return;
  }
  // Under a turn the rectangle is filled as a polygon, with the outline switched off meanwhile and
  // the caller's pen put back afterwards. Its corners use the full right and bottom, as no outline
  // is drawn along them.
  const TPen pen = Pen();
  SetPen({clBlack, 0, TPenStyle::Clear});
  Polygon(std::vector<TPoint>{{rect.Left, rect.Top}, {rect.Right, rect.Top}, {rect.Right, rect.Bottom},
                              {rect.Left, rect.Bottom}});
  SetPen(pen);
}

void TWmfRecorder::SetPixel(int32_t x, int32_t y, TColor color)
{
  const TUnitPoint p = ToUnits(x, y);
  // A pixel beyond the guard is dropped; Word16 would otherwise pin it to the edge of the range.
  if (!InGuard(p.X) || !InGuard(p.Y)) return;
  out_.Begin(META_SETPIXEL);
  out_.DoubleWord(color & 0xFFFFFF);
  out_.Int(Word16(p.Y)), out_.Int(Word16(p.X));
  out_.End();
}

void TWmfRecorder::TextOut(int32_t x, int32_t y, std::string_view text)
{
  const TUnitPoint at = ToUnits(x, y);
  // Text is kept or dropped by its anchor point alone, as the record has no other place to cut it.
  if (text.empty() || !InGuard(at.X) || !InGuard(at.Y)) return;
  // Cut before the widths are measured, so that the count and the advances describe the same
  // characters and the count stays within 15 bits.
  text = text.substr(0, 0x7FFF);
  SyncFont();
  SyncValue(state_.TextAlign, TextAlignCode(TextAlign()), META_SETTEXTALIGN);
  // The canvas paints the text's cell with a solid brush; the format does that with an opaque background.
  const bool opaque = Brush().Style == TBrushStyle::Solid;
  SyncValue(state_.BackgroundMode, opaque ? OPAQUE : TRANSPARENT, META_SETBKMODE);
  if (opaque) SyncValue(state_.BackgroundColor, Brush().Color & 0xFFFFFF, META_SETBKCOLOR, true);
  // Advances of every character, as the platform's fonts lay the text out here, in logical units.
  std::vector<int16_t> advances;
  long before = 0;
  for (const int32_t width : PrefixWidths(text)) {
    // Rounds the running width and takes differences, so errors do not add up. Characters 10
    // pixels wide at a scale of 0.25 end at 3, 5, 8 and 10, giving advances of 3, 2, 3 and 2;
    // rounding each alone would make the text 12 long.
    const long end = std::lround(width * LengthScale());
    advances.push_back(Word16(double(end - before)));
    before = end;
  }
  out_.Begin(META_EXTTEXTOUT);
  out_.Int(Word16(at.Y)), out_.Int(Word16(at.X));
  out_.Word(uint16_t(text.size())), out_.Word(0);
  out_.Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  // Records are made of 16-bit words, so an odd text gets a padding byte before the advances. The
  // count written above leaves it out.
  if (text.size() % 2 != 0) out_.Bytes(std::initializer_list<uint8_t>{0});
  for (const int16_t advance : advances) out_.Int(advance);
  out_.End();
}

void TWmfRecorder::StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth)
{
  StretchDraw(dest, picture, TRect{0, 0, picture.Width, picture.Height}, smooth);
}

void TWmfRecorder::StretchDraw(const TRect& dest, const TPixelBufferView& picture, const TRect& source, bool smooth)
{
  // Only a zero size is refused: a negative width or height is a mirrored target and passes.
  if (picture.IsEmpty() || dest.Width() == 0 || dest.Height() == 0) return;
  SyncValue(state_.StretchMode, smooth ? HALFTONE : COLORONCOLOR, META_SETSTRETCHBLTMODE);
  PictureRecord(dest, picture, source);
}

// The picture in tiles that the format's sizes can hold, each with the part of dest it covers; parts
// beyond the guard are left out.
void TWmfRecorder::PictureRecord(const TRect& dest, const TPixelBufferView& picture, const TRect& given)
{
  // The source is held inside the picture, so no row or column beyond its pixels is read. The
  // scales below come from this reduced source, so what remains of it fills all of dest.
  const TRect source{std::clamp(given.Left, 0, picture.Width), std::clamp(given.Top, 0, picture.Height),
                     std::clamp(given.Right, 0, picture.Width), std::clamp(given.Bottom, 0, picture.Height)};
  if (source.Width() <= 0 || source.Height() <= 0) return;
  const double scaleX = double(dest.Width()) / source.Width(), scaleY = double(dest.Height()) / source.Height();
  for (int32_t top = source.Top; top < source.Bottom; top += MaxPictureTile) {
    for (int32_t left = source.Left; left < source.Right; left += MaxPictureTile) {
      const TRect tile{left, top, std::min(left + MaxPictureTile, source.Right), std::min(top + MaxPictureTile, source.Bottom)};
      // Neighbouring tiles compute their common edge from the same source position and so meet
      // without a gap or overlap. A source 20000 wide drawn onto 0 .. 1000 gives tiles at 0 .. 819
      // and 819 .. 1000.
      const auto destX = [&](int32_t x) { return int32_t(std::lround(dest.Left + (x - source.Left) * scaleX)); };
      const auto destY = [&](int32_t y) { return int32_t(std::lround(dest.Top + (y - source.Top) * scaleY)); };
      TRect part{destX(tile.Left), destY(tile.Top), destX(tile.Right), destY(tile.Bottom)};
      // Kept in the order it was given, so that a mirrored target still mirrors.
      TRect box = UnitBox(part);
      const TUnitPoint a = ToUnits(part.Left, part.Top), b = ToUnits(part.Right, part.Bottom);
      if (AxisAligned()) {
        // A tile with either corner beyond the guard is left out whole, since moving its corner
        // would rescale its pixels.
        if (!InGuard(a.X) || !InGuard(a.Y) || !InGuard(b.X) || !InGuard(b.Y)) continue;
        box = {Word16(a.X), Word16(a.Y), Word16(b.X), Word16(b.Y)};
      }
      if (box.Width() == 0 || box.Height() == 0) continue;
      const int32_t bytesPerPixel = picture.BitsPerPixel / 8;
      TPixelBufferView view = picture;
      // The view looks into the caller's pixels without copying them. Only its start and size
      // change; the distance between rows remains that of the whole picture.
      view.Bits = picture.Row(tile.Top) + static_cast<ptrdiff_t>(tile.Left) * bytesPerPixel;
      view.Width = tile.Width();
      view.Height = tile.Height();
      const TEncodedDib dib = EncodeDib(view);
      out_.Begin(META_STRETCHDIB);
      out_.DoubleWord(SRCCOPY);
      out_.Word(DIB_RGB_COLORS);
      // Source height, width, y, x; destination height, width, y, x.
      out_.Int(int16_t(view.Height)), out_.Int(int16_t(view.Width)), out_.Int(0), out_.Int(0);
      out_.Int(Word16(box.Height())), out_.Int(Word16(box.Width())), out_.Int(Word16(box.Top)), out_.Int(Word16(box.Left));
      out_.Bytes(dib.Info);
      out_.Bytes(dib.Bits);
      out_.End();
    }
  }
}

// The format cannot blend, so what is at least half opaque is drawn and the rest left out: a constant
// opacity decides for the whole picture, per-pixel opacity by the rectangles of rows that show alike.
void TWmfRecorder::AlphaBlend(const TRect& dest, const TPixelBufferView& picture, uint8_t opacity, bool premultiplied)
{
  if (picture.IsEmpty() || dest.Width() == 0 || dest.Height() == 0 || opacity < 128) return;
  SyncValue(state_.StretchMode, COLORONCOLOR, META_SETSTRETCHBLTMODE);
  if (!premultiplied || picture.BitsPerPixel != 32) {
    PictureRecord(dest, picture, {0, 0, picture.Width, picture.Height});
    return;
  }
  // The colours without their opacity, which the format's bitmaps do not carry.
  std::vector<uint8_t> pixels(size_t(picture.Width) * picture.Height * 4);
  // For each row, the stretches of pixels that show, each from its first column to the one after
  // its last. Pixels 2, 3, 4 and 7 give {2, 5} and {7, 8}.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> runs(size_t(picture.Height));
  for (int32_t y = 0; y < picture.Height; ++y) {
    const uint8_t* from = picture.Row(y);
    uint8_t* to = pixels.data() + size_t(y) * picture.Width * 4;
    for (int32_t x = 0; x < picture.Width; ++x, from += 4, to += 4) {
      // Both opacities count together: 200 under a constant 200 gives 156 and shows, while 150
      // gives 117 and does not.
      const int alpha = from[3] * opacity / 255;
      // Divides out the opacity the colour was multiplied by: 64 at an opacity of 128 becomes 127.
      // The limit catches colours larger than their opacity, and a fully transparent pixel becomes
      // black instead of dividing by zero.
      for (int c = 0; c < 3; ++c) to[c] = from[3] ? uint8_t(std::min(255, from[c] * 255 / from[3])) : 0;
      to[3] = 0xFF;
      const bool shows = alpha >= 128;
      // A run starts when the row has none yet or the last one ended before x; the next line then
      // extends it over this pixel.
      if (shows && (runs[size_t(y)].empty() || runs[size_t(y)].back().second != x)) runs[size_t(y)].push_back({x, x});
      if (shows) runs[size_t(y)].back().second = x + 1;
    }
  }
  const TPixelBufferView colours{pixels.data(), picture.Width, picture.Height, 32, picture.Width * 4, nullptr, 0};
  const auto destX = [&](int32_t x) { return int32_t(std::lround(dest.Left + double(x) * dest.Width() / picture.Width)); };
  const auto destY = [&](int32_t y) { return int32_t(std::lround(dest.Top + double(y) * dest.Height() / picture.Height)); };
  // Successive rows with the same runs are drawn together, so a plain rectangle takes one call
  // however many rows it has. Rows where nothing shows form groups without runs and write nothing.
  for (int32_t top = 0; top < picture.Height;) {
    int32_t bottom = top + 1;
    while (bottom < picture.Height && runs[size_t(bottom)] == runs[size_t(top)]) ++bottom;
    for (const auto& [left, right] : runs[size_t(top)])
      PictureRecord({destX(left), destY(top), destX(right), destY(bottom)}, colours, {left, top, right, bottom});
    top = bottom;
  }
}

// Writes no record. The transform takes effect through the coordinates, pen widths and fonts of
// whatever is drawn afterwards.
void TWmfRecorder::SetWorldTransform(const TXForm& transform) { transform_ = transform; }

void TWmfRecorder::IntersectClipRect(const TRect& rect)
{
  const TRect box = UnitBox(rect);
  out_.Record(META_INTERSECTCLIPRECT, {uint16_t(Word16(box.Bottom)), uint16_t(Word16(box.Right)),
                                       uint16_t(Word16(box.Top)), uint16_t(Word16(box.Left))});
}

void TWmfRecorder::ExcludeClipRect(const TRect& rect)
{
  // Under a turn this excludes the whole bounding box, which is more than the rectangle itself.
  const TRect box = UnitBox(rect);
  out_.Record(META_EXCLUDECLIPRECT, {uint16_t(Word16(box.Bottom)), uint16_t(Word16(box.Right)),
                                     uint16_t(Word16(box.Top)), uint16_t(Word16(box.Left))});
}

void TWmfRecorder::IntersectClipPolygons(std::span<const std::vector<TPoint>> polygons, TPolyFillMode)
{
  // Starts reversed so that the first point sets all four sides. If no polygon has three points it
  // stays reversed, and the empty rectangle passed below then clips everything away.
  TRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const std::vector<TPoint>& polygon : polygons) {
    if (polygon.size() < 3) continue;
    for (const TPoint& p : polygon) {
      bounds.Left = std::min(bounds.Left, p.X), bounds.Top = std::min(bounds.Top, p.Y);
      bounds.Right = std::max(bounds.Right, p.X), bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
  }
  IntersectClipRect(bounds.Left <= bounds.Right ? bounds : TRect{});
}

void TWmfRecorder::SaveDeviceState()
{
  out_.Record(META_SAVEDC, {});
  // The copy keeps what the context holds, and the swap leaves the list of created slots with the
  // saved level. The new level starts with an empty list, so Replace will not delete objects the
  // saved context still uses.
  saved_.push_back(state_);
  saved_.back().CreatedHere.clear();
  std::swap(saved_.back().CreatedHere, state_.CreatedHere);
  savedTransforms_.push_back(transform_);
}

void TWmfRecorder::RestoreDeviceState()
{
  if (saved_.empty()) return;
  // Returns to the latest saved context. This must precede the deletions, because until then the
  // objects made since the save may still be selected.
  out_.Record(META_RESTOREDC, {uint16_t(-1)});
  // Objects made since the save are no longer selected once it is restored.
  for (const int32_t slot : state_.CreatedHere) DeleteSlot(slot);
  // The recorder's idea of the context goes back together with the context itself, so the next
  // Sync calls compare with what is really selected. If slot 0 held the pen at the save and slot 1
  // replaced it, slot 1 is now free and PenSlot is 0 again.
  state_ = std::move(saved_.back());
  saved_.pop_back();
  transform_ = savedTransforms_.back();
  savedTransforms_.pop_back();
}

} // namespace vt
