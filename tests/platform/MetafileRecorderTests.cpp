// The recorder: what is drawn on it plays back to the picture drawing directly gives, and the scene of
// shapes.svg recorded through our canvas calls plays back like the SVG (the fixture comparison).
#include "MetafileComparison.h"
#include "tests/support/TestBitmap.h"

#include "platform/EmfRecorder.h"
#include "platform/GuiSession.h"
#include "platform/QtCanvas.h"

#include <QBuffer>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <array>

namespace vt {
namespace {

using test::TTestBitmap;

// The drawing of tests/data/metafiles/shapes.svg in canvas calls.
void DrawShapes(TCanvas& c)
{
  c.SetPen({clBlack, 2, TPenStyle::Solid});
  c.SetBrush(TBrush::SolidBrush(RGBColor(0xD0, 0x20, 0x20)));
  c.Rectangle(9, 9, 91, 61);
  c.SetPen({clBlack, 0, TPenStyle::Clear});
  c.SetBrush(TBrush::SolidBrush(RGBColor(0x20, 0x60, 0xD0)));
  c.Ellipse(105, 15, 185, 65);
  c.SetBrush(TBrush::SolidBrush(RGBColor(0x20, 0xA0, 0x40)));
  const TPoint triangle[] = {{20, 140}, {70, 80}, {120, 140}};
  c.Polygon(triangle);
  c.SetPen({RGBColor(0x80, 0x40, 0x00), 4, TPenStyle::Solid});
  const TPoint curve[] = {{130, 90}, {150, 70}, {180, 120}, {190, 140}};
  c.PolyBezier(curve);
  c.SetPen({clBlack, 1, TPenStyle::Solid});
  c.MoveTo(10, 70);
  c.LineTo(190, 70);
}

// Everything else the recorder writes: text in several alignments on an opaque and a clear background,
// pattern and clear brushes, pictures stretched and blended, clipping inside a saved state, turned text.
void DrawMixed(TCanvas& c)
{
  c.SetBrush(TBrush::SolidBrush(clWhite));
  c.FillRect({0, 0, 160, 120});
  TFont font;
  font.Height = -14;
  font.Color = RGBColor(0, 0, 0x80);
  c.SetFont(font);
  c.SetBrush(TBrush::SolidBrush(RGBColor(0xFF, 0xFF, 0x80)));
  c.TextOut(5, 5, "Opaque");
  c.SetBrush(TBrush::ClearBrush());
  c.SetTextAlign({THorizontalTextAlign::Center, TVerticalTextAlign::Baseline});
  c.TextOut(80, 40, "Centred");
  c.SetTextAlign({});
  const std::array<uint8_t, 8> stripes{0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  c.SetBrush(TBrush::PatternBrush(stripes, RGBColor(0, 0x80, 0), clWhite));
  c.SetPen({clBlack, 0, TPenStyle::Dash});
  c.Rectangle(5, 50, 60, 80);
  c.FrameRect({70, 50, 100, 80});

  std::array<uint8_t, 4 * 4 * 4> pixels{};
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = uint8_t(i * 16), pixels[i + 2] = 0xFF, pixels[i + 3] = 0xFF;
  const TPixelBufferView picture{pixels.data(), 4, 4, 32, 16, nullptr, 0};
  c.StretchDraw({110, 50, 150, 90}, picture, false);
  c.AlphaBlend({110, 90, 150, 110}, picture, 128, false);

  c.SaveState();
  c.IntersectClipRect({10, 90, 40, 100});
  c.SetBrush(TBrush::SolidBrush(RGBColor(0x80, 0, 0x80)));
  c.FillRect({0, 85, 80, 115});
  c.RestoreState();
  c.SetPen({RGBColor(0xC0, 0, 0), 3, TPenStyle::Solid});
  c.RoundRect(50, 90, 100, 115, 10, 10);
  c.SetPixel(2, 118, clBlack);
}

int DifferingPixels(const TTestBitmap& a, const TTestBitmap& b)
{
  int differing = 0;
  for (int32_t y = 0; y < a.View().Height; ++y)
    for (int32_t x = 0; x < a.View().Width; ++x) differing += a.At(x, y) != b.At(x, y);
  return differing;
}

TEST(MetafileRecorder, PlaysBackToWhatDrawingDirectlyGives)
{
  for (auto draw : {&DrawShapes, &DrawMixed}) {
    TTestBitmap direct(200, 150);
    draw(direct.Canvas());
    TEmfRecorder recorder({200, 150});
    draw(recorder);
    TTestBitmap played(200, 150);
    recorder.Finish().Draw(played.Canvas(), {0, 0, 200, 150});
    // Figures land on the same pixels; text is placed character by character from its recorded advances,
    // which may move a glyph's smoothed edge by a pixel.
    EXPECT_LE(DifferingPixels(direct, played), 200 * 150 / 100);
  }
}

TEST(MetafileRecorder, RecordedShapesPlayBackLikeTheSvg)
{
  EnsureGuiApplication();
  TEmfRecorder recorder({200, 150});
  recorder.SetBrush(TBrush::SolidBrush(clWhite));
  recorder.FillRect({0, 0, 200, 150});
  DrawShapes(recorder);
  const TMetafile metafile = recorder.Finish();
  EXPECT_EQ(metafile.Size(), (TSize{200, 150}));
  const QImage expected = test::RenderSvg(QString(VT_TEST_DATA) + "/metafiles/shapes.svg", QRectF(0, 0, 200, 150),
                                          QSize(200, 150));
  // The canvas calls put the SVG's half-pixel stroke edges on whole pixels, which costs a percent of blocks
  // more than the fixtures' tolerance.
  EXPECT_LE(test::DifferingBlocks(expected, test::PlayMetafile(metafile, 200, 150)), 0.04);
}

// SVG output gets Qt's curves instead of a rectangle per row of every figure, and its one-pixel lines run
// along pixel centres, so that a smooth rendering shows them one pixel wide where pixels show them.
TEST(MetafileRecorder, SvgOutputKeepsCurvesAndSharpLines)
{
  EnsureGuiApplication();
  constexpr int Side = 200;
  auto draw = [](TCanvas& c) {
    c.SetPen({clBlack, 0, TPenStyle::Solid});
    c.SetBrush(TBrush::SolidBrush(0x0000FF));
    c.Ellipse(10, 10, 190, 150);
    c.RoundRect(20, 155, 180, 185, 30, 20);
    c.Arc(40, 40, 160, 120, 160, 80, 40, 80);
    c.MoveTo(5, 192);
    c.LineTo(195, 192);
  };
  QBuffer svg;
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(Side, Side));
    generator.setViewBox(QRect(0, 0, Side, Side));
    QPainter painter(&generator);
    TQtCanvas canvas(painter);
    draw(canvas);
  }
  EXPECT_LT(svg.data().count("<rect"), 5) << "rows of spans instead of curves";

