// TFlowchartObject: the figure of every layout in device pixels, the widened bounds of the layouts that
// reach beyond their rectangle, the hit area and naming by layout.
#include "FigureTestSupport.h"

#include "objects/FlowchartObject.h"
#include "platform/FixedMetricsCanvas.h"

#include <cmath>
#include <numbers>

namespace vt {
namespace {

using TKind = TCanvasCall::TKind;

// A symbol of 100 x 40 units at one pixel per unit, so its device rectangle R is (0, 0, 101, 41).
std::unique_ptr<TFlowchartObject> Symbol(int32_t layout)
{
  auto symbol = std::make_unique<TFlowchartObject>(layout);
  symbol->Bounds = {0, 0, 100, 40};
  return symbol;
}

TEST(FlowchartProperties, MaskAndNames)
{
  TFlowchartObject plain;
  EXPECT_EQ(plain.GetPropertyMask(), 0x5F877u);
  EXPECT_EQ(plain.TypeTag(), 10);
  const auto made = plain.CreateFrom(nullptr);
  EXPECT_EQ(made->Name, "Flowchart");
  EXPECT_EQ(made->GetProperty(piFlowchartLayout).AsInteger(), 0);

  for (const TFlowchartLayoutInfo& info : FlowchartLayouts) {
    const TFlowchartObject symbol(info.Code);
    EXPECT_EQ(symbol.Name, info.Name);
    EXPECT_EQ(symbol.Layout, info.Code);
    EXPECT_EQ(symbol.FillColor, clWhite);
    EXPECT_EQ(symbol.LineWidth, 666);
    EXPECT_EQ(symbol.TextMargin, 1778);
  }
  EXPECT_EQ(TFlowchartObject(0x77).Name, "");
}

TEST(FlowchartDrawing, RectangularLayoutsAndTheirCorners)
{
  const struct {
    int32_t Layout;
    TKind Figure;
    TSize Corner;
  } cases[] = {
      {0x21, TKind::RoundRect, {41, 41}},  // fully round ends: the height of R
      {0x22, TKind::RoundRect, {21, 21}},
      {0x23, TKind::RoundRect, {10, 10}},
      {0x11, TKind::Rectangle, {}},
      {0x77, TKind::Rectangle, {}},  // not a layout: a plain rectangle
  };
  for (const auto& c : cases) {
    const auto symbol = Symbol(c.Layout);
    TFixedMetricsCanvas canvas;
    symbol->Draw(canvas, test::ContextAtScale(1), 0);
    const auto figures = canvas.CallsOf(c.Figure);
    ASSERT_EQ(figures.size(), 1u) << std::hex << c.Layout;
    EXPECT_EQ(figures[0].Rect, (TRect{0, 0, 101, 41})) << std::hex << c.Layout;
    EXPECT_EQ(figures[0].Corner, c.Corner) << std::hex << c.Layout;
  }
}

TEST(FlowchartDrawing, SideBarsStandAnEighthOfTheWidthInside)
{
  const auto symbol = Symbol(0x11);
  symbol->LineWidth = 4;
  TFixedMetricsCanvas canvas;
  symbol->Draw(canvas, test::ContextAtScale(1), 0);
  const auto lines = canvas.CallsOf(TKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  // p = (101 + 4) div 8 = 13; the bars end half a pen width above the bottom.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{13, 1}, {13, 39}}));
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{88, 1}, {88, 39}}));
}

TEST(FlowchartDrawing, SlantedLayoutsLeanByAnEighthOfTheHeight)
{
  const struct {
    int32_t Layout;
    std::vector<TPoint> Outline;
  } cases[] = {
      {0x31, {{5, 0}, {106, 0}, {96, 41}, {-5, 41}}},
      {0x32, {{-5, 0}, {96, 0}, {106, 41}, {5, 41}}},
  };
  for (const auto& c : cases) {
    const auto symbol = Symbol(c.Layout);
    TFixedMetricsCanvas canvas;
    symbol->Draw(canvas, test::ContextAtScale(1), 0);
    ASSERT_EQ(canvas.CallsOf(TKind::Polygon).size(), 1u);
    EXPECT_EQ(canvas.CallsOf(TKind::Polygon)[0].Points, c.Outline) << std::hex << c.Layout;
  }
}

TEST(FlowchartDrawing, OddRoundedLayoutsAre32PointOutlines)
{
  for (const bool hollow : {false, true}) {
    const auto symbol = Symbol(hollow ? 0x51 : 0x41);
    TFixedMetricsCanvas canvas;
    symbol->Draw(canvas, test::ContextAtScale(1), 0);
    ASSERT_EQ(canvas.CallsOf(TKind::Polygon).size(), 1u);
    const std::vector<TPoint> v = canvas.CallsOf(TKind::Polygon)[0].Points;
    ASSERT_EQ(v.size(), 32u);
    // h = 20.5: the left end starts half the height in from the left edge and ends at the bottom.
    EXPECT_EQ(v[0], TPoint(20, 0));
    EXPECT_EQ(v[15], TPoint(20, 41));
    const int32_t px7 = int32_t(std::nearbyint((1 - std::sin(7 * std::numbers::pi / 15)) * 20.5));
    EXPECT_EQ(v[7].X, px7);
    // The right end: a bulge of half the depth inside R, or a hollow as deep beyond it.
    EXPECT_EQ(v[16], hollow ? TPoint(121, 41) : TPoint(91, 41));
    EXPECT_EQ(v[31], hollow ? TPoint(121, 0) : TPoint(91, 0));
  }
}

TEST(FlowchartDrawing, TheHitAreaIsTheRectangleWhateverTheLayout)
{
  for (const TFlowchartLayoutInfo& info : FlowchartLayouts) {
    const auto symbol = Symbol(info.Code);
    TFixedMetricsCanvas canvas, hit;
    TDrawContext context = test::ContextAtScale(1);
    context.HitCanvas = &hit;
    symbol->Draw(canvas, context, 3);
    const auto rectangles = hit.CallsOf(TKind::Rectangle);
    ASSERT_EQ(rectangles.size(), 1u) << info.Name;
    EXPECT_EQ(rectangles[0].Rect, (TRect{0, 0, 101, 41}));
    EXPECT_EQ(rectangles[0].Brush, TBrush::SolidBrush(3));
    EXPECT_EQ(rectangles[0].Pen.Width, 666);
  }
}

TEST(FlowchartBounds, WidenedWhereTheFigureReachesOut)
{
  const struct {
    int32_t Layout;
    TRect Bounds;
  } cases[] = {
      {0x31, {-7, -2, 107, 42}},  // (40 + 4) div 8 = 5 on both sides, plus half the line width
      {0x32, {-7, -2, 107, 42}},
      {0x51, {-2, -2, 122, 42}},  // (40 + 1) div 2 = 20 on the right
      {0x21, {-2, -2, 102, 42}},
  };
  for (const auto& c : cases) {
    const auto symbol = Symbol(c.Layout);
    symbol->LineWidth = 4;
    EXPECT_EQ(symbol->GetBounds(), c.Bounds) << std::hex << c.Layout;
  }
  const auto unlined = Symbol(0x31);
  unlined->LineColor = clNone;
  EXPECT_EQ(unlined->GetBounds(), (TRect{-5, 0, 105, 40}));
}

} // namespace
} // namespace vt
