// The antialiasing merge and its driver, with drawings made straight on the canvas in the way objects
// behave in each render mode.
#include "render/DiagramAntialiasingDrawing.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vt {
namespace {

// The fields of a drawing context the driver works on.
struct TTestContext {
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  double ScaleX = 1;
  double ScaleY = 1;
  uint8_t Mode = rmOutput;
  TPoint ToDevice(double x, double y) const
  {
    return {RoundInt(x * ScaleX) + OriginX, RoundInt(y * ScaleY) + OriginY};
  }
};

uint32_t Word(const TFastBitmap& bitmap, int32_t x, int32_t y)
{
  const uint8_t* p = bitmap.Row(y) + 4 * x;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

bool SamePixels(const TFastBitmap& a, const TFastBitmap& b)
{
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (Word(a, x, y) != Word(b, x, y)) return false;
  return true;
}

TEST(AntialiasTables, AveragesInLinearLight)
{
  const auto& average = AverageTable();
  const auto& weighted = WeightedTable();
  EXPECT_EQ(average[0 * 256 + 255], 186);  // 255 * 0.5^(1/2.2)
  EXPECT_EQ(weighted[255 * 256 + 0], 212); // 255 * (2/3)^(1/2.2): two parts white
  EXPECT_EQ(weighted[0 * 256 + 255], 155); // 255 * (1/3)^(1/2.2): one part white
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(average[v * 257], v);
    EXPECT_EQ(weighted[v * 257], v);
    EXPECT_EQ(average[v * 256 + 40], average[40 * 256 + v]);
  }
}

TEST(AntialiasMerge, OnlyPixelsNearADifferenceTakeTheSupersampledBlock)
{
  TFastBitmap reference(6, 5, 32, clWhite);
  TFastBitmap target(6, 5, 32, clWhite);
  TFastBitmap supersampled(12, 10, 32, clBlack);
  target.Row(2)[4 * 3] = 0; // pixel (3, 2) lost its blue in the first pass
  target.Row(0)[0] = 0;     // the border is never compared
  CombineSupersampled(reference, supersampled, target);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool nearDifference = std::abs(x - 3) <= 1 && std::abs(y - 2) <= 1;
      const uint32_t expected = nearDifference ? 0x000000u : (x == 0 && y == 0 ? 0xFFFF00u : 0xFFFFFFu);
      EXPECT_EQ(Word(target, x, y), expected) << x << "," << y;
    }
}

TEST(AntialiasMerge, DifferencesBesideTheBorderMarkTheBorderToo)
{
  TFastBitmap reference(7, 5, 32, clWhite);
  TFastBitmap target(7, 5, 32, clWhite);
  TFastBitmap supersampled(14, 10, 32, clBlack);
  target.Row(1)[4 * 1 + 1] = 0; // (1, 1): its block reaches the first row and column
  target.Row(3)[4 * 5 + 2] = 0; // (5, 3): the last row and column
  CombineSupersampled(reference, supersampled, target);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool marked = (x <= 2 && y <= 2) || (x >= 4 && y >= 2);
      EXPECT_EQ(Word(target, x, y), marked ? 0x000000u : 0xFFFFFFu) << x << "," << y;
    }
}

TEST(AntialiasMerge, WeightsRedLeftAndBlueRight)
{
  TFastBitmap reference(3, 3, 32, clWhite);
  TFastBitmap target(3, 3, 32, clBlack);
  TFastBitmap supersampled(6, 6, 32, clWhite);
  // The block of the centre pixel: black on the left column, white on the right.
  for (int32_t y = 2; y < 4; ++y) std::fill_n(supersampled.Row(y) + 4 * 2, 3, uint8_t{0});
  CombineSupersampled(reference, supersampled, target);
  const uint8_t* centre = target.Row(1) + 4;
  EXPECT_EQ(centre[2], 155); // red: two parts of the black left pixel
  EXPECT_EQ(centre[1], 186); // green: the plain average
  EXPECT_EQ(centre[0], 212); // blue: two parts of the white right pixel
}

TEST(AntialiasMerge, RefusesBitmapsThatDoNotFit)
{
  TFastBitmap a(4, 4, 32, clWhite);
  TFastBitmap b(8, 7, 32, clWhite);
  TFastBitmap c(4, 4, 24, clWhite);
  EXPECT_THROW(CombineSupersampled(a, b, a), Exception);
  TFastBitmap big(8, 8, 32, clWhite);
  EXPECT_THROW(CombineSupersampled(a, big, c), Exception);
}