  QImage rendered(Side, Side, QImage::Format_RGB32);
  rendered.fill(Qt::white);
  {
    QPainter painter(&rendered);
    QSvgRenderer(svg.data()).render(&painter);
  }
  EXPECT_EQ(rendered.pixel(100, 192), qRgb(0, 0, 0));
  EXPECT_EQ(rendered.pixel(100, 191), qRgb(255, 255, 255));
  EXPECT_EQ(rendered.pixel(100, 193), qRgb(255, 255, 255));
  EXPECT_EQ(rendered.pixel(20, 170), qRgb(0, 0, 0)); // the left edge of the rounded rectangle
  EXPECT_EQ(rendered.pixel(19, 170), qRgb(255, 255, 255));

  // The same figures as on pixels, but for the smoothed pixels along their edges.
  TTestBitmap pixels(Side, Side);
  draw(pixels.Canvas());
  int differing = 0, inked = 0;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      const TColor c = pixels.At(x, y);
      const QRgb r = rendered.pixel(x, y);
      inked += c != clWhite;
      differing += std::abs(qRed(r) - ColorRed(c)) > 128 || std::abs(qGreen(r) - ColorGreen(c)) > 128 ||
                   std::abs(qBlue(r) - ColorBlue(c)) > 128;
    }
  EXPECT_LT(differing, inked / 50);
}

// A pen replaced inside a saved state must still exist when the state is restored and selects it again.
TEST(MetafileRecorder, RestoredStatesSelectTheirObjectsAgain)
{
  constexpr TColor Red = 0x0000FF, Blue = 0xFF0000;
  TEmfRecorder recorder({20, 20});
  recorder.SetBrush(TBrush::SolidBrush(Red));
  recorder.SetPen({Red, 0, TPenStyle::Solid});
  recorder.Rectangle(0, 0, 5, 5);
  recorder.SaveState();
  recorder.SetBrush(TBrush::SolidBrush(Blue));
  recorder.SetPen({Blue, 0, TPenStyle::Solid});
  recorder.Rectangle(5, 0, 10, 5);
  recorder.RestoreState();
  recorder.Rectangle(10, 0, 15, 5);
  TTestBitmap played(20, 20);
  recorder.Finish().Draw(played.Canvas(), {0, 0, 20, 20});
  EXPECT_EQ(played.At(2, 2), Red);
  EXPECT_EQ(played.At(7, 2), Blue);
  EXPECT_EQ(played.At(12, 2), Red);
}

} // namespace
} // namespace vt
