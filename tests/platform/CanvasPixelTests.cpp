// Pixel rules of the Qt canvas that the drawing code depends on: end-exclusive figures and lines, one-pixel
// pens, round wide pens, odd-even polygon fill, pattern brushes, pictures, and exact hit colours.
#include "tests/support/TestBitmap.h"

#include "foundation/Errors.h"
#include "platform/GuiSession.h"
#include "platform/HitCanvas.h"
#include "platform/QtCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vt {
namespace {

using test::TTestBitmap;

// An index-coded colour as objects paint it: list index 0x0102 in red and green, handle 5 in blue.
constexpr TColor HitColor = 0x050201;

struct TFigureCase {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
  TRect ExpectedInk;
};

void SolidPenAndBrush(TCanvas& canvas, int32_t penWidth)
{
  canvas.SetPen({HitColor, penWidth, TPenStyle::Solid});
  canvas.SetBrush(TBrush::SolidBrush(HitColor));
}

// Every figure covers exactly its rectangle without the right column and bottom row, and on the hit
// canvas every pixel it touches carries exactly the colour it was drawn in.
TEST(CanvasPixels, FiguresAreEndExclusiveAndHitColoursExact)
{
  const TFigureCase cases[] = {
    {"rectangle", [](TCanvas& c) { SolidPenAndBrush(c, 0); c.Rectangle(2, 3, 12, 9); }, {2, 3, 12, 9}},
    {"rectangle without pen", [](TCanvas& c) {
       c.SetPen({0, 0, TPenStyle::Clear}); c.SetBrush(TBrush::SolidBrush(HitColor)); c.Rectangle(2, 3, 12, 9);
     }, {2, 3, 12, 9}},
    {"rectangle given right to left", [](TCanvas& c) { SolidPenAndBrush(c, 1); c.Rectangle(12, 9, 2, 3); },
     {2, 3, 12, 9}},
    {"ellipse", [](TCanvas& c) { SolidPenAndBrush(c, 0); c.Ellipse(1, 2, 21, 12); }, {1, 2, 21, 12}},
    {"ellipse without pen", [](TCanvas& c) {
       c.SetPen({0, 0, TPenStyle::Clear}); c.SetBrush(TBrush::SolidBrush(HitColor)); c.Ellipse(1, 2, 21, 12);
     }, {1, 2, 21, 12}},
    {"rounded rectangle", [](TCanvas& c) { SolidPenAndBrush(c, 0); c.RoundRect(3, 1, 23, 15, 8, 6); },
     {3, 1, 23, 15}},
    {"fill", [](TCanvas& c) { c.SetBrush(TBrush::SolidBrush(HitColor)); c.FillRect({4, 4, 9, 6}); }, {4, 4, 9, 6}},
    {"frame", [](TCanvas& c) { c.SetBrush(TBrush::SolidBrush(HitColor)); c.FrameRect({4, 4, 9, 8}); }, {4, 4, 9, 8}},
    {"polygon", [](TCanvas& c) {
       SolidPenAndBrush(c, 0);
       const TPoint p[] = {{2, 2}, {20, 2}, {20, 14}};
       c.Polygon(p);
     }, {2, 2, 21, 15}},
  };
  for (const TFigureCase& figure : cases) {
    SCOPED_TRACE(figure.Name);
    TTestBitmap hit(30, 20, TCanvasKind::Hit);
    figure.Draw(hit.Canvas());
    const auto ink = hit.InkBounds();
    ASSERT_TRUE(ink.has_value());
    EXPECT_EQ(*ink, figure.ExpectedInk);
    for (TColor color : hit.Colors()) EXPECT_TRUE(color == clWhite || color == HitColor) << std::hex << color;
  }
}

TEST(CanvasPixels, OutlineAndInteriorMeetAtTheExclusiveEdge)
{
  TTestBitmap bitmap(16, 12);
  bitmap.Canvas().SetPen({clBlack, 0, TPenStyle::Solid});
  bitmap.Canvas().SetBrush(TBrush::SolidBrush(0x00FF00));
  bitmap.Canvas().Rectangle(2, 2, 10, 8);
  EXPECT_EQ(bitmap.At(2, 2), clBlack);
  EXPECT_EQ(bitmap.At(9, 7), clBlack); // the outline's last column and row are right - 1, bottom - 1
  EXPECT_EQ(bitmap.At(10, 5), clWhite);
  EXPECT_EQ(bitmap.At(5, 8), clWhite);
  EXPECT_EQ(bitmap.At(3, 3), 0x00FF00u);
  EXPECT_EQ(bitmap.At(8, 6), 0x00FF00u);
}

// Lines leave out their end point; pens of width 0 and 1 both draw one pixel wide.
TEST(CanvasPixels, LinesExcludeTheirEndPoint)
{
  struct { TPoint From, To; TRect Ink; } lines[] = {
    {{2, 3}, {9, 3}, {2, 3, 9, 4}},
    {{9, 3}, {2, 3}, {3, 3, 10, 4}},
    {{4, 1}, {4, 8}, {4, 1, 5, 8}},
    {{1, 1}, {7, 7}, {1, 1, 7, 7}},
  };
  for (int32_t width : {0, 1}) {
    for (const auto& line : lines) {
      TTestBitmap bitmap(12, 10);
      bitmap.Canvas().SetPen({clBlack, width, TPenStyle::Solid});
      bitmap.Canvas().MoveTo(line.From.X, line.From.Y);
      bitmap.Canvas().LineTo(line.To.X, line.To.Y);
      EXPECT_EQ(bitmap.InkBounds(), line.Ink) << "width " << width << " to " << line.To.X << "," << line.To.Y;
      EXPECT_EQ(bitmap.Canvas().PenPos(), line.To);
    }
  }
}

// Horizontal and vertical lines go straight into the pixels; every pixel up to the end takes the pen,
// and nothing beyond the surface or the clip, also under a shift.
TEST(CanvasPixels, AxisLinesStopAtTheirEndTheSurfaceAndTheClip)
{
  constexpr TColor LineColor = 0x2050A0;
  struct { const char* Name; TPoint From, To; TRect Ink; } lines[] = {
    {"left to right", {3, 4}, {20, 4}, {3, 4, 20, 5}},
    {"right to left", {20, 6}, {3, 6}, {4, 6, 21, 7}},
    {"top down", {5, 2}, {5, 15}, {5, 2, 6, 15}},
    {"bottom up", {7, 15}, {7, 2}, {7, 3, 8, 16}},
    {"one pixel", {9, 9}, {10, 9}, {9, 9, 10, 10}},
    {"no length", {9, 11}, {9, 11}, {}},
    {"across the surface", {-5000, 1}, {5000, 1}, {0, 1, 25, 2}},
    {"down the surface", {1, 5000}, {1, -5000}, {1, 0, 2, 17}},
    {"on the last column", {24, 3}, {24, 16}, {24, 3, 25, 16}},
    {"beside the surface", {25, 3}, {25, 16}, {}},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.Name);
    for (const bool clipped : {false, true}) {
      TTestBitmap bitmap(25, 17);
      TCanvas& canvas = bitmap.Canvas();
      TRect expected = line.Ink;
      if (clipped) {
        // The same line shifted by (3, 2) and clipped to the device pixels (5, 4) .. (15, 12).
        canvas.SetWorldTransform({1, 0, 0, 1, 3, 2});
        canvas.IntersectClipRect({2, 2, 12, 10});
        expected = {std::max(expected.Left + 3, 5), std::max(expected.Top + 2, 4), std::min(expected.Right + 3, 15),
                    std::min(expected.Bottom + 2, 12)};
      }
      canvas.SetPen({LineColor, 1, TPenStyle::Solid});
      canvas.MoveTo(line.From.X, line.From.Y);
      canvas.LineTo(line.To.X, line.To.Y);
      for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 25; ++x) {
          const bool inked = x >= expected.Left && x < expected.Right && y >= expected.Top && y < expected.Bottom;
          ASSERT_EQ(bitmap.At(x, y), inked ? LineColor : clWhite) << x << "," << y << (clipped ? " clipped" : "");
        }
    }
  }
}

