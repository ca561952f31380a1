// What connectors draw: every marker at its place and angle, the dash patterns, the straight line with its
// markers, text box and hit area, and what each pass of the antialiasing renderer leaves to the other.
#include "ConnectorTestSupport.h"

#include "model/DiagramLayer.h"
#include "objects/DashStyles.h"
#include "objects/LineEnds.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using TKind = TCanvasCall::TKind;

constexpr TColor Red = RGBColor(0xFF, 0, 0);
constexpr TColor Green = RGBColor(0, 0xFF, 0);

// Ten pixels per point: a marker of size 2 has S = 20 pixels.
TDrawContext TenPixelsPerPoint(uint8_t mode = rmOutput)
{
  TDrawContext context;
  context.ScaleX = context.ScaleY = 10.0 / 889;
  context.Mode = mode;
  return context;
}

std::vector<std::vector<TPoint>> PointsOf(const TFixedMetricsCanvas& canvas, TKind kind)
{
  std::vector<std::vector<TPoint>> result;
  for (const TCanvasCall& call : canvas.CallsOf(kind)) result.push_back(call.Points);
  return result;
}

TEST(LineEnds, EveryMarkerStandsAtTheTipFacingAlongTheLine)
{
  using TFigure = std::vector<std::vector<TPoint>>;
  // A line arriving from the left at the tip (100, 50): d = (20, 0), n = (0, 20).
  const struct {
    uint8_t Style;
    TKind Kind;
    TFigure Points;
  } cases[] = {
      {msArrowOpen, TKind::Line, {{{60, 70}, {100, 50}}, {{60, 30}, {100, 50}}}},
      {msArrowFilled, TKind::Polygon, {{{100, 50}, {60, 70}, {60, 30}}}},
      {msUmlIsA, TKind::Polygon, {{{100, 50}, {60, 70}, {60, 30}}}},
      {msArrowBarbed, TKind::Polygon, {{{100, 50}, {60, 70}, {80, 50}, {60, 30}}}},
      {msDoubleArrow, TKind::Polygon, {{{100, 50}, {60, 70}, {60, 30}}, {{60, 50}, {20, 70}, {20, 30}}}},
      {msStop, TKind::Line, {{{100, 70}, {100, 30}}}},
      {msDiamond, TKind::Polygon, {{{100, 50}, {80, 70}, {60, 50}, {80, 30}}}},
      {msUmlHasA, TKind::Polygon, {{{100, 50}, {80, 70}, {60, 50}, {80, 30}}}},
  };
  for (const auto& c : cases) {
    TFixedMetricsCanvas canvas;
    TMarkerPaint paint;
    paint.ScaleX = 10.0 / 889;
    DrawMarker(canvas, MarkerCode(c.Style, 2), {0, 50}, {100, 50}, paint);
    EXPECT_EQ(PointsOf(canvas, c.Kind), c.Points) << int(c.Style);
  }
}

TEST(LineEnds, MarkersTurnWithTheLineAndRoundEachSumOnce)
{
  TFixedMetricsCanvas canvas;
  TMarkerPaint paint;
  paint.ScaleX = 10.0 / 889;
  // Straight up: d = (0, -20), n = (20, 0).
  DrawMarker(canvas, MarkerCode(msArrowFilled, 2), {100, 500}, {100, 100}, paint);
  // Down and to the left at 3:4: d = (-12, 16), n = (-16, -12); -2d + n = (8, -44), -2d - n = (40, -20).
  DrawMarker(canvas, MarkerCode(msArrowFilled, 2), {300, 0}, {0, 400}, paint);
  // A line of zero length points its marker in +X.
  DrawMarker(canvas, MarkerCode(msArrowFilled, 2), {7, 7}, {7, 7}, paint);
  // Size 1 at a scale where S = 2.5 pixels: 2d + n = (-5, 2.5) rounds to (-5, 2) with halves to even.
  paint.ScaleX = 2.5 / 889;
  DrawMarker(canvas, MarkerCode(msArrowFilled, 1), {0, 0}, {100, 0}, paint);
  EXPECT_EQ(PointsOf(canvas, TKind::Polygon), (std::vector<std::vector<TPoint>>{
                                                  {{100, 100}, {120, 140}, {80, 140}},
                                                  {{0, 400}, {8, 356}, {40, 380}},
                                                  {{7, 7}, {-33, 27}, {-33, -13}},
                                                  {{100, 0}, {95, 2}, {95, -2}},
                                              }));
}

