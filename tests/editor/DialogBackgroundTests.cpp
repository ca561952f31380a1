#include "editor/DialogBackground.h"
#include "platform/GuiSession.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vt {
namespace {

QPalette TestPalette()
{
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(200, 200, 200));
  palette.setColor(QPalette::Dark, QColor(100, 100, 100));
  return palette;
}

bool Near(QRgb pixel, QColor expected)
{
  return std::abs(qRed(pixel) - expected.red()) <= 1 && std::abs(qGreen(pixel) - expected.green()) <= 1 &&
         std::abs(qBlue(pixel) - expected.blue()) <= 1;
}

TEST(DialogBackgroundTest, RunsFromALightCornerToAShadedOneWithTheFaceBetween)
{
  EnsureGuiApplication();
  const QImage image = MakeDialogBackgroundImage(TestPalette());
  ASSERT_EQ(image.size(), QSize(256, 256));
  EXPECT_TRUE(Near(image.pixel(0, 0), QColor(237, 237, 237)));    // 70 % white, 30 % face
  EXPECT_TRUE(Near(image.pixel(255, 255), QColor(160, 160, 160))); // 40 % shadow, 60 % face
  EXPECT_TRUE(Near(image.pixel(255, 0), QColor(200, 200, 200)));
  EXPECT_TRUE(Near(image.pixel(0, 255), QColor(200, 200, 200)));
}

TEST(DialogBackgroundTest, TheGripFillsTriangleBelowTheDiagonalOfItsCells)
{
  EnsureGuiApplication();
  const QPalette palette = TestPalette();
  QImage target(180, 180, QImage::Format_RGB32);  // grip cells of 180 / 9 = 20, at most 16 pixels
  QPainter painter(&target);
  PaintDialogBackground(painter, target.size(), MakeDialogBackgroundImage(palette), palette);
  painter.end();
  const QColor fill(150, 150, 150);
  // The last cell of the bottom row: filled below its diagonal, background above it.
  EXPECT_TRUE(Near(target.pixel(176, 176), fill));
  EXPECT_FALSE(Near(target.pixel(166, 166 - 4), fill));
  // Four cells in the bottom row, one in the top row of the grip.
  EXPECT_TRUE(Near(target.pixel(180 - 4 * 16 + 12, 176), fill));
  EXPECT_FALSE(Near(target.pixel(180 - 5 * 16 + 12, 176), fill));
  EXPECT_TRUE(Near(target.pixel(176, 180 - 4 * 16 + 12), fill));
}

} // namespace
} // namespace vt