TEST(CanvasPixels, WidePensAreCentredWithRoundCaps)
{
  TTestBitmap bitmap(30, 20);
  bitmap.Canvas().SetPen({clBlack, 5, TPenStyle::Solid});
  bitmap.Canvas().MoveTo(8, 10);
  bitmap.Canvas().LineTo(20, 10);
  const auto ink = bitmap.InkBounds();
  ASSERT_TRUE(ink);
  EXPECT_EQ(ink->Top, 8);
  EXPECT_EQ(ink->Bottom, 13);
  EXPECT_EQ(ink->Left, 6); // the round cap reaches half the width beyond the end points
  EXPECT_EQ(ink->Right, 23);
  EXPECT_EQ(bitmap.At(6, 8), clWhite); // rounded, not square, at the corner of the cap
}

TEST(CanvasPixels, PolygonFillRuleIsAlternateUnlessWindingIsChosen)
{
  // A five-pointed star drawn in one stroke: its centre is covered twice.
  const TPoint star[] = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
  for (TPolyFillMode mode : {TPolyFillMode::Alternate, TPolyFillMode::Winding}) {
    TTestBitmap bitmap(40, 40);
    bitmap.Canvas().SetPen({0, 0, TPenStyle::Clear});
    bitmap.Canvas().SetBrush(TBrush::SolidBrush(clBlack));
    bitmap.Canvas().SetPolyFillMode(mode);
    bitmap.Canvas().Polygon(star);
    EXPECT_EQ(bitmap.At(20, 20), mode == TPolyFillMode::Alternate ? clWhite : clBlack);
    EXPECT_EQ(bitmap.At(20, 8), clBlack); // a point of the star
  }
}