TEST(LineEnds, SizeZeroAndUnknownStylesDrawNothing)
{
  TFixedMetricsCanvas canvas;
  TMarkerPaint paint;
  for (int32_t code : {MarkerCode(msArrowFilled, 0), MarkerCode(msBall, 0), MarkerCode(0x99, 3), MarkerCode(msNone, 3)})
    DrawMarker(canvas, code, {0, 0}, {100, 0}, paint);
  paint.ScaleX = 0;
  DrawMarker(canvas, MarkerCode(msArrowFilled, 2), {0, 0}, {100, 0}, paint);
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(LineEnds, CirclesFillsAndDoubleLines)
{
  TFixedMetricsCanvas canvas;
  canvas.SetPen(TPen{Red, 9, TPenStyle::Solid});
  TMarkerPaint paint;
  paint.ScaleX = 10.0 / 889;
  paint.Fill = Green;
  paint.CircleRadius = 6;
  DrawMarker(canvas, MarkerCode(msCircle, 2), {0, 50}, {100, 50}, paint);
  DrawMarker(canvas, MarkerCode(msBall, 2), {0, 50}, {100, 50}, paint);
  // On a double line the head is pushed out by 0.9 w = 8.1 pixels and outlined (9 + 2) div 4 = 2 wide.
  paint.DoubleLine = true;
  DrawMarker(canvas, MarkerCode(msArrowFilled, 2), {0, 50}, {100, 50}, paint);
  paint.Fill = clNone;
  paint.DoubleLine = false;
  DrawMarker(canvas, MarkerCode(msDiamond, 2), {0, 50}, {100, 50}, paint);

  const std::vector<TCanvasCall> ellipses = canvas.CallsOf(TKind::Ellipse);
  ASSERT_EQ(ellipses.size(), 2u);
  EXPECT_EQ(ellipses[0].Rect, (TRect{94, 44, 107, 57})) << "centred on the tip";
  EXPECT_EQ(ellipses[0].Brush.Style, TBrushStyle::Clear);
  EXPECT_EQ(ellipses[1].Brush, TBrush::SolidBrush(Green));
  const std::vector<TCanvasCall> polygons = canvas.CallsOf(TKind::Polygon);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].Points[0], (TPoint{108, 50}));
  EXPECT_EQ(polygons[0].Pen.Width, 2);
  EXPECT_EQ(polygons[1].Brush.Style, TBrushStyle::Clear) << "no fill colour fills nothing";
  EXPECT_EQ(canvas.Pen(), (TPen{Red, 9, TPenStyle::Solid})) << "the pen is left as it was";
}

TEST(LineEnds, TheFirstAntialiasingPassDrawsOnlyBarsAcrossAxisAlignedLines)
{
  TFixedMetricsCanvas canvas;
  TMarkerPaint paint;
  paint.ScaleX = 10.0 / 889;
  paint.FirstAntialiasPass = true;
  DrawMarker(canvas, MarkerCode(msStop, 2), {100, 0}, {100, 100}, paint);  // vertical
  DrawMarker(canvas, MarkerCode(msStop, 2), {0, 0}, {100, 100}, paint);    // diagonal
  DrawMarker(canvas, MarkerCode(msArrowFilled, 2), {0, 100}, {100, 100}, paint);
  EXPECT_EQ(PointsOf(canvas, TKind::Line), (std::vector<std::vector<TPoint>>{{{80, 100}, {120, 100}}}));
  EXPECT_EQ(canvas.Calls().size(), 1u);
}

