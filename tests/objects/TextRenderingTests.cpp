// Text objects drawn with the installed fonts: the layout takes its lengths from the canvas, so the block it
// reports holds the ink, whatever the font's real metrics are. No check depends on glyph pixels.
#include "objects/TextObject.h"

#include "tests/support/TestBitmap.h"

#include "platform/GuiSession.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(TextRendering, InkStaysInsideTheReportedBlock)
{
  EnsureGuiApplication();
  // Exact colours: text is not smoothed, so every ink pixel has the text colour.
  test::TTestBitmap bitmap(400, 300, TCanvasKind::Hit);
  const TFont defaultFont{.Name = "Arial", .Height = FontHeightOfPoints(10)};
  TDrawContext context;
  context.ScaleX = context.ScaleY = 4.0 / 889;  // 4 pixels per point
  context.DefaultFont = &defaultFont;

  TTextObject text;
  text.Bounds = {0, 0, 400 * 889 / 4, 300 * 889 / 4};
  text.TextColor = RGBColor(0, 0, 0xFF);
  text.TextHAlign = haCenter;
  text.Text = "Wide line\\n\\Bbold\\b x\\H2\\h\\n\\14Big";
  text.Draw(bitmap.Canvas(), context, 0);

  const auto ink = bitmap.InkBounds();
  ASSERT_TRUE(ink.has_value());
  const TRect& block = text.TextRect;
  EXPECT_GE(ink->Left, block.Left);
  EXPECT_GE(ink->Top, block.Top);
  EXPECT_LE(ink->Right, block.Right);
  EXPECT_LE(ink->Bottom, block.Bottom);
  // Centred in both directions.
  EXPECT_LE(std::abs((block.Left + block.Right) - 400), 1);
  EXPECT_LE(std::abs((block.Top + block.Bottom) - 300), 1);

  const std::vector<TColor> colors = bitmap.Colors();
  EXPECT_EQ(colors.size(), 2u);  // white and the text colour
  EXPECT_GT(bitmap.CountOf(RGBColor(0, 0, 0xFF)), 0);
}

} // namespace
} // namespace vt