TEST(CanvasPixels, RoundRectTakesCornerDiameters)
{
  TTestBitmap bitmap(50, 40);
  bitmap.Canvas().SetPen({0, 0, TPenStyle::Clear});
  bitmap.Canvas().SetBrush(TBrush::SolidBrush(clBlack));
  bitmap.Canvas().RoundRect(0, 0, 40, 30, 20, 10); // corner ellipse 20 x 10: radii 10 and 5
  EXPECT_EQ(bitmap.At(1, 0), clWhite);
  EXPECT_EQ(bitmap.At(12, 0), clBlack);   // past the corner's horizontal radius
  EXPECT_EQ(bitmap.At(0, 1), clWhite);
  EXPECT_EQ(bitmap.At(0, 7), clBlack);    // past its vertical radius
  EXPECT_EQ(bitmap.At(3, 2), clBlack);    // inside the quarter ellipse
  // Zero corners give the plain rectangle.
  TTestBitmap square(50, 40);
  square.Canvas().SetPen({0, 0, TPenStyle::Clear});
  square.Canvas().SetBrush(TBrush::SolidBrush(clBlack));
  square.Canvas().RoundRect(0, 0, 40, 30, 0, 0);
  EXPECT_EQ(square.CountOf(clBlack), 40 * 30);
}

