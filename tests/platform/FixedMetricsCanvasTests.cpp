// The fixed-metrics canvas is the ruler the text layout is tested with, so its own numbers must hold.
#include "platform/FixedMetricsCanvas.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(FixedMetricsCanvas, MetricsFollowTheFontHeightOnly)
{
  TFixedMetricsCanvas canvas;
  TFont font;
  font.Name = "Anything";
  font.Height = -20;
  canvas.SetFont(font);
  const TTextMetrics m = canvas.TextMetrics();
  EXPECT_EQ(m.Ascent, 15);
  EXPECT_EQ(m.Descent, 5);
  EXPECT_EQ(m.Height, 20);
  EXPECT_EQ(canvas.TextExtent("abc"), (TSize{30, 20}));
  font.Bold = true;
  canvas.SetFont(font);
  EXPECT_EQ(canvas.TextWidth("abc"), 33);
  font.Height = 0; // drawn at one pixel
  canvas.SetFont(font);
  EXPECT_EQ(canvas.TextMetrics().Height, 1);
}

TEST(FixedMetricsCanvas, RecordsTextAtItsBaselineWithTheFontInEffect)
{
  TFixedMetricsCanvas canvas;
  TFont font;
  font.Height = -8; // ascent 6, descent 2, 4 pixels a character
  font.Color = 0x0000FF;
  canvas.SetFont(font);
  canvas.TextOut(10, 20, "ab"); // top alignment: baseline at 20 + ascent
  canvas.SetTextAlign({THorizontalTextAlign::Right, TVerticalTextAlign::Baseline});
  canvas.TextOut(50, 40, "xyz");
  canvas.MoveTo(1, 2);
  canvas.LineTo(3, 4);
  const auto texts = canvas.CallsOf(TCanvasCall::TKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Points[0], (TPoint{10, 26}));
  EXPECT_EQ(texts[0].Rect, (TRect{10, 20, 18, 28}));
  EXPECT_EQ(texts[0].Font.Color, 0x0000FFu);
  EXPECT_EQ(texts[1].Points[0], (TPoint{38, 40}));
  EXPECT_EQ(texts[1].Text, "xyz");
  const auto lines = canvas.CallsOf(TCanvasCall::TKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{1, 2}, {3, 4}}));
}

} // namespace
} // namespace vt
