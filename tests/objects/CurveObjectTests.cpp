// TCurveLineObject: the curve forms through known points and their step counts, what a curve leaves on
// the canvas and the hit canvas, its stored record at each version, the point handles and their limit,
// and the conversion of closed curves into polygons.
#include "FigureTestSupport.h"

#include "foundation/Errors.h"
#include "objects/CurveForms.h"
#include "objects/CurveObject.h"
#include "objects/PolygonObject.h"
#include "platform/FixedMetricsCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {
namespace {

using test::HundredDpi;
using TKind = TCanvasCall::TKind;

// Gives curves known points and checks the exact points, canvas calls, bytes or polygons that come
// out. The first tests call the sampling functions directly. The later ones fill a
// TCurveLineObject through WithPoints() and draw it on a recording canvas, load it, edit it by its
// handles or convert it. An Inch is 72 points of 889 units, and HundredDpi() maps it to 100
// pixels, so the expected positions can be worked out by hand.
constexpr int32_t Inch = 64008;

// Writes the fields directly, past the point limit of InsertPoint(), so the bounds have to be
// brought up to date here. It returns the curve it was given, so that a call can be chained with a
// further assignment.
TCurveLineObject& WithPoints(TCurveLineObject& curve, std::vector<TPoint> points, uint8_t type)
{
  curve.Points = std::move(points);
  curve.CurveType = type;
  curve.UpdateBounds();
  return curve;
}

bool Contains(const std::vector<TPoint>& line, TPoint p)
{
  // Compares exactly, with no tolerance: a sample has to fall on the very pixel of the point.
  return std::ranges::find(line, p) != line.end();
}

// The one figure call (polyline or Bézier chain) a curve of this type leaves on the canvas.
std::vector<TPoint> DrawnPoints(TCurveLineObject& curve, const TDrawContext& context)
{
  TFixedMetricsCanvas canvas;
  curve.Draw(canvas, context, 0);
  // A Bézier curve reaches the canvas as control points, the other types as finished polylines.
  const TKind kind = curve.CurveType == ctBezier ? TKind::PolyBezier : TKind::Polyline;
  const std::vector<TCanvasCall> calls = canvas.CallsOf(kind);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one. That is also why the empty case is handled on the next line.
  EXPECT_EQ(calls.size(), 1u);
  return calls.empty() ? std::vector<TPoint>{} : calls[0].Points;
}

// An open line of five points: it ends at (0, Inch), not where it began.
const std::vector<TPoint> Zigzag = {{0, 0}, {Inch, 0}, {2 * Inch, Inch}, {Inch, 2 * Inch}, {0, Inch}};

TEST(CurveForms, CatmullRomAndLegacyPassThroughEveryPoint)
{
  const TDrawContext context = HundredDpi();
  for (const auto& line : {CatmullRomPolyline(Zigzag, context), LegacyPolyline(Zigzag, context)}) {
    // The point is rounded to pixels by the same function as the samples, so both must agree
    // exactly.
    for (TPoint p : Zigzag) EXPECT_TRUE(Contains(line, DocToDevice(context, p))) << p.X << ", " << p.Y;
    EXPECT_EQ(line.front(), DocToDevice(context, Zigzag.front()));
    EXPECT_EQ(line.back(), DocToDevice(context, Zigzag.back()));
  }
}

TEST(CurveForms, BezierStartsAndEndsOnItsEndPointsAndIsPaddedToWholeSegments)
{
  TCurveLineObject curve;
  // A chain of n cubic segments takes 3n + 1 points, so the five points are filled up to seven.
  const std::vector<TPoint> controls = DrawnPoints(WithPoints(curve, Zigzag, ctBezier), HundredDpi());
  // Five points make two cubic segments: the last point twice more.
  ASSERT_EQ(controls.size(), 7u);
  EXPECT_EQ(controls.front(), TPoint(0, 0));
  EXPECT_EQ(controls[4], TPoint(0, 100));
  EXPECT_EQ(controls[5], controls[4]);
  EXPECT_EQ(controls[6], controls[4]);
}

TEST(CurveForms, CatmullRomStepsFollowTheChordLegacyStretchesDoNot)
{
  const TDrawContext context = HundredDpi();
  // Chords of one inch and of half an inch: 50 and 25 pieces.
  const std::vector<TPoint> points = {{0, 0}, {Inch, 0}, {Inch, Inch / 2}};
  // The leading 1 is the start point; each piece then adds its end point, which gives 76 points in
  // all.
  EXPECT_EQ(CatmullRomPolyline(points, context).size(), 1u + 50 + 25);
  // A chord shorter than 1/50 inch is a straight piece.
  EXPECT_EQ(CatmullRomPolyline(std::vector<TPoint>{{0, 0}, {1000, 0}, {1000, 1000}}, context).size(), 3u);
  // Legacy: 32 pieces between consecutive nodes, three points getting two midpoints.
  EXPECT_EQ(LegacyPolyline(points, context).size(), 1u + 4 * 32);
  // Five points already make the five nodes of four stretches. Four points give the same 129
  // samples, so they too are brought to five nodes.
  EXPECT_EQ(LegacyPolyline(Zigzag, context).size(), 1u + 4 * 32);
  EXPECT_EQ(LegacyPolyline(std::vector<TPoint>(Zigzag.begin(), Zigzag.begin() + 4), context).size(), 1u + 4 * 32);
}

TEST(CurveForms, ClosedCatmullRomHasNoCornerWhereItCloses)
{
  // A curve is closed by repeating its first point at the end.
  const std::vector<TPoint> square = {{0, 0}, {Inch, 0}, {Inch, Inch}, {0, Inch}, {0, 0}};
  const std::vector<TRealPoint> outline = CatmullRomOutline(square);
  ASSERT_GT(outline.size(), 10u);
  // The outline ends on the closing point; the pieces before and after it point the same way.
  const TRealPoint close = outline.back(), before = outline[outline.size() - 2], after = outline.front();
  EXPECT_EQ(close, TRealPoint(0, 0));
  // The outline does not begin with the closing point: its first entry is already the sample after
  // it, which gives the outgoing direction.
  const double inX = close.X - before.X, inY = close.Y - before.Y, outX = after.X - close.X, outY = after.Y - close.Y;
  // The cross product divided by both lengths is the sine of the turn. A sharp corner of the
  // square would give 1 or -1, while the limit of 0.1 allows the turn of about 6 degrees that
  // short pieces of a smooth curve may make.
  const double sine = (inX * outY - inY * outX) / (std::hypot(inX, inY) * std::hypot(outX, outY));
  EXPECT_LT(std::abs(sine), 0.1);
}

TEST(CurveForms, PointsFarApartAreSampledWithinBounds)
{
  std::vector<TPoint> far;
  // Neighbouring points lie 4,000,000,000 units apart in X, a difference that does not fit into 32
  // bits.
  for (int i = 0; i < 400; ++i) far.push_back(i % 2 ? TPoint{2'000'000'000, 2'000'000'000} : TPoint{-2'000'000'000, 0});
  const std::vector<TPoint> line = CatmullRomPolyline(far, test::ContextAtScale(1));
  // Sampled by chord length alone, these points would need a vast number of pieces. The total is
  // capped, with room for one more piece per point.
  EXPECT_LE(line.size(), size_t(MaxCatmullRomPieces) + far.size());
  EXPECT_EQ(line.back(), (TPoint{2'000'000'000, 2'000'000'000}));
}

TEST(CurveForms, WithAnAreaOnlyThePartsThatCanMeetItAreSampled)
{
  const TDrawContext context = HundredDpi();
  const std::vector<TPoint> far = {{-2'000'000'000, -2'000'000'000}, {5 * Inch, 5 * Inch}, {2'000'000'000, 0}};
  // The area is in device pixels, and the middle point falls on (500, 500) inside it.
  const TRect area{0, 0, 1000, 1000};
  const std::vector<TPoint> whole = CatmullRomPolyline(far, context);
  const std::vector<TPoint> seen = CatmullRomPolyline(far, context, area);
  EXPECT_LT(seen.size(), whole.size() / 100);
  const auto inside = [&](TPoint p) { return p.X >= 0 && p.X <= 1000 && p.Y >= 0 && p.Y <= 1000; };
  std::vector<TPoint> wholeInside, seenInside;
  std::ranges::copy_if(whole, std::back_inserter(wholeInside), inside);
  std::ranges::copy_if(seen, std::back_inserter(seenInside), inside);
  // Without this, two empty lists would satisfy the comparison that follows.
  EXPECT_GT(wholeInside.size(), 100u);
  EXPECT_EQ(seenInside, wholeInside) << "the same samples where they can be seen";
  // The ends are kept although both lie far outside the area.
  EXPECT_EQ(seen.front(), whole.front());
  EXPECT_EQ(seen.back(), whole.back());
}

TEST(CurveDrawing, TwoPointsDrawAStraightLineInEveryType)
{
  const TDrawContext context = HundredDpi();
  for (uint8_t type : {ctCatmullRom, ctLegacy, ctBezier, ctLineSegments}) {
    TCurveLineObject curve;
    const std::vector<TPoint> drawn = DrawnPoints(WithPoints(curve, {{0, 0}, {Inch, Inch / 2}}, type), context);
    ASSERT_GE(drawn.size(), 2u) << int(type);
    EXPECT_EQ(drawn.front(), TPoint(0, 0)) << int(type);
    EXPECT_EQ(drawn.back(), TPoint(100, 50)) << int(type);
    // No sample may fall between the ends, so a rounded intermediate point cannot put a kink into
    // the line. Repeated end points are allowed, since the Bézier form pads two points to four.
    for (TPoint p : drawn) EXPECT_TRUE(p == TPoint(0, 0) || p == TPoint(100, 50)) << int(type);
  }
}

// A curve from far left of the page through its middle to far right and beyond: only the pieces that
// meet the 1000 x 1000 canvas are drawn.
TEST(CurveDrawing, OnlyThePiecesThatMeetTheCanvasAreDrawn)
{
  const TDrawContext context = HundredDpi();
  const TPoint middle{5 * Inch, 5 * Inch};  // (500, 500) on the canvas
  const TPoint left{-2'000'000'000, 0}, right{2'000'000'000, 0}, below{2'000'000'000, 2'000'000'000},
      farBelow{-2'000'000'000, 2'000'000'000};
  // Of the line segments only left-middle-right meets the canvas, which takes three points. The
  // first Bézier segment has a control point on the canvas, while all four of the second lie at
  // the same far Y below it, so only four points may remain.
  const struct {
    uint8_t type;
    std::vector<TPoint> points;
    size_t mostPoints;  // in all the calls together
  } cases[] = {
      {ctCatmullRom, {left, middle, right}, 20000},
      {ctLineSegments, {left, middle, right, below, farBelow}, 3},
      {ctBezier, {left, middle, middle, below, farBelow, farBelow, below}, 4},
  };
  for (const auto& c : cases) {
    TCurveLineObject curve;
    WithPoints(curve, c.points, c.type);
    TFixedMetricsCanvas canvas;
    curve.Draw(canvas, context, 0);
    const std::vector<TCanvasCall> calls = canvas.CallsOf(c.type == ctBezier ? TKind::PolyBezier : TKind::Polyline);
    ASSERT_FALSE(calls.empty()) << int(c.type);
    // Summed over all calls, because leaving pieces out may split the curve into several.
    size_t points = 0;
    bool throughMiddle = false;
    for (const TCanvasCall& call : calls) {
      points += call.Points.size();
      // For the Bézier case this finds a control point, not a point the curve must pass through.
      throughMiddle = throughMiddle || Contains(call.Points, {500, 500});
    }
    EXPECT_LE(points, c.mostPoints) << int(c.type);
    EXPECT_TRUE(throughMiddle) << int(c.type);
  }
}

TEST(CurveDrawing, FirstAntialiasingPassDrawsOnlyTheHitArea)
{
  TCurveLineObject curve;
  WithPoints(curve, Zigzag, ctCatmullRom).LineWidth = 0;
  // The hit canvas is a recording canvas too, so its pen can be checked and not just its pixels.
  TFixedMetricsCanvas canvas, hit;
  TDrawContext context = HundredDpi();
  context.HitCanvas = &hit;
  context.Mode = rmAntialiasFirstPass;
  curve.Draw(canvas, context, 7);
  EXPECT_TRUE(canvas.CallsOf(TKind::Polyline).empty());
  ASSERT_EQ(hit.CallsOf(TKind::Polyline).size(), 1u);
  // The pen's colour is the object number 7. The line width is 0, yet the hit line is 3 pixels
  // wide, so that a thin curve can still be picked.
  EXPECT_EQ(hit.CallsOf(TKind::Polyline)[0].Pen, (TPen{7, 3, TPenStyle::Solid}));
  EXPECT_TRUE(curve.NeedsAntialias);

  // The canvas is not cleared in between: the first pass left no polyline on it, so the one
  // counted below comes from this call.
  context.Mode = rmOutput;
  curve.Draw(canvas, context, 7);
  EXPECT_EQ(canvas.CallsOf(TKind::Polyline).size(), 1u);
}

TEST(CurveDrawing, TextSitsOnAWhiteBoxOverTheLine)
{
  TCurveLineObject curve;
  WithPoints(curve, Zigzag, ctLineSegments).Text = "label";
  TFixedMetricsCanvas canvas;
  curve.Draw(canvas, HundredDpi(), 0);
  const auto& calls = canvas.Calls();
  // Each search starts at the previous find, so the three together prove the order line, box,
  // text, and not just that all are there.
  const auto line = std::ranges::find(calls, TKind::Polyline, &TCanvasCall::Kind);
  const auto box = std::find_if(line, calls.end(), [](const TCanvasCall& c) { return c.Kind == TKind::FillRect; });
  ASSERT_NE(box, calls.end());
  EXPECT_EQ(box->Brush, TBrush::SolidBrush(clWhite));
  EXPECT_EQ(box->Rect, curve.TextRect);
  EXPECT_NE(std::find_if(box, calls.end(), [](const TCanvasCall& c) { return c.Kind == TKind::Text; }), calls.end());
}

TEST(CurveProperties, MaskDefaultsAndAssign)
{
  TCurveLineObject plain;
  // The mask is compared as a whole, so adding or removing a property of the class has to be
  // matched here.
  EXPECT_EQ(plain.GetPropertyMask(), 0x401A83Du);
  EXPECT_EQ(plain.TypeTag(), 11);
  EXPECT_TRUE(plain.LinkPoints.empty());
  EXPECT_EQ(plain.GetProperty(piNoEdgeAnchors).AsInteger(), 0);

  const auto made = plain.CreateFrom(nullptr);
  const auto& curve = static_cast<const TCurveLineObject&>(*made);
  EXPECT_EQ(curve.Name, "CurveLine");
  EXPECT_EQ(curve.LineWidth, 666);

  TCurveLineObject source;
  WithPoints(source, Zigzag, ctBezier).LineColor = 0x123456;
  // The copy must carry the points, type and bounds of the curve as well as the properties it
  // shares with other lines.
  const auto copy = source.Clone();
  const auto& cloned = static_cast<const TCurveLineObject&>(*copy);
  EXPECT_EQ(cloned.Points, Zigzag);
  EXPECT_EQ(cloned.CurveType, ctBezier);
  EXPECT_EQ(cloned.LineColor, 0x123456u);
  EXPECT_EQ(cloned.Bounds, source.Bounds);
}

TEST(CurveRecord, VersionsBefore16ReadEveryCurveAsLegacy)
{
  // The last version without a stored type and the first one with it.
  for (int version : {int(fvCurveType) - 1, int(fvCurveType)}) {
    test::TBytes record = test::LineRecord(version, "c", {0, 0, 10, 20}, 666);
    // The type byte stands between the common line record and the point count. Before its version
    // the curve must come out as ctLegacy, and not with the default of a new object.
    if (version >= fvCurveType) record.U8(ctBezier);
    record.U16(2).I32(0).I32(0).I32(10).I32(20);
    TCurveLineObject curve;
    test::LoadRecord(curve, record, version);
    EXPECT_EQ(curve.CurveType, version >= fvCurveType ? ctBezier : ctLegacy) << version;
    EXPECT_EQ(curve.Points, (std::vector<TPoint>{{0, 0}, {10, 20}}));
    EXPECT_EQ(curve.LineWidth, 666);
  }
}

TEST(CurveRecord, KeepsEveryPointButOffersHandlesForTheFirst255)
{
  TCurveLineObject curve;
  std::vector<TPoint> points;
  // More points than InsertPoint() would allow, which a stored curve may still have.
  for (int i = 0; i < 300; ++i) points.push_back({i * 100, (i % 7) * 50});
  WithPoints(curve, points, ctLineSegments);
  const auto loaded = test::RoundTripped(curve);
  auto& reloaded = static_cast<TCurveLineObject&>(*loaded);
  EXPECT_EQ(reloaded.Points, points);
  EXPECT_EQ(reloaded.CurveType, ctLineSegments);

  reloaded.Selected = true;
  TFixedMetricsCanvas canvas, hit;
  TDrawContext context = test::ContextAtScale(0.01);
  context.HitCanvas = &hit;
  reloaded.DrawSelection(canvas, context, 2);
  const auto handles = hit.CallsOf(TKind::FillRect);
  ASSERT_EQ(handles.size(), 255u);
  // Handles count from 1, and the number sits above the object number, from bit 16 on. 255 is the
  // largest that fits into eight bits there.
  EXPECT_EQ(handles.back().Brush.Color, 2u | 255u << 16);

  // Starts at a value other than zero to show that MoveHandle() sets the offset to zero for a
  // handle beyond the limit.
  TPoint delta{9, 9};
  reloaded.MoveHandle(500, 500, delta, 0, {1, 1}, 256);
  EXPECT_EQ(delta, TPoint(0, 0));
  EXPECT_EQ(reloaded.Points, points);
  EXPECT_THROW(reloaded.InsertPoint(1), Exception);
}

TEST(CurvePoints, InsertPointDuplicatesTheHandlesPoint)
{
  const std::vector<TPoint> abcd = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  const struct {
    int Handle;
    // The handle to go on with after the insertion. For the first point it stays 1, so the end of
    // the curve is the copy that moves; otherwise it is the handle after the given one.
    int Answer;
    std::vector<TPoint> Points;
  } cases[] = {
      {1, 1, {{1, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {3, 4, {{1, 1}, {2, 2}, {3, 3}, {3, 3}, {4, 4}}},
      {4, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 4}}},
  };
  for (const auto& c : cases) {
    TCurveLineObject curve;
    WithPoints(curve, abcd, ctCatmullRom);
    EXPECT_EQ(curve.InsertPoint(c.Handle), c.Answer);
    EXPECT_EQ(curve.Points, c.Points) << c.Handle;
  }
  // Valid handles run from 1 to the number of points, here 4. A refused handle must leave the
  // points as they were.
  for (int handle : {0, 5, -1}) {
    TCurveLineObject curve;
    WithPoints(curve, abcd, ctCatmullRom);
    EXPECT_THROW(curve.InsertPoint(handle), Exception) << handle;
    EXPECT_EQ(curve.Points, abcd);
  }
}

TEST(CurvePoints, AtMost255Points)
{
  TCurveLineObject curve;
  WithPoints(curve, std::vector<TPoint>(254, TPoint{5, 5}), ctLegacy);
  // The last free place: 254 points become 255, and the copy is the new last point.
  EXPECT_EQ(curve.InsertPoint(254), 255);
  // Caught by hand because the text of the message is checked as well as the type.
  try {
    curve.InsertPoint(1);
    FAIL() << "a 256th point was inserted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "No more points allowed");
  }
  EXPECT_EQ(curve.Points.size(), 255u);
}

TEST(CurvePoints, MoveHandleSnapsTheOffsetOrThePoint)
{
  TCurveLineObject curve;
  TPoint delta;
  WithPoints(curve, {{1010, 990}, {2000, 3000}}, ctCatmullRom);
  curve.MoveHandle(130, 260, delta, 0, {100, 100}, hdSnapMove);
  // The offset is snapped, not the points: 130 becomes 100 and 260 becomes 300, and the points
  // keep their place relative to the grid, 1010 going to 1110.
  EXPECT_EQ(delta, TPoint(100, 300));
  EXPECT_EQ(curve.Points, (std::vector<TPoint>{{1110, 1290}, {2100, 3300}}));
  EXPECT_EQ(curve.Bounds, (TRect{1110, 1290, 2100, 3300}));

  curve.MoveHandle(-130, -260, delta, 0, {100, 100}, hdPlainMove);
  // A plain move ignores the grid and reports the offset as given.
  EXPECT_EQ(delta, TPoint(-130, -260));
  EXPECT_EQ(curve.Points[0], TPoint(980, 1030));

  // Point 1 goes to the grid point nearest its dragged place; the bounds follow.
  curve.MoveHandle(30, 0, delta, 0, {100, 100}, 1);
  EXPECT_EQ(curve.Points[0], TPoint(1000, 1000));
  // The offset reported is the one really applied: from (980, 1030), dragged to (1010, 1030), the
  // point lands on (1000, 1000).
  EXPECT_EQ(delta, TPoint(20, -30));
  EXPECT_EQ(curve.Bounds, (TRect{1000, 1000, 1970, 3040}));
}

TEST(CurvePoints, ACurveWithoutPointsStartsFromItsBounds)
{
  TCurveLineObject curve;
  curve.Bounds = {10, 20, 30, 40};
  TPoint delta;
  // The two corners of the bounds become the points first; then handle 2 moves (30, 40) by (5, 5).
  curve.MoveHandle(5, 5, delta, 0, {1, 1}, 2);
  EXPECT_EQ(curve.Points, (std::vector<TPoint>{{10, 20}, {35, 45}}));
}

TEST(CurveGeometry, ScaleRotateAndMirrorMoveEveryPoint)
{
  TCurveLineObject curve;
  WithPoints(curve, {{100, 0}, {200, 50}}, ctCatmullRom);
  // A quarter turn about the origin takes (x, y) to (-y, x), so (200, 50) becomes (-50, 200). The
  // bounds are built anew and stay ordered.
  curve.RotateFlip(false, false, {0, 0}, std::numbers::pi / 2);
  EXPECT_EQ(curve.Points, (std::vector<TPoint>{{0, 100}, {-50, 200}}));
  EXPECT_EQ(curve.Bounds, (TRect{-50, 100, 0, 200}));
  // Mirroring about X = 10 takes x to 20 - x: 0 becomes 20 and -50 becomes 70.
  curve.RotateFlip(true, false, {10, 0}, 0);
  EXPECT_EQ(curve.Points, (std::vector<TPoint>{{20, 100}, {70, 200}}));
  // Distances from the fixed point (20, 100) are scaled: 50 across becomes 100, and 100 down
  // becomes 50.
  curve.Scale({20, 100}, 2, 0.5);
  EXPECT_EQ(curve.Points, (std::vector<TPoint>{{20, 100}, {120, 150}}));
}

TEST(CurveConversion, ClosedLineSegmentsBecomeThePolygonOfTheirCorners)
{
  TCurveLineObject curve;
  // A closed square with an extra point in the middle of its top edge, which the thinning drops.
  WithPoints(curve, {{1000, 2000}, {2000, 2000}, {3000, 2000}, {3000, 4000}, {1000, 4000}, {1000, 2000}},
             ctLineSegments);
  curve.LineColor = 0x00FF00;
  curve.Text = "square";
  const std::unique_ptr<TPolygonObject> polygon = curve.ConvertToPolygon();
  // The vertices are fractions of the bounds, starting at the curve's first point. The closing
  // point is not repeated, so six points leave four.
  EXPECT_EQ(polygon->LinkPoints, (TLinkPoints{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(polygon->Bounds, (TRect{1000, 2000, 3000, 4000}));
  EXPECT_EQ(polygon->LineColor, 0x00FF00u);
  EXPECT_EQ(polygon->Text, "square");
}

TEST(CurveConversion, ClosedCatmullRomBecomesItsSampledOutline)
{
  TCurveLineObject curve;
  WithPoints(curve, {{0, 0}, {Inch, 0}, {Inch, Inch}, {0, Inch}, {0, 0}}, ctCatmullRom);
  const std::unique_ptr<TPolygonObject> polygon = curve.ConvertToPolygon();
  EXPECT_GT(polygon->LinkPoints.size(), 100u);
  // Four sides of one inch at 50 pieces each make 200.
  EXPECT_LE(polygon->LinkPoints.size(), 200u);
  for (const TFloatPoint& v : polygon->LinkPoints) {
    EXPECT_TRUE(v.X >= 0 && v.X <= 1 && v.Y >= 0 && v.Y <= 1);
  }
  // The spline bulges beyond its points; the polygon's rectangle is the outline's bounding box.
  EXPECT_LT(polygon->Bounds.Left, 0);
  // Taking the rectangle from the curve's own points would push vertices out of the range 0 to 1
  // checked above.
  EXPECT_GT(polygon->Bounds.Right, Inch);
}

TEST(CurveConversion, RefusesWhatIsNotAClosedSplineOrPolyline)
{
  // A triangle with an area, so that the two rows using it can be refused only for their type.
  const std::vector<TPoint> closed = {{0, 0}, {Inch, 0}, {Inch, Inch}, {0, 0}};
  const struct {
    std::vector<TPoint> Points;
    uint8_t Type;
    const char* Why;
  } cases[] = {
      {{{0, 0}, {Inch, 0}, {Inch, Inch}, {0, Inch}}, ctCatmullRom, "open"},
      {closed, ctBezier, "Bezier"},
      {closed, ctLegacy, "Legacy"},
      {{{0, 0}, {Inch, Inch}, {0, 0}}, ctLineSegments, "three points"},
      {{{0, 0}, {Inch, 0}, {2 * Inch, 0}, {0, 0}}, ctLineSegments, "no area"},
      {{{0, 0}, {Inch, Inch}, {0, 0}, {Inch, Inch}, {0, 0}}, ctLineSegments, "two distinct vertices"},
  };
  for (const auto& c : cases) {
    TCurveLineObject curve;
    WithPoints(curve, c.Points, c.Type);
    // One message covers every reason, so the row's own text tells which case failed.
    try {
      curve.ConvertToPolygon();
      ADD_FAILURE() << c.Why << " was converted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Curve must be closed Catmull-Rom spline or line segments") << c.Why;
    }
    // A refused conversion must leave the curve unchanged, including any thinning of its points.
    EXPECT_EQ(curve.Points, c.Points);
  }
}

} // namespace
} // namespace vt
