// Axis lines: the route for every placement of the two ends, the bends with and without rounding, the
// direction an end takes from its link point, and what the line draws in each pass.
#include "ConnectorTestSupport.h"

#include "model/DiagramLayer.h"
#include "objects/AxisRouting.h"
#include "objects/DashStyles.h"
#include "objects/LineEnds.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using TKind = TCanvasCall::TKind;
using TPoints = std::vector<TPoint>;

TPoints PointsOf(const TAxisRoute& route)
{
  return {route.Points.begin(), route.Points.begin() + route.Count};
}

std::vector<TPoints> LinesOf(const TFixedMetricsCanvas& canvas)
{
  std::vector<TPoints> lines;
  for (const TCanvasCall& call : canvas.CallsOf(TKind::Line)) lines.push_back(call.Points);
  return lines;
}

TEST(AxisRouting, EveryPlacementOfTheEnds)
{
  const TPoint s{100, 100};
  const struct {
    const char* Placement;
    TPoint End;
    bool StartHorizontal, EndHorizontal;
    TPoints Route;
  } cases[] = {
      {"right below", {300, 500}, true, true, {s, {200, 100}, {200, 500}, {300, 500}}},
      {"right below", {300, 500}, true, false, {s, {300, 100}, {300, 500}}},
      {"right below", {300, 500}, false, true, {s, {100, 500}, {300, 500}}},
      {"right below", {300, 500}, false, false, {s, {100, 300}, {300, 300}, {300, 500}}},
      // Odd distances: the middle is rounded towards the start.
      {"left above", {-100, -201}, true, true, {s, {0, 100}, {0, -201}, {-100, -201}}},
      {"left above", {-100, -201}, true, false, {s, {-100, 100}, {-100, -201}}},
      {"left above", {-100, -201}, false, true, {s, {100, -201}, {-100, -201}}},
      {"left above", {-100, -201}, false, false, {s, {100, -50}, {-100, -50}, {-100, -201}}},
      {"right above", {301, -100}, true, true, {s, {200, 100}, {200, -100}, {301, -100}}},
      {"right above", {301, -100}, false, false, {s, {100, 0}, {301, 0}, {301, -100}}},
      {"left below", {-100, 300}, true, false, {s, {-100, 100}, {-100, 300}}},
      {"left below", {-100, 300}, false, true, {s, {100, 300}, {-100, 300}}},
      {"same row", {500, 100}, true, true, {s, {300, 100}, {300, 100}, {500, 100}}},
      {"same row", {500, 100}, false, false, {s, s, {500, 100}, {500, 100}}},
      {"same column", {100, 500}, true, true, {s, s, {100, 500}, {100, 500}}},
      {"same column", {100, 500}, true, false, {s, s, {100, 500}}},
      {"same point", s, false, false, {s, s, s, s}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointsOf(RouteAxisLine(s, c.End, c.StartHorizontal, c.EndHorizontal)), c.Route)
        << c.Placement << ", " << c.StartHorizontal << c.EndHorizontal;

  // Ends at the far sides of the coordinate range meet in the middle without overflowing.
  const TAxisRoute wide = RouteAxisLine({INT32_MIN, 0}, {INT32_MAX, 10}, true, true);
  EXPECT_EQ(wide.Points[1], (TPoint{-1, 0}));
}

TEST(AxisRouting, BendSizesTakeTheDirectionAndStayWithinTheRoute)
{
  const struct {
    TPoint End;
    int64_t Diameter;
    TBendSize Expected;
  } cases[] = {
      {{100, 50}, 20, {20, 20, 9, 9}},
      {{-100, -50}, 20, {-20, -20, -9, -9}},
      {{100, 8}, 20, {20, 8, 9, 3}},   // no taller than the route
      {{100, 0}, 20, {20, 0, 9, 0}},   // a flat route has no vertical bend size
      {{100, 50}, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const TBendSize b = BendSizeOf({0, 0}, c.End, c.Diameter, c.Diameter);
    EXPECT_EQ((TPoints{{b.DX, b.DY}, {b.OX, b.OY}}), (TPoints{{c.Expected.DX, c.Expected.DY}, {c.Expected.OX, c.Expected.OY}}))
        << c.End.X << ", " << c.End.Y;
  }
}

TEST(AxisRouting, RoundedBendsJoinTheLegsInsideTheCorner)
{
  // Right, then down: the legs stop 9 pixels short of the bend at (100, 0), whose quarter ellipse is the
  // top right of the box 80..100 x 0..20.
  TFixedMetricsCanvas canvas;
  const TAxisRoute down = RouteAxisLine({0, 0}, {100, 50}, true, false);
  DrawAxisRoute(canvas, down, BendSizeOf({0, 0}, {100, 50}, 20, 20), true, true);
  EXPECT_EQ(LinesOf(canvas), (std::vector<TPoints>{{{0, 0}, {91, 0}}, {{100, 9}, {100, 50}}}));
  ASSERT_EQ(canvas.CallsOf(TKind::Arc).size(), 1u);
  TCanvasCall arc = canvas.CallsOf(TKind::Arc)[0];
  EXPECT_EQ(arc.Rect, (TRect{80, 0, 100, 20}));
  EXPECT_EQ(arc.Points, (TPoints{{100, 10}, {90, 0}})) << "counter-clockwise from the leaving to the arriving leg";

  // The same corner walked backwards (up, then left) is the bottom left of its box.
  canvas.ClearCalls();
  const TAxisRoute back = RouteAxisLine({100, 50}, {0, 0}, true, false);
  DrawAxisRoute(canvas, back, BendSizeOf({100, 50}, {0, 0}, 20, 20), true, true);
  EXPECT_EQ(LinesOf(canvas), (std::vector<TPoints>{{{100, 50}, {9, 50}}, {{0, 41}, {0, 0}}}));
  arc = canvas.CallsOf(TKind::Arc)[0];
  EXPECT_EQ(arc.Rect, (TRect{0, 30, 20, 50}));
  EXPECT_EQ(arc.Points, (TPoints{{0, 40}, {10, 50}}));

  // Arcs alone, as the supersampled pass redraws them.
  canvas.ClearCalls();
  DrawAxisRoute(canvas, RouteAxisLine({0, 0}, {100, 50}, true, true), BendSizeOf({0, 0}, {100, 50}, 20, 20), false, true);
  EXPECT_TRUE(canvas.CallsOf(TKind::Line).empty());
  EXPECT_EQ(canvas.CallsOf(TKind::Arc).size(), 2u);
}

TEST(AxisRouting, SharpBendsAndStraightRoutes)
{
  TFixedMetricsCanvas canvas;
  DrawAxisRoute(canvas, RouteAxisLine({0, 0}, {100, 50}, true, true), {}, true, true);
  EXPECT_EQ(LinesOf(canvas), (std::vector<TPoints>{{{0, 0}, {50, 0}}, {{50, 0}, {50, 50}}, {{50, 50}, {100, 50}}}));
  EXPECT_TRUE(canvas.CallsOf(TKind::Arc).empty());
  canvas.ClearCalls();
  DrawAxisRoute(canvas, RouteAxisLine({0, 0}, {0, 80}, true, true), BendSizeOf({0, 0}, {0, 80}, 20, 20), true, true);
  EXPECT_EQ(LinesOf(canvas), (std::vector<TPoints>{{{0, 0}, {0, 80}}})) << "one leg, no bend";
  EXPECT_TRUE(canvas.CallsOf(TKind::Arc).empty());
}

TEST(AxisLineDirection, EachEndLeavesItsLinkPointAwayFromTheObject)
{
  const struct {
    TRect Box;
    TFloatPoint LinkPoint;
    bool Horizontal;
  } cases[] = {
      {{0, 0, 1000, 1000}, {1, 0.5}, true},       // right edge
      {{0, 0, 1000, 1000}, {0.03, 0.5}, true},    // within the band of the left edge
      {{0, 0, 1000, 1000}, {0.5, 0}, false},      // top edge
      {{0, 0, 1000, 1000}, {0.5, 0.96}, false},   // bottom band
      {{0, 0, 1000, 1000}, {0.5, 0.5}, false},    // the centre: no larger offset
      {{0, 0, 1000, 100}, {0.2, 0.5}, true},      // inside, farther from the centre across
      {{0, 0, 1000, 1000}, {0.45, 0.2}, false},   // inside, farther from the centre down
      {{0, 0, 100, 1000}, {0.1, 0.3}, false},     // relative offsets do not decide, distances do
  };
  for (const auto& c : cases) {
    TDiagramLayer layer;
    TRectangleObject& box = test::Add(layer, c.Box);
    box.LinkPoints.push_back(c.LinkPoint);
    TAxisLineObject& line = test::Add<TAxisLineObject>(layer, {});
    line.EndHorizontal = !c.Horizontal;
    line.Connect(ceEnd, box, static_cast<int>(box.LinkPoints.size()) - 1);
    EXPECT_EQ(line.EndHorizontal, c.Horizontal) << c.LinkPoint.X << ", " << c.LinkPoint.Y;
    EXPECT_FALSE(line.StartHorizontal);
  }
}

TEST(AxisLineDirection, AnEndOnALinkPointThatIsGoneIsUnGlued)
{
  TDiagramLayer layer;
  TRectangleObject& box = test::Add(layer, {0, 0, 1000, 1000});
  TAxisLineObject& line = test::Add<TAxisLineObject>(layer, {});
  line.Connect(ceStart, box, test::lpRight);
  box.LinkPoints.resize(2);
  line.UpdateDirection(ceStart);
  EXPECT_EQ(line.StartGlue.Object, nullptr);
  EXPECT_EQ(line.StartGlue.Index, -1);
  EXPECT_TRUE(box.LinkedObjects().empty()) << "the box no longer notifies it";
}

// An axis line from the right middle of one box to the left middle of another, at a tenth of a pixel per
// unit: S = (100, 50), E = (500, 250), both ends horizontal, bends at x = 300.
struct TGluedAxisLine {
  TDiagramLayer layer;
  TRectangleObject& from = test::Add(layer, {0, 0, 1000, 1000});
  TRectangleObject& to = test::Add(layer, {5000, 2000, 6000, 3000});
  TConnectorObject& line = test::Add<TConnectorObject>(layer, {});
  TDrawContext context;

  explicit TGluedAxisLine(uint8_t mode = rmOutput)
  {
    line.LineWidth = 20;
    line.LineStart = MarkerCode(msStop, 1);
    line.LineEnd = MarkerCode(msArrowFilled, 1);
    line.Connect(ceStart, from, test::lpRight);
    line.Connect(ceEnd, to, test::lpLeft);
    context.ScaleX = context.ScaleY = 0.1;
    context.Mode = mode;
  }
};

TEST(AxisLineDrawing, RouteMarkersAndHitArea)
{
  TGluedAxisLine f;
  ASSERT_TRUE(f.line.StartHorizontal && f.line.EndHorizontal);
  TFixedMetricsCanvas canvas;
  THitCanvas hit(600, 300);
  f.context.HitCanvas = &hit.Canvas();
  f.line.Draw(canvas, f.context, 4);
  EXPECT_EQ(LinesOf(canvas), (std::vector<TPoints>{{{100, 50}, {300, 50}}, {{300, 50}, {300, 250}},
                                                   {{300, 250}, {500, 250}}, {{100, -39}, {100, 139}}}))
      << "the legs, then the bar across the first leg";
  // The head of size 1 (S = 88.9 pixels) points along the last leg, in +X.
  const std::vector<TCanvasCall> heads = canvas.CallsOf(TKind::Polygon);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].Points, (TPoints{{500, 250}, {322, 339}, {322, 161}}));
  EXPECT_EQ(hit.ColorAt(300, 150), 4u) << "the middle leg";
  EXPECT_EQ(hit.ColorAt(200, 150), HitNothing);

  // Moving the target re-routes the line.
  TPoint delta;
  f.to.MoveHandle(0, -2000, delta, 0, {1, 1}, hdPlainMove);
  canvas.ClearCalls();
  f.line.Draw(canvas, f.context, 4);
  EXPECT_EQ(LinesOf(canvas)[0], (TPoints{{100, 50}, {500, 50}})) << "now in one row: a single leg";
}