TEST(CanvasPixels, ArcsKeepToTheirAngles)
{
  // Counter-clockwise from the ray to the east to the ray to the north: the top right quarter.
  TTestBitmap quarter(30, 30);
  quarter.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
  quarter.Canvas().Arc(0, 0, 21, 21, 21, 10, 10, 0);
  const auto ink = quarter.InkBounds();
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->Left, 10);
  EXPECT_LE(ink->Bottom, 11);
  EXPECT_EQ(ink->Right, 21);
  EXPECT_EQ(ink->Top, 0);
  // Equal rays draw the whole outline, which is the ellipse's.
  TTestBitmap whole(30, 30);
  whole.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
  whole.Canvas().Arc(0, 0, 21, 21, 21, 10, 21, 10);
  TTestBitmap ellipse(30, 30);
  ellipse.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
  ellipse.Canvas().SetBrush(TBrush::ClearBrush());
  ellipse.Canvas().Ellipse(0, 0, 21, 21);
  EXPECT_EQ(whole.CountOf(clBlack), ellipse.CountOf(clBlack));
  EXPECT_EQ(whole.InkBounds(), (TRect{0, 0, 21, 21}));
}

TEST(CanvasPixels, WideOutlinesSpreadEvenlyAroundTheFigure)
{
  TTestBitmap bitmap(60, 50);
  bitmap.Canvas().SetPen({clBlack, 5, TPenStyle::Solid});
  bitmap.Canvas().SetBrush(TBrush::SolidBrush(0x00FF00));
  bitmap.Canvas().Ellipse(10, 10, 41, 31);
  // The pen is centred on the one-pixel outline: two pixels out, two in.
  EXPECT_EQ(bitmap.InkBounds(), (TRect{8, 8, 43, 33}));
  EXPECT_EQ(bitmap.At(25, 20), 0x00FF00u);
  EXPECT_EQ(bitmap.At(25, 12), clBlack);
  EXPECT_EQ(bitmap.At(25, 13), 0x00FF00u);
}

TEST(CanvasPixels, TurnedFiguresStillDraw)
{
  TTestBitmap bitmap(60, 60);
  const double c = std::cos(0.5), s = std::sin(0.5);
  bitmap.Canvas().SetWorldTransform({c, s, -s, c, 30, 30});
  bitmap.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
  bitmap.Canvas().SetBrush(TBrush::SolidBrush(clBlack));
  bitmap.Canvas().Ellipse(-20, -10, 20, 10);
  bitmap.Canvas().RoundRect(-5, -5, 5, 5, 4, 4);
  const auto ink = bitmap.InkBounds();
  ASSERT_TRUE(ink);
  EXPECT_GT(ink->Height(), 20); // turned: taller than the unturned 20 pixels
  EXPECT_EQ(bitmap.At(30, 30), clBlack);
}

// Curved figures of every parity of size are mirror-symmetric and fill their box exactly; corners larger
// than the figure turn a rounded rectangle into the ellipse.
TEST(CanvasPixels, CurvedFiguresAreSymmetricInTheirBox)
{
  const TSize sizes[] = {{1, 1}, {2, 3}, {7, 4}, {16, 9}, {31, 6}, {40, 41}};
  for (const TSize size : sizes) {
    for (int32_t width : {0, 3}) {
      TTestBitmap bitmap(60, 60);
      bitmap.Canvas().SetPen({clBlack, width, TPenStyle::Solid});
      bitmap.Canvas().SetBrush(TBrush::SolidBrush(0x0000FF));
      bitmap.Canvas().Ellipse(10, 10, 10 + size.Width, 10 + size.Height);
      const int32_t spread = width / 2;
      EXPECT_EQ(bitmap.InkBounds(), (TRect{10 - spread, 10 - spread, 10 + size.Width + spread, 10 + size.Height + spread}))
          << size.Width << "x" << size.Height << " pen " << width;
      for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x) {
          const int32_t mx = 20 + size.Width - 1 - x;
          const int32_t my = 20 + size.Height - 1 - y;
          if (mx < 0 || my < 0 || mx >= 60 || my >= 60) continue;
          ASSERT_EQ(bitmap.At(x, y), bitmap.At(mx, y)) << size.Width << "x" << size.Height << " at " << x << "," << y;
          ASSERT_EQ(bitmap.At(x, y), bitmap.At(x, my)) << size.Width << "x" << size.Height << " at " << x << "," << y;
        }
    }
  }
  TTestBitmap rounded(40, 30);
  rounded.Canvas().SetPen({clBlack, 0, TPenStyle::Solid});
  rounded.Canvas().RoundRect(2, 2, 30, 20, 500, 500);
  TTestBitmap ellipse(40, 30);
  ellipse.Canvas().SetPen({clBlack, 0, TPenStyle::Solid});
  ellipse.Canvas().Ellipse(2, 2, 30, 20);
  EXPECT_EQ(rounded.CountOf(clBlack), ellipse.CountOf(clBlack));
  EXPECT_EQ(rounded.InkBounds(), ellipse.InkBounds());
}

