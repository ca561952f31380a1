// The Windows metafile recorder: what is drawn on it plays back to what drawing directly gives, under
// transforms too; pictures beyond 16-bit coordinates take larger units and keep their size, or are refused;
// figures reaching beyond the 16-bit range are cut, not wrapped around.
#include "platform/EmfBytes.h"
#include "platform/GuiSession.h"
#include "platform/WmfRecorder.h"
#include "tests/platform/MetafileComparison.h"
#include "tests/support/TestBitmap.h"

#include <gtest/gtest.h>

#include <array>

namespace vt {
namespace {

using test::TTestBitmap;

QImage ImageOf(const TTestBitmap& bitmap)
{
  const TPixelBufferView& view = bitmap.View();
  return QImage(view.Bits, view.Width, view.Height, view.Stride, QImage::Format_RGB32);
}

// Most of what objects draw: text in each alignment on an opaque and on a clear background, figures with
// dashed, wide and one-pixel pens and with solid, pattern and clear brushes, curves, a picture, a clip
// inside a saved state, and a turned figure and text.
void DrawMixed(TCanvas& c)
{
  c.SetBrush(TBrush::SolidBrush(clWhite));
  c.FillRect({0, 0, 300, 200});
  TFont font;
  font.Height = -14;
  font.Color = RGBColor(0, 0, 0x80);
  c.SetFont(font);
  const struct {
    TTextAlign Align;
    TBrush Background;
    TPoint At;
    const char* Text;
  } texts[] = {
      {{}, TBrush::SolidBrush(RGBColor(0xFF, 0xFF, 0x80)), {5, 5}, "Top left"},
      {{THorizontalTextAlign::Center, TVerticalTextAlign::Baseline}, TBrush::ClearBrush(), {150, 30}, "Centred"},
      {{THorizontalTextAlign::Right, TVerticalTextAlign::Bottom}, TBrush::ClearBrush(), {295, 40}, "Right"},
  };
  for (const auto& t : texts) {
    c.SetTextAlign(t.Align);
    c.SetBrush(t.Background);
    c.TextOut(t.At.X, t.At.Y, t.Text);
  }
  c.SetTextAlign({});

  const struct {
    TPen Pen;
    TBrush Brush;
  } styles[] = {
      {{clBlack, 0, TPenStyle::Dash},
       TBrush::PatternBrush({0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}, RGBColor(0, 0x80, 0), clWhite)},
      {{RGBColor(0xC0, 0, 0), 3, TPenStyle::Solid}, TBrush::SolidBrush(RGBColor(0xD0, 0xD0, 0xFF))},
      {{clBlack, 0, TPenStyle::Solid}, TBrush::ClearBrush()},
  };
  for (int i = 0; i < 3; ++i) {
    c.SetPen(styles[i].Pen);
    c.SetBrush(styles[i].Brush);
    const int32_t top = 50 + 45 * (i % 2), left = 5 + 100 * (i / 2);
    c.Rectangle(left, top, left + 40, top + 35);
    c.RoundRect(left + 45, top, left + 95, top + 35, 16, 16);
    c.Ellipse(left + 100 - 5 * i, top, left + 140, top + 35);
  }
  c.Arc(250, 95, 295, 130, 295, 112, 250, 112);
  const std::array<TPoint, 7> curve{{{10, 150}, {40, 100}, {70, 190}, {100, 150}, {130, 110}, {150, 190}, {170, 150}}};
  c.PolyBezier(curve);
  c.FrameRect({175, 140, 200, 165});

  std::array<uint8_t, 4 * 4 * 4> pixels{};
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = uint8_t(i * 16), pixels[i + 2] = 0xFF, pixels[i + 3] = 0xFF;
  c.StretchDraw({205, 140, 235, 170}, {pixels.data(), 4, 4, 32, 16, nullptr, 0}, false);

  c.SaveState();
  c.IntersectClipRect({245, 140, 270, 165});
  c.SetBrush(TBrush::SolidBrush(RGBColor(0x80, 0, 0x80)));
  c.FillRect({240, 135, 295, 170});
  c.RestoreState();

  // Turned by 30 degrees about (240, 170).
  c.SetWorldTransform({0.866, -0.5, 0.5, 0.866, 240 - 0.866 * 240 - 0.5 * 170, 170 + 0.5 * 240 - 0.866 * 170});
  c.SetPen({clBlack, 0, TPenStyle::Solid});
  c.SetBrush(TBrush::SolidBrush(RGBColor(0xFF, 0xB0, 0x40)));
  c.Ellipse(215, 165, 265, 195);
  c.TextOut(150, 185, "Turned");
  c.ResetWorldTransform();
}

TEST(WmfRecorder, PlaysBackToWhatDrawingDirectlyGives)
{
  EnsureGuiApplication();
  TTestBitmap direct(300, 200);
  DrawMixed(direct.Canvas());
  TWmfRecorder recorder({300, 200});
  DrawMixed(recorder);
  const TMetafile metafile = recorder.Finish();
  EXPECT_EQ(metafile.Format(), TMetafileFormat::Windows);
  EXPECT_EQ(metafile.Size(), (TSize{300, 200}));
  EXPECT_LE(test::DifferingBlocks(ImageOf(direct), test::PlayMetafile(metafile, 300, 200)), 0.03);
}

TEST(WmfRecorder, LargePicturesTakeLargerUnitsAndKeepTheirSize)
{
  EnsureGuiApplication();
  // The size comes back in whole units: sides that are no multiple of the unit grow to the next one.
  const struct {
    TSize Size;
    int32_t Unit;
    TSize Played;
  } cases[] = {
      {{16383, 100}, 1, {16383, 100}},
      {{16384, 100}, 2, {16384, 100}},
      {{100, 50000}, 4, {100, 50000}},
      {{1572768, 10}, 96, {1572768, 96}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size.Width);
    TWmfRecorder recorder(c.Size);
    EXPECT_EQ(recorder.PixelsPerUnit(), c.Unit);
    EXPECT_EQ(recorder.Finish().Size(), c.Played);
  }
  EXPECT_THROW(TWmfRecorder({1572769, 10}), EMetafileError);

  // A red box near the far end of a picture 50000 pixels wide lands there when played back at a tenth.
  TWmfRecorder recorder({50000, 400});
  recorder.SetPen({clBlack, 0, TPenStyle::Clear});
  recorder.SetBrush(TBrush::SolidBrush(RGBColor(0xFF, 0, 0)));
  recorder.Rectangle(40000, 100, 40400, 300);
  TTestBitmap played(5000, 40);
  recorder.Finish().Draw(played.Canvas(), {0, 0, 5000, 40});
  EXPECT_EQ(played.InkBounds(), (TRect{4000, 10, 4040, 30}));
}

// Coordinates beyond 16 bits would wrap around to the other side; the recorder cuts figures at the edge
// of the range instead, far outside the picture, so that what shows keeps its place and its slope.
TEST(WmfRecorder, FiguresReachingFarOutAreCutNotWrapped)
{
  EnsureGuiApplication();
  const auto draw = [](TCanvas& c) {
    c.SetPen({clBlack, 0, TPenStyle::Solid});
    c.SetBrush(TBrush::SolidBrush(RGBColor(0x20, 0xA0, 0x40)));
    const std::array<TPoint, 3> wedge{{{20, 20}, {1000000, 150}, {20, 280}}};
    c.Polygon(wedge);
    const std::array<TPoint, 2> line{{{380, 20}, {-700000, 900000}}};
    c.Polyline(line);
    c.Ellipse(300, 200, 90000, 90000);
  };
  TTestBitmap direct(400, 300);
  draw(direct.Canvas());
  TWmfRecorder recorder({400, 300});
  draw(recorder);
  EXPECT_LE(test::DifferingBlocks(ImageOf(direct), test::PlayMetafile(recorder.Finish(), 400, 300)), 0.01);
}

} // namespace
} // namespace vt