TEST(AxisLineDrawing, RoundedBendsAreLeftToTheSupersampledPass)
{
  TGluedAxisLine f(rmAntialiasFirstPass);
  f.line.LineStart = 0;
  f.line.SetProperty(piCornerRadius, TPropertyValue::Integer(100));  // 20 pixels across
  TFixedMetricsCanvas first;
  f.line.Draw(first, f.context, 0);
  EXPECT_FALSE(f.line.NeedsAntialias);
  EXPECT_EQ(LinesOf(first).size(), 3u);
  EXPECT_TRUE(first.CallsOf(TKind::Arc).empty());
  EXPECT_TRUE(first.CallsOf(TKind::Polygon).empty());

  TFixedMetricsCanvas super;
  f.context.Mode = rmOutput;
  f.line.DrawAntialiased(super, f.context);
  EXPECT_TRUE(super.CallsOf(TKind::Line).empty()) << "the legs are already there";
  EXPECT_EQ(super.CallsOf(TKind::Arc).size(), 2u);
  EXPECT_EQ(super.CallsOf(TKind::Polygon).size(), 1u);
}

TEST(AxisLineDrawing, DoubleLinesAreDrawnWholeInTheSupersampledPass)
{
  TGluedAxisLine f(rmAntialiasFirstPass);
  f.line.LineStyle = lsDouble;
  f.line.FillColor = clWhite;
  TFixedMetricsCanvas first;
  f.line.Draw(first, f.context, 0);
  EXPECT_TRUE(f.line.NeedsAntialias);
  for (const TCanvasCall& call : first.CallsOf(TKind::Line)) EXPECT_EQ(call.Pen.Style, TPenStyle::Clear);

  TFixedMetricsCanvas super;
  f.context.Mode = rmOutput;
  f.line.DrawAntialiased(super, f.context);
  const std::vector<TCanvasCall> lines = super.CallsOf(TKind::Line);
  ASSERT_EQ(lines.size(), 3u + 3u + 1u);  // the route twice, then the bar
  EXPECT_EQ(lines[3].Pen, (TPen{clWhite, 1, TPenStyle::Solid}));
}

TEST(AxisLineDrawing, DashedLinesAreSegmentedAndDropAStaleCornerRadius)
{
  TGluedAxisLine f;
  f.line.LineStart = f.line.LineEnd = 0;
  f.line.SetProperty(piCornerRadius, TPropertyValue::Integer(100));
  f.line.SetProperty(piLineStyle, TPropertyValue::Integer(0x32));  // 7112 on, 7112 off: 711 pixels
  TFixedMetricsCanvas canvas;
  f.line.Draw(canvas, f.context, 0);
  EXPECT_EQ(LinesOf(canvas), (std::vector<TPoints>{{{100, 50}, {300, 50}}, {{300, 50}, {300, 250}},
                                                   {{300, 250}, {500, 250}}}))
      << "each leg shorter than one dash";
  EXPECT_TRUE(canvas.CallsOf(TKind::Arc).empty());
  EXPECT_EQ(f.line.CornerRadius, 100);
  f.line.DrawAntialiased(canvas, f.context);
  EXPECT_EQ(f.line.CornerRadius, 0);
}

} // namespace
} // namespace vt