TEST(CanvasPixels, PatternBrushIsAnchoredAtTheDeviceOrigin)
{
  // The selection handles' brush: black at (0, 0) and (1, 1) of every 2 x 2 cell.
  const std::array<uint8_t, 8> checker = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  TTestBitmap bitmap(12, 12);
  bitmap.Canvas().SetBrush(TBrush::PatternBrush(checker, clBlack, clWhite));
  bitmap.Canvas().FillRect({3, 3, 11, 11});
  EXPECT_EQ(bitmap.At(4, 4), clBlack);
  EXPECT_EQ(bitmap.At(5, 5), clBlack);
  EXPECT_EQ(bitmap.At(5, 4), clWhite);
  EXPECT_EQ(bitmap.At(4, 5), clWhite);
  EXPECT_EQ(bitmap.At(3, 3), clBlack);
  EXPECT_EQ(bitmap.CountOf(clBlack), 32);
}

TEST(CanvasPixels, PlainStretchRepeatsWholePixelsAndMirrors)
{
  // A 2 x 2 picture in 24 bits (rows padded to 8 bytes): red, green / blue, white.
  uint8_t pixels[] = {0, 0, 255, 0, 255, 0, 0, 0,
                      255, 0, 0, 255, 255, 255, 0, 0};
  const TPixelBufferView picture{pixels, 2, 2, 24, 8};
  TTestBitmap bitmap(8, 8);
  bitmap.Canvas().StretchDraw({0, 0, 4, 4}, picture, false);
  EXPECT_EQ(bitmap.At(0, 0), 0x0000FFu);
  EXPECT_EQ(bitmap.At(1, 1), 0x0000FFu);
  EXPECT_EQ(bitmap.At(2, 1), 0x00FF00u);
  EXPECT_EQ(bitmap.At(1, 2), 0xFF0000u);
  // Right to left: the picture comes out mirrored.
  bitmap.Canvas().StretchDraw({8, 4, 4, 8}, picture, false);
  EXPECT_EQ(bitmap.At(7, 4), 0x0000FFu);
  EXPECT_EQ(bitmap.At(4, 4), 0x00FF00u);
}

TEST(CanvasPixels, PalettePicturesShowTheirPaletteColours)
{
  uint8_t pixels[] = {0, 1, 0, 0}; // one row of two pixels, padded
  const TPaletteEntry palette[] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
  TTestBitmap bitmap(4, 2);
  bitmap.Canvas().StretchDraw({0, 0, 4, 2}, {pixels, 2, 1, 8, 4, palette, 2}, false);
  EXPECT_EQ(bitmap.At(0, 0), 0x0000FFu);
  EXPECT_EQ(bitmap.At(3, 1), 0xFF0000u);
}

TEST(CanvasPixels, AlphaBlendMixesOnDisplayButNeverOnTheHitCanvas)
{
  uint8_t black[] = {0, 0, 0, 255};
  const TPixelBufferView picture{black, 1, 1, 32, 4};
  TTestBitmap display(4, 4);
  display.Canvas().AlphaBlend({0, 0, 4, 4}, picture, 128, false);
  EXPECT_NEAR(ColorRed(display.At(2, 2)), 127, 1);
  TTestBitmap hit(4, 4, TCanvasKind::Hit);
  hit.Canvas().AlphaBlend({0, 0, 4, 4}, picture, 128, false);
  EXPECT_EQ(hit.CountOf(clWhite), 16);
}

