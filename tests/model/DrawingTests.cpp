/*
 * Pixel checks of the drawing code: objects and a page are painted on small off-screen canvases at
 * a known scale, and single pixels are read back. Context builds the drawing context from a scale,
 * a mode and, where wanted, a second canvas that receives hit colours instead of visible ones. The
 * tests call EnsureGuiApplication before they make a canvas.
 */
#include "tests/support/TestObjects.h"

#include "model/DiagramPage.h"
#include "platform/GuiSession.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

TDrawContext Context(double scale, uint8_t mode, TCanvas* hitCanvas = nullptr)
{
  TDrawContext c;
  c.ScaleX = c.ScaleY = scale;
  c.Mode = mode;
  c.HitCanvas = hitCanvas;
  return c;
}

TEST(Drawing, SelectionHandlesPaintTheirIdsOnTheHitCanvas)
{
  EnsureGuiApplication();
  THitCanvas screen(60, 40), hit(60, 40);
  TTestBox box({100, 100, 500, 300});
  const TDrawContext context = Context(0.1, rmEditing, &hit.Canvas());  // device (10, 10) - (50, 30)

  box.DrawSelection(screen.Canvas(), context, 3);
  EXPECT_EQ(hit.ColorAt(30, 10), HitNothing) << "nothing while not selected";

  box.Selected = true;
  box.DrawSelection(screen.Canvas(), context, 3);
  const struct {
    int32_t x, y;
    int handle;
  } handles[] = {{30, 10, hdTopMiddle},    {30, 30, hdBottomMiddle}, {10, 20, hdLeftMiddle},
                 {50, 20, hdRightMiddle},  {10, 10, hdTopLeft},      {50, 10, hdTopRight},
                 {10, 30, hdBottomLeft},   {50, 30, hdBottomRight}};
  for (const auto& h : handles) {
    // The low 16 bits hold the object index passed to DrawSelection, the bits above them the
    // handle, so one pixel tells which object and which handle was hit.
    const TColor expected = 3 | TColor(h.handle) << 16;
    EXPECT_EQ(hit.ColorAt(h.x, h.y), expected) << "handle " << h.handle;
    // The square runs from 4 pixels before the handle's point to at most 4 after it: for the top
    // middle handle at (30, 10), pixel (26, 6) is painted and (35, 15) is not.
    EXPECT_EQ(hit.ColorAt(h.x - 4, h.y - 4), expected) << "the square's first corner, handle " << h.handle;
    EXPECT_EQ(hit.ColorAt(h.x + 5, h.y + 5), HitNothing) << "the square ends before x + 5, handle " << h.handle;
  }
  EXPECT_EQ(hit.ColorAt(30, 20), HitNothing) << "the handles only, not the object";
  EXPECT_EQ(screen.ColorAt(6, 6), clBlack) << "the frame's pattern starts black at even pixels";
  EXPECT_EQ(screen.ColorAt(7, 6), clWhite);
}

TEST(Drawing, LinkPointCrossesAppearOnlyWhileLinkPointsAreShown)
{
  EnsureGuiApplication();
  for (uint8_t mode : {rmEditing, rmEditingLinkPoints, rmOutput}) {
    THitCanvas screen(40, 40);
    TTestBox box({0, 0, 200, 200});
    // Link points are fractions of the box: 0.5 and 0.25 of 200 units give (100, 50), which is
    // pixel (10, 5) at scale 0.1.
    box.LinkPoints = {{0.5, 0.25}};
    box.Draw(screen.Canvas(), Context(0.1, mode), 0);  // the point at device (10, 5)
    const TColor shown = mode == rmEditingLinkPoints ? TColor(0x0000FF) : HitNothing;
    // The centre and the four ends of two diagonal strokes, 2 pixels out each way.
    for (const TPoint p : {TPoint{10, 5}, TPoint{8, 3}, TPoint{12, 7}, TPoint{12, 3}, TPoint{8, 7}})
      EXPECT_EQ(screen.ColorAt(p.X, p.Y), shown) << "mode " << int(mode) << " at " << p.X << "," << p.Y;
  }
}

TEST(Drawing, PageBackgroundAndShadowStrips)
{
  EnsureGuiApplication();
  for (uint8_t mode : {rmEditing, rmOutput}) {
    THitCanvas screen(560, 780);
    TDiagramPage page;
    page.Reset(nullptr);
    page.DrawBackground(screen.Canvas(), Context(0.001, mode));  // sheet (0, 0) - (529, 748), shadow 2 px
    EXPECT_EQ(screen.ColorAt(100, 100), mode == rmEditing ? 0xF0F7F9u : 0xFFFFFFu);
    EXPECT_EQ(screen.ColorAt(0, 100), clBlack);
    // With a 2 pixel shadow the right strip covers columns 529 and 530 and the bottom strip rows
    // 748 and 749.
    EXPECT_EQ(screen.ColorAt(529, 100), ShadowColor);
    EXPECT_EQ(screen.ColorAt(530, 747), ShadowColor);
    EXPECT_EQ(screen.ColorAt(529, 1), HitNothing) << "the right strip starts the shadow offset down";
    EXPECT_EQ(screen.ColorAt(100, 749), ShadowColor);
    EXPECT_EQ(screen.ColorAt(1, 749), HitNothing) << "the bottom strip starts the shadow offset right";
  }
}

} // namespace
} // namespace vt::test