TEST(DashStyles, PatternsRunFromTheStartAndStopAtTheEnd)
{
  const struct {
    int32_t Code;
    int32_t LengthInPoints;
    std::vector<std::vector<TPoint>> Dashes;  // along y = 0, ten pixels per point
  } cases[] = {
      {0x21, 15, {{{0, 0}, {40, 0}}, {{60, 0}, {100, 0}}, {{120, 0}, {150, 0}}}},
      {0x41, 8, {{{0, 0}, {10, 0}}, {{30, 0}, {70, 0}}}},  // dash 1, gap 2, dash 4, gap 2 reaching the end
      {0x12, 1, {{{0, 0}, {10, 0}}}},
  };
  for (const auto& c : cases) {
    TFixedMetricsCanvas canvas;
    DrawDashedSegment(canvas, TenPixelsPerPoint(), {0, 0}, {c.LengthInPoints * 889, 0}, *FindDashPattern(c.Code));
    EXPECT_EQ(PointsOf(canvas, TKind::Line), c.Dashes) << c.Code;
  }
  EXPECT_EQ(FindDashPattern(lsSolid), nullptr);
  EXPECT_EQ(FindDashPattern(lsDouble), nullptr);
  EXPECT_EQ(FindDashPattern(0x77), nullptr);
  TFixedMetricsCanvas canvas;
  DrawDashedSegment(canvas, TenPixelsPerPoint(), {5, 5}, {5, 5}, *FindDashPattern(0x11));
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(DashStyles, OnlyDashesThatReachTheCanvasAreDrawnAndKeepTheirPlaces)
{
  // From -100 to 30 points on a canvas of 100 x 100 pixels: the dashes of 4 points every 6 points that
  // start at -1000 + 60k pixels, for those k that reach the canvas.
  TFixedMetricsCanvas canvas({100, 100});
  DrawDashedSegment(canvas, TenPixelsPerPoint(), {-100 * 889, 0}, {30 * 889, 0}, *FindDashPattern(0x21));
  EXPECT_EQ(PointsOf(canvas, TKind::Line),
            (std::vector<std::vector<TPoint>>{{{-40, 0}, {0, 0}}, {{20, 0}, {60, 0}}, {{80, 0}, {120, 0}}}));

  // A line across the whole coordinate range draws a handful of dashes, not millions.
  canvas.ClearCalls();
  DrawDashedSegment(canvas, TenPixelsPerPoint(), {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, *FindDashPattern(0x11));
  EXPECT_LT(canvas.Calls().size(), 20u);
  canvas.ClearCalls();
  DrawDashedSegment(canvas, TenPixelsPerPoint(), {-100000, 50000}, {100000, 50000}, *FindDashPattern(0x11));
  EXPECT_TRUE(canvas.Calls().empty()) << "below the canvas";
}

TEST(DashStyles, TheDoubleLineDrawsItsInnerLineBackInTheFillColour)
{
  TStraightLineObject line;
  line.LineStyle = lsDouble;
  line.FillColor = Green;
  TFixedMetricsCanvas canvas;
  canvas.SetPen(TPen{Red, 9, TPenStyle::Solid});
  line.DrawStyledLine(canvas, {0, 0}, TenPixelsPerPoint(), {889, 0});
  const std::vector<TCanvasCall> lines = canvas.CallsOf(TKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, 0}, {10, 0}}));
  EXPECT_EQ(lines[0].Pen, (TPen{Red, 9, TPenStyle::Solid}));
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{10, 0}, {0, 0}}));
  EXPECT_EQ(lines[1].Pen, (TPen{Green, 4, TPenStyle::Solid}));
  EXPECT_EQ(canvas.Pen().Color, Red);
}

// A black line of 1 point from (10, 20) to (60, 20) points (ten pixels per point) with an arrow head.
void MakeArrow(TStraightLineObject& line)
{
  line.Bounds = {10 * 889, 20 * 889, 60 * 889, 20 * 889};
  line.LineWidth = 889;
  line.LineEnd = MarkerCode(msArrowFilled, 2);
}

TEST(StraightLineDrawing, LineMarkersTextBoxAndHitArea)
{
  TStraightLineObject line;
  MakeArrow(line);
  line.Text = "ab";
  THitCanvas hit(700, 400);
  TFixedMetricsCanvas canvas;
  TDrawContext context = TenPixelsPerPoint();
  context.HitCanvas = &hit.Canvas();
  line.Draw(canvas, context, 7);

  const std::vector<TCanvasCall> lines = canvas.CallsOf(TKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{100, 200}, {600, 200}}));
  EXPECT_EQ(lines[0].Pen, (TPen{clBlack, 10, TPenStyle::Solid}));
  EXPECT_EQ(PointsOf(canvas, TKind::Polygon), (std::vector<std::vector<TPoint>>{{{600, 200}, {560, 220}, {560, 180}}}));
  // The text is drawn, then a white box over the line, then the text again.
  std::vector<TKind> order;
  for (const TCanvasCall& call : canvas.Calls())
    if (call.Kind == TKind::Text || call.Kind == TKind::FillRect) order.push_back(call.Kind);
  EXPECT_EQ(order, (std::vector<TKind>{TKind::Text, TKind::FillRect, TKind::Text}));
  EXPECT_EQ(canvas.CallsOf(TKind::FillRect)[0].Rect, line.TextRect);
  EXPECT_EQ(canvas.CallsOf(TKind::FillRect)[0].Brush, TBrush::SolidBrush(clWhite));

  EXPECT_EQ(hit.ColorAt(300, 196), 7u) << "the line is hit across its width";
  EXPECT_EQ(hit.ColorAt(560, 215), HitNothing) << "the marker is not a hit area";
}