TEST(CanvasPixels, TransformClipAndSavedStates)
{
  TTestBitmap bitmap(20, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetBrush(TBrush::SolidBrush(clBlack));
  canvas.SaveState();
  canvas.SetWorldTransform({1, 0, 0, 1, 10, 5});
  canvas.IntersectClipRect({0, 0, 3, 3});
  canvas.SetBrush(TBrush::SolidBrush(0x0000FF));
  canvas.FillRect({0, 0, 8, 8});
  canvas.RestoreState();
  EXPECT_EQ(bitmap.InkBounds(), (TRect{10, 5, 13, 8}));
  EXPECT_EQ(bitmap.At(10, 5), 0x0000FFu);
  // Restored: no transform, no clip, the black brush.
  EXPECT_EQ(canvas.Brush().Color, clBlack);
  EXPECT_EQ(canvas.WorldTransform(), TXForm{});
  canvas.FillRect({0, 0, 2, 2});
  EXPECT_EQ(bitmap.At(1, 1), clBlack);
}

TEST(CanvasPixels, ExcludedRectanglesStayBlankUntilRestored)
{
  for (TCanvasKind kind : {TCanvasKind::Display, TCanvasKind::Hit}) {
    TTestBitmap bitmap(20, 20, kind);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SaveState();
    canvas.SetWorldTransform({1, 0, 0, 1, 2, 0});
    canvas.IntersectClipRect({0, 0, 15, 15});
    canvas.ExcludeClipRect({4, 4, 8, 6});
    canvas.SetPen({HitColor, 0, TPenStyle::Solid});
    canvas.SetBrush(TBrush::SolidBrush(HitColor));
    canvas.Ellipse(-10, -10, 30, 30); // a figure the canvas rasterises itself
    canvas.RestoreState();
    EXPECT_EQ(bitmap.InkBounds(), (TRect{2, 0, 17, 15}));
    EXPECT_EQ(bitmap.CountOf(clWhite), 20 * 20 - 15 * 15 + 4 * 2);
    EXPECT_EQ(bitmap.At(6, 4), clWhite);
    EXPECT_EQ(bitmap.At(9, 5), clWhite);
    EXPECT_EQ(bitmap.At(10, 6), HitColor);
    // Restored: the hole is gone with the clip.
    canvas.SetBrush(TBrush::SolidBrush(clBlack));
    canvas.FillRect({0, 0, 20, 20});
    EXPECT_EQ(bitmap.CountOf(clBlack), 20 * 20);
  }
}

// A clip of polygons takes the pixels a polygon fill of them takes, holes included, until restored.
TEST(CanvasPixels, PolygonClipsTakeThePixelsTheirFillWould)
{
  const std::vector<std::vector<TPoint>> framed = {{{2, 2}, {18, 2}, {18, 18}, {2, 18}},
                                                   {{6, 6}, {14, 6}, {14, 14}, {6, 14}}};
  const std::vector<std::vector<TPoint>> triangle = {{{1, 0}, {20, 3}, {4, 19}}};
  TTestBitmap filled(20, 20);
  filled.Canvas().SetPen({clBlack, 0, TPenStyle::Clear});
  filled.Canvas().SetBrush(TBrush::SolidBrush(HitColor));
  filled.Canvas().Polygon(triangle[0]);

  for (TCanvasKind kind : {TCanvasKind::Display, TCanvasKind::Hit}) {
    TTestBitmap bitmap(20, 20, kind);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SetBrush(TBrush::SolidBrush(HitColor));
    canvas.SaveState();
    canvas.IntersectClipPolygons(framed, TPolyFillMode::Alternate);
    canvas.FillRect({0, 0, 20, 20});
    canvas.RestoreState();
    EXPECT_EQ(bitmap.CountOf(HitColor), 16 * 16 - 8 * 8);
    EXPECT_EQ(bitmap.At(2, 17), HitColor);
    EXPECT_EQ(bitmap.At(6, 6), clWhite);
    EXPECT_EQ(bitmap.At(5, 13), HitColor);

    canvas.SetBrush(TBrush::SolidBrush(clWhite));
    canvas.FillRect({0, 0, 20, 20});
    canvas.SetBrush(TBrush::SolidBrush(HitColor));
    canvas.SaveState();
    canvas.IntersectClipPolygons(triangle, TPolyFillMode::Alternate);
    canvas.Ellipse(-10, -10, 40, 40); // spans the canvas writes itself, now through the clip
    canvas.RestoreState();
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(bitmap.At(x, y), filled.At(x, y)) << x << ", " << y;
  }
}

// Inverting and exclusive-or figures change every pixel they cover exactly once, so that drawing them twice
// leaves the picture as it was; fills, pixels and exact canvases copy.
TEST(CanvasPixels, RasterOperationsCombineWithThePixelsBeneath)
{
  constexpr TColor Green = 0x00FF00;
  constexpr TColor Blue = 0xFF0000;
  TTestBitmap bitmap(30, 30);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetBrush(TBrush::SolidBrush(Green));
  canvas.FillRect({0, 0, 15, 30});

  canvas.SetRasterOp(TRasterOp::Not);
  canvas.SetPen({Blue, 0, TPenStyle::Solid});
  canvas.MoveTo(5, 2);
  canvas.LineTo(25, 2);
  EXPECT_EQ(bitmap.At(5, 2), 0xFF00FFu);
  EXPECT_EQ(bitmap.At(24, 2), clBlack);
  EXPECT_EQ(bitmap.At(25, 2), clWhite);

  canvas.SetRasterOp(TRasterOp::Xor);
  const TPoint corner[] = {{2, 10}, {20, 10}, {20, 20}};
  canvas.Polyline(corner);
  EXPECT_EQ(bitmap.At(2, 10), Green ^ Blue);
  EXPECT_EQ(bitmap.At(20, 10), Blue ^ clWhite); // the shared vertex, once
  EXPECT_EQ(bitmap.At(20, 15), Blue ^ clWhite);
  EXPECT_EQ(bitmap.At(20, 20), clWhite);
  canvas.Polyline(corner);
  canvas.SetBrush(TBrush::SolidBrush(Blue));
  for (int twice = 0; twice < 2; ++twice) {
    canvas.Ellipse(3, 5, 27, 28);
    const TPoint triangle[] = {{1, 29}, {29, 1}, {29, 29}};
    canvas.Polygon(triangle);
  }
  canvas.SetRasterOp(TRasterOp::Not);
  canvas.MoveTo(5, 2);
  canvas.LineTo(25, 2);
  EXPECT_EQ(bitmap.CountOf(Green), 15 * 30);
  EXPECT_EQ(bitmap.CountOf(clWhite), 15 * 30);

  canvas.FillRect({0, 0, 1, 1});
  canvas.SetPixel(1, 0, Blue);
  EXPECT_EQ(bitmap.At(0, 0), Blue);
  EXPECT_EQ(bitmap.At(1, 0), Blue);

  TTestBitmap hit(10, 10, TCanvasKind::Hit);
  hit.Canvas().SetRasterOp(TRasterOp::Xor);
  SolidPenAndBrush(hit.Canvas(), 0);
  hit.Canvas().Rectangle(0, 0, 5, 5);
  hit.Canvas().Ellipse(0, 0, 5, 5);
  EXPECT_EQ(hit.CountOf(HitColor), 5 * 5);
}

// A canvas on a painter that someone else set up (a widget, a printer) draws beneath its transform.
TEST(CanvasPixels, ForeignPaintersKeepTheirOwnTransform)
{
  EnsureGuiApplication();
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.translate(5, 6);
    TQtCanvas canvas(painter);
    canvas.SetBrush(TBrush::SolidBrush(clBlack));
    canvas.FillRect({0, 0, 2, 2});
    canvas.SetWorldTransform({1, 0, 0, 1, 10, 0});
    canvas.SetPen({clBlack, 1, TPenStyle::Solid});
    canvas.Ellipse(0, 0, 3, 3);
  }
  EXPECT_EQ(image.pixel(5, 6), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(7, 8), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(16, 7), qRgb(0, 0, 0)); // centre of the ellipse at (15..17, 6..8)
  EXPECT_EQ(image.pixel(18, 7), qRgb(255, 255, 255));
}