TEST(AntialiasMerge, DoublingReplicatesPixelsExactly)
{
  TFastBitmap source(3, 2, 32, clWhite);
  source.Row(1)[4 * 2 + 1] = 0x42;
  TFastBitmap doubled;
  StretchDoubled(source, doubled);
  ASSERT_EQ(doubled.Width(), 6);
  ASSERT_EQ(doubled.Height(), 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(Word(doubled, x, y), Word(source, x / 2, y / 2));
}

// A page of text and axis-aligned rectangles: every object draws itself completely in the first pass.
void DrawCrispPage(TCanvas& canvas, const TTestContext& c)
{
  const TPoint a = c.ToDevice(5, 5);
  const TPoint b = c.ToDevice(60, 30);
  canvas.SetPen({clBlack, 1, TPenStyle::Solid});
  canvas.SetBrush(TBrush::SolidBrush(0x80C0FF));
  canvas.Rectangle(a.X, a.Y, b.X, b.Y);
  canvas.SetBrush(TBrush::ClearBrush());
  TFont font;
  font.Height = -RoundInt(12 * c.ScaleY);
  canvas.SetFont(font);
  const TPoint t = c.ToDevice(10, 10);
  canvas.TextOut(t.X, t.Y, "Crisp text");
}

TEST(AntialiasDriver, CrispDrawingsComeOutUnchanged)
{
  const TAntialiasPasses<TTestContext> passes{{}, DrawCrispPage, DrawCrispPage};
  TFastBitmap plain(80, 40, 32, clWhite);
  RenderAntialiased(plain, TTestContext{}, clWhite, false, passes);
  TFastBitmap smoothed(80, 40, 32, clWhite);
  RenderAntialiased(smoothed, TTestContext{}, clWhite, true, passes);
  EXPECT_TRUE(SamePixels(plain, smoothed));
  EXPECT_NE(Word(plain, 20, 15), 0xFFFFFFu); // something was drawn
}

// A diagonal line as a line object draws it: left out of the first pass, drawn by the others.
struct TDiagonalLine {
  bool NeedsAntialias = false;
  void Draw(TCanvas& canvas, const TTestContext& c)
  {
    NeedsAntialias = c.Mode == rmFirstAntialiasPass;
    if (NeedsAntialias) return;
    const TPoint from = c.ToDevice(4, 4);
    const TPoint to = c.ToDevice(36, 36);
    canvas.SetPen({clBlack, RoundInt(1 * c.ScaleX), TPenStyle::Solid});
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
  }
  void DrawAntialiased(TCanvas& canvas, const TTestContext& c)
  {
    if (NeedsAntialias) Draw(canvas, c);
  }
};

TEST(AntialiasDriver, DiagonalLinesGetIntermediateValuesWithShiftedChannels)
{
  TDiagonalLine line;
  const TAntialiasPasses<TTestContext> passes{
    {},
    [&](TCanvas& canvas, const TTestContext& c) { line.Draw(canvas, c); },
    [&](TCanvas& canvas, const TTestContext& c) { line.DrawAntialiased(canvas, c); },
  };
  TFastBitmap bitmap(40, 40, 32, clWhite);
  RenderAntialiased(bitmap, TTestContext{}, clWhite, true, passes);
  int intermediate = 0;
  int channelsApart = 0;
  for (int32_t y = 8; y < 32; ++y)
    for (int32_t x = y - 2; x <= y + 2; ++x) {
      const uint8_t* p = bitmap.Row(y) + 4 * x;
      intermediate += (p[1] > 0 && p[1] < 255);
      channelsApart += p[0] != p[2];
    }
  EXPECT_GT(intermediate, 24);
  EXPECT_GT(channelsApart, 24);
  EXPECT_EQ(Word(bitmap, 30, 5), 0xFFFFFFu); // far from the line nothing changed
}

TEST(AntialiasDriver, DrawsOverAPictureWhenThereIsNoBackgroundColour)
{
  TDiagonalLine line;
  const TAntialiasPasses<TTestContext> passes{
    {},
    [&](TCanvas& canvas, const TTestContext& c) { line.Draw(canvas, c); },
    [&](TCanvas& canvas, const TTestContext& c) { line.DrawAntialiased(canvas, c); },
  };
  TFastBitmap bitmap(40, 40, 32, 0x00FF00);
  RenderAntialiased(bitmap, TTestContext{}, std::nullopt, true, passes);
  EXPECT_EQ(Word(bitmap, 30, 5), 0x00FF00u); // the picture stays
  EXPECT_EQ(Word(bitmap, 2, 38), 0x00FF00u);
  const uint8_t* onLine = bitmap.Row(20) + 4 * 20;
  EXPECT_LT(onLine[1], 0xC0); // the line was merged over it
}

TEST(AntialiasDriver, OtherDepthsAndNoAntialiasDrawPlainlyInTheCallersMode)
{
  std::vector<uint8_t> modes;
  const TAntialiasPasses<TTestContext> passes{
    {}, [&](TCanvas&, const TTestContext& c) { modes.push_back(c.Mode); }, {}};
  TFastBitmap colour24(10, 10, 24, clWhite);
  TTestContext context;
  context.Mode = rmPreview;
  RenderAntialiased(colour24, context, clWhite, true, passes);
  TFastBitmap colour32(10, 10, 32, clWhite);
  RenderAntialiased(colour32, context, clWhite, false, passes);
  EXPECT_EQ(modes, (std::vector<uint8_t>{rmPreview, rmPreview}));
}

TEST(AntialiasDriver, ShadowsArePaintedInEveryPassButTheFirst)
{
  struct TCall { char Pass; uint8_t Mode; TTestContext Context; };
  std::vector<TCall> calls;
  // The layers leave a pixel out of the first pass, which gives the merge something to do.
  auto record = [&](char pass) {
    return [&calls, pass](TCanvas& canvas, const TTestContext& c) {
      calls.push_back({pass, c.Mode, c});
      if (pass == 'L' && c.Mode == rmOutput) canvas.SetPixel(5, 5, clBlack);
    };
  };
  const TAntialiasPasses<TTestContext> passes{record('S'), record('L'), record('A')};
  TFastBitmap bitmap(10, 10, 32, clWhite);
  TTestContext context{3, 4, 0.5, 0.25, rmOutput};
  RenderAntialiased(bitmap, context, clWhite, true, passes);
  const std::string order = [&] { std::string s; for (auto& c : calls) s += c.Pass; return s; }();
  EXPECT_EQ(order, "SLLSA"); // reference: shadows, layers; first pass: layers; supersampled: shadows, redraw
  EXPECT_EQ(calls[0].Mode, rmShadows);
  EXPECT_EQ(calls[1].Mode, rmOutput);
  EXPECT_EQ(calls[2].Mode, rmFirstAntialiasPass);
  EXPECT_EQ(calls[3].Mode, rmShadows);
  EXPECT_EQ(calls[4].Mode, rmOutput);
  const TTestContext& doubled = calls[4].Context;
  EXPECT_EQ(doubled.OriginX, 7);
  EXPECT_EQ(doubled.OriginY, 9);
  EXPECT_EQ(doubled.ScaleX, 1.0);
  EXPECT_EQ(doubled.ScaleY, 0.5);
  EXPECT_EQ(calls[3].Context.OriginX, 7);
}

TEST(AntialiasDriver, WithNothingLeftOutTheFirstPassIsThePicture)
{
  std::string order;
  const TAntialiasPasses<TTestContext> passes{
    [&](TCanvas&, const TTestContext&) { order += 'S'; },
    [&](TCanvas& canvas, const TTestContext&) {
      order += 'L';
      canvas.SetPixel(5, 5, clBlack);
    },
    [&](TCanvas& canvas, const TTestContext&) {
      order += 'A';
      canvas.SetPixel(10, 10, 0x0000FF);
    },
  };
  TFastBitmap bitmap(10, 10, 32, clWhite);
  RenderAntialiased(bitmap, TTestContext{}, clWhite, true, passes);
  EXPECT_EQ(order, "SLL"); // no supersampled pass
  EXPECT_EQ(Word(bitmap, 5, 5), 0u);
  EXPECT_EQ(Word(bitmap, 5, 6), 0xFFFFFFu);
}

} // namespace
} // namespace vt
