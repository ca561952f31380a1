// The graph's pixels for functions with known shapes, and the guards against ranges and windows that
// would divide by zero or overflow.
#include "expr/windows/PlotGraph.h"

#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "platform/BitmapCanvas.h"
#include "platform/GuiSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

constexpr TColor Blue = 0xFF0000;

class PlotGraph : public testing::Test {
protected:
  PlotGraph() { EnsureGuiApplication(); }

  // Draws expression in x over min..max into a white picture of the given size.
  TPlotOutcome Draw(const char* expression, long double min, long double max, int width = 240, int height = 160)
  {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0xFFFFFFFF);
    TPixelBufferView view{reinterpret_cast<uint8_t*>(pixels_.data()), width, height, 32, width * 4};
    const std::unique_ptr<TCanvas> canvas = CreateBitmapCanvas(view);
    TFont font;
    font.Height = -12;
    canvas->SetFont(font);
    TTemporaryBinding x(table_, "x", 0);
    return DrawPlotGraph(*canvas, {0, 0, width, height}, {expression, table_, x, min, max});
  }

  // The canvas colour of a pixel (the buffer holds blue, green, red, in that byte order).
  TColor At(int x, int y) const
  {
    const uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
    return RGBColor(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel));
  }

  // The rows of one column that hold the curve's colour.
  std::vector<int> CurveRows(int x) const
  {
    std::vector<int> rows;
    for (int y = 0; y < height_; ++y)
      if (At(x, y) == Blue) rows.push_back(y);
    return rows;
  }

  TSymbolTable table_ = [] {
    TSymbolTable table;
    table.UndefinedIsError = true;
    AddStandardSymbols(table);
    return table;
  }();
  std::vector<uint32_t> pixels_;
  int width_ = 0, height_ = 0;
};

TEST_F(PlotGraph, ParabolaTouchesTheTopAtBothEndsAndTheBottomInTheMiddle)
{
  // An odd number of columns, so that the middle one samples x = 0.
  TPlotOutcome plot = Draw("x^2", -1, 1, 241);
  if (plot.PlotRect.Width() % 2 == 0) plot = Draw("x^2", -1, 1, 242);
  ASSERT_TRUE(plot.Drawn);
  EXPECT_EQ(plot.YMin, 0);
  EXPECT_NEAR(static_cast<double>(plot.YMax), 1, 1e-15);
  const TRect r = plot.PlotRect;
  const int middle = r.Left + (r.Width() - 1) / 2;
  EXPECT_EQ(CurveRows(r.Left).front(), r.Top);
  EXPECT_EQ(CurveRows(r.Right - 1).front(), r.Top);
  EXPECT_EQ(CurveRows(middle), std::vector<int>{r.Bottom - 1});
  // Nothing of the curve outside the plot rectangle.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (At(x, y) == Blue) {
        EXPECT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) << x << "," << y;
      }
}

TEST_F(PlotGraph, VerticalRangeIsRoundedOutwards)
{
  const struct {
    const char* Expression;
    long double Min, Max;
  } cases[] = {
    {"sin(x)", -1, 1},
    {"0*x", -1, 1},       // both ends 0
    {"3.14159", 3.1L, 3.2L},     // a constant: the step follows its magnitude
    {"x*1234", -13000, 13000},
  };
  for (const auto& c : cases) {
    const TPlotOutcome plot = Draw(c.Expression, -10, 10);
    ASSERT_TRUE(plot.Drawn) << c.Expression;
    EXPECT_NEAR(static_cast<double>(plot.YMin / c.Max), static_cast<double>(c.Min / c.Max), 1e-12) << c.Expression;
    EXPECT_NEAR(static_cast<double>(plot.YMax / c.Max), 1.0, 1e-12) << c.Expression;
  }
}

TEST_F(PlotGraph, HugeValuesStayInsideTheExtendedRange)
{
  const TPlotOutcome plot = Draw("1e4000*x", -10, 10);
  ASSERT_TRUE(plot.Drawn);
  EXPECT_GE(plot.YMax, 1e4001L);
  EXPECT_LE(plot.YMin, -1e4001L);
  EXPECT_LE(plot.YMax, 2e4001L);
  EXPECT_FALSE(CurveRows(plot.PlotRect.Left + plot.PlotRect.Width() / 2).empty());
}

TEST_F(PlotGraph, UndefinedAndInfiniteSamples)
{
  // ln is undefined left of 0: the left half stays empty, the right half is drawn.
  TPlotOutcome plot = Draw("ln(x)", -1, 1, 241);
  ASSERT_TRUE(plot.Drawn);
  const TRect r = plot.PlotRect;
  EXPECT_TRUE(CurveRows(r.Left + 10).empty());
  EXPECT_FALSE(CurveRows(r.Right - 10).empty());
  // 1/x across 0: the sample at 0 fails or is infinite; either way the two branches are not joined by a
  // line from the bottom to the top through the middle column's neighbours.
  plot = Draw("1/x", -1, 1, 241);
  ASSERT_TRUE(plot.Drawn);
  const int middle = plot.PlotRect.Left + (plot.PlotRect.Width() - 1) / 2;
  EXPECT_LT(CurveRows(middle - 1).size(), static_cast<size_t>(plot.PlotRect.Height() / 2));
  EXPECT_LT(CurveRows(middle + 1).size(), static_cast<size_t>(plot.PlotRect.Height() / 2));
}

TEST_F(PlotGraph, TooSmallOrTooWideDrawsNothingWithoutFault)
{
  // One column or one row: no sample spacing, no scale.
  EXPECT_FALSE(Draw("x", -1, 1, 80, 160).Drawn);  // the label margin takes the whole width
  EXPECT_FALSE(Draw("x", -1, 1, 240, 20).Drawn);
  // A range whose width overflows the extended range.
  const TPlotOutcome wide = Draw("x", -1e4932L, 1e4932L);
  EXPECT_FALSE(wide.Drawn);
  EXPECT_FALSE(wide.Note.empty());
  // Values whose span overflows.
  const TPlotOutcome tall = Draw("x*1e4931", -10, 10);
  EXPECT_FALSE(tall.Drawn);
  EXPECT_FALSE(tall.Note.empty());
}

TEST_F(PlotGraph, CoordinateReadOut)
{
  const TPlotOutcome plot = Draw("x", -1, 1, 241);
  const TRect r = plot.PlotRect;
  const TPoint topLeft{r.Left + PlotPanelBorder, r.Top + PlotPanelBorder};
  EXPECT_EQ(PlotCoordinateText(topLeft, plot, -1, 1), "-1; " + std::string("1"));
  EXPECT_EQ(PlotCoordinateText({topLeft.X - 1, topLeft.Y}, plot, -1, 1), "");
  EXPECT_EQ(PlotCoordinateText({r.Right + PlotPanelBorder, topLeft.Y}, plot, -1, 1), "");
  EXPECT_EQ(PlotCoordinateText(topLeft, TPlotOutcome{}, -1, 1), "");
}

} // namespace
} // namespace vt