TEST(CanvasPixels, PixelsReadBackWithoutTheFourthByte)
{
  TTestBitmap bitmap(4, 4);
  bitmap.Canvas().SetPixel(1, 2, 0x123456);
  EXPECT_EQ(bitmap.Canvas().GetPixel(1, 2), 0x123456u);
  EXPECT_EQ(bitmap.Canvas().GetPixel(4, 0), clNone);
  THitCanvas hit(5, 5);
  hit.Canvas().SetPixel(2, 2, HitColor);
  EXPECT_EQ(hit.ColorAt(2, 2), HitColor);
  EXPECT_EQ(hit.ColorAt(0, 0), HitNothing);
  EXPECT_EQ(hit.ColorAt(-1, 9), HitNothing);
  hit.Clear();
  EXPECT_EQ(hit.ColorAt(2, 2), HitNothing);
}

// Coordinates from far outside the view (a huge object at a high zoom) must cost no more than the view.
TEST(CanvasPixels, ExtremeCoordinatesAreHarmless)
{
  constexpr int32_t Far = 2'000'000'000;
  TTestBitmap bitmap(40, 30);
  TCanvas& canvas = bitmap.Canvas();
  for (int32_t width : {1, 7}) {
    canvas.SetPen({clBlack, width, TPenStyle::Solid});
    canvas.SetBrush(TBrush::SolidBrush(0x00FF00));
    canvas.Ellipse(-Far, -Far, Far, Far);
    canvas.RoundRect(-Far, 5, Far, Far, Far, Far);
    canvas.Arc(-Far, -Far, Far, Far, Far, 0, 0, -Far);
    canvas.Rectangle(-Far, -Far, Far, 10);
    canvas.FillRect({-Far, -Far, Far, Far});
    canvas.FrameRect({-Far, -Far, Far, Far});
    canvas.MoveTo(-Far, -Far);
    canvas.LineTo(Far, Far);
    const TPoint points[] = {{-Far, 0}, {Far, -Far}, {Far, Far}, {0, Far}};
    canvas.Polygon(points);
    canvas.Polyline(points);
    canvas.PolyBezier(points);
    canvas.TextOut(-Far, Far, "far away");
  }
  EXPECT_EQ(bitmap.At(20, 15), 0x00FF00u);
}

TEST(CanvasPixels, UnusableTargetsAreRefusedOrHarmless)
{
  uint8_t gray[4] = {};
  EXPECT_THROW(CreateBitmapCanvas({gray, 4, 1, 8, 4}), Exception);
  auto nothing = CreateBitmapCanvas(TPixelBufferView{});
  nothing->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(nothing->Size(), TSize{});
  EXPECT_EQ(nothing->GetPixel(0, 0), clNone);
  EXPECT_THROW(PixelBufferBytes(10, 10, 16), Exception);
  EXPECT_THROW(PixelBufferBytes(-1, 10, 32), Exception);
  EXPECT_THROW(PixelBufferBytes(100000, 100000, 32), Exception);
  EXPECT_THROW(THitCanvas(1 << 30, 1 << 30), Exception);
}

} // namespace
} // namespace vt