TEST(StraightLineDrawing, ThinLinesReachTheirEndPixelAndDashedOnesFollowThePattern)
{
  TStraightLineObject line;
  MakeArrow(line);
  line.LineWidth = 0;
  line.LineEnd = 0;
  TFixedMetricsCanvas canvas;
  line.Draw(canvas, TenPixelsPerPoint(), 0);
  ASSERT_EQ(canvas.CallsOf(TKind::Pixel).size(), 1u);
  EXPECT_EQ(canvas.CallsOf(TKind::Pixel)[0].Points, (std::vector<TPoint>{{600, 200}}));

  line.LineStyle = 0x32;  // 8 points on, 8 off
  canvas.ClearCalls();
  line.Draw(canvas, TenPixelsPerPoint(), 0);
  EXPECT_EQ(PointsOf(canvas, TKind::Line), (std::vector<std::vector<TPoint>>{
                                               {{100, 200}, {180, 200}}, {{260, 200}, {340, 200}}, {{420, 200}, {500, 200}},
                                               {{580, 200}, {600, 200}}}));
}

TEST(StraightLineDrawing, AntialiasingPassesShareTheWork)
{
  // Axis-aligned: drawn whole in the first pass; the supersampled pass redraws only the markers.
  TStraightLineObject flat;
  MakeArrow(flat);
  TFixedMetricsCanvas first;
  flat.Draw(first, TenPixelsPerPoint(rmAntialiasFirstPass), 0);
  EXPECT_FALSE(flat.NeedsAntialias);
  EXPECT_EQ(first.CallsOf(TKind::Line).size(), 1u);
  EXPECT_TRUE(first.CallsOf(TKind::Polygon).empty());
  TFixedMetricsCanvas super;
  flat.DrawAntialiased(super, TenPixelsPerPoint());
  EXPECT_TRUE(super.CallsOf(TKind::Line).empty());
  EXPECT_EQ(super.CallsOf(TKind::Polygon).size(), 1u);
  EXPECT_EQ(flat.LineStyle, lsSolid) << "the style is restored";

  // Diagonal: nothing visible in the first pass, everything in the supersampled one.
  TStraightLineObject slanted;
  MakeArrow(slanted);
  slanted.Bounds.Bottom += 889;
  first.ClearCalls();
  slanted.Draw(first, TenPixelsPerPoint(rmAntialiasFirstPass), 0);
  EXPECT_TRUE(slanted.NeedsAntialias);
  ASSERT_EQ(first.CallsOf(TKind::Line).size(), 1u);
  EXPECT_EQ(first.CallsOf(TKind::Line)[0].Pen.Style, TPenStyle::Clear);
  super.ClearCalls();
  slanted.DrawAntialiased(super, TenPixelsPerPoint());
  EXPECT_EQ(super.CallsOf(TKind::Line).size(), 1u);
  EXPECT_EQ(super.CallsOf(TKind::Polygon).size(), 1u);
}

TEST(ConnectorSelection, GluedEndsAreFramedAndBothHandlesCanBeHit)
{
  TDiagramLayer layer;
  TRectangleObject& box = test::Add(layer, {0, 0, 1000, 1000});
  TStraightLineObject& line = test::Add<TStraightLineObject>(layer, {});
  line.Connect(ceStart, box, test::lpCentre);
  line.Bounds = {0, 0, 10 * 889, 10 * 889};  // the start at (0, 0) and the end at (100, 100) pixels
  TFixedMetricsCanvas canvas;
  THitCanvas hit(200, 200);
  TDrawContext context = TenPixelsPerPoint();
  context.HitCanvas = &hit.Canvas();
  line.DrawSelection(canvas, context, 3);
  EXPECT_TRUE(canvas.Calls().empty()) << "only when selected";
  line.Selected = true;
  line.DrawSelection(canvas, context, 3);
  const std::vector<TCanvasCall> frames = canvas.CallsOf(TKind::FrameRect);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].Rect, (TRect{-5, -5, 6, 6}));
  EXPECT_EQ(frames[0].Brush, TBrush::SolidBrush(0x00BB00));
  EXPECT_EQ(frames[1].Rect, (TRect{-4, -4, 5, 5}));
  EXPECT_EQ(frames[2].Rect, (TRect{96, 96, 105, 105}));
  EXPECT_EQ(hit.ColorAt(2, 2), 3u | ceStart << 16);
  EXPECT_EQ(hit.ColorAt(100, 100), 3u | ceEnd << 16);
}

} // namespace
} // namespace vt
